#pragma once

#include <QString>
#include <QValidator>
#include <optional>

class RequestTexts;

// The number of freights of a request: one or two digits, 1 to 99.
class FreightCount {
public:
    // The error text for `text`, or nothing when it passes.
    static std::optional<QString> validate(const QString& text, const RequestTexts& texts);
    // While typing: a text is accepted only when empty or one or two digits.
    static bool accepts(const QString& text);
    // The filter of the number-of-freights field (refuses every other edit).
    static QValidator* inputFormatter(QObject* parent = nullptr);
};
