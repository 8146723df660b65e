#pragma once

#include "base/ordered_map.h"
#include "export/export_document.h"
#include "finance/finance_texts.h"

#include <QDate>
#include <QString>
#include <QStringView>

// What the finance page hands over when the user exports: the rows it shows, in the
// grid's columns and titles, the amounts as plain numbers, and for a PDF the company, the
// period, the address filter, the balance rows in bold and the totals.

// The filter and the company the rows were read for, as the page shows them.
struct FinanceExportContext {
    QString company; // the session's company name
    QDate start, end;
    QString address; // the chosen address as listed, or the "all" text
};

// An amount text as a plain number rounded half away from zero to cents: "-1234.50",
// a point, never grouped; empty when it rounds to zero. A text that is not an amount
// (of at most `wholeDigits` whole digits) is given back trimmed, as the grid shows it.
QString financePlainAmount(QStringView text, int wholeDigits);

// The table of `rows` (the statement, or the outstanding documents when `debt`) in the
// language of `texts`: every cell as the grid shows it except amounts, which are plain.
// The details, emphasis and totals are filled in too; a spreadsheet leaves them out.
ExportTable financeExportTable(const Rows& rows, bool debt, const FinanceTexts& texts,
                               const FinanceExportContext& context);

// The totals row of a PDF: the statement's sums of debits and credits and its final
// balance; the outstanding documents' sums of the amounts and of the outstanding amounts
// of the document rows (the balance rows left out) and the final running balance. The
// first cell is `label`. Exact money arithmetic; a sum over a text that is not an amount
// is left empty.
QStringList financeTotals(const Rows& rows, bool debt, const QString& label);

// The proposed file name: the section and the period ("Conta corrente 2026-09-16 2026-12-16").
QString financeExportStem(bool debt, const FinanceTexts& texts, const QDate& start, const QDate& end);
