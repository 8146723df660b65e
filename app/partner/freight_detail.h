#pragma once

#include "base/ordered_map.h"
#include "transports/transport_detail_page.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QUrl>

class PageStack;

// The freight of a period in one perspective ("F" or "C"): History without an id.
// `start` and `end` are "yyyy-MM-dd" texts.
QCoro::Task<Rows> loadHistoryRows(Session session, QString start, QString end, QString role);

// One freight of the partner's history by its number: History for the period, the
// perspective ("F" or "C") and the id; unless exactly one row comes back it fails with
// StateError "Freight not found". Then Documents for the number and the perspective:
// the detail is that row with Documento_Entidade set to the document reference
// Documents gave, the attachments are its file rows.
QCoro::Task<TransportDetail> loadHistoryFreight(Session session, QDate start, QDate end, QString role, QString agenda);

// The address of the freight's invoice document (Invoice for the number and perspective).
QCoro::Task<QUrl> historyFreightInvoice(Session session, QString agenda, QString role);

// Opens the detail page of a history freight (its Agenda) on `stack`: the loader above
// for the period, the invoice field Documento_Entidade and the invoice opener above.
void openHistoryFreight(PageStack* stack, const Session& session, QDate start, QDate end, const QString& role,
                        const Row& row);
