#pragma once
// Windows-1252 <-> UTF-8, and the fixed-length text fields of the record files.
//
// In memory a text is a UTF-8 std::string; on disk a field of n characters is n bytes of
// Windows-1252, blank-padded on the right. A character the code page lacks becomes '?'.

#include <cstddef>
#include <string>
#include <string_view>

namespace pelor {

// UTF-8 -> Windows-1252 bytes. Invalid UTF-8 sequences and unmappable characters give '?'.
std::string utf8_to_cp1252(std::string_view utf8);
// Windows-1252 bytes -> UTF-8. The five unassigned bytes (81, 8D, 8F, 90, 9D) map to the
// C1 controls of the same value, so that any byte string survives a round trip.
std::string cp1252_to_utf8(std::string_view bytes);

// Encodes a text into a field of exactly n bytes: cut at n characters, blank-padded.
std::string encode_fixed(std::string_view utf8, std::size_t n);
// Decodes a field of n bytes as stored (blanks kept).
inline std::string decode_fixed(std::string_view bytes) {
    return cp1252_to_utf8(bytes);
}

// Cuts a UTF-8 text to at most n characters and pads it with blanks to exactly n characters
// (the in-memory form of a String*n assignment).
std::string fit_fixed(std::string_view utf8, std::size_t n);

// Blank trimming, as the readers of fixed-length fields do (spaces only).
std::string trim(std::string_view s);
std::string trim_right(std::string_view s);
std::string trim_left(std::string_view s);

// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& out, char32_t cp);

// Number of characters (code points) of a UTF-8 text.
std::size_t utf8_length(std::string_view utf8);

// Lower case in the Windows sense for a Windows-1252 text (letters with accents included),
// used to compare file names whatever their letter case.
std::string cp1252_lower(std::string_view bytes);

} // namespace pelor
