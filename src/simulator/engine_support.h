#pragma once
// Small helpers shared by the simulator's source files.

#include <algorithm>
#include <initializer_list>
#include <string>

namespace pelor::sim_detail {

inline bool one_of(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

inline bool in_range(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// A stored float index as an int, -1 when it is not a usable whole number.
inline int float_index(float v) {
    if (!(v >= 0 && v <= 32767)) return -1;
    return static_cast<int>(v);
}

// True when `text` begins with `prefix`; leading blanks are skipped when `trimmed`.
inline bool begins_with(const std::string& text, const char* prefix, bool trimmed = false) {
    std::size_t i = 0;
    if (trimmed)
        while (i < text.size() && text[i] == ' ')
            ++i;
    const std::size_t n = std::char_traits<char>::length(prefix);
    return text.size() >= i + n && text.compare(i, n, prefix) == 0;
}

} // namespace pelor::sim_detail
