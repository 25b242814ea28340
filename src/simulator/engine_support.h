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

// The code a mains supply drives at connection point p (0 = none).
inline int mains_code(int p) {
    if (one_of(p, {1, 2, 3, 4})) return 232;
    if (one_of(p, {13, 14, 15, 16})) return 231;
    if (one_of(p, {5, 6, 10, 12})) return 233;
    if (one_of(p, {7, 8, 9, 11})) return 50;
    return 0;
}

// The code a supply of behaviour mode `mode` drives at its output point p; 0 when the point
// is no output (or the component no supply).
inline int supply_output_code(int mode, int p) {
    switch (mode) {
    case 5:
    case 52:
        return mains_code(p);
    case 51:
        return (p == 2 || p == 4) ? 50 : 0;
    case 3:
        // Secondaries of the 230 V windings (2-7, 11-4) and of the 400 V ones (2-14, 16-4).
        if (p == 2 || p == 11 || p == 16) return 241;
        if (p == 7 || p == 4 || p == 14) return 242;
        return 0;
    case 23:
        // The direct-current supply: + at 8 and 9, - at 1 and 3.
        if (p == 8 || p == 9) return 1600;
        if (p == 1 || p == 3) return 800;
        return 0;
    case 12:
        if (p == 2 || p == 4) return 1600;
        if (p == 7 || p == 11) return 800;
        return 0;
    default:
        return 0;
    }
}

// Codes that a supply drives (mains phases, 24 V wires, direct-current poles and the
// poles behind the two-diode element): an image never replaces one of them.
inline bool source_code(int c) {
    return one_of(c, {231, 232, 233, 241, 242, 1600, 800, 1601, 1602, 801, 802});
}

// The contact pairs of a passive symbol of sub-kind `sub` in state `state`: f(p, q,
// closing) for each pair, in the order the contact pass joins them. A pair conducts when
// its closing state is 2, or the state equals it or is 2.
template <typename F> void for_each_contact_pair(int sub, int state, F&& f) {
    static constexpr int pairs[8][2] = {{5, 6},  {1, 2},   {13, 14}, {8, 7},
                                        {9, 11}, {15, 16}, {3, 4},   {10, 12}};
    switch (sub) {
    case 0:
    case 3:
    case 5:
    case 10:
    case 11:
    case 13:
    case 16:
    case 22:
        for (const auto& c : pairs)
            f(c[0], c[1], 1);
        break;
    case 2:
    case 4:
    case 6:
    case 12:
    case 14:
    case 15:
    case 24: // a fuse that blows: closed until it has blown (state 1)
        for (const auto& c : pairs)
            f(c[0], c[1], 0);
        break;
    case 9:
        for (const auto& c : pairs)
            f(c[0], c[1], 2);
        break;
    case 7:
    case 19:
        f(1, 14, 0);
        f(1, 6, 1);
        f(3, 16, 0);
        f(3, 12, 1);
        f(1, 2, 0);
        f(3, 4, 0);
        break;
    case 8:
        f(2, 13, 0);
        f(2, 5, 1);
        f(4, 15, 0);
        f(4, 10, 1);
        break;
    case 17:
    case 18:
        if (state == 1) {
            f(1, 2, 1);
            f(3, 4, 1);
        } else if (state == 2) {
            f(5, 6, 1);
            f(10, 12, 1);
            if (sub == 18) {
                f(1, 2, 1);
                f(3, 4, 1);
            }
        }
        break;
    case 23:
        f(2, 7, 1);
        f(11, 4, 1);
        break;
    default:
        break;
    }
}

inline bool pair_conducts(int closing, int state) {
    return closing == 2 || state == closing || state == 2;
}

} // namespace pelor::sim_detail
