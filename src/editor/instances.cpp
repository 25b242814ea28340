#include "editor/instances.h"

#include "symbols/symbole.h"

#include <algorithm>

namespace pelor {

new_instance_result new_instance(schematic& s) {
    std::array<bool, max_instance + 1> used{};
    int largest = 0;
    for (const auto& folio : s.cell_grid)
        for (const auto& column : folio)
            for (const auto& c : column) {
                if (c.symbol < 0) continue;
                if (c.instance >= 0 && c.instance <= max_instance) used[c.instance] = true;
                largest = std::max(largest, c.instance);
            }
    new_instance_result r;
    r.instance = last_new_instance;
    r.message = message_instances_exhausted;
    for (int i = 1; i <= last_new_instance; ++i)
        if (!used[i]) {
            r.instance = i;
            r.message = 0;
            break;
        }
    s.highest_instance = std::max(r.instance, largest);
    return r;
}

std::array<int, 8> placed_connection_points(const symbol_definition& def, int orientation) {
    std::array<int, 8> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int p = def.connection_list[i];
        if (p < 1 || p > 16) break; // the first 0 ends the list
        points[i] = orientation == 1 ? vertical_position(p) : p;
    }
    return points;
}

const symbol_definition* symbol_of(const symbol_list& symbols, const cell& c) {
    if (c.symbol < 0 || static_cast<std::size_t>(c.symbol) >= symbols.size()) return nullptr;
    return &symbols[static_cast<std::size_t>(c.symbol)];
}

bool in_edit_area(const cell_ref& c) {
    return c.folio >= 0 && c.folio < folio_count && c.column >= 0 && c.column < edit_columns &&
           c.row >= 0 && c.row < edit_rows;
}

std::optional<cell_ref> find_instance(const schematic& s, int instance) {
    if (instance <= 0) return std::nullopt;
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < edit_columns; ++col)
            for (int row = 0; row < edit_rows; ++row) {
                const cell& c = s.at(f, col, row);
                if (c.symbol >= 0 && c.instance == instance) return cell_ref{f, col, row};
            }
    return std::nullopt;
}

void clear_component_cell(schematic& s, const cell_ref& r) {
    cell& c = s.at(r.folio, r.column, r.row);
    c.symbol = -1;
    c.orientation = -1;
    for (int i = 1; i <= 8; ++i)
        c.cell_values[i] = 0;
    c.instance = 0;
    c.functional_name.clear();
    c.rank = 0;
    if (c.preset > 1000) c.preset = 0;
    s.black_box_grid[r.folio][r.column][r.row] = black_box{};
}

int remove_conductors_of(schematic& s, int instance) {
    if (instance <= 0) return 0;
    int removed = 0;
    for (int k = 1; k <= max_conductor; ++k) {
        conductor& w = s.conductor_table[k];
        if (static_cast<int>(w.start_instance) == instance ||
            static_cast<int>(w.end_instance) == instance) {
            w = conductor{};
            ++removed;
        }
    }
    return removed;
}

} // namespace pelor
