#pragma once

#include "base/ordered_map.h"
#include "finance/app_formats.h"
#include "finance/money.h"

#include <QDate>
#include <optional>

// The display text of an amount text: rounded half away from zero to cents and written
// with the language's number symbols; empty when it rounds to zero cents. Throws
// MoneyFormatError for a text that is not an amount.
QString financialAmount(QStringView text, const QString& language);
// The same with the formats of a language already made (one per table, not one per cell),
// for a text of at most `wholeDigits` whole digits (money::maxTotalDigits for a Subtotal).
QString financialAmount(QStringView text, const AppFormats& formats, int wholeDigits = money::maxWholeDigits);

// Statement rows with `Subtotal` added: the running total of Valor_Debito minus
// Valor_Credito over every row. Throws MoneyFormatError; the rows given are not changed.
Rows currentAccountRows(const Rows& rows);
// Outstanding-document rows with `Subtotal` added: the running total of Valor_Divida,
// except that the closing balance row (Sistema "1" or "true", Documento 0) adds nothing.
// Throws MoneyFormatError.
Rows debtRunningRows(const Rows& rows);
// Debt rows whose balance rows (Sistema exactly "1" or "true", Documento zero or less)
// carry the balance label of the language as Descricao: opening for a negative number,
// closing for zero. Other rows are returned unchanged.
Rows debtBalanceRows(const Rows& rows, const QString& language);

// Whether the row's document has a printable copy: a Documento greater than zero, and
// neither Sistema nor Anulado "1" or "true" (trimmed, any case).
bool financeDocumentCanPrint(const Row& row);
// Whether the row's document is cancelled: Anulado "1" or "true" (trimmed, any case).
bool financeDocumentCancelled(const Row& row);

// The first day of the default period: the statement starts three months before today,
// the outstanding documents two years before; the day is capped at the month's end.
QDate financeStart(const QDate& today, bool debt);

// The sign of a Documento text read as an integer of any size (surrounding white space
// ignored, a leading sign accepted): -1, 0 or 1; nothing when it is not an integer.
std::optional<int> documentNumberSign(QStringView text);
