#pragma once

#include "base/ordered_map.h"

// The dashboard's counters of a group of freight rows (History rows): each freight
// number (Agenda) counts once, at its first row; rows without a number do not count.
// Cancelled: the Anulado flag, or the status label (in GB) "Cancelled". Completed:
// Estado "F" or the label "Completed". Outstanding: the labels "Confirmed", "In
// planning", "Pending" and "In progress". Anything else is unidentified.
struct PartnerFreightCounts {
    int outstanding = 0;
    int completed = 0;
    int cancelled = 0;
    int unidentified = 0;

    PartnerFreightCounts() = default;
    explicit PartnerFreightCounts(const Rows& rows);
    bool operator==(const PartnerFreightCounts&) const = default;
};

// The dashboard's counters of the partner's requests (Requests rows): each request
// number (Pedido) once; cancelled, voided and draft requests do not count. Rejected:
// Rejeitado; registered: Validado, or an Agenda number of 1 or more; else waiting.
struct PartnerRequestCounts {
    int waiting = 0;
    int registered = 0;
    int rejected = 0;

    PartnerRequestCounts() = default;
    explicit PartnerRequestCounts(const Rows& rows);
    bool operator==(const PartnerRequestCounts&) const = default;
};
