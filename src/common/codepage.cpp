/*
 * Converts text between UTF-8 strings and a single-byte code page, and trims blank-padded fields.
 * byte_to_code_point and code_point_to_byte map one byte to one code point, using high_block for
 * 0x80..0x9F and the identity elsewhere. next_code_point and append_utf8 decode and encode UTF-8.
 * The public converters chain these one character at a time, so each code point becomes exactly
 * one byte, which lets encode_fixed cut to n characters by cutting to n bytes.
 */
#include "common/codepage.h"

#include <array>
#include <cstdint>

namespace pelor {
namespace {

// Code points of bytes 0x80..0x9F; the unassigned bytes keep their own value.
constexpr std::array<char32_t, 32> high_block = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t byte_to_code_point(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return high_block[b - 0x80];
    return b;
}

// Returns the byte for a code point, or -1 when the code page lacks it.
int code_point_to_byte(char32_t cp) {
    // Bytes below 0x80 and in 0xA0..0xFF are their own code points. Anything else is searched
    // linearly in the 32-entry block, and -1 means no byte.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < high_block.size(); ++i)
        if (high_block[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}


// Decodes one UTF-8 character at s[i], advancing i. Invalid sequences give U+FFFD and
// consume one byte.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // The lead byte's high bits give the number of continuation bytes, 1 to 3. A stray
    // continuation byte or a lead of 0xF8 or more is rejected.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut short by the end of the text yields U+FFFD and consumes only its lead byte.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // For C3 A9: cp starts at 0x03, then (0x03 << 6) | 0x29 gives 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t min_for[] = {0, 0x80, 0x800, 0x10000};
    // An overlong form such as C0 80 decodes to 0, which is below the 0x80 minimum for one extra
    // byte, so it becomes U+FFFD.
    if (cp < min_for[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

} // namespace

void append_utf8(std::string& out, char32_t cp) {
    // Assumes cp is at most 0x10FFFF. For 0xE9 it writes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf8_to_cp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const int b = code_point_to_byte(next_code_point(utf8, i));
        // Both U+FFFD from bad UTF-8 and code points with no byte end up as '?'.
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes)
        append_utf8(out, byte_to_code_point(static_cast<unsigned char>(c)));
    return out;
}

std::string encode_fixed(std::string_view utf8, std::size_t n) {
    std::string bytes = utf8_to_cp1252(utf8);
    // One byte per character, so "Moteur" with n = 4 gives "Mote", and "Bob" with n = 5 gives
    // "Bob" followed by two blanks.
    bytes.resize(n, ' ');
    return bytes;
}

std::string fit_fixed(std::string_view utf8, std::size_t n) {
    // Goes through the byte form, so the result has exactly n characters, with '?' for any
    // character the code page lacks.
    return cp1252_to_utf8(encode_fixed(utf8, n));
}

std::string trim_right(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string trim_left(std::string_view s) {
    const auto start = s.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : std::string(s.substr(start));
}

std::string trim(std::string_view s) {
    return trim_left(trim_right(s));
}

std::size_t utf8_length(std::string_view utf8) {
    std::size_t n = 0;
    // Each invalid byte counts as one character, because next_code_point consumes a single byte
    // for it.
    for (std::size_t i = 0; i < utf8.size(); ++n)
        next_code_point(utf8, i);
    return n;
}

std::string cp1252_lower(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        // Capitals move up by 0x20, as in ASCII, over 0xC0..0xDE except 0xD7. Only spaces are
        // trimmed by the trim functions; an all-blank text gives an empty string.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
            c = static_cast<char>(b + 0x20);
        else if (b == 0x8A || b == 0x8C || b == 0x8E) // Š Œ Ž
            c = static_cast<char>(b + 0x10);
        else if (b == 0x9F) // Ÿ
            c = static_cast<char>(0xFF);
    }
    return out;
}

} // namespace pelor
