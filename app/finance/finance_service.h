#pragma once

#include "base/ordered_map.h"
#include "service/soap_client.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

// The finance operations of the back office for one session: who may see them, the
// statement and outstanding documents with their running balances, the addresses of
// the filter, and the printable copy of a document. Holds only the session.
class FinanceService {
public:
    explicit FinanceService(Session session);

    // True when the session's Level is exactly "7".
    bool allowed() const;
    // The session's service language code (Lingua, "PT" when absent).
    QString languageCode() const;

    // The Statement (debt false) or the Debt (debt true) from start to end (texts
    // "YYYY-MM-DD") for an address code or "%", with Subtotal on every row. StateError
    // "FINANCE_ACCESS_DENIED" before anything is sent; MoneyFormatError for a malformed
    // amount in a summed column (no rows at all then).
    QCoro::Task<Rows> read(QString address, bool debt, QString end, QString start);
    // The entity's addresses (Codigo_Morada, Morada).
    QCoro::Task<Rows> addresses();
    // Where the printable copy of the row's document opens. StateError
    // "FINANCE_ACCESS_DENIED" when not allowed or not printable; FormatError from
    // documentPrintUri for an incomplete reply or a refused print server.
    QCoro::Task<QUrl> printDocument(Row row);
    // Sends "Finance." + operation as a partner operation; the reply unchanged.
    QCoro::Task<ReplyDocument> call(QString operation, Params parameters);

    // The rows of a Statement (debt false) or Debt reply with their running balances, the
    // Debt's balance rows labelled in `language`. MoneyFormatError as read.
    static Rows accountRows(const ReplyDocument& doc, bool debt, const QString& language);

private:
    void requireAllowed() const;
    Session m_session;
};
