// What a screen reader is told about the shared widgets: a text field is named by its
// label however the label came, carries its error as description and has the error
// spoken; a snackbar's message is spoken.
#include "support/alerts.h"
#include "support/ui_fixture.h"
#include "ui/snackbar.h"
#include "ui/text_field.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

class AccessibilityTest : public QObject {
    Q_OBJECT
    std::optional<UiFixture> fx;

    static QString read(QWidget* w, QAccessible::Text what)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->text(what) : QStringLiteral("(no interface)");
    }

private Q_SLOTS:
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void textFieldIsNamedByItsLabel_data()
    {
        QTest::addColumn<QString>("given"); // constructor, setLabel, both
        QTest::newRow("label given to the constructor") << "constructor";
        QTest::newRow("label set later") << "setLabel";
        QTest::newRow("label changed later") << "both";
    }
    void textFieldIsNamedByItsLabel()
    {
        QFETCH(QString, given);
        TextField field(given == QLatin1String("setLabel") ? QString() : QStringLiteral("OS"));
        if (given != QLatin1String("constructor"))
            field.setLabel(given == QLatin1String("both") ? QStringLiteral("Guia") : QStringLiteral("OS"));
        field.show();
        QCOMPARE(read(field.edit(), QAccessible::Name),
                 given == QLatin1String("both") ? QStringLiteral("Guia") : QStringLiteral("OS"));
    }

    void textFieldErrorIsItsDescriptionAndIsSpoken()
    {
        TextField field(QStringLiteral("Telefone"));
        field.show();
        const AlertRecorder spoken;
        field.setMessage(QStringLiteral("Indique o telefone."));
        QCOMPARE(read(field.edit(), QAccessible::Description), QStringLiteral("Indique o telefone."));
        QCOMPARE(spoken.alerts(), QStringList{QStringLiteral("Indique o telefone.")});
        // The same message again is not news; a cleared one is not spoken.
        field.setMessage(QStringLiteral("Indique o telefone."));
        field.setMessage(QString());
        QCOMPARE(read(field.edit(), QAccessible::Description), QString());
        QCOMPARE(spoken.alerts().size(), 1);
        field.setMessage(QStringLiteral("Só algarismos."));
        QCOMPARE(spoken.alerts().last(), QStringLiteral("Só algarismos."));
    }

    void snackbarMessageIsSpoken()
    {
        QWidget window;
        window.resize(400, 300);
        window.show();
        const AlertRecorder spoken;
        Snackbar::show(&window, QStringLiteral("Rascunho #12 guardado."));
        Snackbar::show(&window, QStringLiteral("Rascunho cancelado."));
        QCOMPARE(spoken.alerts(),
                 (QStringList{QStringLiteral("Rascunho #12 guardado."), QStringLiteral("Rascunho cancelado.")}));
    }

    // A message goes out in the form the platform's bridge passes on to a screen reader:
    // on Linux "shown" (Qt's AT-SPI bridge drops QAccessible::Alert; Orca speaks a
    // notification when it is shown), on Windows a value change with its text (raised as
    // a UI Automation notification). A message already shown whose text changes is
    // shown anew, so that it is spoken again.
    void announcementReachesTheBridge()
    {
        TextField field(QStringLiteral("Telefone"));
        field.show();
        const AlertRecorder spoken;
        field.setMessage(QStringLiteral("Indique o telefone."));
        field.setMessage(QStringLiteral("Só algarismos."));
        QAccessibleInterface* message = QAccessible::queryAccessibleInterface(
            field.findChild<QWidget*>(QStringLiteral("field-message")));
        QVERIFY(message);
        QCOMPARE(message->role(), QAccessible::Notification);
#ifdef Q_OS_WIN
        const QList<std::pair<QAccessible::Event, QString>> expected{
            {QAccessible::ValueChanged, QStringLiteral("Indique o telefone.")},
            {QAccessible::ValueChanged, QStringLiteral("Só algarismos.")}};
#else
        const QList<std::pair<QAccessible::Event, QString>> expected{{QAccessible::ObjectShow, QString()},
                                                                     {QAccessible::ObjectShow, QString()}};
#endif
        QCOMPARE(spoken.events(), expected);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
