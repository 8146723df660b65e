/*
 * Translates the standard texts of Qt's own widgets, such as dialog buttons and context menus, for
 * six languages from a built-in table, and loads Qt's qtbase catalogue for other locales.
 * installStandardTexts drops the translator it installed before, then asks StandardTexts::covers
 * which of the two sources applies. Both covers and the constructor rely on columnOf, so they
 * agree on what is supported. Once installed, translate is called by Qt for each text looked up.
 * The two file-level pointers remember the current translator between calls.
 */
#include "texts/standard_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <cstring>

namespace {

// Columns: pt_PT, gl, eu, ga, sv, nb.
constexpr int columns = 6;
// The order of texts is the order of the columns comment above and of the numbers columnOf
// returns; the three have to change together. An entry that omits the last member gets a null
// context.
struct Entry {
    const char* source;
    const char* texts[columns];
    // The one context the text belongs to, or none when the same source text serves
    // several (QPlatformTheme, QGnomeTheme, QDialogButtonBox, QLineEdit, QWidgetTextControl).
    const char* context = nullptr;
};

// The source has to equal Qt's English text byte for byte, including the "&" that marks the
// shortcut letter: "Select All" and "&Select All" are separate entries. An entry without a context
// answers for every context, the application's own tr() calls included, so name the context when a
// word such as "Top" could mean something else elsewhere.
constexpr Entry entries[] = {
    {"OK", {"OK", "Aceptar", "Ados", "OK", "OK", "OK"}},
    {"&OK", {"&OK", "&Aceptar", "&Ados", "&OK", "&OK", "&OK"}},
    {"Cancel", {"Cancelar", "Cancelar", "Utzi", "Cealaigh", "Avbryt", "Avbryt"}},
    {"&Cancel", {"&Cancelar", "&Cancelar", "&Utzi", "&Cealaigh", "&Avbryt", "&Avbryt"}},
    {"Close", {"Fechar", "Pechar", "Itxi", "Dún", "Stäng", "Lukk"}},
    {"&Close", {"&Fechar", "&Pechar", "&Itxi", "&Dún", "&Stäng", "&Lukk"}},
    {"Save", {"Guardar", "Gardar", "Gorde", "Sábháil", "Spara", "Lagre"}},
    {"&Save", {"&Guardar", "&Gardar", "&Gorde", "&Sábháil", "&Spara", "&Lagre"}},
    {"Apply", {"Aplicar", "Aplicar", "Aplikatu", "Cuir i bhfeidhm", "Verkställ", "Bruk"}},
    {"Reset", {"Repor", "Restablecer", "Berrezarri", "Athshocraigh", "Återställ", "Tilbakestill"}},
    {"Help", {"Ajuda", "Axuda", "Laguntza", "Cabhair", "Hjälp", "Hjelp"}},
    {"Discard", {"Descartar", "Descartar", "Baztertu", "Cuileáil", "Förkasta", "Forkast"}},
    {"Back", {"Voltar", "Atrás", "Atzera", "Siar", "Bakåt", "Tilbake"}},
    {"&Yes", {"&Sim", "&Si", "&Bai", "&Tá", "&Ja", "&Ja"}},
    {"&No", {"&Não", "&Non", "&Ez", "&Níl", "&Nej", "&Nei"}},
    {"&Undo", {"&Anular", "&Desfacer", "&Desegin", "&Cealaigh", "&Ångra", "&Angre"}},
    {"&Redo", {"&Refazer", "&Refacer", "&Berregin", "&Athdhéan", "&Gör om", "&Gjør om"}},
    {"Cu&t", {"Cor&tar", "Cor&tar", "Mo&ztu", "&Gearr", "Klipp u&t", "Klipp u&t"}},
    {"&Copy", {"&Copiar", "&Copiar", "&Kopiatu", "&Cóipeáil", "&Kopiera", "&Kopier"}},
    {"&Paste", {"C&olar", "&Pegar", "&Itsatsi", "&Greamaigh", "Klistra &in", "&Lim inn"}},
    {"Delete", {"Eliminar", "Eliminar", "Ezabatu", "Scrios", "Ta bort", "Slett"}},
    {"Select All", {"Selecionar tudo", "Seleccionar todo", "Hautatu dena", "Roghnaigh gach rud", "Markera allt",
                    "Merk alt"}},
    // The spin boxes' context menu (the rest of it is the line edit's).
    {"&Select All", {"&Selecionar tudo", "&Seleccionar todo", "&Hautatu dena", "&Roghnaigh gach rud",
                     "&Markera allt", "&Merk alt"}, "QAbstractSpinBox"},
    {"&Step up", {"Au&mentar", "&Aumentar", "Ha&nditu", "&Méadaigh", "&Öka", "Steg &opp"}, "QAbstractSpinBox"},
    {"Step &down", {"&Diminuir", "D&iminuír", "&Txikitu", "&Laghdaigh", "Mi&nska", "Steg &ned"}, "QAbstractSpinBox"},
    // The scroll bars' context menu.
    {"Scroll here", {"Deslocar para aqui", "Desprazar ata aquí", "Korritu hona", "Scrollaigh anseo", "Rulla hit",
                     "Rull hit"}, "QScrollBar"},
    {"Left edge", {"Margem esquerda", "Bordo esquerdo", "Ezkerreko ertza", "Imeall clé", "Vänsterkant",
                   "Venstre kant"}, "QScrollBar"},
    {"Top", {"Topo", "Parte superior", "Goia", "Barr", "Överst", "Øverst"}, "QScrollBar"},
    {"Right edge", {"Margem direita", "Bordo dereito", "Eskuineko ertza", "Imeall deas", "Högerkant",
                    "Høyre kant"}, "QScrollBar"},
    {"Bottom", {"Fundo", "Parte inferior", "Behea", "Bun", "Nederst", "Nederst"}, "QScrollBar"},
    {"Page left", {"Página para a esquerda", "Páxina á esquerda", "Orria ezkerrera", "Leathanach ar chlé",
                   "Sida åt vänster", "Side til venstre"}, "QScrollBar"},
    {"Page up", {"Página acima", "Páxina arriba", "Orria gora", "Leathanach suas", "Sida upp", "Side opp"},
     "QScrollBar"},
    {"Page right", {"Página para a direita", "Páxina á dereita", "Orria eskuinera", "Leathanach ar dheis",
                    "Sida åt höger", "Side til høyre"}, "QScrollBar"},
    {"Page down", {"Página abaixo", "Páxina abaixo", "Orria behera", "Leathanach síos", "Sida ned", "Side ned"},
     "QScrollBar"},
    {"Scroll left", {"Deslocar para a esquerda", "Desprazar á esquerda", "Korritu ezkerrera", "Scrollaigh ar chlé",
                     "Rulla åt vänster", "Rull til venstre"}, "QScrollBar"},
    {"Scroll up", {"Deslocar para cima", "Desprazar cara arriba", "Korritu gora", "Scrollaigh suas", "Rulla uppåt",
                   "Rull opp"}, "QScrollBar"},
    {"Scroll right", {"Deslocar para a direita", "Desprazar á dereita", "Korritu eskuinera", "Scrollaigh ar dheis",
                      "Rulla åt höger", "Rull til høyre"}, "QScrollBar"},
    {"Scroll down", {"Deslocar para baixo", "Desprazar cara abaixo", "Korritu behera", "Scrollaigh síos",
                     "Rulla nedåt", "Rull ned"}, "QScrollBar"},
};

// Gives the index into Entry::texts, or -1 for a locale the table does not serve. Apart from
// Portuguese, the territory plays no part.
int columnOf(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Portuguese:
        // Brazilian Portuguese is turned away because column 0 holds European wording; pt_BR gets
        // -1 and so goes to Qt's catalogue, while pt_PT gets 0.
        return locale.territory() == QLocale::Brazil ? -1 : 0;
    case QLocale::Galician:
        return 1;
    case QLocale::Basque:
        return 2;
    case QLocale::Irish:
        return 3;
    case QLocale::Swedish:
        return 4;
    case QLocale::NorwegianBokmal:
        return 5;
    default:
        return -1;
    }
}

// A QPointer turns null when its object is destroyed. The translators are children of the
// application and may go with it, and these pointers then do not dangle.
QPointer<QTranslator> installedQt;
QPointer<QTranslator> installedOurs;

} // namespace

StandardTexts::StandardTexts(const QLocale& locale, QObject* parent)
    : QTranslator(parent)
    , m_column(columnOf(locale))
{
}

bool StandardTexts::covers(const QLocale& locale)
{
    return columnOf(locale) >= 0;
}

// For sv_SE the column is 4, so "Cancel" gives "Avbryt" in any context, while "Top" gives "Överst"
// just for QScrollBar. The disambiguation and the count are ignored, so calls differing in those
// alone get the same text.
QString StandardTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (m_column < 0 || !sourceText)
        return {};
    // The first match wins. The context is tested for null before strcmp, which must not receive a
    // null pointer.
    for (const Entry& e : entries)
        if (std::strcmp(e.source, sourceText) == 0
            && (!e.context || (context && std::strcmp(e.context, context) == 0)))
            return QString::fromUtf8(e.texts[m_column]);
    // A null string tells Qt that there is no translation here, so it tries the next translator
    // and finally shows the source text.
    return {};
}

// Needs a living QCoreApplication, which becomes the translator's parent. It can be called again
// on a change of language; Qt then sends LanguageChange events.
void installStandardTexts(const QLocale& locale)
{
    // Either kind may be left from the previous call, so both are checked. Deleting the object
    // also clears its QPointer.
    if (installedQt) {
        QCoreApplication::removeTranslator(installedQt);
        delete installedQt.data();
    }
    if (installedOurs) {
        QCoreApplication::removeTranslator(installedOurs);
        delete installedOurs.data();
    }
    // A covered locale returns early without Qt's catalogue, so a text absent from entries is not
    // translated by this function.
    if (StandardTexts::covers(locale)) {
        installedOurs = new StandardTexts(locale, QCoreApplication::instance());
        QCoreApplication::installTranslator(installedOurs);
        return;
    }
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Remembered just after a successful load; on failure both pointers stay null.
        installedQt = qt;
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt; // English needs none
    }
}
