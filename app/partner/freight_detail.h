#pragma once

#include "base/ordered_map.h"

#include <QDate>

class PageStack;

// Opens the detail page of a history freight (its Agenda) on `stack`: loadHistoryFreight
// for the period, the invoice field Documento_Entidade and historyFreightInvoice as the
// invoice opener (partner_queries.h).
void openHistoryFreight(PageStack* stack, const Session& session, QDate start, QDate end, const QString& role,
                        const Row& row);
