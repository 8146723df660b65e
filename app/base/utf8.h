#pragma once

#include <cstddef>

namespace utf8 {

// Marks a byte sequence that is not strict UTF-8.
inline constexpr char32_t invalid = 0xFFFFFFFF;

// The code point of the multi-byte sequence that starts at p, with `available` bytes
// from p on, and its length in *length; `invalid` for a sequence that is not strict
// UTF-8 (a stray or missing continuation byte, an overlong form, a surrogate, anything
// above U+10FFFF). Bytes below 0x80 are the caller's: they are `invalid` here.
inline char32_t decode(const unsigned char* p, std::size_t available, std::size_t* length)
{
    const unsigned char c = p[0];
    int extra;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return invalid;
    }
    if (available <= static_cast<std::size_t>(extra))
        return invalid;
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return invalid;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
        return invalid;
    *length = static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace utf8
