/*
 * Opens the context menus of two scroll bars and a spin box and compares their entries with the
 * English ones. The entries are first collected with the English texts installed, then again in
 * the language of the data row, and matched by position. An entry that is empty or still English
 * is reported, and two entries are checked word for word. The installed texts outlast a test, so
 * cleanup() puts English back.
 */
#include "texts/standard_texts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

// The context menus of the standard controls, opened for real, in the languages whose
// standard texts the program ships itself.
class StandardTextsTest : public QObject {
    Q_OBJECT

private:
    // The texts of the context menu that `widget` opens, in order, separators left out.
    static QStringList menuTexts(QWidget* widget)
    {
        QStringList texts;
        bool seen = false;
        // Must be set up before the event is sent: these controls run their menu in an event loop
        // of its own, and sendEvent() does not return until the menu closes. The timer fires
        // inside that loop, reads the entries and closes the menu.
        QTimer::singleShot(0, widget, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                seen = true;
                for (QAction* action : menu->actions())
                    if (!action->isSeparator())
                        texts << action->text();
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), widget->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(widget, &event);
        // Tells a menu without entries, which gives an empty list, from no menu at all.
        return seen ? texts : QStringList{QStringLiteral("<no menu>")};
    }

    struct Controls {
        // Declared first, since the controls below take its address as their parent. It also owns
        // them and deletes them with itself.
        QWidget window;
        QScrollBar* vertical = new QScrollBar(Qt::Vertical, &window);
        QScrollBar* horizontal = new QScrollBar(Qt::Horizontal, &window);
        QSpinBox* spin = new QSpinBox(&window);
        Controls()
        {
            vertical->setGeometry(0, 0, 20, 200);
            horizontal->setGeometry(30, 0, 200, 20);
            spin->setGeometry(30, 40, 120, 30);
            spin->setRange(0, 10);
            spin->setValue(5);
            window.resize(300, 220);
            window.show();
        }
        // The order is fixed, because the test matches the English and the translated entries by
        // their position.
        QStringList all() { return menuTexts(vertical) + menuTexts(horizontal) + menuTexts(spin); }
    };

private slots:
    // QtTest calls this after each data row, also after a failed one, so no language carries over
    // to the next row.
    void cleanup() { installStandardTexts(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void contextMenusAreTranslated_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("scrollHere");
        QTest::addColumn<QString>("stepUp");
        // The ampersand marks the shortcut letter and is part of the text compared.
        QTest::newRow("pt_PT") << "pt_PT" << "Deslocar para aqui" << "Au&mentar";
        QTest::newRow("gl") << "gl_ES" << "Desprazar ata aquí" << "&Aumentar";
        QTest::newRow("eu") << "eu_ES" << "Korritu hona" << "Ha&nditu";
        QTest::newRow("ga") << "ga_IE" << "Scrollaigh anseo" << "&Méadaigh";
        QTest::newRow("sv") << "sv_SE" << "Rulla hit" << "&Öka";
        QTest::newRow("nb") << "nb_NO" << "Rull hit" << "Steg &opp";
    }
    void contextMenusAreTranslated()
    {
        QFETCH(QString, locale);
        QFETCH(QString, scrollHere);
        QFETCH(QString, stepUp);
        Controls controls;
        installStandardTexts(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const QStringList english = controls.all();
        // These two checks also make sure that the indexOf() calls at the end find their entry and
        // do not return -1.
        QVERIFY(english.contains(QStringLiteral("Scroll here")));
        QVERIFY(english.contains(QStringLiteral("&Step up")));

        installStandardTexts(QLocale(locale));
        // The same controls are used again: each opening builds a new menu, which takes its texts
        // from the language installed by then.
        const QStringList translated = controls.all();
        // Has to hold before the loop, which reads both lists with one index.
        QCOMPARE(translated.size(), english.size());
        QStringList untranslated;
        // An entry spelt the same in both languages would count as untranslated too.
        for (qsizetype i = 0; i < english.size(); ++i)
            if (translated.at(i).isEmpty() || translated.at(i) == english.at(i))
                untranslated << english.at(i);
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(", "))));
        // Both scroll bars have this entry; indexOf() finds the first, that of the vertical one.
        QCOMPARE(translated.at(english.indexOf(QStringLiteral("Scroll here"))), scrollHere);
        QCOMPARE(translated.at(english.indexOf(QStringLiteral("&Step up"))), stepUp);
    }
};

// Widgets and menus need a QApplication, so this test cannot use the main function without a GUI.
QTEST_MAIN(StandardTextsTest)
#include "tst_standard_texts.moc"
