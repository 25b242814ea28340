#include "common/numerics.h"

#include <cmath>
#include <limits>
#include <string>

namespace pelor {

double vb_int(double x) {
    return std::floor(x);
}

double vb_fix(double x) {
    return std::trunc(x);
}

long long vb_cint(double x) {
    if (std::isnan(x)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<long long>::min());
    constexpr double hi = 9.2e18;
    if (x <= lo) return std::numeric_limits<long long>::min();
    if (x >= hi) return std::numeric_limits<long long>::max();
    // Round half to even regardless of the floating-point environment.
    const double fl = std::floor(x);
    const double diff = x - fl;
    double r;
    if (diff < 0.5)
        r = fl;
    else if (diff > 0.5)
        r = fl + 1;
    else
        r = std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1;
    return static_cast<long long>(r);
}

bool fits_int16(double x) {
    if (std::isnan(x)) return false;
    const long long v = vb_cint(x);
    return v >= -32768 && v <= 32767;
}

std::int16_t cint16(double x) {
    const long long v = vb_cint(x);
    if (v < -32768) return -32768;
    if (v > 32767) return 32767;
    return static_cast<std::int16_t>(v);
}

namespace {
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

double vb_val(std::string_view text) {
    // Collect the characters of the number with blanks dropped, as VB does.
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && is_blank(text[i]))
            ++i;
    };
    skip();
    if (i + 1 < text.size() && text[i] == '&') {
        const char kind = static_cast<char>(text[i + 1] | 0x20);
        int base = kind == 'h' ? 16 : kind == 'o' ? 8 : 0;
        if (base) {
            i += 2;
            long long v = 0;
            bool any = false;
            for (; i < text.size(); ++i) {
                if (is_blank(text[i])) continue;
                int d = -1;
                const char c = text[i];
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (base == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                    d = (c | 0x20) - 'a' + 10;
                if (d < 0 || d >= base) break;
                v = v * base + d;
                any = true;
                if (v > 0xFFFFFFFFLL) break;
            }
            if (!any) return 0;
            // Short hexadecimal constants are 16-bit, longer ones 32-bit, both signed.
            if (v <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(v));
            return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
        }
    }
    std::string num;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        num += text[i++];
    }
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_blank(c)) continue;
        if (c >= '0' && c <= '9') {
            num += c;
            digits = true;
        } else if (c == '.' && !point) {
            num += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // Exponent, only when digits follow it.
    if (i < text.size() && ((text[i] | 0x20) == 'e' || (text[i] | 0x20) == 'd')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        while (j < text.size() && is_blank(text[j]))
            ++j;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        bool exp_digits = false;
        for (; j < text.size(); ++j) {
            if (is_blank(text[j])) continue;
            if (text[j] < '0' || text[j] > '9') break;
            exp += text[j];
            exp_digits = true;
        }
        if (exp_digits) num += exp;
    }
    try {
        return std::stod(num);
    } catch (...) {
        // Out of the double range.
        return num[0] == '-' ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity();
    }
}

} // namespace pelor
