#pragma once

#include <QMargins>

class QBoxLayout;
class QVBoxLayout;

// Adds to `outer` a scrolling page body whose content stands in one column centred
// across the width, at most `maxWidth` wide, with `margins` around it. Returns the
// column's layout (no margins, no spacing).
QVBoxLayout* addScrollColumn(QBoxLayout* outer, int maxWidth, const QMargins& margins);
