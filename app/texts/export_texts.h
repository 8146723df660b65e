#pragma once

#include "texts/text_table.h"

// The texts of exporting what a screen shows to a file: the button, its menu of file
// kinds, the progress, the outcome and the page foot of a PDF; the value is the row.
// "%1" and "%2" stand for a file name, a reason, a page number or a date.
enum class ExportText {
    exportButton = 0, // the button
    exportTip = 1,    // its tooltip
    csv = 2,          // the file kinds, in the menu and the save dialog's filter
    pdf = 3,
    ics = 4,
    exporting = 5,    // beside the progress
    cancel = 6,
    saved = 7,        // %1: the file name
    failed = 8,       // %1: the file name, %2: why
    page = 9,         // %1 of %2
    total = 10,       // the label of a PDF's totals row
    period = 11,      // %1 to %2
    nothing = 12,     // no rows are shown
    printed = 13,     // %1: the date the PDF was made
};
const texts::Table<ExportText, 14>& tableOf(ExportText);

// Looked up by the screen's language ("PT", "pt_PT"). Reads US as GB and BR as PT.
class ExportTexts : public texts::TextTable<ExportText, texts::Fold::Yes> {
public:
    using TextTable::TextTable;
};
