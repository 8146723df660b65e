#pragma once

#include "base/ordered_map.h"

// A screen shown in a section of the partner shell. The shell keeps its screen when the
// session is replaced within the same sign-in (a language change) and hands it the new
// session: the screen keeps its own state (period, filters, the page it shows) and, when
// the session's Lingua differs from the one it has, reloads its data and texts in the
// new language. A section screen is a QWidget that also derives from this.
class SectionScreen {
public:
    virtual ~SectionScreen() = default;
    virtual void setSession(const Session& session) = 0;
};
