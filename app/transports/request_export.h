#pragma once

#include "export/export_document.h"

#include <QString>

class CustomerRequestsModel;

// What the requests page hands over when the user exports: the listed requests in the
// table's columns without the actions (number, places, cargo, quantity, transport
// document, status), each value as the table shows it; a place of a sent request with
// its country code in front, the quantity as a plain number. A snapshot: copies only.
namespace RequestExport {
ExportTable table(const CustomerRequestsModel& model, const QString& title);
}
