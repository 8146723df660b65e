#pragma once

// WCAG 2.1 contrast between two colours: (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances, from 1 (the same) to 21 (black on white).
#include <QColor>
#include <QtMath>
#include <algorithm>

inline double relativeLuminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
