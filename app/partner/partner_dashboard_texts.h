#pragma once

#include "texts/text_table.h"

// The rows of the partner dashboard's texts; the value is the row.
enum class PartnerDashboardText {
    title = 0, supplier = 1, customer = 2, pending = 3, completed = 4, requests = 5, waiting = 6,
    registered = 7, rejected = 8, period = 9, allRequests = 10, updated = 11, unavailable = 12,
    previous = 13, unknown = 14, cancelled = 15, viewSupplier = 16, viewCustomer = 17,
};
const texts::Table<PartnerDashboardText, 18>& tableOf(PartnerDashboardText);

// Texts of the partner dashboard. US and BR are not folded: both read the PT column.
class PartnerDashboardTexts : public texts::TextTable<PartnerDashboardText, texts::Fold::No> {
public:
    using TextTable::TextTable;
};
