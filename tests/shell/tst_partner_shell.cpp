/*
 * Drives the partner shell by menu, title bar, keyboard and window size, and checks the section,
 * screen, texts and focus that result. Sections replace one another inside the shell, so tests
 * read section() and content() for them, while settings and help open as pages on top and show up
 * in the stack's depth. The window width decides whether the menu stands at the side or in a
 * drawer, so several tests run at both widths. A UiFixture surrounds each test, and its fake HTTP
 * client must get its answers before the action that asks for them.
 */
#include "core/settings.h"
#include "help/help_page.h"
#include "partner/partner_pages.h"
#include "support/ui_fixture.h"
#include "ui/keyboard.h"
#include "ui/page_stack.h"
#include "ui/title_bar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The settings page as the root makes it for the shell.
PartnerShell::SettingsMaker settingsMaker()
{
    // The page is made without a parent, so whoever calls the maker has to take it over. The
    // callback passed last ignores its string, so nothing reaches the shell through it.
    return [](QString language, std::optional<Session> session) -> QWidget* {
        return new Settings(language, std::move(session), [](QString) {});
    };
}

// The level stays a string, so tests can pass values such as "07" or " 7" unchanged. Without a
// lingua the key is left out altogether, which is not the same as an empty value.
Session session(const QString& level, const std::optional<QString>& lingua)
{
    Session s{{"Sessao", "0b7e1c2a-8f3d-4c55-9a61-2d4e8f10b3c7"}, {"Entity", "42"}, {"Name", "Transportes Lda"},
              {"Level", level}, {"Partner", "1"}};
    if (lingua)
        s.set(QStringLiteral("Lingua"), *lingua);
    return s;
}

// The shell at the root of a page stack, as the application shows it.
struct Fixture {
    PageStack stack;
    PartnerShell* shell;
    int signOuts = 0;

    // The default width of 1200 gives the side menu; tests pass 600 to get the drawer. The
    // sign-out callback keeps a pointer to this fixture, so the fixture must stay where it was
    // built.
    explicit Fixture(const Session& s, int width = 1200)
    {
        shell = new PartnerShell(s, [this] { ++signOuts; }, settingsMaker());
        stack.setRoot(shell);
        stack.resize(width, 760);
        stack.show();
    }
    // Searches below the shell only. A settings or help page opened on top is reached through
    // stack.top() instead.
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        return shell->findChild<T*>(name);
    }
    void click(const QString& name) const
    {
        auto* button = find<QAbstractButton>(name);
        // A missing button is recorded as a failure under its name, but the macro returns from
        // this helper alone: the calling test runs on.
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

// A Combos reply with these (code, text) rows: the request form's options.
FakeHttpClient::Answer options(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    // The error code comes first, then code and text follow each other as flat siblings, so their
    // order alone ties a text to its code. The strings go in unescaped and must not hold markup
    // characters.
    QByteArray inner = "<Error>0</Error>";
    for (const auto& [code, text] : rows)
        inner += QByteArray("<Codigo>") + code + "</Codigo><Descricao>" + text + "</Descricao>";
    return FakeHttpClient::ok(soapReply(inner));
}

// The focus is on a field or a list of the shell's section.
bool focusOnSectionField(const PartnerShell& shell)
{
    QWidget* focus = QApplication::focusWidget();
    // Buttons do not count, so a focus left on a menu entry, the menu button or the gear gives
    // false, as does no focus at all.
    return focus && shell.content() && shell.content()->isAncestorOf(focus)
        && (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractItemView*>(focus)
            || qobject_cast<QComboBox*>(focus));
}

// The menu as read top to bottom: "objectName=text" of each heading and entry.
QStringList menuLines(const PartnerShell& shell)
{
    QStringList out;
    auto* list = shell.findChild<QWidget*>(QStringLiteral("partner-menu-list"));
    // A readable marker instead of a crash: the comparison in the test then fails and shows this
    // text.
    if (!list)
        return {QStringLiteral("no menu list")};
    QLayout* layout = list->layout();
    // Walks the layout because its order is the order on screen, while the order of child objects
    // need not be.
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        // Spacers have no widget, and widgets outside the naming scheme are not part of the menu
        // text.
        if (!w || !w->objectName().startsWith(QLatin1String("partner-")))
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        // Drops the 8 characters of "partner-": the entry "partner-menu-4" becomes
        // "menu-4=Agenda".
        out << w->objectName().mid(8) + QLatin1Char('=') + text;
    }
    return out;
}

} // namespace

class PartnerShellTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

private slots:
    void initTestCase() { installKeyboardRules(); }
    // Runs before each test function and again for each data row, so answers left on the fake
    // client do not reach the next row. The Fixture is a local of the test and is gone before
    // cleanup() drops this one.
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void financeGateIsLevelSevenExactly_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("7") << "7" << true;
        QTest::newRow("1") << "1" << false;
        // "07" and " 7" would both read as 7 if they were parsed or trimmed. They must be refused,
        // so the level has to be compared as text.
        QTest::newRow("07") << "07" << false;
        QTest::newRow("padded") << " 7" << false;
        QTest::newRow("empty") << "" << false;
    }
    void financeGateIsLevelSevenExactly()
    {
        QFETCH(QString, level);
        QFETCH(bool, allowed);
        QCOMPARE(financeAllowed(session(level, QStringLiteral("PT"))), allowed);
        // A session with no level at all is refused too, not only one with an empty level.
        QCOMPARE(financeAllowed(Session{{"Lingua", "PT"}}), false);
    }

    void menuReadsInOrder_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<std::optional<QString>>("lingua");
        QTest::addColumn<QStringList>("lines");

        // The number in a name identifies the section and says nothing of its place: 4 comes right
        // after 0, and 10 stands between 3 and 5.
        const QStringList ptMain = {"menu-header=Fretora", "heading-main=PRINCIPAL", "menu-0=Início", "menu-4=Agenda",
                                    "menu-1=Fretes para realizar", "menu-2=Pedir frete", "menu-3=Pesquisa de rascunhos",
                                    "menu-10=Pedidos confirmados", "menu-5=Histórico"};
        // The heading belongs to the block, so without finance it goes together with its two
        // entries and no empty group is left.
        const QStringList ptBilling = {"heading-billing=FACTURAÇÃO", "menu-7=Conta corrente", "menu-8=Documentos em dívida"};
        const QStringList ptEnd = {"heading-configuration=CONFIGURAÇÃO", "menu-6=Definições", "menu-9=Como utilizar",
                                   "menu-logout=Sair"};
        const QStringList gbMain = {"menu-header=Fretora", "heading-main=MAIN", "menu-0=Home", "menu-4=Agenda", "menu-1=Assigned freight",
                                    "menu-2=Request freight", "menu-3=Search drafts", "menu-10=Confirmed requests",
                                    "menu-5=History"};
        const QStringList gbBilling = {"heading-billing=BILLING", "menu-7=Current account", "menu-8=Outstanding documents"};
        const QStringList gbEnd = {"heading-configuration=CONFIGURATION", "menu-6=Settings", "menu-9=How to use",
                                   "menu-logout=Sign out"};

        QTest::newRow("PT finance") << "7" << std::optional<QString>("PT") << ptMain + ptBilling + ptEnd;
        QTest::newRow("PT no finance") << "3" << std::optional<QString>("PT") << ptMain + ptEnd;
        QTest::newRow("GB finance") << "7" << std::optional<QString>("GB") << gbMain + gbBilling + gbEnd;
        QTest::newRow("GB no finance") << "5" << std::optional<QString>("GB") << gbMain + gbEnd;
        // A session without a language reads as Portuguese.
        QTest::newRow("no Lingua") << "7" << std::optional<QString>() << ptMain + ptBilling + ptEnd;
    }
    void menuReadsInOrder()
    {
        QFETCH(QString, level);
        QFETCH(std::optional<QString>, lingua);
        QFETCH(QStringList, lines);
        Fixture f(session(level, lingua));
        QCOMPARE(menuLines(*f.shell), lines);
        QCOMPARE(f.shell->section(), 0);
        QCOMPARE(f.find<TitleBar>("partner-title-bar")->title(), lines.at(2).section('=', 1));
        // The menu ends with settings, help and sign-out, so the third line from the end holds the
        // text that the gear's tooltip must share.
        QCOMPARE(f.find<QToolButton>("partner-settings-button")->toolTip(),
                 lines.at(lines.size() - 3).section('=', 1));
    }

    void financeSectionsOnlyWithFinance()
    {
        Fixture without(session("3", QStringLiteral("PT")));
        for (int section : {7, 8}) {
            // Leaves home first, so that the refused section has to bring the shell back to 0.
            // Starting from home, doing nothing at all would pass as well.
            without.shell->open(4);
            without.shell->open(section);
            QCOMPARE(without.shell->section(), 0);
            QCOMPARE(without.shell->content()->objectName(), QStringLiteral("partner-dashboard"));
            QCOMPARE(without.find<TitleBar>("partner-title-bar")->title(), QStringLiteral("Início"));
        }

        Fixture with(session("7", QStringLiteral("GB")));
        // Goes through the menu entry rather than open(), so the entry has to exist and work for
        // this level.
        with.click("partner-menu-8");
        QCOMPARE(with.shell->section(), 8);
        QCOMPARE(with.shell->content()->objectName(), QStringLiteral("partner-finance-8"));
        QCOMPARE(with.find<TitleBar>("partner-title-bar")->title(), QStringLiteral("Outstanding documents"));
        QVERIFY(with.find<QAbstractButton>("partner-menu-8")->isChecked());
        // Just one entry stands for the open section: the home entry has to lose its mark when
        // another is chosen.
        QVERIFY(!with.find<QAbstractButton>("partner-menu-0")->isChecked());
    }

    void wideMenuFrom900Pixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The limit itself belongs to the wide layout: 900 is wide and 899 is not. The other two
        // rows lie well away from it.
        QTest::newRow("900") << 900 << true;
        QTest::newRow("899") << 899 << false;
        QTest::newRow("1400") << 1400 << true;
        QTest::newRow("400") << 400 << false;
    }
    void wideMenuFrom900Pixels()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        // First the other layout, so that the resize has to switch.
        PartnerShell shell(session("7", QStringLiteral("PT")), [] {}, settingsMaker());
        // The shell is a window of its own here, without a page stack, so resize() sets directly
        // the width it goes by.
        shell.resize(wide ? 600 : 1200, 700);
        shell.show();
        shell.resize(width, 700);
        QCOMPARE(shell.isWide(), wide);

        auto* side = shell.findChild<QWidget*>("partner-side-panel");
        // There is one menu widget, moved between side panel and drawer. This pointer therefore
        // stays good across resizes, and isAncestorOf() tells where the menu is.
        auto* menu = shell.findChild<QWidget*>("partner-menu-list");
        auto* drawer = shell.findChild<QWidget*>("partner-drawer");
        auto* menuButton = shell.findChild<TitleBar*>("partner-title-bar")->leadingButton();
        QCOMPARE(side->isVisible(), wide);
        QCOMPARE(menuButton->isVisible(), !wide);
        QVERIFY(!drawer->isVisible());
        if (wide) {
            // Wide rows end inside this block; the rest of the test is about the drawer.
            QCOMPARE(side->width(), PartnerShell::menuWidth);
            QVERIFY(side->isAncestorOf(menu));
            QVERIFY(menu->isVisible());
            return;
        }
        QVERIFY(!menu->isVisible());
        QTest::mouseClick(menuButton, Qt::LeftButton);
        QVERIFY(shell.isDrawerOpen());
        QVERIFY(drawer->isVisible());
        QVERIFY(drawer->isAncestorOf(menu));
        QVERIFY(menu->isVisible());

        // Choosing an entry closes the drawer and opens the section.
        QTest::mouseClick(shell.findChild<QAbstractButton*>("partner-menu-4"), Qt::LeftButton);
        QVERIFY(!shell.isDrawerOpen());
        QVERIFY(!drawer->isVisible());
        QCOMPARE(shell.section(), 4);

        // A click on the scrim closes it too; widening closes it for good.
        QTest::mouseClick(menuButton, Qt::LeftButton);
        // 5 pixels from the right edge and halfway down, which is beside the menu and not on an
        // entry.
        QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() - 5, drawer->height() / 2));
        QVERIFY(!shell.isDrawerOpen());
        QTest::mouseClick(menuButton, Qt::LeftButton);
        // The drawer is open at this moment, so the switch to wide must close it and also take the
        // menu back out of it.
        shell.resize(1000, 700);
        QVERIFY(!shell.isDrawerOpen());
        QVERIFY(!drawer->isVisible());
        QVERIFY(side->isAncestorOf(menu));
    }

    // A window made narrow in one step (a snap, a restore) gets the width asked for: the
    // side menu folds into the drawer, so it does not hold the window at the width of
    // the menu and the section side by side.
    void narrowInOneStep()
    {
        Fixture f(session("7", QStringLiteral("PT")), 1280);
        f.click(QStringLiteral("partner-menu-1"));
        QVERIFY(f.shell->isWide());
        f.shell->content()->setMinimumWidth(500); // a section as wide as in a long language
        // Layout requests are posted events. Without this the new minimum width might not count
        // yet when the window shrinks.
        QCoreApplication::processEvents();        // the layouts settle, as before any resize
        f.stack.resize(600, 760);
        // Run the events again before reading the width, so that a window pushed back to a larger
        // minimum shows up in the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(f.stack.width(), 600);
        QVERIFY(!f.shell->isWide());
    }

    // By keyboard in the narrow layout: Enter or Space on the menu button opens the
    // drawer; Enter on an entry opens its section and closes the drawer.
    void narrowMenuByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void narrowMenuByKeyboard()
    {
        QFETCH(int, key);
        Fixture f(session("7", QStringLiteral("PT")), 600);
        // Focus and key presses depend on the window being active, which the window system grants
        // some time after show().
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        QToolButton* menuButton = f.find<TitleBar>("partner-title-bar")->leadingButton();
        menuButton->setFocus();
        QTest::keyClick(menuButton, Qt::Key(key));
        QVERIFY(f.shell->isDrawerOpen());
        auto* entry = f.find<QAbstractButton>("partner-menu-4");
        // An entry can take the focus only now that the open drawer makes it visible. The same key
        // is then used on it, so both keys are tried on both buttons.
        entry->setFocus();
        QTest::keyClick(entry, Qt::Key(key));
        QCOMPARE(f.shell->section(), 4);
        QVERIFY(!f.shell->isDrawerOpen());
    }

    void settingsAndHelpOpenOnTop_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("help");
        QTest::newRow("menu settings") << "partner-menu-6" << false;
        QTest::newRow("title bar settings") << "partner-settings-button" << false;
        QTest::newRow("menu help") << "partner-menu-9" << true;
    }
    void settingsAndHelpOpenOnTop()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, help);
        Fixture f(session("7", QStringLiteral("PT")));
        // A section other than home, so that a shell falling back to home would be noticed.
        f.shell->open(5);
        // Guarded, so that if the screen were deleted meanwhile this would read as null and the
        // comparison after closing would fail.
        QPointer<QWidget> history = f.shell->content();
        f.click(trigger);
        QCOMPARE(f.stack.depth(), 1);
        QWidget* page = f.stack.top();
        if (help)
            QVERIFY(qobject_cast<HelpPage*>(page));
        else
            QVERIFY(qobject_cast<Settings*>(page));
        // Settings and help have menu numbers but are not sections: opening them must leave the
        // current section as it is.
        QCOMPARE(f.shell->section(), 5);

        f.stack.close(page);
        QCOMPARE(f.stack.top(), f.shell);
        QCOMPARE(f.shell->section(), 5);
        QCOMPARE(f.shell->content(), history.data());
        // The entry was clicked, yet it must not stay marked, since its page is closed and the
        // section is still 5.
        QVERIFY(!f.find<QAbstractButton>("partner-menu-6")->isChecked());
        QVERIFY(!f.find<QAbstractButton>("partner-menu-9")->isChecked());
    }

    // The drafts are a section like the others: the shell's title bar with the section's
    // title and, in a narrow window, the menu button that opens the drawer; no back arrow
    // of their own.
    void draftsAreASectionLikeTheOthers_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1200;
        QTest::newRow("narrow") << 600;
    }
    void draftsAreASectionLikeTheOthers()
    {
        QFETCH(int, width);
        Fixture f(session("7", QStringLiteral("GB")), width);
        f.shell->open(3);
        auto* shellBar = f.find<TitleBar>("partner-title-bar");
        QVERIFY(shellBar->isVisible());
        QCOMPARE(shellBar->title(), QStringLiteral("Search drafts"));
        auto* own = f.find<TitleBar>("requests-title");
        // The page may have no title bar of its own or keep it hidden; both are accepted. Its
        // refresh button must still show.
        QVERIFY(!own || !own->isVisible());
        QVERIFY(f.find<QToolButton>("requests-refresh")->isVisible());

        QToolButton* menuButton = shellBar->leadingButton();
        QCOMPARE(menuButton->isVisible(), width < PartnerShell::wideWidth);
        if (!menuButton->isVisible())
            return;
        QTest::mouseClick(menuButton, Qt::LeftButton);
        QVERIFY(f.shell->isDrawerOpen());
        // Goes from section 3 to 10, which share one page, so the title has to follow the section
        // and not the page.
        f.click("partner-menu-10");
        QVERIFY(!f.shell->isDrawerOpen());
        QCOMPARE(shellBar->title(), QStringLiteral("Confirmed requests"));
        QTest::mouseClick(menuButton, Qt::LeftButton);
        f.click("partner-menu-3");
        QCOMPARE(f.shell->section(), 3);
        // Coming back to the drafts must not take the menu button away, as it is the way into the
        // drawer.
        QVERIFY(menuButton->isVisible());
    }

    void requestsPageKeptBetweenDraftsAndConfirmed()
    {
        Fixture f(session("7", QStringLiteral("PT")));
        f.shell->open(3);
        QPointer<QWidget> requests = f.shell->content();
        f.shell->open(10);
        // Sections 3 and 10 are served by the same page object, so switching between them must not
        // build a new one.
        QCOMPARE(f.shell->content(), requests.data());
        f.shell->open(3);
        QCOMPARE(f.shell->content(), requests.data());

        f.shell->open(1);
        QCOMPARE(f.shell->content()->objectName(), QStringLiteral("partner-list-1"));
        QPointer<QWidget> assigned = f.shell->content();
        f.shell->open(4);
        QCOMPARE(f.shell->content()->objectName(), QStringLiteral("partner-list-4"));
        QVERIFY(f.shell->content() != assigned.data());
        // A dropped screen may be deleted later from the event loop, so this waits. Both pointers
        // are guarded and turn null by themselves.
        QTRY_VERIFY(requests.isNull() && assigned.isNull()); // dropped screens go away

        // Choosing the current section again keeps its screen.
        QPointer<QWidget> agenda = f.shell->content();
        // The click goes to the entry that is already open, which must neither rebuild the screen
        // nor drop it.
        f.click("partner-menu-4");
        QCOMPARE(f.shell->content(), agenda.data());
        f.shell->open(2);
        QCOMPARE(f.shell->content()->objectName(), QStringLiteral("partner-new"));
    }

    // A language change replaces the session within the same sign-in: the shell, its
    // section and the section's screen stay; texts turn to the new language and the
    // screen is handed the new session to reload.
    void languageChangeKeepsTheShellAndItsScreen_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("title");
        QTest::newRow("drafts") << 3 << "Search drafts";
        QTest::newRow("confirmed") << 10 << "Confirmed requests";
        QTest::newRow("agenda") << 4 << "Agenda";
        QTest::newRow("current account") << 7 << "Current account";
    }
    void languageChangeKeepsTheShellAndItsScreen()
    {
        QFETCH(int, section);
        QFETCH(QString, title);
        const Session pt = session("7", QStringLiteral("PT"));
        Fixture f(pt);
        f.shell->open(section);
        QPointer<QWidget> screen = f.shell->content();

        // with() leaves pt as it is and gives a session that differs in the language alone, so the
        // sign-in stays the same.
        f.shell->setSession(pt.with(QStringLiteral("Lingua"), QStringLiteral("GB")));
        QCOMPARE(f.shell->section(), section);
        QCOMPARE(f.shell->content(), screen.data());
        QCOMPARE(f.shell->language(), QStringLiteral("GB"));
        QCOMPARE(f.shell->session().value("Lingua"), QStringLiteral("GB"));
        const QStringList menu = menuLines(*f.shell);
        // Skips the menu header and takes the first heading with the two entries below it, enough
        // to show that headings and entries both changed language.
        QCOMPARE(menu.mid(1, 3), (QStringList{"heading-main=MAIN", "menu-0=Home", "menu-4=Agenda"}));
        QCOMPARE(menu.last(), QStringLiteral("menu-logout=Sign out"));
        QVERIFY(f.find<QAbstractButton>(QStringLiteral("partner-menu-%1").arg(section))->isChecked());
        QCOMPARE(f.find<QToolButton>("partner-settings-button")->toolTip(), QStringLiteral("Settings"));
        QCOMPARE(f.find<TitleBar>("partner-title-bar")->title(), title);
        // Lets a pending deletion run. A screen that was already marked for deletion would
        // otherwise still look alive in the check below.
        QTest::qWait(0);
        QVERIFY(!screen.isNull());
    }

    // Tab goes from the menu's last entry to the title bar, from the first sign-in on:
    // the order holds only between widgets of one window (Qt ignores it otherwise, with
    // a warning), and is lost when the menu moves between the side panel and the drawer.
    void tabGoesFromTheMenuToTheTitleBar_data()
    {
        QTest::addColumn<bool>("relabelled");
        QTest::addColumn<bool>("throughDrawer");
        QTest::newRow("as built") << false << false;
        QTest::newRow("after a language change") << true << false;
        QTest::newRow("back from the narrow layout") << false << true;
    }
    void tabGoesFromTheMenuToTheTitleBar()
    {
        QFETCH(bool, relabelled);
        QFETCH(bool, throughDrawer);
        // Has to come before the shell is built, because in the first row the tab order is set
        // during construction and a warning there must fail the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("setTabOrder")));
        const Session pt = session("7", QStringLiteral("PT"));
        Fixture f(pt);
        if (relabelled)
            f.shell->setSession(pt.with(QStringLiteral("Lingua"), QStringLiteral("GB")));
        if (throughDrawer) {
            // Narrow and then wide again moves the menu into the drawer and back, which loses the
            // tab order unless the shell sets it anew.
            f.stack.resize(600, 760);
            QVERIFY(!f.shell->isWide());
            f.stack.resize(1200, 760);
            QVERIFY(f.shell->isWide());
        }
        auto* logout = f.find<QWidget>("partner-menu-logout");
        logout->setFocus(Qt::TabFocusReason);
        // Asks the window for its own focus widget, which is known even while the window is not
        // active, so this test need not wait for activation.
        QCOMPARE(f.stack.focusWidget(), logout);
        // The menu button stands hidden in the wide layout: the settings button is next.
        QTest::keyClick(logout, Qt::Key_Tab);
        QCOMPARE(f.stack.focusWidget(), f.find<QWidget>("partner-settings-button"));
    }

    // A section chosen by keyboard opens with the focus on its first field or list, not
    // on the menu entry, the menu button or the gear.
    void sectionOpensOnItsFirstFieldOrList_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("entry");
        QTest::newRow("wide, assigned freight") << 1200 << "partner-menu-1";
        QTest::newRow("wide, confirmed requests") << 1200 << "partner-menu-10";
        QTest::newRow("drawer, agenda") << 600 << "partner-menu-4";
        QTest::newRow("drawer, drafts") << 600 << "partner-menu-3";
    }
    void sectionOpensOnItsFirstFieldOrList()
    {
        QFETCH(int, width);
        QFETCH(QString, entry);
        Fixture f(session("7", QStringLiteral("PT")), width);
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        // In the narrow layout the entry is hidden until the drawer is open, and a hidden widget
        // cannot take the focus.
        if (width < PartnerShell::wideWidth) {
            QToolButton* menuButton = f.find<TitleBar>("partner-title-bar")->leadingButton();
            menuButton->setFocus();
            QTest::keyClick(menuButton, Qt::Key_Return);
        }
        auto* button = f.find<QAbstractButton>(entry);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        // The part after the second hyphen is the section number: "partner-menu-10" gives 10.
        QCOMPARE(f.shell->section(), entry.section(QLatin1Char('-'), 2).toInt());
        // Polled, since the focus may arrive after the section has opened. On failure the message
        // names the widget that has the focus instead.
        QTRY_VERIFY2(focusOnSectionField(*f.shell),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
    }

    // The request form shows its fields once its options have come: the focus goes to
    // the first of them then, unless the user has moved on meanwhile.
    void lateFieldsTakeTheFocusUnlessTheUserMovedOn_data()
    {
        QTest::addColumn<bool>("movedOn");
        QTest::newRow("user waited") << false;
        QTest::newRow("user moved on") << true;
    }
    void lateFieldsTakeTheFocusUnlessTheUserMovedOn()
    {
        QFETCH(bool, movedOn);
        Fixture f(session("7", QStringLiteral("PT")));
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        QTest::qWait(20); // the dashboard's own loads are over
        // Queued only after the dashboard's loads, which could otherwise use these answers up.
        // Held, they let the test decide when the form gets its options.
        fx->http->answers << options({{"PT", "Portugal"}}).held() << options({{"PAL", "Paletes"}}).held();
        auto* entry = f.find<QAbstractButton>("partner-menu-2");
        entry->setFocus();
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(f.shell->section(), 2);
        // Both requests of the form are now waiting, so the form cannot have its fields yet.
        QTRY_COMPARE(fx->http->heldCount(), 2);
        QVERIFY(!focusOnSectionField(*f.shell));
        QWidget* chosen = nullptr;
        if (movedOn) {
            // Tab starts from wherever the focus is now. The widget it reaches is remembered
            // rather than named, as the test only needs it to keep the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            chosen = QApplication::focusWidget();
            QVERIFY(chosen);
        }
        fx->http->releaseAll();
        QTRY_VERIFY(f.shell->content()->findChild<QComboBox*>() && f.shell->content()->findChild<QComboBox*>()->isVisible());
        // Time for a late change of focus. When the user has moved on, the check is that nothing
        // happens, so it must not come too early.
        QTest::qWait(20);
        if (movedOn)
            QCOMPARE(QApplication::focusWidget(), chosen);
        else
            QVERIFY(focusOnSectionField(*f.shell));
    }

    // The gear opens the settings; closing them gives the focus back to the gear.
    void closingSettingsReturnsTheFocusToTheGear()
    {
        Fixture f(session("7", QStringLiteral("PT")));
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        auto* gear = f.find<QToolButton>("partner-settings-button");
        gear->setFocus();
        QTest::keyClick(gear, Qt::Key_Return);
        QCOMPARE(f.stack.depth(), 1);
        // Moves the focus inside the settings page first. Escape then comes from a widget in that
        // page, and the gear has to get the focus back rather than just keep it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(f.stack.depth(), 0);
        QCOMPARE(QApplication::focusWidget(), gear);
    }

    void signOutCallsBackAtOnce_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1200;
        QTest::newRow("narrow") << 600;
    }
    void signOutCallsBackAtOnce()
    {
        QFETCH(int, width);
        Fixture f(session("1", QStringLiteral("GB")), width);
        // In the narrow layout the sign-out entry sits in the closed drawer, so the drawer is
        // opened first.
        if (width < PartnerShell::wideWidth)
            QTest::mouseClick(f.find<TitleBar>("partner-title-bar")->leadingButton(), Qt::LeftButton);
        f.click("partner-menu-logout");
        // Read straight after the click without running the event loop: the callback must have run
        // by then, and exactly once.
        QCOMPARE(f.signOuts, 1);
        // No page, such as a question to confirm, may have opened on top of the shell.
        QCOMPARE(f.stack.depth(), 0);
    }
};

QTEST_MAIN(PartnerShellTest)
#include "tst_partner_shell.moc"
