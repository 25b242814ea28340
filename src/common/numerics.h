#pragma once
// The numeric conversions the stored data and the rules are defined with.

#include <cstdint>
#include <string_view>

namespace pelor {

// Largest whole number not above x: vb_int(-0.5) == -1.
double vb_int(double x);
// Drops the fraction towards zero: vb_fix(-0.5) == 0.
double vb_fix(double x);
// Nearest whole number, a half going to the even neighbour: 2.5 -> 2, 3.5 -> 4.
// NaN gives 0; values beyond the range of long long are clamped.
long long vb_cint(double x);
// vb_cint clamped to the 16-bit range of the stored integers.
std::int16_t cint16(double x);
// True when vb_cint(x) fits a 16-bit integer (VB raised an overflow otherwise).
bool fits_int16(double x);

// The number at the start of a text: blanks (space, tab, line feed) are skipped anywhere in
// the number, an optional sign, digits with an optional decimal point, an optional exponent
// (E or D), or &H / &O for hexadecimal and octal. No number gives 0.
double vb_val(std::string_view text);

} // namespace pelor
