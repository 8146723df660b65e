#pragma once

#include "texts/text_table.h"

#include <QString>

// The fixed texts of the guided help; the value is the row.
enum class HelpText {
    title = 0, next = 1, previous = 2, finish = 3, chapter = 4,
};
const texts::Table<HelpText, 5>& tableOf(HelpText);

// The five steps of the guided help, named by their subject; the value is the step.
enum class HelpStep {
    access = 0, request = 1, requests = 2, finance = 3, settings = 4,
};
const texts::Table<HelpStep, 5>& tableOf(HelpStep);

// Texts of the guided help: five fixed texts (title, next, previous, finish, chapter) and the five
// step texts, each opening with its heading line. US is read as GB, BR as PT.
class HelpTexts : public texts::TextTable<HelpText, texts::Fold::Yes> {
public:
    static constexpr int stepCount = 5;

    using TextTable::TextTable;

    QString title() const;
    QString next() const;
    QString previous() const;
    QString finish() const;
    // The text of a step (0 to 4); empty outside that range.
    QString body(int step) const;

    static const texts::Table<HelpStep, stepCount>& steps();
};
