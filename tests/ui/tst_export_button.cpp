#include "support/gate.h"
#include "support/keyboard.h"
#include "support/ui_fixture.h"
#include "ui/export_button.h"
#include "ui/keyboard.h"
#include "ui/snackbar.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using test_support::Gate;
using test_support::later;

namespace {

// A table of two columns and three rows, one of them a text with the separator.
ExportTable smallTable()
{
    ExportTable table;
    table.language = QStringLiteral("GB");
    table.title = QStringLiteral("Statement");
    table.columns = {{QStringLiteral("Description"), ExportKind::text}, {QStringLiteral("Debit"), ExportKind::amount}};
    table.rowCount = 3;
    table.row = [](qsizetype i) { return QStringList{QStringLiteral("Row %1, part").arg(i), QStringLiteral("12.50")}; };
    return table;
}

// What an export came to, once its task ends.
struct Ended {
    bool done = false;
    std::optional<QString> path;
};

std::shared_ptr<Ended> start(ExportButton* button, ExportFormat format)
{
    auto ended = std::make_shared<Ended>();
    [](ExportButton* b, ExportFormat f, std::shared_ptr<Ended> out) -> QCoro::Task<void> {
        out->path = co_await b->exportAs(f);
        out->done = true;
    }(button, format, ended);
    return ended;
}

// Whether a dialog of that name is shown now.
bool dialogShown(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->objectName() == name && w->isVisible())
            return true;
    return false;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ExportButtonTest : public QObject {
    Q_OBJECT

    std::optional<UiFixture> fx;
    std::optional<QTemporaryDir> dir;
    QPointer<QWidget> window;
    QPointer<ExportButton> button;
    Gate gate;
    QList<ExportFormat> chosenFormats;
    int sourced = 0;

    // A window with an Export button of `formats` over a table (or nothing to export).
    ExportButton* open(QList<ExportFormat> formats = {ExportFormat::csv}, bool hasRows = true)
    {
        window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        button = new ExportButton(
            std::move(formats),
            [this, hasRows](ExportFormat) -> std::optional<ExportDocument> {
                ++sourced;
                if (!hasRows)
                    return std::nullopt;
                return ExportDocument(smallTable());
            },
            [] { return QStringLiteral("Conta corrente 2026-09-16 2026-12-16"); }, window);
        layout->addWidget(button);
        layout->addWidget(new QLineEdit(window)); // where the focus would go
        window->resize(400, 200);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        return button;
    }
    // The save dialog answers with `name` in the test's folder, without opening.
    void answerWith(const QString& name, bool hold = false)
    {
        ExportButton::setPathChooser([this, name, hold](QWidget*, QString, ExportFormat format) -> QCoro::Task<std::optional<QString>> {
            chosenFormats << format;
            if (hold)
                co_await gate.wait();
            co_return dir->filePath(name);
        });
    }

private slots:
    void initTestCase()
    {
        applyTransportTheme(static_cast<QApplication&>(*QCoreApplication::instance()));
        installKeyboardRules();
    }
    void init()
    {
        fx.emplace();
        dir.emplace();
        fx->prefs->setText(QStringLiteral("export/folder"), dir->path());
        chosenFormats.clear();
        sourced = 0;
    }
    void cleanup()
    {
        gate.abandonAll();
        ExportButton::setPathChooser({});
        ExportButton::setWriter({});
        delete window;
        QApplication::processEvents();
        dir.reset();
        fx.reset();
    }

    // The system's save dialog proposes the section and period in the last folder; the
    // name typed there is written and named in the snackbar; Escape writes nothing.
    void saveDialogWritesTheChosenFile()
    {
        open();
        QTest::mouseClick(button, Qt::LeftButton);
        auto* dialog = qobject_cast<QFileDialog*>(openDialog(QStringLiteral("export-dialog")));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->directory().absolutePath(), QDir(dir->path()).absolutePath());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Conta corrente 2026-09-16 2026-12-16.csv"));
        QVERIFY(dialog->nameFilters().join(QString()).contains(QStringLiteral("(*.csv)")));
        QVERIFY(button->busy());
        name->setText(QStringLiteral("account"));
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(QFile::exists(dir->filePath(QStringLiteral("account.csv"))));
        QTRY_COMPARE(Snackbar::current(button), QStringLiteral("Guardado: account.csv"));
        QVERIFY(contents(dir->filePath(QStringLiteral("account.csv"))).contains("\"Row 1, part\""));
        QTRY_VERIFY(!button->busy());
        QVERIFY(button->isEnabled());
        // Disabled while it ran, the button has the focus back.
        QTRY_COMPARE(window->focusWidget(), button.data());

        // Space opens it too; Escape closes it and nothing is written.
        QTest::keyClick(button, Qt::Key_Space);
        dialog = qobject_cast<QFileDialog*>(openDialog(QStringLiteral("export-dialog")));
        QVERIFY(dialog);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!button->busy());
        QTRY_COMPARE(window->focusWidget(), button.data());
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("account.csv")});
        QCOMPARE(sourced, 1);
    }

    // With several kinds the button opens a menu of them by Down, Enter or Space; arrows
    // and Enter choose one, Escape closes it without exporting. The language changes
    // the button, its tooltip and the menu.
    void menuByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void menuByKeyboard()
    {
        QFETCH(int, key);
        answerWith(QStringLiteral("out.pdf"));
        open({ExportFormat::csv, ExportFormat::pdf});
        button->setLanguage(QStringLiteral("FI"));
        QCOMPARE(button->text(), QStringLiteral("Vie"));
        QVERIFY(!button->toolTip().isEmpty());
        QCOMPARE(button->accessibleName(), button->text());
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key));
        auto* menu = button->findChild<QMenu*>(QStringLiteral("export-menu"));
        QTRY_VERIFY(menu && menu->isVisible());
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Laskentataulukko (CSV)"));
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(chosenFormats.isEmpty());

        QTest::keyClick(button, Qt::Key(key));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->activeAction(), menu->actions().at(0));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(chosenFormats, QList<ExportFormat>{ExportFormat::pdf});
        QTRY_VERIFY(!button->busy());
    }

    // Pressed again while an export runs: nothing; the button is disabled meanwhile and
    // enabled again after. A screen with nothing to show says so and writes nothing.
    void busyGuardAndNothingToExport()
    {
        answerWith(QStringLiteral("a.csv"), true);
        open();
        const auto first = start(button, ExportFormat::csv);
        QVERIFY(button->busy());
        QVERIFY(!button->isEnabled());
        const auto second = start(button, ExportFormat::csv);
        QVERIFY(second->done);
        QVERIFY(!second->path);
        QCOMPARE(chosenFormats.size(), 1);
        gate.release();
        QTRY_VERIFY(first->done);
        QCOMPARE(first->path, dir->filePath(QStringLiteral("a.csv")));
        QVERIFY(button->isEnabled());
        // Unavailable (the screen loads): disabled, and stays so after an export ends.
        button->setAvailable(false);
        QVERIFY(!button->isEnabled());
        button->setAvailable(true);

        delete window;
        answerWith(QStringLiteral("b.csv"));
        open({ExportFormat::csv}, false);
        const auto none = start(button, ExportFormat::csv);
        QTRY_VERIFY(none->done);
        QVERIFY(!none->path);
        QCOMPARE(Snackbar::current(button), QStringLiteral("Não há nada para exportar."));
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("b.csv"))));
    }

    // The button destroyed while the save dialog is open or while the file is written
    // (the page left, the language changed): no crash, the dialog goes with it, a write
    // in flight ends and the message reaches the window.
    void buttonDeletedMidway()
    {
        open();
        const auto inDialog = start(button, ExportFormat::csv);
        QVERIFY(openDialog(QStringLiteral("export-dialog")));
        delete button;
        QTRY_VERIFY(inDialog->done);
        QVERIFY(!inDialog->path);
        QTRY_VERIFY(!dialogShown(QStringLiteral("export-dialog")));

        answerWith(QStringLiteral("late.csv"));
        ExportButton::setWriter([this](ExportFormat f, ExportDocument doc, QString path, std::shared_ptr<ExportProgress> p)
                                    -> QCoro::Task<ExportOutcome> {
            co_await gate.wait();
            co_return co_await writeExport(f, std::move(doc), std::move(path), std::move(p));
        });
        auto* second = new ExportButton({ExportFormat::csv}, [](ExportFormat) { return std::optional<ExportDocument>(smallTable()); },
                                        [] { return QStringLiteral("x"); }, window);
        second->setLanguage(QStringLiteral("GB"));
        const auto writing = start(second, ExportFormat::csv);
        QTRY_COMPARE(gate.count(), 1);
        delete second;
        gate.release();
        QTRY_VERIFY(writing->done);
        QVERIFY(QFile::exists(dir->filePath(QStringLiteral("late.csv"))));
        QCOMPARE(Snackbar::current(window), QStringLiteral("Saved: late.csv"));
    }

    // A write that takes more than a second shows its progress (not before); Cancel or
    // Escape stops it and the file that was there stays as it was, without a message.
    void progressAndCancel_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void progressAndCancel()
    {
        QFETCH(bool, escape);
        const QString path = dir->filePath(QStringLiteral("kept.csv"));
        {
            QFile before(path);
            QVERIFY(before.open(QIODevice::WriteOnly));
            before.write("before");
        }
        answerWith(QStringLiteral("kept.csv"));
        // A slow write in steps that stops when asked, then the real write.
        ExportButton::setWriter([](ExportFormat f, ExportDocument doc, QString to, std::shared_ptr<ExportProgress> p)
                                    -> QCoro::Task<ExportOutcome> {
            p->total = 100;
            for (; p->done < 100; ++p->done) {
                if (p->cancelled)
                    co_return ExportOutcome{false, true, {}};
                co_await later{30};
            }
            co_return co_await writeExport(f, std::move(doc), std::move(to), std::move(p));
        });
        open();
        QElapsedTimer clock;
        clock.start();
        const auto ended = start(button, ExportFormat::csv);
        QDialog* progress = openDialog(QStringLiteral("export-progress"));
        QVERIFY(progress);
        QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
        auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("export-progress-bar"));
        QTRY_VERIFY(bar->value() > 0);
        QCOMPARE(bar->maximum(), 100);
        if (escape)
            QTest::keyClick(progress->focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("export-cancel")), Qt::LeftButton);
        QTRY_VERIFY(ended->done);
        QVERIFY(!ended->path);
        QCOMPARE(contents(path), QByteArray("before"));
        QVERIFY(Snackbar::current(button).isEmpty());
        QTRY_VERIFY(!dialogShown(QStringLiteral("export-progress")));
        QVERIFY(button->isEnabled());
    }

    // A folder that cannot be written: the failure names the file and says why.
    void unwritableFolderSaysWhy()
    {
        QFile blocker(dir->filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        answerWith(QStringLiteral("file/out.csv"));
        open();
        button->setLanguage(QStringLiteral("GB"));
        const auto ended = start(button, ExportFormat::csv);
        QTRY_VERIFY(ended->done);
        QVERIFY(!ended->path);
        const QString message = Snackbar::current(button);
        QVERIFY2(message.startsWith(QStringLiteral("Could not save out.csv. ")) && message.size() > 25, qPrintable(message));
    }

    void safeFileName_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "Conta corrente 2026-09-16 2026-12-16" << "Conta corrente 2026-09-16 2026-12-16";
        QTest::newRow("forbidden") << "a\\b/c:d*e?f\"g<h>i|j" << "a-b-c-d-e-f-g-h-i-j";
        QTest::newRow("control") << "a\tb\nc" << "a-b-c";
        QTest::newRow("trailing dots and spaces") << "Agenda . . " << "Agenda";
        QTest::newRow("letters kept") << "Pääkirja ção" << "Pääkirja ção";
    }
    void safeFileName()
    {
        QFETCH(QString, stem);
        QFETCH(QString, safe);
        QCOMPARE(ExportButton::safeFileName(stem), safe);
    }
};

QTEST_MAIN(ExportButtonTest)
#include "tst_export_button.moc"
