/*
 * Checks how a status received in a data row becomes a label in the user's language, and how the
 * flags of a row give a request state. Text is first normalised, then matched against known names
 * and the labels of all languages, and the result is shown from the status or client texts. The
 * data slots build their rows from short "key=value" strings through rowOf(). One test walks the
 * whole status table to make sure that this reverse lookup has a single answer.
 */
#include "texts/client_texts.h"
#include "texts/status_texts.h"

#include <QTest>

class TextsStatusTest : public QObject {
    Q_OBJECT

private:
    // A row from "key=value" pairs; an absent key is simply not in the row.
    static Row rowOf(const QStringList& pairs)
    {
        Row row;
        for (const QString& p : pairs) {
            // Splits at the first equals sign, so a value may contain more of them. "Estado="
            // gives a key with an empty value, which is not the same as a key left out. Each
            // string needs an equals sign, or the whole of it becomes both key and value.
            const qsizetype eq = p.indexOf(QLatin1Char('='));
            row.append(p.left(eq), p.mid(eq + 1));
        }
        return row;
    }

private slots:
    void normalise_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Three steps in one row: outer blanks are cut, capitals become small letters and accents
        // are folded, while the blank between the words stays.
        QTest::newRow("blanks and case") << "  EM EXECUÇÃO \t" << "em execucao";
        QTest::newRow("all twelve") << "áàãâéêíóõôúç" << "aaaaeeiooouc";
        QTest::newRow("capitals of the twelve") << "ÁÀÃÂÉÊÍÓÕÔÚÇ" << "aaaaeeiooouc";
        // Folding is limited to the twelve letters above. Other accents and the middle dot stay,
        // so labels with them match just when they are written in full.
        QTest::newRow("others stay") << "èëïöüñä·" << "èëïöüñä·";
        QTest::newRow("empty") << "" << "";
    }
    void normalise()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normaliseStatus(text), expected);
    }

    // Each row gives the fields received and the label expected. The rows run from known names,
    // through labels of other languages and request states, to what is shown when nothing is
    // recognised.
    void label_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("expected");
        // Known names, in any case, with blanks and the twelve accents.
        QTest::newRow("execucao PT") << "PT" << QStringList{"Estado_Descricao=  EM EXECUÇÃO  "} << "Em curso";
        QTest::newRow("execucao GB") << "en-GB" << QStringList{"Estado_Descricao=  EM EXECUÇÃO  "} << "In progress";
        QTest::newRow("concluido US") << "en-US" << QStringList{"Estado_Descricao=Concluído"} << "Completed";
        QTest::newRow("planeado DE") << "de-DE" << QStringList{"Estado_Descricao=planeado"} << "In Planung";
        QTest::newRow("cancelado BR") << "BR" << QStringList{"Estado_Descricao=CANCELADO"} << "Anulado";
        // Another language's label, through the reverse index.
        QTest::newRow("PT label to GB") << "GB" << QStringList{"Estado_Descricao=Em planeamento"} << "In planning";
        QTest::newRow("GB label to PT") << "PT" << QStringList{"Estado_Descricao=Cancelled"} << "Anulado";
        QTest::newRow("DE label to FR") << "fr-FR" << QStringList{"Estado_Descricao=Storniert"} << "Annulé";
        QTest::newRow("CA label to GB") << "GB" << QStringList{"Estado_Descricao=anul·lat"} << "Cancelled";
        QTest::newRow("SV label to IT") << "it-IT" << QStringList{"Estado_Descricao=PÅGÅR"} << "In corso";
        // The French label has an é, one of the twelve, so it is indexed without the accent and
        // this spelling finds it.
        QTest::newRow("FR label folded") << "GB" << QStringList{"Estado_Descricao=TERMINE"} << "Completed";
        // Accents outside the twelve are not folded: found only as the index holds them.
        QTest::newRow("umlaut kept") << "GB" << QStringList{"Estado_Descricao=BESTÄTIGT"} << "Confirmed";
        // The index holds "bestätigt" with its umlaut, as ä is not folded. The spelling without it
        // is therefore unknown and is shown as received.
        QTest::newRow("umlaut dropped") << "GB" << QStringList{"Estado_Descricao=Bestatigt"} << "Bestatigt";
        QTest::newRow("grave e") << "PT" << QStringList{"Estado_Descricao=Pendènte"} << "Pendènte";
        // Request state names show the client texts' request state labels.
        QTest::newRow("solicitado PT") << "PT" << QStringList{"Estado_Descricao=SOLICITADO"} << "Requerido";
        QTest::newRow("solicitado GB") << "GB" << QStringList{"Estado_Descricao=solicitado"} << "Requested";
        QTest::newRow("recusado GB") << "en-US" << QStringList{"Estado_Descricao=Recusado"} << "Rejected";
        QTest::newRow("rascunho DE") << "de-DE" << QStringList{"Estado_Descricao=Rascunho"} << "Entwurf";
        // A second spelling of the state: it is read, but the PT label is shown in its own
        // spelling.
        QTest::newRow("registrado PT") << "PT" << QStringList{"Estado_Descricao=registrado"} << "Registado";
        // Unrecognised: as received, blanks included; the code only without a description,
        // and then the label where the row tells it: finished ("F") or cancelled.
        QTest::newRow("unknown kept") << "GB" << QStringList{"Estado_Descricao=  Em trânsito ", "Estado=9"} << "  Em trânsito ";
        QTest::newRow("code F, no description") << "PT" << QStringList{"Estado_Descricao=", "Estado=F"} << "Finalizado";
        // Blanks around the code do not count, and an absent description works like the empty one
        // in the row above.
        QTest::newRow("code F, absent description") << "FI" << QStringList{"Estado= F "} << "Valmis";
        // The cancelled flag comes before the code: F alone would give "Completed". The flag is
        // read without regard to blanks and case.
        QTest::newRow("cancelled, no description") << "GB" << QStringList{"Estado=F", "Anulado= TRUE"} << "Cancelled";
        // A description that is filled in outranks both the flag and the code.
        QTest::newRow("description before the code") << "GB" << QStringList{"Estado_Descricao=Pendente", "Estado=F", "Anulado=1"} << "Pending";
        // Unlike names and flags, the code is compared with its case: just the capital F means
        // finished, and any other code is shown as it is.
        QTest::newRow("lower-case f is a code") << "GB" << QStringList{"Estado=f"} << "f";
        QTest::newRow("empty description") << "GB" << QStringList{"Estado_Descricao=", "Estado=7"} << "7";
        QTest::newRow("absent description") << "GB" << QStringList{"Estado=3"} << "3";
        // Without description, code or flag the label is empty.
        QTest::newRow("nothing") << "GB" << QStringList{"Agenda=1"} << "";
    }
    void label()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, row);
        QFETCH(QString, expected);
        QCOMPARE(StatusTexts(language).label(rowOf(row)), expected);
    }

    // Every label of every column leads back to its own row, so no label of one language
    // can be read as another status or as a request state.
    void labelsAreUnambiguous()
    {
        const auto& table = StatusTexts::table();
        // Maps each normalised label to the status it belongs to, filled while the loops go
        // through the columns.
        QHash<QString, StatusText> owner;
        QStringList problems;
        for (std::size_t col = 0; col < texts::languageCount; ++col) {
            const QString lang = QLatin1String(texts::tableKeys[col]);
            for (const auto& [key, name] : table.keys) {
                const QString text = table.at(static_cast<int>(col), key);
                const QString label = normaliseStatus(text);
                // Two languages may share a label as long as it means the same status; a clash is
                // the same label under another key.
                if (const auto it = owner.constFind(label); it != owner.constEnd() && *it != key)
                    problems << QStringLiteral("%1 '%2' is both %3 and %4")
                                    .arg(lang, label, StatusTexts::nameOf(*it), QLatin1String(name));
                owner.insert(label, key);
                // Asks the real lookup as well, since the local map just shows that the table
                // itself has no clash.
                if (StatusTexts::statusKey(label) != key)
                    problems << QStringLiteral("%1 '%2' does not read as %3").arg(lang, label, QLatin1String(name));
                if (StatusTexts::requestStateKey(label))
                    problems << QStringLiteral("%1 '%2' is a request state name").arg(lang, label);
                // The label shown for a row with that description is the row's own label.
                const QString shown = StatusTexts(lang).label(Row{{QStringLiteral("Estado_Descricao"), text}});
                if (shown != text)
                    problems << QStringLiteral("%1 '%2' shows as '%3'").arg(lang, label, shown);
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // The index must hold these labels and nothing else, so a leftover or missing entry fails
        // here even if each lookup above worked.
        QCOMPARE(StatusTexts::reverseIndex(), owner);
    }

    // The rows fix the order of the rules: rejected first, then validated or an agenda number
    // above 0, then marked or a negative number, and draft for the rest.
    void requestState_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<RequestState>("expected");
        QTest::addColumn<QString>("label");
        QTest::newRow("rejected wins over validated") << QStringList{"Rejeitado=true", "Validado=1", "Agenda=0"} << RequestState::rejected << "Rejected";
        // A flag counts as set for "1" or "true", in any case and with blanks around it. The row
        // with "yes" further down shows that other words do not count.
        QTest::newRow("validated with blanks") << QStringList{"Validado=  TRUE  ", "Agenda=0"} << RequestState::registered << "Registered";
        QTest::newRow("no flags, empty agenda") << QStringList{"Marcado=0", "Validado=0", "Rejeitado=0", "Agenda="} << RequestState::draft << "Draft";
        QTest::newRow("no fields at all") << QStringList{} << RequestState::draft << "Draft";
        // Text that is no number counts as 0, and without flags that means a draft.
        QTest::newRow("non-numeric agenda") << QStringList{"Agenda=abc"} << RequestState::draft << "Draft";
        QTest::newRow("marked, agenda 0") << QStringList{"Marcado=true", "Agenda=0"} << RequestState::required << "Requested";
        // A positive agenda number is enough for registered, though no flag is set.
        QTest::newRow("no flags, agenda 1520") << QStringList{"Marcado=0", "Agenda=1520"} << RequestState::registered << "Registered";
        QTest::newRow("marked, agenda 1") << QStringList{"Marcado=1", "Agenda=1"} << RequestState::registered << "Registered";
        // Without flags 0 gives a draft, but a number below 0 gives required.
        QTest::newRow("negative agenda") << QStringList{"Agenda=-3"} << RequestState::required << "Requested";
        QTest::newRow("flag yes is not set") << QStringList{"Validado=yes", "Agenda=0"} << RequestState::draft << "Draft";
        QTest::newRow("rejected beats agenda") << QStringList{"Rejeitado=1", "Agenda=1520"} << RequestState::rejected << "Rejected";
    }
    void requestState()
    {
        QFETCH(QStringList, row);
        QFETCH(RequestState, expected);
        QFETCH(QString, label);
        // The two colons are needed: inside the class the plain name means this test slot, which
        // hides the function to be tested.
        QCOMPARE(::requestState(rowOf(row)), expected);
        // Each state is labelled by the client text of its own name.
        QCOMPARE(ClientTexts(QStringLiteral("GB"))[textOf(expected)], label);
    }
};

// Just texts and rows are involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TextsStatusTest)
#include "tst_texts_status.moc"
