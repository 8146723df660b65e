// How the first screens look and answer the keyboard and the mouse, with the program's
// theme on: the Tab walk of every page, focus marks, names for assistive technology,
// elided titles, the menu's two-line entries, the drawer, buttons, the outlined field,
// the test ribbon and the icon set.
#include "core/login.h"
#include "core/settings.h"
#include "help/help_page.h"
#include "partner/partner_menu.h"
#include "partner/partner_pages.h"
#include "support/contrast.h"
#include "support/ui_fixture.h"
#include "texts/client_texts.h"
#include "texts/standard_texts.h"
#include "ui/elided_text.h"
#include "ui/icons.h"
#include "ui/modal.h"
#include "ui/page_stack.h"
#include "ui/snackbar.h"
#include "ui/switch.h"
#include "ui/test_ribbon.h"
#include "ui/text_field.h"
#include "ui/theme.h"
#include "ui/title_bar.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QStringList languages = {"PT", "ES", "GL", "EU", "CA", "GB", "FR", "DE", "IT", "NL", "GA", "SV", "DA", "FI", "NB"};

Session session(const QString& lingua)
{
    return Session{{"Sessao", "0b7e1c2a-8f3d-4c55-9a61-2d4e8f10b3c7"}, {"Entity", "42"}, {"Level", "7"},
                   {"Partner", "1"}, {"Lingua", lingua}};
}

PartnerShell* newShell(const QString& lingua)
{
    return new PartnerShell(session(lingua), [] {}, [](QString language, std::optional<Session> s) -> QWidget* {
        return new Settings(language, std::move(s), [](QString) {});
    });
}

// The name a control goes by in a walk: its object name, or its class.
QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The controls of `window` that Tab can reach now.
QSet<QString> tabStops(QWidget* window)
{
    QSet<QString> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            out << nameOf(w);
    return out;
}

// What a control tells assistive technology.
QString spokenName(const QWidget* w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

QImage around(QWidget* window, QWidget* w)
{
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    return window->grab(r.adjusted(-12, -12, 12, 12)).toImage();
}

// Presses Tab (or Shift+Tab) as often as `expected` is long, starting on its first
// control, and checks that the focus visits the list in order and comes back round;
// that every control reached has a visible focus mark and a name.
void walk(QWidget* window, const QStringList& expected)
{
    QCOMPARE(tabStops(window), QSet<QString>(expected.begin(), expected.end()));
    QWidget* first = window->findChild<QWidget*>(expected.first());
    QVERIFY2(first, qPrintable(expected.first()));
    first->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(nameOf(QApplication::focusWidget()), expected.first());

    for (bool forward : {true, false}) {
        QStringList seen{nameOf(QApplication::focusWidget())};
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QWidget* from = QApplication::focusWidget();
            const QImage focused = around(window, from);
            QTest::keyClick(from, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget* to = QApplication::focusWidget();
            seen << nameOf(to);
            QVERIFY2(around(window, from) != focused, qPrintable(nameOf(from) + QStringLiteral(": no focus mark")));
            QVERIFY2(!spokenName(to).isEmpty(), qPrintable(nameOf(to) + QStringLiteral(": no name")));
        }
        QStringList want = expected;
        if (!forward)
            std::reverse(want.begin() + 1, want.end());
        want << expected.first();
        QCOMPARE(seen, want);
    }
}

void show(QWidget* w, int width, int height = 760)
{
    w->resize(width, height);
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

class LookTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

private Q_SLOTS:
    void initTestCase() { applyTransportTheme(static_cast<QApplication&>(*QCoreApplication::instance())); }
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }
    void cleanupTestCase() { installStandardTexts(QLocale(QLocale::English)); }

    void loginTabWalksEveryControl()
    {
        Login login({}, false, QStringLiteral("pt-PT"));
        show(&login, 900);
        // No user name remembered: the page opens on the user name.
        QTRY_COMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("login-user-edit"));
        walk(&login, {"login-settings", "login-user-edit", "login-password-edit", "login-eye", "login-submit",
                      "login-test"});
    }

    void settingsTabWalkAndSwitchTitles()
    {
        PageStack stack;
        stack.setRoot(new QWidget);
        auto* settings = new Settings(QStringLiteral("PT"), std::nullopt, [](QString) {});
        stack.push(settings);
        show(&stack, 900);
        walk(&stack, {"title-back", "settings-save", "settings-language", "settings-biometric", "settings-automatic",
                      "settings-updates"});

        // A click on a switch's title or subtitle toggles it, as a click on the switch does.
        auto* updates = settings->findChild<Switch*>(QStringLiteral("settings-updates"));
        auto* row = qobject_cast<SwitchRow*>(updates->parentWidget());
        QVERIFY(row);
        const bool before = updates->isChecked();
        QTest::mouseClick(row->titleLabel(), Qt::LeftButton);
        QCOMPARE(updates->isChecked(), !before);
        QTest::mouseClick(row->subtitleLabel(), Qt::LeftButton);
        QCOMPARE(updates->isChecked(), before);
        QCOMPARE(updates->accessibleName(), row->titleLabel()->text());
    }

    void shellTabWalkWideAndNarrow()
    {
        PageStack stack;
        stack.setRoot(newShell(QStringLiteral("PT")));
        show(&stack, 1200);
        QStringList menu;
        for (int section : {0, 4, 1, 2, 3, 10, 5, 7, 8, 6, 9})
            menu << QStringLiteral("partner-menu-%1").arg(section);
        menu << QStringLiteral("partner-menu-logout");
        // The home section's controls after the title bar, top to bottom.
        const QStringList home = {"dashboard-refresh", "dashboard-period", "dashboard-view-supplier",
                                  "dashboard-view-customer", "dashboard-confirmed"};
        walk(&stack, menu + QStringList{"partner-settings-button"} + home);

        stack.resize(600, 760);
        walk(&stack, QStringList{"title-menu", "partner-settings-button"} + home);
    }

    void helpTabWalk()
    {
        PageStack stack;
        stack.setRoot(new QWidget);
        auto* help = new HelpPage(QStringLiteral("PT"), {});
        stack.push(help);
        show(&stack, 900);
        walk(&stack, {"title-back", "help-chooser", "help-scroll", "help-next"});
        help->setStep(2);
        walk(&stack, {"title-back", "help-chooser", "help-scroll", "help-previous", "help-next"});
    }

    // The drawer keeps the focus while it is open and Escape closes it (the page stack
    // has nothing to close then).
    void drawerKeepsFocusAndClosesOnEscape()
    {
        PageStack stack;
        auto* shell = newShell(QStringLiteral("GB"));
        stack.setRoot(shell);
        show(&stack, 600);
        shell->open(4);
        auto* drawer = shell->findChild<QWidget*>(QStringLiteral("partner-drawer"));
        auto* menuButton = shell->findChild<QToolButton*>(QStringLiteral("title-menu"));
        // Keys go through the window, as the user's do (shortcuts first).
        QWindow* window = stack.windowHandle();
        menuButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(shell->isDrawerOpen());
        QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("partner-menu-4"));
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(window, Qt::Key_Tab, i < 15 ? Qt::NoModifier : Qt::ShiftModifier);
            QVERIFY2(drawer->isAncestorOf(QApplication::focusWidget()), qPrintable(nameOf(QApplication::focusWidget())));
        }
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!shell->isDrawerOpen());
        QVERIFY(!drawer->isVisible());
        QCOMPARE(QApplication::focusWidget(), menuButton);
        QCOMPARE(shell->section(), 4);

        // With a page on top, Escape closes that page.
        stack.push(new HelpPage(QStringLiteral("GB"), {}));
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(stack.depth(), 0);
    }

    void menuEntriesAnswerEnterAndSpace_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void menuEntriesAnswerEnterAndSpace()
    {
        QFETCH(int, key);
        PageStack stack;
        auto* shell = newShell(QStringLiteral("PT"));
        stack.setRoot(shell);
        show(&stack, 1200);
        auto* entry = shell->findChild<QWidget*>(QStringLiteral("partner-menu-5"));
        entry->setFocus(Qt::TabFocusReason);
        QTest::keyClick(entry, Qt::Key(key));
        QCOMPARE(shell->section(), 5);
    }

    // Every menu entry of every language fits in two lines of the 220-pixel menu, the
    // current one in semi-bold.
    void menuEntriesWholeInEveryLanguage()
    {
        for (const QString& language : languages) {
            PageStack stack;
            auto* shell = newShell(language);
            stack.setRoot(shell);
            stack.resize(1200, 900);
            stack.show();
            for (int section : {0, 4, 1, 2, 3, 10, 5, 7, 8}) {
                shell->open(section);
                QCoreApplication::processEvents();
                for (auto* entry : shell->findChildren<MenuEntry*>()) {
                    const auto [lines, cut] = entry->shownTitle();
                    const QString where = language + QLatin1Char(' ') + entry->text();
                    QVERIFY2(!cut, qPrintable(where + QStringLiteral(" is cut: ") + lines.join(u'|') + QStringLiteral(" at %1").arg(entry->width())));
                    QVERIFY2(lines.size() <= MenuEntry::maxLines, qPrintable(where));
                    QCOMPARE(lines.join(u' '), entry->text().simplified());
                    QVERIFY2(entry->height() >= int(lines.size()) * QFontMetrics(entry->titleFont(true)).lineSpacing(),
                             qPrintable(where));
                    QVERIFY(entry->toolTip().isEmpty());
                    if (entry->isChecked())
                        QVERIFY(entry->titleFont(true).weight() >= QFont::DemiBold);
                }
            }
        }
        // What does not fit on two lines ends in "…" and shows whole as tooltip.
        MenuEntry narrow(Icons::icon(Icons::Kind::House), QStringLiteral("Documentos em dívida de todos os clientes"));
        narrow.resize(120, 40);
        narrow.show();
        QVERIFY(narrow.shownTitle().second);
        QVERIFY(narrow.shownTitle().first.last().endsWith(QStringLiteral("…")));
        QCOMPARE(narrow.toolTip(), narrow.text());
    }

    void titlesElideWithTooltip()
    {
        installStandardTexts(QLocale(QLocale::Portuguese, QLocale::Portugal));
        TitleBar bar(QStringLiteral("Documentos em dívida com um título que não cabe"));
        bar.resize(1000, 56);
        bar.show();
        QCOMPARE(bar.titleLabel()->shownText(), bar.title());
        QVERIFY(bar.titleLabel()->toolTip().isEmpty());
        bar.resize(200, 56);
        QCoreApplication::processEvents();
        const QString shown = bar.titleLabel()->shownText();
        QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown));
        QVERIFY(bar.titleLabel()->fontMetrics().horizontalAdvance(shown) <= bar.titleLabel()->contentsRect().width());
        QCOMPARE(bar.titleLabel()->toolTip(), bar.title());
        // The back arrow speaks the standard text of the interface language.
        QCOMPARE(bar.leadingButton()->toolTip(), QStringLiteral("Voltar"));
        QCOMPARE(bar.leadingButton()->accessibleName(), QStringLiteral("Voltar"));

        PageStack stack;
        stack.setRoot(new QWidget);
        auto* help = new HelpPage(QStringLiteral("DE"), {});
        stack.push(help);
        stack.resize(320, 700);
        stack.show();
        QCoreApplication::processEvents();
        auto* chooser = help->findChild<ElidedComboBox*>(QStringLiteral("help-chooser"));
        QVERIFY(chooser->shownText().endsWith(QStringLiteral("…")));
        QCOMPARE(chooser->toolTip(), chooser->currentText());
        stack.resize(1000, 700);
        QCoreApplication::processEvents();
        QCOMPARE(chooser->shownText(), chooser->currentText());
        QVERIFY(chooser->toolTip().isEmpty());
    }

    void titleBarButtonsHaveNames()
    {
        installStandardTexts(QLocale(QLocale::Portuguese, QLocale::Portugal));
        auto* shell = newShell(QStringLiteral("PT"));
        PageStack stack;
        stack.setRoot(shell);
        stack.resize(600, 700);
        stack.show();
        const ClientTexts texts(QStringLiteral("PT"));
        for (const auto& [name, text] : {std::pair{"title-menu", texts[ClientText::openMenu]},
                                         std::pair{"partner-settings-button", texts[ClientText::settings]}}) {
            auto* button = shell->findChild<QToolButton*>(QString::fromLatin1(name));
            QCOMPARE(button->toolTip(), text);
            QCOMPARE(button->accessibleName(), text);
        }
        Login login({}, false, QStringLiteral("pt-PT"));
        QCOMPARE(login.findChild<QToolButton*>(QStringLiteral("login-settings"))->accessibleName(), texts[ClientText::settings]);
    }

    // The focus ring of a button stands at 3:1 or more against the button's fill and
    // against what is around it (WCAG 2.1 non-text contrast): a filled button on the page
    // and on a white panel, an outlined one, the busy "Entrar" that keeps the focus.
    void focusRingStandsOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("busy");
        QTest::newRow("filled, on the page") << "" << false << false;
        QTest::newRow("filled, on a panel") << "" << true << false;
        QTest::newRow("outlined, on a panel") << "outlined" << true << false;
        QTest::newRow("busy, on a panel") << "" << true << true;
    }
    void focusRingStandsOut()
    {
        QFETCH(QString, kind);
        QFETCH(bool, panel);
        QFETCH(bool, busy);
        QWidget window;
        setRole(&window, panel ? Role::Panel : Role::Page);
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("Entrar"), &window);
        if (!kind.isEmpty())
            setKind(button, kind == QLatin1String("text") ? ButtonKind::Text : ButtonKind::Outlined);
        setBusyLook(button, busy);
        layout->addWidget(new QPushButton(QStringLiteral("other"), &window));
        layout->addWidget(button);
        show(&window, 300, 200);
        button->setFocus();
        const QImage shot = window.grab().toImage();
        const QRect r = button->geometry();
        const int x = r.center().x();
        const QColor ring = shot.pixelColor(x, r.top());
        const QColor inside = shot.pixelColor(x, r.top() + 4);
        const QColor outside = shot.pixelColor(x, r.top() - 2);
        QVERIFY2(contrastRatio(ring, inside) >= 3.0,
                 qPrintable(QStringLiteral("%1 on %2: %3").arg(ring.name(), inside.name()).arg(contrastRatio(ring, inside))));
        QVERIFY2(contrastRatio(ring, outside) >= 3.0,
                 qPrintable(QStringLiteral("%1 by %2: %3").arg(ring.name(), outside.name()).arg(contrastRatio(ring, outside))));
    }

    // A question's safe answer is drawn as a secondary button beside the filled one
    // that acts, though its button box styled it before it was marked safe.
    void safeAnswerLooksSecondary()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* buttons = new QDialogButtonBox(&dialog);
        QPushButton* back = buttons->addButton(QStringLiteral("Voltar"), QDialogButtonBox::RejectRole);
        back->setProperty("kind", QStringLiteral("text")); // as the questions did, too late
        QPushButton* confirm = buttons->addButton(QStringLiteral("Confirmar"), QDialogButtonBox::AcceptRole);
        Modal::setSafeAnswer(back);
        layout->addWidget(buttons);
        show(&dialog, 360, 120);
        const QImage shot = dialog.grab().toImage();
        // Just inside the top edge, clear of the focus ring and the caption.
        const auto fill = [&](QPushButton* b) { return shot.pixelColor(b->mapTo(&dialog, QPoint(b->width() / 2, 4))); };
        QCOMPARE(fill(confirm), Brand::primary);
        QCOMPARE(fill(back), shot.pixelColor(buttons->mapTo(&dialog, QPoint(2, 2))));
        QCOMPARE(QApplication::focusWidget(), back);
    }

    void loginButtonsHeightsAndDisabledLook()
    {
        Login login({}, false, QStringLiteral("pt-PT"));
        show(&login, 900);
        auto* submit = login.findChild<QPushButton*>(QStringLiteral("login-submit"));
        auto* biometric = login.findChild<QPushButton*>(QStringLiteral("login-biometric"));
        auto* test = login.findChild<QPushButton*>(QStringLiteral("login-test"));
        QCOMPARE(submit->height(), 50);
        QCOMPARE(biometric->sizeHint().height(), 48);
        // A disabled button looks disabled, whatever its kind.
        for (QPushButton* button : {submit, test}) {
            button->clearFocus();
            const QImage enabled = button->grab().toImage();
            button->setEnabled(false);
            QVERIFY2(button->grab().toImage() != enabled, qPrintable(button->objectName()));
            button->setEnabled(true);
        }
    }

    // The logo is read from pictures made at its size; they must stay the large picture
    // scaled down (a stale or wrong file shows here).
    void loginLogoIsTheLargePictureScaled()
    {
        Login login({}, false, QStringLiteral("pt-PT"));
        auto* logo = login.findChild<QLabel*>(QStringLiteral("login-logo"));
        QVERIFY(logo);
        const QImage shown = logo->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), QSize(82, 82));
        for (const int side : {82, 164}) {
            const QImage made = QImage(QStringLiteral(":/assets/fretora-%1.png").arg(side)).convertToFormat(QImage::Format_ARGB32);
            const QImage scaled = QImage(QStringLiteral(":/assets/fretora.png"))
                                      .convertToFormat(QImage::Format_ARGB32)
                                      .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QCOMPARE(made.size(), scaled.size());
            int worst = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const QRgb a = made.pixel(x, y), b = scaled.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                }
            QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1 px differs by %2").arg(side).arg(worst)));
            if (side == 82)
                QCOMPARE(shown, made);
        }
    }

    // The floating label interrupts the outline without a frame of its own.
    void outlineGapHasNoBracket()
    {
        TextField field(QStringLiteral("NAME"));
        field.setText(QStringLiteral("x"));
        field.resize(300, field.sizeHint().height());
        const QImage image = field.grab().toImage();
        const auto isLine = [&](int x, int y) { return qGray(image.pixel(x, y)) < 240; };
        // The top line: the first marked row in a column right of the label.
        const int probe = image.width() - 40;
        int top = 0;
        while (top < image.height() / 2 && !isLine(probe, top))
            ++top;
        QVERIFY(top < image.height() / 2);
        // The gap: the unmarked run along the top line.
        int g0 = 9; // right of the rounded corner
        while (g0 < probe && isLine(g0, top))
            ++g0;
        int g1 = probe;
        while (g1 > g0 && isLine(g1 - 1, top))
            --g1;
        QVERIFY2(g1 - g0 > 20, "no gap for the label");
        for (int y = top + 2; y < top + 12; ++y)
            for (int x : {g0 - 1, g0, g0 + 1, g1 - 2, g1 - 1, g1})
                QVERIFY2(!isLine(x, y), qPrintable(QStringLiteral("stroke at %1,%2").arg(x).arg(y)));
    }

    void ribbonTextIsWholeAndTenPointTwoPixels_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void ribbonTextIsWholeAndTenPointTwoPixels()
    {
        QFETCH(bool, rtl);
        QWidget window;
        window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        window.resize(800, 600);
        TestRibbon ribbon(&window);
        ribbon.place();
        const QFont font = ribbon.textFont();
        QVERIFY(font.pointSizeF() > 0);
        QCOMPARE(qRound(font.pointSizeF() * ribbon.logicalDpiY() / 72.0 * 10), 102);
        const QRectF inside(ribbon.rect());
        for (const QPointF& corner : ribbon.textArea())
            QVERIFY2(inside.contains(corner), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        QCOMPARE(ribbon.geometry().top(), 0);
        QCOMPARE(rtl ? ribbon.geometry().left() : ribbon.geometry().right(), rtl ? 0 : window.width() - 1);
    }

    // One icon set: every kind draws a picture of its own.
    void iconsAreDistinct()
    {
        QList<QImage> seen;
        for (Icons::Kind kind : Icons::allKinds()) {
            const QImage image = Icons::icon(kind, Qt::black).pixmap(24, 24).toImage();
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inked += qAlpha(image.pixel(x, y)) > 0;
            QVERIFY2(inked > 20, qPrintable(QString::number(int(kind))));
            QVERIFY2(!seen.contains(image), qPrintable(QString::number(int(kind))));
            seen << image;
        }
    }

    // Screens and shared widgets take their looks from the theme's named styles: no
    // widget carries a style sheet of its own, and the named backgrounds show.
    void noWidgetRestyles()
    {
        PageStack stack;
        auto* shell = newShell(QStringLiteral("PT"));
        stack.setRoot(shell);
        show(&stack, 1200);
        stack.push(new Settings(QStringLiteral("PT"), session(QStringLiteral("PT")), [](QString) {}));
        stack.push(new HelpPage(QStringLiteral("PT"), {}));
        Login login({}, false, QStringLiteral("pt-PT"));
        Snackbar::show(&login, QStringLiteral("x"), 1000);
        for (QWidget* root : {static_cast<QWidget*>(&stack), static_cast<QWidget*>(&login)})
            for (QWidget* w : root->findChildren<QWidget*>())
                QVERIFY2(w->styleSheet().isEmpty(), qPrintable(nameOf(w)));

        stack.close(stack.top());
        stack.close(stack.top());
        QCoreApplication::processEvents();
        const QImage image = stack.grab().toImage();
        QCOMPARE(QColor(image.pixel(100, 700)), QColor(Qt::white));                   // menu panel
        QCOMPARE(QColor(image.pixel(700, 500)), Brand::background);                   // content area
        QCOMPARE(QColor(image.pixel(PartnerShell::menuWidth - 1, 300)), QColor(0xDC, 0xE6, 0xEE)); // divider
    }

    // Table headers are drawn from the theme's rules. Drawn by the base style instead,
    // every new page's header went into Qt's pixmap cache under a key of that page's own
    // palette, so pages shown one after another pushed out what was cached before (and
    // the soak's resident set rose by 10 MB): a pixmap cached before them must survive.
    void newPagesLeaveThePixmapCacheAlone()
    {
        const int limit = QPixmapCache::cacheLimit();
        QPixmapCache::clear();
        QPixmapCache::setCacheLimit(512); // kB: about 25 header sections of the base style
        QPixmap earlier(64, 64);
        earlier.fill(Qt::red);
        QVERIFY(QPixmapCache::insert(QStringLiteral("cached-before-the-pages"), earlier));
        for (int i = 0; i < 20; ++i) {
            QWidget page;
            setRole(&page, Role::Page);
            auto* layout = new QVBoxLayout(&page);
            QStandardItemModel model(3, 7);
            for (int c = 0; c < 7; ++c)
                model.setHeaderData(c, Qt::Horizontal, QStringLiteral("Column %1").arg(c));
            auto* table = new QTableView(&page);
            table->setModel(&model);
            layout->addWidget(table);
            show(&page, 1000, 300);
            page.grab();
        }
        QPixmap found;
        const bool kept = QPixmapCache::find(QStringLiteral("cached-before-the-pages"), &found);
        QPixmapCache::setCacheLimit(limit);
        QVERIFY(kept);
    }
};

QTEST_MAIN(LookTest)
#include "tst_look.moc"
