#include "editor/placing.h"

#include <algorithm>

#include "common/codepage.h"
#include "common/message_table.h"
#include "common/numerics.h"
#include "editor/routing.h"
#include "symbols/connection_labels.h"
#include "symbols/symbole.h"

namespace pelor {

constexpr int msg_terminal_under_pointer = 811; // "%1 borne %2"

bool put_back(schematic& s, armed_component& armed) {
    if (!armed.picked_from) return false;
    if (armed.block) {
        // Its own place is free: nothing was put there while it was carried.
        const carried_block b = *armed.block;
        for (std::size_t i = 0; i < b.block.cells.size() && i < b.cells.size(); ++i) {
            const cell_ref& r = b.block.cells[i];
            s.at(r.folio, r.column, r.row) = b.cells[i];
            s.black_box_grid[r.folio][r.column][r.row] = b.boxes[i];
        }
        armed = armed_component{};
        return true;
    }
    const cell_ref r = *armed.picked_from;
    s.at(r.folio, r.column, r.row) = armed.backup;
    s.black_box_grid[r.folio][r.column][r.row] = armed.backup_box;
    armed = armed_component{};
    return true;
}

arm_result arm_symbol(schematic& s, const symbol_list& symbols, int symbol, int orientation,
                      armed_component& armed) {
    arm_result r;
    r.put_back = put_back(s, armed);
    armed = armed_component{};
    if (symbol < 0 || static_cast<std::size_t>(symbol) >= symbols.size()) {
        r.status = edit_status::no_symbol;
        return r;
    }
    const symbol_definition& def = symbols[static_cast<std::size_t>(symbol)];
    const new_instance_result inst = new_instance(s);
    r.message = inst.message;
    armed.symbol = symbol;
    armed.orientation = orientation == 1 ? 1 : 0;
    armed.points = placed_connection_points(def, armed.orientation);
    armed.instance = inst.instance;
    armed.rank = 0;
    armed.preset = def.default_preset;
    return r;
}

void set_armed_orientation(armed_component& armed, int orientation) {
    orientation = orientation == 1 ? 1 : 0;
    if (!armed.armed() || armed.orientation == orientation) return;
    for (int& p : armed.points)
        p = orientation == 1 ? vertical_position(p) : horizontal_position(p);
    armed.orientation = orientation;
}

bool inside_drawing_area(double x, double y) {
    return !(x < 0.1 || y < 0.1 || x > 469 || y > 99);
}

namespace {

bool placeable_section(int section) {
    return section != 0 && section != 19 && section != 50 && section != 51;
}

} // namespace

place_result place_armed(schematic& s, const symbol_list& symbols, armed_component& armed, double x,
                         double y, int current_folio, const macro_table* macros) {
    place_result r;
    if (!armed.armed()) {
        r.status = edit_status::nothing_armed;
        return r;
    }
    if (!inside_drawing_area(x, y)) {
        r.status = edit_status::outside;
        return r;
    }
    r.where = world_to_cell(x, y, current_folio);
    if (!in_edit_area(r.where)) {
        r.status = edit_status::outside;
        return r;
    }
    cell& c = s.at(r.where.folio, r.where.column, r.where.row);
    if (c.symbol >= 0) {
        r.status = edit_status::occupied;
        return r;
    }
    if (static_cast<std::size_t>(armed.symbol) >= symbols.size()) {
        r.status = edit_status::no_symbol;
        return r;
    }
    const symbol_definition& def = symbols[static_cast<std::size_t>(armed.symbol)];
    if (armed.block) {
        if (drop_block(s, symbols, *armed.block, r.where, &r.where) != black_box_status::done) {
            r.status = edit_status::occupied;
            return r;
        }
        armed = armed_component{};
        return r;
    }
    if (def.macro_index() > 0) {
        const black_box_place_result b =
            macros ? place_black_box(s, symbols, *macros, armed.symbol, armed.orientation, r.where)
                   : black_box_place_result{
                         black_box_status::unknown_model, {}, {}, message_unknown_model};
        r.message = b.message;
        if (b.status == black_box_status::occupied) r.status = edit_status::occupied;
        if (b.status == black_box_status::unknown_model) r.status = edit_status::unknown_model;
        if (b.status != black_box_status::done) return r;
        r.where = b.block.first;
        armed = armed_component{};
        return r;
    }
    if (!placeable_section(def.library_section())) {
        r.status = edit_status::not_placeable;
        return r;
    }
    c.symbol = armed.symbol;
    c.orientation = armed.orientation;
    for (int i = 0; i < 8; ++i)
        c.cell_values[i + 1] = armed.points[i];
    c.rank = armed.rank;
    c.instance = armed.instance;
    c.preset = armed.preset;
    c.functional_name.clear();
    // A carried component takes its side record along (terminal numbers, cable).
    if (armed.carried())
        s.black_box_grid[r.where.folio][r.where.column][r.where.row] = armed.backup_box;
    if (!trim(armed.functional_name).empty()) {
        c.functional_name = trim(armed.functional_name);
    } else {
        const naming_request n =
            assign_functional_name(s, symbols, "", armed.symbol, naming_mode::automatic, r.where);
        if (n.open_dialog) {
            // The dialog proposes the first free number of the prefix (S 2 after S 1); the
            // name is stored only when the dialog is accepted.
            const int number = rebuild_naming_tables(s, symbols).first_free_number(n.name);
            r.proposed_name = make_name(n.name, number > 0 ? number : 1);
            r.open_naming_dialog = true;
        } else {
            c.functional_name = n.name;
        }
    }
    // A carried component's conductors follow it to its new cell; a conductor the component
    // now stands on goes round it.
    if (armed.carried())
        reroute_instances(s, {armed.instance});
    else
        reroute_across_components(s);
    armed = armed_component{};
    return r;
}

std::optional<cell_ref> black_box_anchor(const schematic& s, const cell_ref& where, int columns,
                                         int rows, int orientation) {
    if (orientation == 1) std::swap(columns, rows);
    if (columns < 1 || rows < 1 || columns > edit_columns || rows > edit_rows) return std::nullopt;
    cell_ref a = where;
    a.row = std::min(a.row, edit_rows - rows);
    a.column = std::min(a.column, edit_columns - columns);
    if (!in_edit_area(a)) return std::nullopt;
    for (int dc = 0; dc < columns; ++dc)
        for (int dr = 0; dr < rows; ++dr)
            if (s.at(a.folio, a.column + dc, a.row + dr).symbol >= 0) return std::nullopt;
    return a;
}

pick_result pick_up(schematic& s, armed_component& armed, double x, double y, int current_folio,
                    const macro_table* macros) {
    pick_result r;
    if (!inside_drawing_area(x, y)) {
        r.status = edit_status::outside;
        return r;
    }
    r.where = world_to_cell(x, y, current_folio);
    if (!in_edit_area(r.where)) {
        r.status = edit_status::outside;
        return r;
    }
    const cell& c = s.at(r.where.folio, r.where.column, r.where.row);
    if (c.symbol < 0) {
        r.status = edit_status::empty_cell;
        return r;
    }
    put_back(s, armed);
    if (is_black_box(c)) {
        armed = armed_component{};
        armed.symbol = c.symbol;
        armed.orientation = c.orientation;
        armed.rank = c.rank;
        armed.instance = c.instance;
        armed.functional_name = c.functional_name;
        armed.preset = c.preset;
        armed.picked_from = r.where;
        armed.block = lift_block(s, r.where, macros);
        return r;
    }
    armed = armed_component{};
    armed.symbol = c.symbol;
    armed.orientation = c.orientation;
    for (int i = 0; i < 8; ++i)
        armed.points[i] = c.cell_values[i + 1];
    armed.rank = c.rank;
    armed.instance = c.instance;
    armed.functional_name = c.functional_name;
    armed.preset = c.preset;
    armed.picked_from = r.where;
    armed.backup = c;
    armed.backup_box = s.black_box_grid[r.where.folio][r.where.column][r.where.row];
    clear_component_cell(s, r.where);
    return r;
}

hover_status hover_status_at(double x, double y, int current_folio) {
    hover_status h;
    h.cell = world_to_cell(x, y, current_folio);
    h.folio_number = h.cell.folio + 1;
    h.row_number = h.cell.row + 1;
    h.column_number = h.cell.column + 1;
    return h;
}

std::string hover_status_text(const hover_status& h, const message_table& messages) {
    auto num = [](int n) { return (n < 0 ? "" : " ") + std::to_string(n); };
    return trim(messages.message(h.folio_message) + num(h.folio_number) +
                messages.message(h.row_message) + num(h.row_number) +
                messages.message(h.column_message) + num(h.column_number));
}

std::string terminal_under_pointer(const schematic& s, const symbol_list& symbols, double x,
                                   double y, int current_folio, const message_table& messages) {
    const auto hit = connection_point_at(s, x, y, current_folio);
    if (!hit) return {};
    const cell& c = s.at(hit->cell.folio, hit->cell.column, hit->cell.row);
    if (c.symbol < 0 || c.symbol >= static_cast<int>(symbols.size())) return {};
    std::string name = functional_name_label(c.functional_name, c.symbol);
    if (!name.empty() && name[0] == '-') name.erase(0, 1);
    const std::string label = connection_label(symbols[static_cast<std::size_t>(c.symbol)],
                                               c.orientation, c.rank, hit->position);
    if (label.empty()) return name;
    return fill_message(messages.message(msg_terminal_under_pointer), {name, label});
}

int position_at_offset(int mx, int my, int orientation) {
    auto band = [](int v) { return v >= 1 && v <= 8 ? (v - 1) / 2 : -1; };
    const int bx = band(mx), by = band(my);
    if (bx < 0 || by < 0) return 0;
    const bool v = orientation == 1;
    // [x band][y band]
    static constexpr int horizontal[4][4] = {
        {5, 1, 13, 8}, {15, 0, 0, 16}, {3, 0, 0, 4}, {6, 2, 14, 7}};
    static constexpr int vertical[4][4] = {
        {9, 1, 13, 11}, {15, 0, 0, 16}, {3, 0, 0, 4}, {10, 2, 14, 12}};
    return v ? vertical[bx][by] : horizontal[bx][by];
}

std::optional<connection_hit> connection_point_at(const schematic& s, double x, double y,
                                                  int current_folio) {
    const cell_ref r = world_to_cell(x, y, current_folio);
    if (!in_edit_area(r)) return std::nullopt;
    const cell& c = s.at(r.folio, r.column, r.row);
    if (c.symbol < 0) return std::nullopt;
    const int mx = static_cast<int>(vb_int(x - folio_pitch * r.folio - cell_size * r.column));
    const int my = static_cast<int>(vb_int(y - cell_size * r.row));
    const int p = position_at_offset(mx, my, c.orientation);
    if (p == 0) return std::nullopt;
    for (int i = 1; i <= 8; ++i)
        if (c.cell_values[i] == p) return connection_hit{r, p, c.instance};
    return std::nullopt;
}

world_point position_in_cell(int position) {
    static constexpr double places[17][2] = {{5, 5}, {2, 4}, {8, 4}, {6, 2}, {6, 8}, {2, 2},
                                             {8, 2}, {8, 8}, {2, 8}, {2, 2}, {8, 2}, {2, 8},
                                             {8, 8}, {2, 6}, {8, 6}, {4, 2}, {4, 8}};
    if (position < 1 || position > 16) return {5, 5};
    return {places[position][0], places[position][1]};
}

world_point connection_world_point(const cell_ref& c, int position) {
    const world_point p = position_in_cell(position);
    return {folio_pitch * c.folio + cell_size * c.column + p.x, cell_size * c.row + p.y};
}

} // namespace pelor
