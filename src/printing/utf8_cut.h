#pragma once
// Cutting UTF-8 texts by whole characters, as the fixed-length fields of the tables count
// them (characters 1 to 5 of a nomenclature line, the last three of a name, ...).

#include <string>
#include <string_view>

namespace pelor {

// Characters `from` (1-based) to the end; empty when the text is shorter.
inline std::string characters_from(std::string_view text, std::size_t from) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (++count == from) return std::string(text.substr(i));
    }
    return {};
}

// The last `n` characters (the whole text when it is shorter).
inline std::string last_characters(std::string_view text, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = text.size(); i-- > 0;) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (++count == n) return std::string(text.substr(i));
    }
    return std::string(text);
}

// The first character (empty for an empty text).
inline std::string first_character(std::string_view text) {
    if (text.empty()) return {};
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        ++n;
    return std::string(text.substr(0, n));
}

} // namespace pelor
