#pragma once

#include <QWidget>

class QString;
class TransportHistoryPage;

// The freight history of one perspective on a page of its own: a title bar and the
// history page in list mode.
class RoleHistoryPage : public QWidget {
public:
    // Takes `history` as its child.
    RoleHistoryPage(const QString& title, TransportHistoryPage* history);
};
