#pragma once

#include "base/ordered_map.h"
#include "ui/section_screen.h"

#include <QWidget>

class QComboBox;
class QLabel;
class TransportHistoryPage;

// The freight history of the partner (section 5) in one of two perspectives, chosen at
// the top: "F" (as supplier, at first) or "C" (as customer). Below, the transport
// history page in list mode with the finished status preset, fed by History for the
// current perspective; a freight opens its detail for the perspective current then.
class PartnerConfirmedHistoryPage : public QWidget, public SectionScreen {
    Q_OBJECT
public:
    explicit PartnerConfirmedHistoryPage(Session session, QWidget* parent = nullptr);

    void setSession(const Session& session) override;
    // Makes `role` ("F" or "C") the perspective; the list reloads for it.
    void choosePerspective(const QString& role);
    QString perspective() const { return m_state.perspective; }
    TransportHistoryPage* history() const { return m_history; }

private:
    struct State {
        QString perspective = QStringLiteral("F");
    };

    void refresh();
    QString language() const;

    Session m_session;
    State m_state;
    QLabel* m_roleLabel = nullptr;
    QComboBox* m_roleChoice = nullptr;
    TransportHistoryPage* m_history = nullptr;
};
