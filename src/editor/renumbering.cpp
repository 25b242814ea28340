/*
 * Reorders the conductor table into the reading order of its end points and then renumbers every
 * equipotential. renumeroter compacts the table and clears each equipotential. It then collects
 * the whole x and y end coordinates that occur. For each x, then y, in ascending order, it moves
 * the conductors starting, then ending, at that point into a work table filled from the last row
 * upwards; conductors never matched follow. The work table is copied back, and numbering runs from
 * the last row up, with spread_equipotential marking each connected conductor.
 */
#include "editor/renumbering.h"

#include "editor/equipotentials.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelor {

namespace {

// Rows 1..conductor_count.
int rows_in_use(const schematic& s) {
    // The clamp keeps a negative or oversized count from driving loops past the table's
    // max_conductor + 1 rows.
    return std::clamp(s.conductor_count, 0, max_conductor);
}

// The start point is the pair at indices 0 and 1; the end point is the pair at 10 and 11.
float start_x(const conductor& c) {
    return c.vertices[0];
}
float start_y(const conductor& c) {
    return c.vertices[1];
}
float end_x(const conductor& c) {
    return c.vertices[10];
}
float end_y(const conductor& c) {
    return c.vertices[11];
}

// The whole values 1..last that occur among the coordinates given.
template <class Pick> std::vector<int> occurring(const schematic& s, int last, Pick pick) {
    // Sized last + 1 so a whole value indexes directly. For the coordinates 12.0, 7.5 and 0 only
    // 12 is kept: 7.5 fails the floor test and 0 the range test.
    std::vector<bool> seen(static_cast<std::size_t>(last) + 1, false);
    for (int k = 1; k <= rows_in_use(s); ++k)
        for (float v : pick(s.conductor_table[k]))
            if (v >= 1 && v <= static_cast<float>(last) && v == std::floor(v))
                seen[static_cast<std::size_t>(v)] = true;
    std::vector<int> out;
    for (int n = 1; n <= last; ++n)
        if (seen[static_cast<std::size_t>(n)]) out.push_back(n);
    return out;
}

} // namespace

renumber_result renumeroter(schematic& s, const std::vector<symbol_definition>& symbols,
                            const renumber_progress& progress) {
    renumber_result result;
    compact_conductors(s);
    const int count = rows_in_use(s);
    for (int k = 1; k <= count; ++k)
        s.conductor_table[k].equipotential = 0;

    const std::vector<int> xs = occurring(s, renumber_last_x, [](const conductor& c) {
        return std::array<float, 2>{start_x(c), end_x(c)};
    });
    const std::vector<int> ys = occurring(s, renumber_last_y, [](const conductor& c) {
        return std::array<float, 2>{start_y(c), end_y(c)};
    });

    // The work table is filled from row `count` upwards.
    std::array<conductor, max_conductor + 1> work{};
    // Starts at count and counts down, so the first conductor taken lands on the last row, which
    // the numbering loop visits first.
    int next = count;
    const auto take = [&](auto matches) {
        bool moved = false;
        for (int k = 1; k <= rows_in_use(s); ++k) {
            conductor& c = s.conductor_table[k];
            if (c.start_instance == 0 || !matches(c)) continue;
            work[static_cast<std::size_t>(next--)] = c;
            // Emptying the source row (start_instance 0) stops a conductor from being taken again
            // when its other end is matched later.
            c = conductor{};
            moved = true;
        }
        if (moved) compact_conductors(s);
    };
    for (int x : xs)
        for (int y : ys) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            take([&](const conductor& c) { return start_x(c) == fx && start_y(c) == fy; });
            take([&](const conductor& c) { return end_x(c) == fx && end_y(c) == fy; });
        }
    // Conductors no point reached (ends off the whole coordinates) are not lost: they follow
    // the others, in their order.
    for (int k = 1; k <= rows_in_use(s); ++k) {
        // The next < 1 test keeps the work index from going below row 1.
        if (s.conductor_table[k].start_instance == 0 || next < 1) continue;
        work[static_cast<std::size_t>(next--)] = s.conductor_table[k];
        ++result.out_of_order;
    }
    for (int k = 1; k <= count; ++k)
        s.conductor_table[k] = work[static_cast<std::size_t>(k)];
    compact_conductors(s);

    // Equipotentials from the last row up.
    const int after = rows_in_use(s);
    int number = 0;
    for (int i = after; i >= 1; --i) {
        if (progress) progress(after - i + 1, after);
        conductor& c = s.conductor_table[i];
        // Rows already numbered by spreading from a later row are skipped, so each equipotential
        // gets one number.
        if (c.start_instance == 0 || c.equipotential != 0) continue;
        ++number;
        c.equipotential = static_cast<float>(number);
        spread_equipotential(s, symbols, i, number);
    }
    result.conductors = after;
    result.equipotentials = number;
    return result;
}

} // namespace pelor
