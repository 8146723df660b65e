#pragma once

#include "ui/section_screen.h"

#include <QPointer>
#include <QWidget>
#include <functional>

// The frame of the confirmed history section: a page without a title bar of its own
// (the shell's stands above it) whose body is what `content` builds. A new session
// goes on to the content when it is a section screen.
class ConfirmedHistoryPage : public QWidget, public SectionScreen {
    Q_OBJECT
public:
    explicit ConfirmedHistoryPage(std::function<QWidget*()> content, QWidget* parent = nullptr);

    void setSession(const Session& session) override;
    QWidget* content() const { return m_content; }

private:
    QPointer<QWidget> m_content;
};
