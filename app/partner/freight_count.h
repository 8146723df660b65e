#pragma once

#include <QString>
#include <optional>

class RequestTexts;

// The number of freights of a request: a whole number from 1 to 99, typed as one or
// two digits.
class FreightCount {
public:
    static constexpr int maximum = 99;

    // The error text for `text` (trimmed), or nothing when it passes.
    static std::optional<QString> validate(const QString& text, const RequestTexts& texts);
    // The filter of the field while the user types: whether the field takes `next` (empty,
    // or one or two digits); any other edit is refused and the field keeps its text.
    static bool inputFormatter(const QString& next);
};
