#pragma once

#include "texts/text_table.h"

#include <QString>

// Texts of the guided help: four fixed texts by row (title, next, previous, finish) and
// the five step texts, each opening with its heading line. US is read as GB, BR as PT.
class HelpTexts {
public:
    enum Row { Title = 0, Next = 1, Previous = 2, Finish = 3 };
    static constexpr int stepCount = 5;

    explicit HelpTexts(QString language);

    QString operator[](int row) const;
    QString title() const;
    QString next() const;
    QString previous() const;
    QString finish() const;
    // The text of a step (0 to 4); empty outside that range.
    QString body(int step) const;

    static const texts::Table<4>& table();
    static const texts::Table<stepCount>& steps();

private:
    QString m_language;
};
