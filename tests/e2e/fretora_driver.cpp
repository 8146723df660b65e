// A test driver for the built fretora: the end-to-end test and scripts/screenshots load
// it into the program (LD_PRELOAD=libfretora_driver.so) and it works the real window
// the way a user does, with Qt's own test hooks: it waits for widgets to be shown,
// types into the fields, clicks buttons, resizes and closes the window. It knows the
// program only by the object names of its widgets; nothing of it is in app.so.
//
//   FRETORA_DRIVE=signin:<user>:<password>
//       signs in through the login page, prints "shell-shown" once the partner shell
//       shows; opens the settings from the menu, then the entity profile page from
//       there ("profile-shown"), goes back to the settings and to the shell
//       ("profile-closed"), and closes the window (fretora then ends with 0)
//   FRETORA_DRIVE=screenshots:<user>:<password>:<folder>
//       also saves login.png and settings.png (the login page's settings) before
//       signing in, and shell-wide.png (1280 x 720) and shell-narrow.png (820 x 720)
//       after; dashboard.png (home at 1280 x 880), freight-assigned.png (section 1),
//       freight-schedule.png (section 4), freight-cards.png (section 1 at 600 x 760) and
//       freight-detail.png (the first assigned freight's detail page); then
//       profile-editable.png and profile-pending.png (after sending a change request)
//       on the way through the profile page, the drafts and the confirmed requests
//       (requests-drafts.png, requests-confirmed.png), then the current account and the
//       outstanding documents in Portuguese and in Finnish, wide and narrow
//       (finance-<statement|debt>-<pt|fi>-<wide|narrow>.png, the statement also at
//       560 px: finance-statement-<pt|fi>-560.png), and the history in Finnish
//       (history-fi.png); between the two Portuguese sections, the statement's Export
//       menu open (export-menu.png) and its PDF written through the save dialog
//       (export-statement.pdf, which scripts/screenshots turns into a picture of its
//       first page); prints "saved <name>" for each.
//   FRETORA_DRIVE=freight:<user>:<password>
//       signs in, opens the assigned freight (section 1), opens the first freight's
//       detail page with the keyboard (prints "detail-shown"), leaves it with
//       Escape (prints "detail-left" once the list shows again) and closes the window
//   FRETORA_DRIVE=request:<user>:<password>
//       signs in, opens the request form from the menu and fills it by keyboard alone,
//       Tab after Tab from top to bottom (printing "tab-order-ok" when the focus went
//       through the fields in that order), presses Enter in a field (nothing is sent),
//       then saves a draft with Space on its button; prints "request-draft-saved <text>"
//       once the drafts section shows, and closes the window
//   FRETORA_DRIVE=soak:<user>:<password>:<minutes>
//       signs in, then walks every section in a loop until <minutes> (a decimal; at
//       least one loop) have passed: home; the assigned freight and a freight's detail;
//       the schedule; the request form, left untouched; the drafts and the confirmed
//       requests; the history, with the other perspective and an earlier start; the
//       current account and the outstanding documents (when the menu offers them); the
//       settings and the company details; the help, two steps on; English and back
//       through the settings. After each loop it prints
//       "soak-loop <n> visits <pages shown so far> rss-kb <VmRSS> widgets <alive>", and
//       closes the window at the end. A page that shows its error state fails the drive
//       at once.
//   FRETORA_DRIVE=a11y:<user>:<password>:<folder>
//       the accessibility check's walk (tests/a11y): the login page, then every screen
//       in turn (home, the assigned freight and a freight's detail, the schedule, the
//       request form, the drafts, the confirmed requests, the history, the current
//       account and the outstanding documents when the menu offers them, the settings,
//       the company details, the help, and the narrow shell with its menu open). At each
//       screen, once it settled, it walks every table shown with Tab and Shift+Tab,
//       writes <folder>/<n>.screen (the screen's name on the first line, then a line
//       "table <name> <Tab presses to leave it> <Shift+Tab presses to leave it>" per
//       table, 0 when it never left, and a line "expect <role> <state> <name>" per
//       entry of the shell's menu and its menu button: what a screen reader must read
//       them as; with the menu drawer open, "hidden <role> <name>" for a button of the
//       page it covers; on a finance table, "rowaction <header> <name>": a row ends in
//       the action so named, under that header), and waits for <folder>/<n>.read, written by the
//       script that read the accessible tree meanwhile; at the end it writes
//       <folder>/end and closes the window.
//
// Every scenario prints "signing-in" as it presses the sign-in button. Every step waits
// for what it needs (up to a minute on a busy machine); when a wait runs out it prints
// "drive: gave up waiting for <what>" and ends the program with 2.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cstdio>
#include <functional>

namespace {

constexpr int pollMs = 50;
constexpr int limitMs = 60000;
// A page counts as settled when nothing in it is busy for this many polls in a row.
constexpr int settledPolls = 6;

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Driver : public QObject {
public:
    explicit Driver(QStringList args)
        : m_args(std::move(args))
    {
        m_timer.setInterval(pollMs);
        connect(&m_timer, &QTimer::timeout, this, &Driver::poll);
    }

    void start()
    {
        waitFor(QStringLiteral("the login page"), [this] { return loginLoaded(); }, [this] { atLogin(); });
    }

private:
    using Check = std::function<bool()>;
    using Step = std::function<void()>;

    bool screenshots() const { return m_args.value(0) == QStringLiteral("screenshots"); }
    bool freight() const { return m_args.value(0) == QStringLiteral("freight"); }
    bool request() const { return m_args.value(0) == QStringLiteral("request"); }
    bool soak() const { return m_args.value(0) == QStringLiteral("soak"); }
    bool a11y() const { return m_args.value(0) == QStringLiteral("a11y"); }

    // The program's main window, once it is shown on screen.
    QMainWindow* window() const
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* main = qobject_cast<QMainWindow*>(w);
            if (main && main->isVisible() && main->windowHandle() && main->windowHandle()->isExposed())
                return main;
        }
        return nullptr;
    }

    // A visible widget of the main window by object name.
    template <typename T = QWidget>
    T* shown(const char* name) const
    {
        QMainWindow* w = window();
        if (!w)
            return nullptr;
        for (T* child : w->findChildren<T*>(QString::fromLatin1(name)))
            if (child->isVisible())
                return child;
        return nullptr;
    }

    // The drafts section: the requests page without the confirmed requests' number field.
    bool draftsShown() const { return shown("requests-refresh") && !shown("requests-number"); }

    // Nothing shows a busy indicator.
    bool idle() const
    {
        QMainWindow* w = window();
        if (!w)
            return false;
        for (QWidget* child : w->findChildren<QWidget*>())
            if (child->isVisible() && child->inherits("BusyIndicator"))
                return false;
        return true;
    }

    // The login page has finished loading: its footer shows the version.
    bool loginLoaded() const
    {
        auto* footer = shown<QLabel>("login-footer");
        return footer && footer->text().contains(QStringLiteral(" · v")) && shown<QLineEdit>("login-user-edit")
               && shown<QLineEdit>("login-password-edit");
    }

    void waitFor(QString what, Check ready, Step then, bool settle = false)
    {
        m_what = std::move(what);
        m_ready = std::move(ready);
        m_then = std::move(then);
        m_settle = settle;
        m_waited = 0;
        m_quiet = 0;
        m_timer.start();
    }

    void poll()
    {
        m_waited += pollMs;
        if (soak()) {
            if (const QString failed = errorShown(); !failed.isEmpty()) {
                m_timer.stop();
                fail(QStringLiteral("%1 shows %2").arg(m_what, failed));
                return;
            }
        }
        bool ready = m_ready();
        if (ready && m_settle) {
            m_quiet = idle() ? m_quiet + 1 : 0;
            ready = m_quiet >= settledPolls;
        }
        if (!ready) {
            if (m_waited >= limitMs) {
                m_timer.stop();
                const QSize at = window() ? window()->centralWidget()->size() : QSize();
                std::fprintf(stderr, "drive: gave up waiting for %s (the window's content is %d x %d)\n",
                             qPrintable(m_what), at.width(), at.height());
                QCoreApplication::exit(2);
            }
            return;
        }
        m_timer.stop();
        const Step then = m_then;
        then();
    }

    void shot(const QString& name)
    {
        if (!window()->grab().save(QDir(m_args.value(3)).filePath(name))) {
            std::fprintf(stderr, "drive: could not save %s\n", qPrintable(name));
            QCoreApplication::exit(2);
            return;
        }
        say(QStringLiteral("saved ") + name);
    }

    // Resizes the window and waits until its widgets have the new size.
    void resizeTo(QSize size, QString what, Step then)
    {
        window()->resize(size);
        waitFor(std::move(what), [this, size] { return window() && window()->centralWidget()->size() == size; },
                std::move(then), true);
    }

    void atLogin()
    {
        if (a11y()) {
            resizeTo(QSize(1280, 720), QStringLiteral("the login page at 1280 x 720"),
                     [this] { readScreen(QStringLiteral("login"), [this] { signIn(); }); });
            return;
        }
        if (!screenshots()) {
            signIn();
            return;
        }
        resizeTo(QSize(1280, 720), QStringLiteral("the login page at 1280 x 720"), [this] {
            shot(QStringLiteral("login.png"));
            QTest::mouseClick(shown<QAbstractButton>("login-settings"), Qt::LeftButton);
            waitFor(QStringLiteral("the settings page"), [this] { return shown("settings-language") != nullptr; },
                    [this] { atSettings(); }, true);
        });
    }

    void atSettings()
    {
        shot(QStringLiteral("settings.png"));
        auto* settings = shown("settings");
        auto* back = settings ? settings->findChild<QAbstractButton*>(QStringLiteral("title-back")) : nullptr;
        if (!back) {
            std::fprintf(stderr, "drive: the settings page has no back button\n");
            QCoreApplication::exit(2);
            return;
        }
        QTest::mouseClick(back, Qt::LeftButton);
        waitFor(QStringLiteral("the login page again"), [this] { return !shown("settings") && loginLoaded(); },
                [this] { signIn(); }, true);
    }

    void signIn()
    {
        auto* user = shown<QLineEdit>("login-user-edit");
        auto* password = shown<QLineEdit>("login-password-edit");
        user->selectAll();
        QTest::keyClicks(user, m_args.value(1));
        QTest::keyClicks(password, m_args.value(2));
        say(QStringLiteral("signing-in"));
        QTest::mouseClick(shown<QAbstractButton>("login-submit"), Qt::LeftButton);
        waitFor(QStringLiteral("the partner shell"), [this] { return shown("partner-shell") != nullptr; },
                [this] { atShell(); }, screenshots());
    }

    void atShell()
    {
        say(QStringLiteral("shell-shown"));
        if (freight()) {
            openFreightDetail([this] { window()->close(); });
            return;
        }
        if (request()) {
            QTest::mouseClick(shown<QAbstractButton>("partner-menu-2"), Qt::LeftButton);
            waitFor(QStringLiteral("the request form"), [this] { return shown("request-origin-country") != nullptr; },
                    [this] { fillRequest(); }, true);
            return;
        }
        if (a11y()) {
            resizeTo(QSize(1280, 720), QStringLiteral("the shell at 1280 x 720"), [this] { a11yHome(); });
            return;
        }
        if (soak()) {
            m_soakClock.start();
            resizeTo(QSize(1280, 720), QStringLiteral("the shell at 1280 x 720"), [this] { soakLoop(); });
            return;
        }
        if (!screenshots()) {
            resizeTo(QSize(1280, 720), QStringLiteral("the shell at 1280 x 720"), [this] { openProfile(); });
            return;
        }
        shot(QStringLiteral("shell-wide.png"));
        resizeTo(QSize(820, 720), QStringLiteral("the shell at 820 x 720"), [this] {
            shot(QStringLiteral("shell-narrow.png"));
            resizeTo(QSize(1280, 880), QStringLiteral("the dashboard at 1280 x 880"), [this] {
                shot(QStringLiteral("dashboard.png"));
                resizeTo(QSize(1280, 720), QStringLiteral("the shell at 1280 x 720"), [this] { atFreight(); });
            });
        });
    }

    // The assigned freight: the first row's detail opened from the keyboard (Enter on
    // the table), then left with Escape; `then` runs once the list shows again.
    void openFreightDetail(Step then)
    {
        QTest::mouseClick(shown<QAbstractButton>("partner-menu-1"), Qt::LeftButton);
        waitFor(QStringLiteral("the assigned freight"), [this] {
            auto* table = shown<QAbstractItemView>("history-table");
            return table && table->model()->rowCount() > 0;
        }, [this, then] {
            auto* table = shown<QAbstractItemView>("history-table");
            table->setFocus(Qt::TabFocusReason);
            table->setCurrentIndex(table->model()->index(0, 0));
            QTest::keyClick(table, Qt::Key_Return);
            waitFor(QStringLiteral("the freight detail"), [this] { return shown("transport-detail-summary") != nullptr; },
                    [this, then] {
                        say(QStringLiteral("detail-shown"));
                        if (screenshots())
                            shot(QStringLiteral("freight-detail.png"));
                        // Escape where the keyboard is: the window may be shown without a
                        // window manager to make it active.
                        QApplication::setActiveWindow(window());
                        QWidget* page = shown("transport-detail");
                        QWidget* focus = QApplication::focusWidget();
                        QTest::keyClick(focus && page->isAncestorOf(focus) ? focus : page, Qt::Key_Escape);
                        waitFor(QStringLiteral("the list after the detail"), [this] {
                            return !shown("transport-detail") && shown("history-table") != nullptr;
                        }, [this, then] {
                            say(QStringLiteral("detail-left"));
                            then();
                        }, true);
                    }, true);
        }, true);
    }

    // The assigned freight as a table, the schedule on its calendar, then the assigned
    // freight as cards in a narrow window.
    // Through the settings to the profile page and back, then the requests.
    void throughProfile()
    {
        resizeTo(QSize(1280, 720), QStringLiteral("the shell at 1280 x 720 again"), [this] {
            // The profile's transient message goes before the next pictures are taken.
            m_afterProfile = [this] {
                waitFor(QStringLiteral("the profile's message gone"), [this] { return !shown("snackbar"); },
                        [this] { atRequests(); });
            };
            openProfile();
        });
    }

    void atFreight()
    {
        QTest::mouseClick(shown<QAbstractButton>("partner-menu-1"), Qt::LeftButton);
        waitFor(QStringLiteral("the assigned freight"), [this] { return shown("history-table") != nullptr; }, [this] {
            shot(QStringLiteral("freight-assigned.png"));
            openFreightDetail([this] { atSchedule(); });
        }, true);
    }

    void atSchedule()
    {
        {
            QTest::mouseClick(shown<QAbstractButton>("partner-menu-4"), Qt::LeftButton);
            waitFor(QStringLiteral("the schedule"), [this] {
                        return shown("history-calendar") && (shown("history-table") || shown("history-cards"));
                    },
                    [this] {
                        shot(QStringLiteral("freight-schedule.png"));
                        QTest::mouseClick(shown<QAbstractButton>("partner-menu-1"), Qt::LeftButton);
                        waitFor(QStringLiteral("the assigned freight again"),
                                [this] { return shown("history-table") != nullptr; }, [this] {
                                    resizeTo(QSize(600, 760), QStringLiteral("the freight cards at 600 x 760"), [this] {
                                        shot(QStringLiteral("freight-cards.png"));
                                        resizeTo(QSize(1280, 720), QStringLiteral("the shell at 1280 x 720"),
                                                 [this] { throughProfile(); });
                                    });
                                }, true);
                    }, true);
        }
    }


    // A finance section once its rows show: the caption names the count in `noun`.
    bool financeShown(const char* noun) const
    {
        auto* caption = shown<QLabel>("finance-caption");
        return caption && caption->text().contains(QLatin1String(noun));
    }

    // Opens a finance section from the wide layout's menu, waits for its rows and saves
    // it wide, then narrow; `then` runs at the narrow size.
    void financeSection(int section, const char* noun, const QString& name, Step then)
    {
        resizeTo(QSize(1280, 800), QStringLiteral("the shell at 1280 x 800"), [this, section, noun, name, then] {
            if (auto* entry = shown<QAbstractButton>(qPrintable(QStringLiteral("partner-menu-%1").arg(section))))
                QTest::mouseClick(entry, Qt::LeftButton);
            waitFor(QStringLiteral("finance section %1").arg(section), [this, noun] { return financeShown(noun); },
                    [this, name, then] {
                        shot(name + QStringLiteral("-wide.png"));
                        resizeTo(QSize(820, 720), QStringLiteral("the finance page at 820 x 720"), [this, name, then] {
                            // Narrow, the end of the list: the latest rows and the closing balance.
                            if (QWidget* grid = shown("finance-grid"))
                                for (auto* bar : grid->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
                                    bar->setValue(bar->maximum());
                            QApplication::processEvents();
                            shot(name + QStringLiteral("-narrow.png"));
                            if (!name.startsWith(QLatin1String("finance-statement"))) {
                                then();
                                return;
                            }
                            // The statement in a phone-wide window: amounts whole, never cut.
                            resizeTo(QSize(560, 760), QStringLiteral("the statement at 560 x 760"), [this, name, then] {
                                shot(name + QStringLiteral("-560.png"));
                                then();
                            });
                        });
                    },
                    true);
        });
    }

    void atFinance()
    {
        financeSection(7, "movimentos", QStringLiteral("finance-statement-pt"), [this] {
            exportStatement([this] {
                financeSection(8, "documentos", QStringLiteral("finance-debt-pt"), [this] { toFinnish(); });
            });
        });
    }

    // The statement's Export menu open, saved with the screen around the window (a menu
    // is a window of its own), then its PDF written through the save dialog.
    void exportStatement(Step then)
    {
        resizeTo(QSize(1280, 800), QStringLiteral("the statement at 1280 x 800"), [this, then] {
            auto* button = shown<QToolButton>("export");
            if (!button) {
                fail(QStringLiteral("the statement has no Export button"));
                return;
            }
            QTest::mouseClick(button, Qt::LeftButton);
            waitFor(QStringLiteral("the Export menu"), [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                    [this, then] {
                        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                        const QRect area = window()->frameGeometry();
                        const QString file = QDir(m_args.value(3)).filePath(QStringLiteral("export-menu.png"));
                        if (!window()->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file)) {
                            fail(QStringLiteral("could not save export-menu.png"));
                            return;
                        }
                        say(QStringLiteral("saved export-menu.png"));
                        QAction* pdf = menu->findChild<QAction*>(QStringLiteral("export-pdf"));
                        menu->hide();
                        if (!pdf) {
                            fail(QStringLiteral("the Export menu offers no PDF"));
                            return;
                        }
                        pdf->trigger();
                        waitFor(QStringLiteral("the save dialog"), [] { return findDialog() != nullptr; }, [this, then] {
                            const QString pdfPath = QDir(m_args.value(3)).filePath(QStringLiteral("export-statement.pdf"));
                            QFile::remove(pdfPath);
                            // The name typed whole into the dialog's name field, and Enter.
                            QFileDialog* dialog = findDialog();
                            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                            if (!name) {
                                fail(QStringLiteral("the save dialog has no name field"));
                                return;
                            }
                            name->setFocus();
                            name->selectAll();
                            QTest::keyClicks(name, pdfPath);
                            QTest::keyClick(name, Qt::Key_Return);
                            waitFor(QStringLiteral("the PDF written"), [this] {
                                auto* bar = window()->findChild<QLabel*>(QStringLiteral("snackbar"));
                                if (bar && bar->isVisible() && !bar->text().contains(QLatin1String("export-statement.pdf")))
                                    say(QStringLiteral("snackbar: ") + bar->text());
                                return bar && bar->isVisible() && bar->text().contains(QLatin1String("export-statement.pdf"));
                            }, [this, then] {
                                say(QStringLiteral("saved export-statement.pdf"));
                                waitFor(QStringLiteral("the export's message gone"), [this] { return !shown("snackbar"); }, then);
                            });
                        });
                    });
        });
    }

    static QFileDialog* findDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->objectName() == QLatin1String("export-dialog"))
                return dialog;
        return nullptr;
    }

    // Finnish through the settings page, then both sections again.
    void toFinnish()
    {
        QTest::mouseClick(shown<QAbstractButton>("partner-settings-button"), Qt::LeftButton);
        waitFor(QStringLiteral("the settings page"), [this] { return shown("settings-language") != nullptr; }, [this] {
            auto* chooser = shown<QComboBox>("settings-language");
            for (int i = 0; i < chooser->count(); ++i)
                if (chooser->itemData(i).toString().startsWith(QLatin1String("fi"))) {
                    chooser->setCurrentIndex(i);
                    Q_EMIT chooser->activated(i);
                }
            waitFor(QStringLiteral("the settings page in Finnish"), [this] {
                auto* settings = shown("settings");
                return settings && settings->findChild<QAbstractButton*>(QStringLiteral("title-back"));
            }, [this] {
                QTest::mouseClick(shown("settings")->findChild<QAbstractButton*>(QStringLiteral("title-back")),
                                  Qt::LeftButton);
                financeSection(8, "asiakirjaa", QStringLiteral("finance-debt-fi"), [this] {
                    financeSection(7, "tapahtumaa", QStringLiteral("finance-statement-fi"), [this] { historyInFinnish(); });
                });
            }, true);
        });
    }

    // The confirmed history (section 5) in Finnish, wide; then the end of the drive.
    void historyInFinnish()
    {
        resizeTo(QSize(1280, 800), QStringLiteral("the shell at 1280 x 800"), [this] {
            QTest::mouseClick(shown<QAbstractButton>("partner-menu-5"), Qt::LeftButton);
            waitFor(QStringLiteral("the history in Finnish"), [this] {
                auto* table = shown<QAbstractItemView>("history-table");
                return table && table->model()->rowCount() > 0;
            }, [this] {
                shot(QStringLiteral("history-fi.png"));
                window()->close();
            }, true);
        });
    }

    // The drafts (section 3) and the confirmed requests (section 10), wide; then finance.
    void atRequests()
    {
        resizeTo(QSize(1280, 720), QStringLiteral("the shell at 1280 x 720"), [this] {
            QTest::mouseClick(shown<QAbstractButton>("partner-menu-3"), Qt::LeftButton);
            waitFor(QStringLiteral("the drafts"), [this] { return shown("requests-table") != nullptr; }, [this] {
                shot(QStringLiteral("requests-drafts.png"));
                QTest::mouseClick(shown<QAbstractButton>("partner-menu-10"), Qt::LeftButton);
                waitFor(QStringLiteral("the confirmed requests"), [this] { return shown("requests-number") != nullptr; },
                        [this] {
                            shot(QStringLiteral("requests-confirmed.png"));
                            atFinance();
                        }, true);
            }, true);
        });
    }

    // Fails the drive when a widget that should be there is not.
    template <typename T>
    T* need(T* widget, const char* what)
    {
        if (!widget) {
            std::fprintf(stderr, "drive: no %s\n", what);
            QCoreApplication::exit(2);
        }
        return widget;
    }

    // The settings from the menu, then the entity profile page from the settings.
    void openProfile()
    {
        auto* entry = need(shown<QAbstractButton>("partner-menu-6"), "settings entry in the menu");
        if (!entry)
            return;
        QTest::mouseClick(entry, Qt::LeftButton);
        waitFor(QStringLiteral("the settings page with the profile entry"),
                [this] { return shown<QAbstractButton>("settings-profile") != nullptr; }, [this] {
                    QTest::mouseClick(shown<QAbstractButton>("settings-profile"), Qt::LeftButton);
                    waitFor(QStringLiteral("the entity profile page"),
                            [this] { return shown<QLabel>("entity-profile-name") && !shown("settings"); },
                            [this] { atProfile(); }, true);
                },
                true);
    }

    void atProfile()
    {
        say(QStringLiteral("profile-shown"));
        if (!screenshots()) {
            leaveProfile();
            return;
        }
        shot(QStringLiteral("profile-editable.png"));
        // A change request: one field changed, sent and confirmed.
        QWidget* page = shown("entity-profile");
        QLineEdit* edit = nullptr;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->objectName().startsWith(QStringLiteral("a:")) && w->objectName().endsWith(QStringLiteral(":Numero")))
                if ((edit = w->findChild<QLineEdit*>()))
                    break;
        if (!need(edit, "address number field"))
            return;
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("14"));
        QTest::mouseClick(need(shown<QAbstractButton>("entity-profile-send"), "send button"), Qt::LeftButton);
        waitFor(QStringLiteral("the confirmation"), [this] { return shown<QDialog>("entity-profile-confirm") != nullptr; },
                [this] {
                    auto* box = shown<QDialog>("entity-profile-confirm")->findChild<QDialogButtonBox*>();
                    for (QAbstractButton* b : box->buttons())
                        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                            QTest::mouseClick(b, Qt::LeftButton);
                    waitFor(QStringLiteral("the pending request"),
                            [this] { return shown<QLabel>("entity-profile-pending") != nullptr; }, [this] {
                                shot(QStringLiteral("profile-pending.png"));
                                leaveProfile();
                            },
                            true);
                });
    }

    // Back to the settings, then back to the shell.
    void leaveProfile()
    {
        auto* back = need(shown("entity-profile")->findChild<QAbstractButton*>(QStringLiteral("title-back")),
                          "back button on the profile page");
        if (!back)
            return;
        QTest::mouseClick(back, Qt::LeftButton);
        waitFor(QStringLiteral("the settings page again"),
                [this] { return !shown("entity-profile") && shown<QAbstractButton>("settings-profile"); }, [this] {
                    QTest::mouseClick(shown("settings")->findChild<QAbstractButton*>(QStringLiteral("title-back")),
                                      Qt::LeftButton);
                    waitFor(QStringLiteral("the shell again"),
                            [this] { return !shown("settings") && shown("partner-shell"); }, [this] {
                                say(QStringLiteral("profile-closed"));
                                if (m_afterProfile)
                                    m_afterProfile();
                                else
                                    window()->close();
                            });
                });
    }

    void fail(const QString& why)
    {
        std::fprintf(stderr, "drive: %s\n", qPrintable(why));
        QCoreApplication::exit(2);
    }

    // The request form by keyboard. Each entry names the widget that must hold the focus,
    // the keys typed there (a combo box chooses by its first letters, or the first entry
    // with Down), and whether a list must be loaded before typing; then Tab.
    struct Key {
        const char* field;
        QString keys;     // text typed, or "\u2193" for Down
        bool waitOptions; // the field's list comes from the service
    };
    void fillRequest()
    {
        const QString down = QStringLiteral("\u2193");
        m_keys = {
            {"request-origin-country", QStringLiteral("Portugal"), false},
            {"request-origin-state", down, true},
            {"request-origin-city", down, true},
            {"request-origin-address", QStringLiteral("Rua do Cais 2"), false},
            {"request-origin-name", QStringLiteral("Ana Lopes"), false},
            {"request-origin-phone", QStringLiteral("+351 210 000 000"), false},
            {"request-origin-date", QString(), false},
            {"request-destination-country", QStringLiteral("Espanha"), false},
            {"request-destination-state", down, true},
            {"request-destination-city", down, true},
            {"request-destination-address", QString(), false},
            {"request-destination-name", QStringLiteral("Luis Pardo"), false},
            {"request-destination-phone", QStringLiteral("+34 91 000 00 00"), false},
            {"request-destination-date", QString(), false},
            {"request-cargo", QStringLiteral("Paletes"), false},
            {"request-quantity", QStringLiteral("12,5"), false},
            {"request-freights", QStringLiteral("2"), false},
            {"request-guide", QStringLiteral("GT-7"), false},
            {"request-offer", QStringLiteral("850,50"), false},
            {"request-notes", QStringLiteral("Cais 2 & <porta> azul"), false},
        };
        m_key = 0;
        QWidget* first = shown("request-origin-country");
        first->setFocus(Qt::TabFocusReason);
        nextKey();
    }
    // The widget that a field's name stands for, and whether it holds the focus.
    bool focused(const char* name) const
    {
        QWidget* target = shown(name);
        QWidget* focus = QApplication::focusWidget();
        return target && focus && (focus == target || target->isAncestorOf(focus));
    }
    void nextKey()
    {
        if (m_key >= m_keys.size()) {
            say(QStringLiteral("tab-order-ok"));
            atDraftButton();
            return;
        }
        const Key key = m_keys[m_key];
        if (!focused(key.field)) {
            QWidget* focus = QApplication::focusWidget();
            fail(QStringLiteral("the focus is on %1, not on %2")
                     .arg(focus ? focus->objectName() : QStringLiteral("nothing"), QLatin1String(key.field)));
            return;
        }
        auto type = [this, key] {
            QWidget* focus = QApplication::focusWidget();
            if (key.keys == QStringLiteral("\u2193"))
                QTest::keyClick(focus, Qt::Key_Down);
            else if (!key.keys.isEmpty())
                QTest::keyClicks(focus, key.keys);
            if (QString::fromLatin1(key.field) == QStringLiteral("request-origin-name")) {
                // Enter in a field sends nothing.
                QTest::keyClick(focus, Qt::Key_Return);
            }
            QTest::keyClick(focus, Qt::Key_Tab);
            ++m_key;
            // The next list may be asked for now: let the form settle first.
            waitFor(QStringLiteral("the form after %1").arg(QLatin1String(key.field)), [] { return true; },
                    [this] { nextKey(); }, true);
        };
        if (key.waitOptions)
            waitFor(QStringLiteral("the options of %1").arg(QLatin1String(key.field)),
                    [this, key] {
                        auto* box = shown<QComboBox>(key.field);
                        return box && box->count() > 0;
                    },
                    type, true);
        else
            type();
    }
    void atDraftButton()
    {
        auto* message = shown<QLabel>("request-message");
        if (message && !message->text().isEmpty()) {
            fail(QStringLiteral("something was sent or refused before saving: ") + message->text());
            return;
        }
        if (!focused("request-draft")) {
            QWidget* focus = QApplication::focusWidget();
            fail(QStringLiteral("after the notes the focus is on %1").arg(focus ? focus->objectName() : QString()));
            return;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        waitFor(QStringLiteral("the drafts after saving"), [this] { return draftsShown(); },
                [this] {
                    auto* bar = window()->findChild<QLabel*>(QStringLiteral("snackbar"));
                    say(QStringLiteral("request-draft-saved ") + (bar ? bar->text() : QString()));
                    window()->close();
                });
    }

    // ---- The soak: every section in a loop.

    // The resident set of this process, in kB (VmRSS), or -1.
    static long residentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        return -1;
    }

    // The name of an error state on screen, or nothing: a failed load is a failure of
    // the soak, not a page to wait on.
    QString errorShown() const
    {
        static const char* const names[] = {
            "history-error",          "finance-error",          "finance-address-retry",
            "transport-detail-error", "request-error",          "requests-error",
            "entity-profile-message",
            "dashboard-supplier-failure", "dashboard-customer-failure", "dashboard-requests-failure",
        };
        for (const char* name : names)
            if (QWidget* w = shown(name)) {
                auto* label = qobject_cast<QLabel*>(w);
                return QStringLiteral("%1 (%2)").arg(QLatin1String(name), label ? label->text() : QString());
            }
        return {};
    }

    // A page was shown and settled.
    Step visited(Step then)
    {
        return [this, then] {
            ++m_visits;
            then();
        };
    }

    // Chooses a section from the wide layout's menu.
    bool menu(int section)
    {
        const QByteArray name = QStringLiteral("partner-menu-%1").arg(section).toLatin1();
        auto* entry = shown<QAbstractButton>(name.constData());
        if (!entry) {
            fail(QStringLiteral("no menu entry %1").arg(section));
            return false;
        }
        QTest::mouseClick(entry, Qt::LeftButton);
        return true;
    }

    // Chooses `section` from the menu; once `ready` holds, the page counts as visited and
    // `then` goes on.
    void openSection(int section, QString what, Check ready, Step then)
    {
        if (!menu(section))
            return;
        waitFor(std::move(what), std::move(ready), visited(std::move(then)), true);
    }

    // A list of the history page (assigned freight, schedule, history) once loaded.
    bool historyLoaded() const
    {
        return shown("history-table") || shown("history-cards") || shown("history-empty");
    }

    // The back button of the page on top of the shell.
    void back(const char* page, Step then)
    {
        QWidget* w = shown(page);
        auto* button = w ? w->findChild<QAbstractButton*>(QStringLiteral("title-back")) : nullptr;
        if (!button) {
            fail(QStringLiteral("no back button on %1").arg(QLatin1String(page)));
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        waitFor(QStringLiteral("the shell after %1").arg(QLatin1String(page)),
                [this, page] { return !shown(page) && shown("partner-shell"); }, std::move(then), true);
    }

    void soakLoop()
    {
        ++m_loop;
        soakHome();
    }

    void soakHome()
    {
        openSection(0, QStringLiteral("home"),
                    [this] { return shown("partner-dashboard") && !shown("dashboard-progress"); },
                    [this] { openFreightDetail(visited(visited([this] { soakSchedule(); }))); });
    }

    void soakSchedule()
    {
        openSection(4, QStringLiteral("the schedule"), [this] { return shown("history-calendar") && historyLoaded(); },
                    [this] { soakRequestForm(); });
    }

    // The request form, left as it came.
    void soakRequestForm()
    {
        openSection(2, QStringLiteral("the request form"), [this] { return shown("request-origin-country") != nullptr; },
                    [this] { soakRequests(); });
    }

    void soakRequests()
    {
        const auto listed = [this] {
            return shown("requests-table") || shown("requests-cards") || shown("requests-empty");
        };
        openSection(3, QStringLiteral("the drafts"), [this, listed] { return draftsShown() && listed(); },
                    [this, listed] {
                        openSection(10, QStringLiteral("the confirmed requests"),
                                    [this, listed] { return shown("requests-number") && listed(); },
                                    [this] { soakHistory(); });
                    });
    }

    // The history, then the other perspective, then a start a month earlier.
    void soakHistory()
    {
        openSection(5, QStringLiteral("the history"), [this] { return shown("confirmed-history") && historyLoaded(); }, [this] {
            auto* role = shown<QComboBox>("confirmed-history-role");
            if (!role || role->count() < 2) {
                fail(QStringLiteral("no choice of perspective in the history"));
                return;
            }
            const int other = role->currentIndex() == 0 ? 1 : 0;
            role->setCurrentIndex(other);
            Q_EMIT role->activated(other);
            waitFor(QStringLiteral("the history from the other perspective"), [this] { return historyLoaded(); },
                    [this] { soakHistoryPeriod(); }, true);
        });
    }

    void soakHistoryPeriod()
    {
        auto* start = shown<QAbstractButton>("history-start");
        if (!start) {
            fail(QStringLiteral("no start of the period in the history"));
            return;
        }
        QTest::mouseClick(start, Qt::LeftButton);
        waitFor(QStringLiteral("the date picker"), [this] { return shown<QDialog>("date-picker") != nullptr; }, [this] {
            auto* dialog = shown<QDialog>("date-picker");
            auto* calendar = dialog->findChild<QCalendarWidget*>();
            auto* box = dialog->findChild<QDialogButtonBox*>();
            if (!calendar || !box) {
                fail(QStringLiteral("the date picker has no calendar or buttons"));
                return;
            }
            const QDate earlier = calendar->selectedDate().addMonths(-1);
            calendar->setSelectedDate(earlier);
            Q_EMIT calendar->clicked(earlier);
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
            waitFor(QStringLiteral("the history from an earlier start"),
                    [this] { return !shown("date-picker") && historyLoaded(); }, [this] { soakFinance(); }, true);
        });
    }

    // The current account and the outstanding documents, when this partner has them.
    void soakFinance()
    {
        if (!shown("partner-menu-7")) {
            soakProfile();
            return;
        }
        const auto listed = [this] { return shown("finance-grid") || shown("finance-empty"); };
        openSection(7, QStringLiteral("the current account"),
                    [this, listed] { return shown("partner-finance-7") && listed(); },
                    [this, listed] {
                        openSection(8, QStringLiteral("the outstanding documents"),
                                    [this, listed] { return shown("partner-finance-8") && listed(); },
                                    [this] { soakProfile(); });
                    });
    }

    // The settings and the company details, through the existing walk.
    void soakProfile()
    {
        m_afterProfile = [this] {
            m_visits += 2;
            soakHelp();
        };
        openProfile();
    }

    void soakHelp()
    {
        openSection(9, QStringLiteral("the help"), [this] { return shown<QAbstractButton>("help-next") != nullptr; }, [this] {
            QTest::mouseClick(shown<QAbstractButton>("help-next"), Qt::LeftButton);
            QTest::mouseClick(shown<QAbstractButton>("help-next"), Qt::LeftButton);
            waitFor(QStringLiteral("the help two steps on"), [] { return true; },
                    [this] { back("help-page", [this] { soakLanguage(); }); }, true);
        });
    }

    // The title of home in the menu: it tells which language the shell speaks.
    QString homeTitle() const
    {
        auto* entry = window() ? window()->findChild<QAbstractButton*>(QStringLiteral("partner-menu-0")) : nullptr;
        return entry ? entry->text() : QString();
    }

    bool chooseLanguage(const QString& tag)
    {
        auto* chooser = shown<QComboBox>("settings-language");
        const int index = chooser ? chooser->findData(tag) : -1;
        if (index < 0) {
            fail(QStringLiteral("no language %1 in the settings").arg(tag));
            return false;
        }
        chooser->setCurrentIndex(index);
        Q_EMIT chooser->activated(index);
        return true;
    }

    // English and back through the settings page; the section's screen reloads each time.
    void soakLanguage()
    {
        auto* settings = shown<QAbstractButton>("partner-settings-button");
        if (!settings) {
            fail(QStringLiteral("no settings button in the title bar"));
            return;
        }
        const QString before = homeTitle();
        QTest::mouseClick(settings, Qt::LeftButton);
        waitFor(QStringLiteral("the settings page"), [this] { return shown("settings-language") != nullptr; }, [this, before] {
            ++m_visits;
            if (!chooseLanguage(QStringLiteral("en-GB")))
                return;
            waitFor(QStringLiteral("the shell in English"), [this, before] { return homeTitle() != before; }, [this, before] {
                if (!chooseLanguage(QStringLiteral("pt-PT")))
                    return;
                waitFor(QStringLiteral("the shell in Portuguese again"), [this, before] { return homeTitle() == before; },
                        [this] { back("settings", [this] { soakLoopDone(); }); }, true);
            }, true);
        }, true);
    }

    void soakLoopDone()
    {
        say(QStringLiteral("soak-loop %1 visits %2 rss-kb %3 widgets %4")
                .arg(m_loop)
                .arg(m_visits)
                .arg(residentKb())
                .arg(QApplication::allWidgets().size()));
        const double minutes = m_args.value(3).toDouble();
        if (m_soakClock.elapsed() >= qint64(minutes * 60000)) {
            window()->close();
            return;
        }
        soakLoop();
    }

    // ---- The accessibility check's walk: every screen read by the script in turn.

    // Presses `key` (Tab or Backtab) on the focus until it leaves `view`: how many
    // presses that took, 0 when 50 did not.
    int pressesToLeave(QAbstractItemView* view, Qt::Key key)
    {
        QApplication::setActiveWindow(window());
        view->setFocus(Qt::TabFocusReason);
        if (view->model() && view->model()->rowCount() > 0 && !view->currentIndex().isValid())
            view->setCurrentIndex(view->model()->index(0, 0));
        for (int presses = 1; presses <= 50; ++presses) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : view, key);
            focus = QApplication::focusWidget();
            if (focus != view && !view->isAncestorOf(focus))
                return presses;
        }
        return 0;
    }

    // Walks the tables shown, writes the screen's file for the script and, once the
    // script has read the screen, goes on with `then`.
    // What a finance table's printable row must end in, "<header> <name>", in the
    // table's language: "Ações Ver segunda via" in Portuguese.
    static QString rowAction(const QAbstractItemModel* model)
    {
        const int last = model->columnCount() - 1;
        const QString header = model->headerData(last, Qt::Horizontal).toString();
        for (int r = 0; r < model->rowCount(); ++r)
            if (const QString name = model->index(r, last).data(Qt::AccessibleTextRole).toString(); !name.isEmpty())
                return header + QLatin1Char(' ') + name;
        return QStringLiteral("Ações Ver segunda via");
    }

    // With FRETORA_TOUR_SHOTS naming a folder, each screen the accessibility walk reads
    // is also saved there as it looks, at its size and at 560 px wide (a dialog: as it is).
    void tourShots(const QString& name)
    {
        const QString folder = qEnvironmentVariable("FRETORA_TOUR_SHOTS");
        if (folder.isEmpty())
            return;
        const QString base = QDir(folder).filePath(QStringLiteral("%1-%2").arg(m_screen + 1, 2, 10, QLatin1Char('0')).arg(name));
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->grab().save(base + QStringLiteral(".png"));
            return;
        }
        QMainWindow* w = window();
        if (!w)
            return;
        w->grab().save(base + QStringLiteral("-wide.png"));
        const QSize size = w->size();
        if (size.width() <= 600)
            return;
        w->resize(560, size.height());
        QTest::qWait(400);
        w->grab().save(base + QStringLiteral("-560.png"));
        w->resize(size);
        QTest::qWait(400);
    }

    void readScreen(const QString& name, Step then)
    {
        tourShots(name);
        const QDir folder(m_args.value(3));
        QStringList lines{name};
        if (QMainWindow* w = window()) {
            for (auto* view : w->findChildren<QAbstractItemView*>()) {
                if (!view->isVisible() || view->focusPolicy() == Qt::NoFocus || !view->isEnabled())
                    continue;
                const int forward = pressesToLeave(view, Qt::Key_Tab);
                const int backward = pressesToLeave(view, Qt::Key_Backtab);
                lines << QStringLiteral("table %1 %2 %3")
                             .arg(view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className())
                                                               : view->objectName())
                             .arg(forward)
                             .arg(backward);
            }
        }
        // What the shell's menu is: a list of sections with the current one selected,
        // a button to sign out, and in the narrow layout a button that opens it.
        if (QMainWindow* w = window()) {
            for (auto* entry : w->findChildren<QAbstractButton*>()) {
                if (!entry->isVisible())
                    continue;
                const QString name = entry->objectName();
                if (name == QStringLiteral("partner-menu-logout"))
                    lines << QStringLiteral("expect push_button - ") + entry->text();
                else if (name.startsWith(QStringLiteral("partner-menu-")))
                    lines << QStringLiteral("expect list_item %1 %2")
                                 .arg(entry->isChecked() ? QStringLiteral("selected") : QStringLiteral("unselected"),
                                      entry->text());
                else if (name == QStringLiteral("title-menu") && shown("partner-shell") && !shown("partner-drawer"))
                    lines << QStringLiteral("expect push_button collapsed ") + entry->accessibleName();
            }
            // A finance table's printable row ends in its action, read with the row (unless
            // the open drawer covers the page).
            if (auto* table = shown<QAbstractItemView>("finance-table"); table && table->model()
                && table->model()->rowCount() > 0 && !shown("partner-drawer"))
                lines << QStringLiteral("rowaction ") + rowAction(table->model());
            // The open drawer covers the page: the page's own buttons are not read.
            if (shown("partner-drawer"))
                if (auto* gear = shown<QAbstractButton>("partner-settings-button"))
                    lines << QStringLiteral("hidden push_button ") + gear->accessibleName();
        }
        ++m_screen;
        const QString base = folder.filePath(QString::number(m_screen));
        QFile file(base + QStringLiteral(".part"));
        if (!file.open(QIODevice::WriteOnly) || file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0) {
            fail(QStringLiteral("could not write %1").arg(file.fileName()));
            return;
        }
        file.close();
        QFile::remove(base + QStringLiteral(".screen"));
        QFile::rename(file.fileName(), base + QStringLiteral(".screen"));
        say(QStringLiteral("a11y-screen %1 %2").arg(m_screen).arg(name));
        const QString read = base + QStringLiteral(".read");
        // The script may take a while on a long page over a busy bus.
        waitFor(QStringLiteral("the script to read %1").arg(name), [read] { return QFile::exists(read); },
                std::move(then));
    }

    // Chooses a section, waits for it to settle and has it read.
    void a11ySection(int section, const QString& name, Check ready, Step then)
    {
        if (!menu(section))
            return;
        waitFor(name, std::move(ready), [this, name, then] { readScreen(name, then); }, true);
    }

    void a11yHome()
    {
        a11ySection(0, QStringLiteral("home"), [this] { return shown("partner-dashboard") && !shown("dashboard-progress"); },
                    [this] { a11yFreight(); });
    }

    void a11yFreight()
    {
        a11ySection(1, QStringLiteral("assigned-freight"), [this] {
            auto* table = shown<QAbstractItemView>("history-table");
            return table && table->model()->rowCount() > 0;
        }, [this] {
            auto* table = shown<QAbstractItemView>("history-table");
            table->setFocus(Qt::TabFocusReason);
            table->setCurrentIndex(table->model()->index(0, 0));
            QTest::keyClick(table, Qt::Key_Return);
            waitFor(QStringLiteral("the freight detail"), [this] { return shown("transport-detail-summary") != nullptr; },
                    [this] {
                        readScreen(QStringLiteral("freight-detail"), [this] {
                            back("transport-detail", [this] { a11ySchedule(); });
                        });
                    }, true);
        });
    }

    void a11ySchedule()
    {
        a11ySection(4, QStringLiteral("schedule"), [this] { return shown("history-calendar") && historyLoaded(); }, [this] {
            a11ySection(2, QStringLiteral("request-form"), [this] { return shown("request-origin-country") != nullptr; },
                        [this] { a11yRequests(); });
        });
    }

    void a11yRequests()
    {
        const auto listed = [this] { return shown("requests-table") || shown("requests-cards") || shown("requests-empty"); };
        a11ySection(3, QStringLiteral("drafts"), [this, listed] { return draftsShown() && listed(); },
                    [this, listed] {
                        a11ySection(10, QStringLiteral("confirmed-requests"),
                                    [this, listed] { return shown("requests-number") && listed(); }, [this] {
                                        a11ySection(5, QStringLiteral("history"),
                                                    [this] { return shown("confirmed-history") && historyLoaded(); },
                                                    [this] { a11yFinance(); });
                                    });
                    });
    }

    void a11yFinance()
    {
        if (!shown("partner-menu-7")) {
            a11ySettings();
            return;
        }
        const auto listed = [this] { return shown("finance-grid") || shown("finance-empty"); };
        a11ySection(7, QStringLiteral("current-account"), [this, listed] { return shown("partner-finance-7") && listed(); },
                    [this, listed] {
                        a11yPicker([this, listed] {
                            a11ySection(8, QStringLiteral("outstanding-documents"),
                                        [this, listed] { return shown("partner-finance-8") && listed(); },
                                        [this] { a11ySettings(); });
                        });
                    });
    }

    // The date picker, opened from the start date's calendar button, read and closed by
    // Escape.
    void a11yPicker(Step then)
    {
        QAbstractButton* button = nullptr;
        if (auto* field = shown<QWidget>("finance-start"))
            for (auto* b : field->findChildren<QToolButton*>())
                if (b->isVisible())
                    button = b;
        if (!button) {
            fail(QStringLiteral("the start date has no calendar button"));
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        const auto picker = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("date-picker") && w->isVisible())
                    return w;
            return static_cast<QWidget*>(nullptr);
        };
        waitFor(QStringLiteral("the date picker"), [picker] { return picker() != nullptr; },
                [this, picker, then] {
                    readScreen(QStringLiteral("date-picker"), [this, picker, then] {
                        if (QWidget* dialog = picker())
                            QTest::keyClick(dialog, Qt::Key_Escape);
                        waitFor(QStringLiteral("the date picker to close"), [picker] { return picker() == nullptr; },
                                then);
                    });
                },
                true);
    }

    void a11ySettings()
    {
        if (!menu(6))
            return;
        waitFor(QStringLiteral("the settings page"), [this] { return shown<QAbstractButton>("settings-profile") != nullptr; },
                [this] {
                    readScreen(QStringLiteral("settings"), [this] {
                        QTest::mouseClick(shown<QAbstractButton>("settings-profile"), Qt::LeftButton);
                        waitFor(QStringLiteral("the company details"),
                                [this] { return shown<QLabel>("entity-profile-name") && !shown("settings"); }, [this] {
                                    readScreen(QStringLiteral("company-details"), [this] {
                                        m_afterProfile = [this] { a11yHelp(); };
                                        leaveProfile();
                                    });
                                }, true);
                    });
                }, true);
    }

    void a11yHelp()
    {
        if (!menu(9))
            return;
        waitFor(QStringLiteral("the help"), [this] { return shown<QAbstractButton>("help-next") != nullptr; }, [this] {
            readScreen(QStringLiteral("help"), [this] { back("help-page", [this] { a11yNarrow(); }); });
        }, true);
    }

    // The narrow shell, then its menu open.
    void a11yNarrow()
    {
        resizeTo(QSize(820, 720), QStringLiteral("the shell at 820 x 720"), [this] {
            readScreen(QStringLiteral("narrow-shell"), [this] {
                auto* button = shown<QAbstractButton>("title-menu");
                if (!button) {
                    fail(QStringLiteral("no menu button in the narrow shell"));
                    return;
                }
                QTest::mouseClick(button, Qt::LeftButton);
                waitFor(QStringLiteral("the menu drawer"), [this] { return shown("partner-drawer") != nullptr; }, [this] {
                    readScreen(QStringLiteral("narrow-menu-open"), [this] {
                        QFile end(QDir(m_args.value(3)).filePath(QStringLiteral("end")));
                        if (!end.open(QIODevice::WriteOnly)) {
                            fail(QStringLiteral("could not write %1").arg(end.fileName()));
                            return;
                        }
                        end.close();
                        window()->close();
                    });
                }, true);
            });
        });
    }

    int m_screen = 0;
    QElapsedTimer m_soakClock;
    int m_loop = 0;
    int m_visits = 0;

    QList<Key> m_keys;
    qsizetype m_key = 0;
    QStringList m_args;
    QTimer m_timer;
    QString m_what;
    Check m_ready;
    Step m_then;
    Step m_afterProfile; // what the screenshots do after the profile page; else the window closes
    bool m_settle = false;
    int m_waited = 0;
    int m_quiet = 0;
};

void startDriver()
{
    const QStringList args = qEnvironmentVariable("FRETORA_DRIVE").split(QLatin1Char(':'));
    const QString scenario = args.value(0);
    if (scenario != QStringLiteral("signin") && scenario != QStringLiteral("screenshots")
        && scenario != QStringLiteral("freight") && scenario != QStringLiteral("request")
        && scenario != QStringLiteral("soak") && scenario != QStringLiteral("a11y"))
        return;
    // Runs once the program's event loop does; only in a widgets program (not in the
    // back office, should it inherit the variable).
    QTimer::singleShot(0, [args] {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        auto* driver = new Driver(args);
        driver->setParent(QCoreApplication::instance());
        driver->start();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
