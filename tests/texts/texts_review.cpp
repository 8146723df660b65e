// texts-review: for every text table and every language, the longest text of the
// language beside the PT text of the same row, so that a reviewer can spot a missing or
// wrong translation at a glance. With --all, every row of every language.
//
// To add a table, add one line to main(): review(out, "Name", Class::table(), all);

#include "core/client_settings_texts.h"
#include "core/login_texts.h"
#include "finance/finance_texts.h"
#include "help/help_texts.h"
#include "partner/partner_dashboard_texts.h"
#include "partner/role_texts.h"
#include "profile/entity_profile_texts.h"
#include "texts/client_texts.h"
#include "texts/partner_texts.h"
#include "texts/request_texts.h"
#include "texts/status_texts.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Labels a row by its number and key, for example "3 title" for row 3 with the key title, so that
// a line of the report can be traced back to the table.
QString rowName(const char* key, std::size_t row)
{
    // The number goes in first and the key last: arg() does not look again at the text it inserted
    // last, so a percent sign in a key stays as it is.
    return QStringLiteral("%1 %2").arg(row).arg(QLatin1String(key));
}

// Overload for the tables with many rows. N comes from the type of the table, so a table that
// grows needs no change here. Without --all the row loop prints nothing and just finds the longest
// row.
template <typename K, std::size_t N>
void review(QTextStream& out, const char* name, const texts::Table<K, N>& table, bool all)
{
    out << "== " << name << " (" << N << " rows)\n";
    for (std::size_t col = 0; col < texts::languageCount; ++col) {
        const QString lang = QLatin1String(texts::tableKeys[col]);
        // Starts at row 0, so a table needs at least one row. The comparison below is strict: of
        // texts with 4, 9 and 9 characters, the first 9 is kept.
        std::size_t longest = 0;
        for (std::size_t row = 0; row < N; ++row) {
            if (all)
                out << lang << "  [" << rowName(table.keys[row].name, row) << "]  "
                    << table.at(static_cast<int>(col), row) << "  |  PT: " << table.at(0, row) << '\n';
            // Lengths are compared within one language, so each language can end on a different
            // row.
            if (table.at(static_cast<int>(col), row).size() > table.at(static_cast<int>(col), longest).size())
                longest = row;
        }
        // Column 0 holds the PT texts, so the PT entry itself shows the same text twice.
        if (!all)
            out << lang << "  [" << rowName(table.keys[longest].name, longest) << "]  "
                << table.at(static_cast<int>(col), longest) << "\n    PT: " << table.at(0, longest) << '\n';
    }
    out << '\n';
}

// Overload for a text that has no rows. There is nothing to search for, so the flag has no effect
// and is taken just to let main() call every overload alike.
void review(QTextStream& out, const char* name, const texts::Single& single, bool)
{
    out << "== " << name << " (single text; fallback: " << QString::fromUtf8(single.fallback) << ")\n";
    for (std::size_t col = 0; col < texts::languageCount; ++col)
        out << QLatin1String(texts::tableKeys[col]) << "  " << QString::fromUtf8(single.texts[col])
            << "\n    PT: " << QString::fromUtf8(single.texts[0]) << '\n';
    out << '\n';
}

// The small finance tables keyed by language code (the 15 languages, and BR and US).
void review(QTextStream& out, const char* name, std::span<const FinanceTexts::Pair> pairs, bool)
{
    out << "== " << name << " (" << pairs.size() << " codes)\n";
    // These entries carry their own code, so the loop does not go through tableKeys. The first
    // entry is printed as the PT text and must therefore stay first. An empty span prints the
    // heading alone, since front() is reached just inside the loop.
    for (const auto& p : pairs)
        out << QLatin1String(p.code) << "  " << QString::fromUtf8(p.first) << "  /  " << QString::fromUtf8(p.second)
            << "\n    PT: " << QString::fromUtf8(pairs.front().first) << "  /  " << QString::fromUtf8(pairs.front().second)
            << '\n';
    out << '\n';
}

void review(QTextStream& out, const char* name, std::span<const FinanceTexts::Single> singles, bool)
{
    out << "== " << name << " (" << singles.size() << " codes)\n";
    // As with the pairs, the comparison text is the first entry, whatever its code is.
    for (const auto& t : singles)
        out << QLatin1String(t.code) << "  " << QString::fromUtf8(t.text) << "\n    PT: "
            << QString::fromUtf8(singles.front().text) << '\n';
    out << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The flag may stand anywhere among the arguments; other arguments are ignored.
    const bool all = app.arguments().contains(QStringLiteral("--all"));
    QTextStream out(stdout);

    // The type of the table picks the overload, and the order of these calls is the order of the
    // report.
    review(out, "RequestTexts", RequestTexts::table(), all);
    review(out, "ClientTexts", ClientTexts::table(), all);
    review(out, "PartnerTexts", PartnerTexts::table(), all);
    review(out, "StatusTexts", StatusTexts::table(), all);
    review(out, "LoginTexts", LoginTexts::table(), all);
    review(out, "LoginTexts.failed", LoginTexts::failedTable(), all);
    review(out, "LoginTexts.test", LoginTexts::testTable(), all);
    review(out, "ClientSettingsTexts", ClientSettingsTexts::table(), all);
    review(out, "PartnerDashboardTexts", PartnerDashboardTexts::table(), all);
    review(out, "ConfirmedHistoryRoleTexts", ConfirmedHistoryRoleTexts::table(), all);
    review(out, "FinanceTexts", FinanceTexts::table(), all);
    review(out, "FinanceTexts.balance", FinanceTexts::balanceTable(), all);
    review(out, "FinanceTexts.singular", FinanceTexts::singularTable(), all);
    review(out, "FinanceTexts.plural", FinanceTexts::pluralTable(), all);
    review(out, "FinanceTexts.runningBalance", FinanceTexts::runningBalanceTable(), all);
    review(out, "EntityProfileTexts", EntityProfileTexts::table(), all);
    review(out, "HelpTexts", HelpTexts::table(), all);
    review(out, "HelpTexts.steps", HelpTexts::steps(), all);
    return 0;
}
