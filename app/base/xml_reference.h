#pragma once

#include <optional>
#include <string_view>

// What the text after an "&" refers to: one of the five predefined entities (its
// character) or a character reference written in decimal or with "x" in hexadecimal (its
// code point, when it is at most U+10FFFF and not a surrogate); nothing for anything
// else, "&#0;" and a reference without its ";" included.
inline std::optional<char32_t> xmlReference(std::string_view rest)
{
    constexpr std::pair<std::string_view, char32_t> predefined[] = {
        {"amp;", U'&'}, {"lt;", U'<'}, {"gt;", U'>'}, {"quot;", U'"'}, {"apos;", U'\''}};
    for (const auto& [name, c] : predefined)
        if (rest.substr(0, name.size()) == name)
            return c;
    if (rest.empty() || rest[0] != '#')
        return std::nullopt;
    size_t i = 1;
    const bool hex = rest.size() > 1 && rest[1] == 'x';
    if (hex)
        ++i;
    const size_t digitsStart = i;
    char32_t value = 0;
    for (; i < rest.size() && rest[i] != ';'; ++i) {
        const char c = rest[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    if (i >= rest.size() || i == digitsStart || value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}
