#pragma once

#include "texts/request_texts.h"
#include "texts/text_table.h"

// The rows of the client area's texts; the value is the row. The row "continue" is
// continue_ here, as the word is taken.
enum class ClientText {
    main = 0, home = 1, agenda = 2, request = 3, drafts = 4, history = 5, ai = 6, billing = 7,
    statement = 8, debt = 9, configuration = 10, settings = 11, logout = 12, more = 13,
    account = 14, summary = 15, transports = 16, upcoming = 17, draftCount = 18, pending = 19,
    accepted = 20, completed = 21, unbilled = 22, debtAmount = 23, unbilledAmount = 24,
    chartAll = 25, chart30 = 26, chartWeight = 27, empty = 28, continue_ = 29, cancelDraft = 30,
    cancelConfirm = 31, cancelled = 32, registered = 33, required = 34, draft = 35, rejected = 36,
    start = 37, end = 38, status = 39, vehicle = 40, trailers = 41, invoice = 42, openInvoice = 43,
    attachments = 44, noAttachments = 45, view = 46, originWeight = 47, arrivalWeight = 48,
    updated = 49, demo = 50, transport = 51, confirmed = 52, actions = 53, openMenu = 54, period = 55,
};
const texts::Table<ClientText, 56>& tableOf(ClientText);

// Menu entries and labels of the client area. Reads US as GB and BR as PT.
class ClientTexts : public texts::TextTable<ClientText, texts::Fold::Yes> {
public:
    using TextTable::TextTable;

    // The request vocabulary in the same language.
    RequestTexts request() const { return RequestTexts(m_language); }
};
