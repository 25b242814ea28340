/*
 * Turns a placed component between horizontal and vertical. It renumbers the cell's eight
 * connection values and the matching ends of its conductors through turned_position, then reroutes
 * those conductors.
 */
#include "editor/rotation.h"

#include "editor/routing.h"
#include "symbols/symbole.h"

namespace pelor {

int turned_position(int position, int to_orientation) {
    return to_orientation == 1 ? vertical_position(position) : horizontal_position(position);
}

bool rotate_component(schematic& s, const cell_ref& where, int orientation) {
    if (!in_edit_area(where)) return false;
    cell& c = s.at(where.folio, where.column, where.row);
    // Any value other than 1 is treated as horizontal.
    orientation = orientation == 1 ? 1 : 0;
    if (c.symbol < 0 || c.orientation == orientation) return false;
    c.orientation = orientation;
    for (int i = 1; i <= 8; ++i)
        c.cell_values[i] = turned_position(c.cell_values[i], orientation);
    // The conductors follow the same map as the cell, so that an end stays on the symbol's
    // point whatever side it was on.
    for (int k = 0; k <= max_conductor; ++k) {
        conductor& w = s.conductor_table[k];
        // Instance 0 is excluded so that empty conductor rows, whose instance is 0, are never
        // remapped.
        if (static_cast<int>(w.start_instance) == c.instance && c.instance != 0) {
            const int p = turned_position(static_cast<int>(w.start_point), orientation);
            // A zero result, for a position outside 1..16, leaves the end as it was.
            if (p) w.start_point = static_cast<float>(p);
        }
        if (static_cast<int>(w.end_instance) == c.instance && c.instance != 0) {
            const int p = turned_position(static_cast<int>(w.end_point), orientation);
            if (p) w.end_point = static_cast<float>(p);
        }
    }
    // Rerouting comes after the renumbering so that the new routes start from the turned
    // positions.
    reroute_instances(s, {c.instance});
    return true;
}

} // namespace pelor
