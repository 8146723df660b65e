/*
 * Checks what CountryLabel puts in front of its text for an empty, a known and an unknown country
 * code, and how the text is styled. The parts are found by object name, so renaming a child breaks
 * these tests. Those that read positions call layOut first, because child geometry is settled only
 * once the layout has run; the style test needs no window.
 */
#include "ui/country_label.h"

#include <QLabel>
#include <QLayout>
#include <QTest>

class TextsCountryLabelTest : public QObject {
    Q_OBJECT

private:
    // The 300 pixel width leaves space for text beside the flag or code, and activate() applies
    // any pending layout at once.
    static void layOut(QWidget& w)
    {
        w.resize(300, 24);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.layout()->activate();
    }

private slots:
    void emptyCodeShowsOnlyText()
    {
        CountryLabel label(QString(), QStringLiteral("Lisboa"));
        layOut(label);
        // Counting the labels proves that flag and code are absent, not merely hidden.
        QCOMPARE(label.findChildren<QLabel*>().size(), 1);
        auto* text = label.findChild<QLabel*>(QStringLiteral("country-text"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Lisboa"));
        QCOMPARE(text->x(), 0);
        QCOMPARE(text->width(), label.width());
    }

    void knownCodeShowsFlagThenGap()
    {
        const QPixmap asset(QStringLiteral(":/assets/flags/pt.png"));
        CountryLabel label(QStringLiteral("PT"), QStringLiteral("Porto"));
        layOut(label);
        QVERIFY2(!asset.isNull(), "flag resource :/assets/flags/pt.png is not registered");
        QCOMPARE(CountryLabel::flagPath(QStringLiteral("PT")), QStringLiteral(":/assets/flags/pt.png"));
        auto* flag = label.findChild<QLabel*>(QStringLiteral("country-flag"));
        QVERIFY(flag);
        QVERIFY(!label.findChild<QLabel*>(QStringLiteral("country-code")));
        QCOMPARE(flag->pixmap().toImage(), asset.toImage());
        QCOMPARE(flag->size(), QSize(20, 14));
        auto* text = label.findChild<QLabel*>(QStringLiteral("country-text"));
        QVERIFY(text);
        QCOMPARE(flag->x(), 0);
        // The flag's 20 pixels plus a gap of 7 give 27; at a label width of 300 the text keeps
        // 273.
        QCOMPARE(text->x(), 27);
        QCOMPARE(text->width(), label.width() - 27);
    }

    void unknownCodeShowsCodeInSmallType()
    {
        CountryLabel label(QStringLiteral("XX"), QStringLiteral("Nowhere"));
        layOut(label);
        QVERIFY(!label.findChild<QLabel*>(QStringLiteral("country-flag")));
        auto* code = label.findChild<QLabel*>(QStringLiteral("country-code"));
        QVERIFY(code);
        QCOMPARE(code->text(), QStringLiteral("XX"));
        QCOMPARE(code->font().pixelSize(), 11);
        auto* text = label.findChild<QLabel*>(QStringLiteral("country-text"));
        // The same gap of 7, but measured from the code's actual width, which depends on the font.
        QCOMPARE(text->x(), code->width() + 7);
        QCOMPARE(text->text(), QStringLiteral("Nowhere"));
    }

    void textStyle()
    {
        CountryLabel plain(QStringLiteral("ES"), QStringLiteral("Vigo"));
        auto* text = plain.findChild<QLabel*>(QStringLiteral("country-text"));
        // The label is never shown, so polishing is forced here to have its final palette and font
        // before they are read.
        text->ensurePolished();
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor(QStringLiteral("#123F66")));

        QFont bold;
        bold.setBold(true);
        bold.setPixelSize(17);
        // Style carries font and colour together, so weight, pixel size and colour must all arrive
        // at the text label.
        CountryLabel styled(QStringLiteral("ES"), QStringLiteral("Vigo"),
                            CountryLabel::Style{bold, QColor(Qt::red)});
        text = styled.findChild<QLabel*>(QStringLiteral("country-text"));
        text->ensurePolished();
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(text->font().bold());
        QCOMPARE(text->font().pixelSize(), 17);
    }
};

QTEST_MAIN(TextsCountryLabelTest)
#include "tst_texts_country_label.moc"
