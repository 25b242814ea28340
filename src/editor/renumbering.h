#pragma once
// "Renuméroter les conducteurs": the conductors are put into the reading order of their end
// points, so that equipotentials are numbered from left to right and, at one x, from top to
// bottom; then every equipotential is numbered again.
//
// End points are visited by ascending x (1..600) and, within one x, ascending y (1..120);
// the conductors whose start, then whose end, lies exactly there are taken in that order.
// The table is filled from its last row upwards and the equipotentials are created from the
// last row up, so the conductor met first creates equipotential 1.

#include "document/schematic.h"
#include "symbols/symbol_definition.h"

#include <functional>
#include <vector>

namespace pelor {

// The status line while it works: message 150, then message 316 with the conductors done and
// their count.
inline constexpr int message_renumbering = 150;
inline constexpr int message_conductors_done = 316;
inline constexpr int renumber_last_x = 600, renumber_last_y = 120;

// Told the conductor being numbered (1..count) so that a window can show its progress; may
// be empty.
using renumber_progress = std::function<void(int done, int count)>;

struct renumber_result {
    int conductors = 0;     // conductors in the table afterwards
    int equipotentials = 0; // equipotentials numbered
    // Conductors whose end points are no whole coordinates within 1..600 by 1..120 (a hand-
    // edited or damaged route): they keep their relative order after the others.
    int out_of_order = 0;
};

renumber_result renumeroter(schematic& s, const std::vector<symbol_definition>& symbols,
                            const renumber_progress& progress = {});

} // namespace pelor
