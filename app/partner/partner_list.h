#pragma once

#include "base/ordered_map.h"
#include "ui/section_screen.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class QDateTime;
class TransportHistoryPage;

// The freight assigned to the partner: "pedidos" (section 1, a window from 30 days
// before now to 90 days after it, as a list) and "agendados" (section 4, the current
// month on a calendar). Both show the transport history page fed by Agenda; opening a
// freight shows its prepared row on the transport detail page above the shell, or hands
// it to `openDetail` when one is given.
class PartnerList : public QWidget, public SectionScreen {
    Q_OBJECT
public:
    using DetailOpener = std::function<void(const Row& prepared)>;

    PartnerList(Session session, QString mode, DetailOpener openDetail = {}, QWidget* parent = nullptr);

    void setSession(const Session& session) override;
    QString mode() const { return m_mode; }
    TransportHistoryPage* page() const { return m_page; }

    // The first period of the "pedidos" list for `now`: 30 days back, 90 days
    // (7,776,000 seconds) ahead, as calendar dates.
    static std::pair<QDate, QDate> initialWindow(const QDateTime& now);

    // Opens the freight of `row` (prepared again).
    void open(const Row& row);

private:
    Session m_session;
    QString m_mode;
    DetailOpener m_openDetail;
    TransportHistoryPage* m_page = nullptr;
};
