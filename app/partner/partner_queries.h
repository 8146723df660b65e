#pragma once

#include "base/ordered_map.h"
#include "transports/transport_detail.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QUrl>
#include <optional>

// What the partner's screens load and how they shape the rows before showing them:
// each loader makes its own PartnerBackend for the session it is given, so that a
// screen hands it a copy of its session and nothing else.

// --- Requests (sections 3 and 10) ---

// A request row as the list shows it: Tipo_Carga_Descricao, else Tipo_Carga, else "".
Row prepareRequestRow(const Row& row);
// The partner's requests (Requests), every row prepared.
QCoro::Task<Rows> loadPartnerRequests(Session session);
// Cancels a draft (Cancel); fails unless the reply echoes the number.
QCoro::Task<void> cancelPartnerRequest(Session session, QString number);

// --- Assigned freight (sections 1 and 4) ---

// A freight row as the partner's views read it: every field of the reply except the
// customer's invoice reference (Documento_Cliente), and the origin and destination
// cities, the cargo type and the vehicle filled from their alternative fields when
// absent (Origem, Destino, Tipo_Carga, Matricula). A field present with an empty
// value is kept.
Row prepareFreightRow(const Row& row);
// The Agenda rows of a period for `view` ("pedidos" or "agendados"), every row
// prepared. `start` and `end` are "yyyy-MM-dd" texts.
QCoro::Task<Rows> loadPartnerFreight(Session session, QString start, QString end, QString view);
// The detail of an assigned freight: its prepared row as it is, without attachments.
QCoro::Task<TransportDetail> preparedFreightDetail(Row prepared);

// --- Freight history (the dashboard's perspectives and the confirmed history) ---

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

// --- Dashboard groups ---

// One dashboard group's last load: the rows of its last success (none before the
// first), whether the last load failed, and the local time of the last success.
struct DashboardGroup {
    std::optional<Rows> rows;
    bool failed = false;
    std::optional<QDateTime> updated;
};
// A freight group's load: History for the period and the perspective ("F" or "C"),
// stamped with the local time; on any failure `previous` as it was, marked failed.
QCoro::Task<DashboardGroup> loadFreightGroup(Session session, QDate start, QDate end, QString role,
                                             DashboardGroup previous);
// The requests group's load (Requests), the same way.
QCoro::Task<DashboardGroup> loadRequestsGroup(Session session, DashboardGroup previous);
