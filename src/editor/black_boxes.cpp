#include "editor/black_boxes.h"

#include "common/codepage.h"
#include "editor/cables.h"
#include "editor/naming.h"
#include "editor/nets.h"
#include "editor/placing.h"
#include "editor/routing.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace pelor {

namespace {

// [orientation][side 0 / 2][pin]
constexpr int pin_positions[2][2][4] = {
    {{5, 1, 13, 8}, {6, 2, 14, 7}},
    {{9, 15, 3, 10}, {11, 16, 4, 12}},
};

int side_index(int side) {
    return side == 2 ? 1 : 0;
}

bool programmable_relay(const symbol_definition* def) {
    return def && trim(def->name_prefixes[0]) == "Ze";
}

bool same_block(const schematic& s, const cell_ref& r, int rank, int preset) {
    if (!in_edit_area(r)) return false;
    const cell& c = s.at(r.folio, r.column, r.row);
    return c.symbol >= 0 && c.rank == rank && c.preset == preset;
}

// A pin counts as labelled when its flag is set and its label says something.
bool labelled(const black_box& b, int k) {
    return b.pin_used[static_cast<std::size_t>(k)] != 0 &&
           !cable_key(b.pin_label[static_cast<std::size_t>(k)]).empty();
}

std::array<int, 8> points_of(const cell& c) {
    std::array<int, 8> p{};
    for (int i = 0; i < 8; ++i)
        p[static_cast<std::size_t>(i)] = c.cell_values[static_cast<std::size_t>(i) + 1];
    return p;
}

void set_points(cell& c, const std::array<int, 8>& p) {
    for (int i = 0; i < 8; ++i)
        c.cell_values[static_cast<std::size_t>(i) + 1] = p[static_cast<std::size_t>(i)];
}

// The connection points a black-box cell should have.
std::array<int, 8> rule_points(const symbol_list& symbols, const cell& c, const black_box& b) {
    const symbol_definition* def = symbol_of(symbols, c);
    const int o = c.orientation == 1 ? 1 : 0;
    if (keeps_symbol_points(black_box_model(c), def))
        return def ? placed_connection_points(*def, o) : std::array<int, 8>{};
    return labelled_pin_points(b, o);
}

// Removes the conductors that end on a point of `instance` missing from `points`.
int drop_conductors_off(schematic& s, int instance, const std::array<int, 8>& points) {
    auto kept = [&](float p) {
        return std::find(points.begin(), points.end(), static_cast<int>(p)) != points.end();
    };
    int removed = 0;
    for (int k = 1; k <= max_conductor; ++k) {
        conductor& w = s.conductor_table[k];
        if (w.start_instance == 0) continue;
        const bool bad = (static_cast<int>(w.start_instance) == instance && !kept(w.start_point)) ||
                         (static_cast<int>(w.end_instance) == instance && !kept(w.end_point));
        if (bad) {
            w = conductor{};
            ++removed;
        }
    }
    return removed;
}

cell_ref offset(const cell_ref& base, int dc, int dr) {
    return {base.folio, base.column + dc, base.row + dr};
}

} // namespace

bool is_black_box(const cell& c) {
    return c.symbol >= 0 && c.preset > black_box_preset_base;
}

int black_box_model(const cell& c) {
    return c.preset - black_box_preset_base;
}

int black_box_pin_position(int side, int orientation, int pin) {
    if (pin < 0 || pin >= black_box_pin_count) return 0;
    return pin_positions[orientation == 1 ? 1 : 0][side_index(side)][pin];
}

int black_box_pin_at(int side, int orientation, int position) {
    for (int k = 0; k < black_box_pin_count; ++k)
        if (black_box_pin_position(side, orientation, k) == position) return k;
    return -1;
}

std::array<int, 8> labelled_pin_points(const black_box& b, int orientation) {
    std::array<int, 8> p{};
    for (int k = 0; k < black_box_pin_count; ++k)
        if (labelled(b, k))
            p[static_cast<std::size_t>(k)] = black_box_pin_position(b.side, orientation, k);
    return p;
}

bool keeps_symbol_points(int model, const symbol_definition* cell_symbol) {
    return model == 1 || programmable_relay(cell_symbol);
}

bool names_every_cell(int model, const symbol_definition* cell_symbol) {
    return model == 1 || model == 6 || model == 7 || programmable_relay(cell_symbol);
}

const macro_model* usable_model(const macro_table& macros, int model, const symbol_list& symbols) {
    const macro_model* m = macros.find(model);
    if (!m || m->columns < 1 || m->columns > 2 || m->rows < 1 || m->rows > black_box_max_rows)
        return nullptr;
    for (int r = 0; r < m->rows; ++r)
        for (int c = 0; c < m->columns; ++c) {
            const int sym = m->cells[static_cast<std::size_t>(r * 2 + c)] - 1;
            if (sym < 0 || static_cast<std::size_t>(sym) >= symbols.size()) return nullptr;
        }
    return m;
}

block_size footprint(const macro_model& m, int orientation) {
    return orientation == 1 ? block_size{m.rows, m.columns} : block_size{m.columns, m.rows};
}

cell_ref block_cell_of(const macro_model& m, int orientation, int model_column, int model_row) {
    if (orientation == 1) return {0, m.rows - 1 - model_row, model_column};
    return {0, model_column, model_row};
}

bool black_box_block::contains(const cell_ref& c) const {
    return std::find(cells.begin(), cells.end(), c) != cells.end();
}

std::optional<black_box_block> find_block(const schematic& s, const cell_ref& any,
                                          const macro_table* macros) {
    if (!in_edit_area(any)) return std::nullopt;
    const cell& c = s.at(any.folio, any.column, any.row);
    if (!is_black_box(c)) return std::nullopt;
    const int rank = c.rank, preset = c.preset;
    black_box_block b;
    b.orientation = c.orientation == 1 ? 1 : 0;
    b.model = black_box_model(c);

    std::optional<block_size> expected;
    if (macros)
        if (const macro_model* m = macros->find(b.model); m && m->columns >= 1 && m->columns <= 2 &&
                                                          m->rows >= 1 &&
                                                          m->rows <= black_box_max_rows)
            expected = footprint(*m, b.orientation);

    // Up the column, then left along the row, never further than the footprint allows.
    cell_ref first = any;
    for (int steps = 0; same_block(s, offset(first, 0, -1), rank, preset) &&
                        (!expected || steps < expected->rows - 1);
         ++steps)
        --first.row;
    for (int steps = 0; same_block(s, offset(first, -1, 0), rank, preset) &&
                        (!expected || steps < expected->columns - 1);
         ++steps)
        --first.column;
    b.first = first;

    auto fills = [&](int columns, int rows) {
        for (int dr = 0; dr < rows; ++dr)
            for (int dc = 0; dc < columns; ++dc)
                if (!same_block(s, offset(first, dc, dr), rank, preset)) return false;
        return true;
    };
    if (expected && fills(expected->columns, expected->rows)) {
        b.columns = expected->columns;
        b.rows = expected->rows;
    } else {
        // What the cells themselves hold: a damaged file or no model to go by.
        b.complete = !macros;
        while (same_block(s, offset(first, b.columns, 0), rank, preset))
            ++b.columns;
        while (same_block(s, offset(first, 0, b.rows), rank, preset))
            ++b.rows;
    }
    for (int dr = 0; dr < b.rows; ++dr)
        for (int dc = 0; dc < b.columns; ++dc)
            if (same_block(s, offset(first, dc, dr), rank, preset))
                b.cells.push_back(offset(first, dc, dr));
    if (!b.contains(any)) b.cells.push_back(any); // a ragged block still holds its cell
    return b;
}

std::string block_name(const schematic& s, const black_box_block& b) {
    for (const cell_ref& r : b.cells) {
        std::string n = trim(s.at(r.folio, r.column, r.row).functional_name);
        if (!n.empty()) return n;
    }
    return {};
}

std::string block_title(const schematic& s, const black_box_block& b) {
    for (const cell_ref& r : b.cells) {
        std::string t = cable_key(s.black_box_grid[r.folio][r.column][r.row].title);
        if (!t.empty()) return t;
    }
    return {};
}

black_box_place_result place_black_box(schematic& s, const symbol_list& symbols,
                                       const macro_table& macros, int palette_symbol,
                                       int orientation, const cell_ref& where) {
    black_box_place_result r;
    orientation = orientation == 1 ? 1 : 0;
    const int model =
        palette_symbol >= 0 && static_cast<std::size_t>(palette_symbol) < symbols.size()
            ? symbols[static_cast<std::size_t>(palette_symbol)].macro_index()
            : 0;
    const macro_model* m = usable_model(macros, model, symbols);
    if (!m) {
        r.status = black_box_status::unknown_model;
        r.message = message_unknown_model;
        return r;
    }
    const auto anchor = black_box_anchor(s, where, m->columns, m->rows, orientation);
    if (!anchor) {
        r.status = black_box_status::occupied;
        return r;
    }
    r.name =
        assign_functional_name(s, symbols, "", palette_symbol, naming_mode::copy, *anchor).name;
    const int number = name_number(r.name);
    for (int mr = 0; mr < m->rows; ++mr)
        for (int mc = 0; mc < m->columns; ++mc) {
            const int sym = m->cells[static_cast<std::size_t>(mr * 2 + mc)] - 1;
            const symbol_definition& def = symbols[static_cast<std::size_t>(sym)];
            const cell_ref at = [&] {
                const cell_ref o = block_cell_of(*m, orientation, mc, mr);
                return offset(*anchor, o.column, o.row);
            }();
            const new_instance_result inst = new_instance(s);
            if (inst.message) r.message = inst.message;
            cell& c = s.at(at.folio, at.column, at.row);
            c = cell{};
            c.symbol = sym;
            c.orientation = orientation;
            set_points(c, placed_connection_points(def, orientation));
            c.instance = inst.instance;
            c.functional_name = at == *anchor || names_every_cell(model, &def) ? r.name : "";
            c.rank = number;
            c.preset = black_box_preset_base + model;
            black_box& b = s.black_box_grid[at.folio][at.column][at.row];
            b = black_box{};
            b.side = mc == 0 ? 0 : 2;
        }
    r.block = *find_block(s, *anchor, &macros);
    return r;
}

std::vector<int> carried_block::instances() const {
    std::vector<int> out;
    for (const cell& c : cells)
        out.push_back(c.instance);
    return out;
}

std::optional<carried_block> lift_block(schematic& s, const cell_ref& any,
                                        const macro_table* macros) {
    const auto b = find_block(s, any, macros);
    if (!b) return std::nullopt;
    carried_block out;
    out.block = *b;
    for (const cell_ref& r : b->cells) {
        out.cells.push_back(s.at(r.folio, r.column, r.row));
        out.boxes.push_back(s.black_box_grid[r.folio][r.column][r.row]);
        clear_component_cell(s, r);
    }
    return out;
}

void write_block(schematic& s, const symbol_list& symbols, const carried_block& b,
                 const cell_ref& first) {
    for (std::size_t i = 0; i < b.block.cells.size() && i < b.cells.size(); ++i) {
        const cell_ref& from = b.block.cells[i];
        const cell_ref to =
            offset(first, from.column - b.block.first.column, from.row - b.block.first.row);
        if (!in_edit_area(to)) continue;
        cell& c = s.at(to.folio, to.column, to.row);
        c = b.cells[i];
        s.black_box_grid[to.folio][to.column][to.row] = b.boxes[i];
        if (!keeps_symbol_points(black_box_model(c), symbol_of(symbols, c)))
            set_points(c, labelled_pin_points(b.boxes[i], c.orientation));
    }
    reroute_instances(s, b.instances());
}

black_box_status drop_block(schematic& s, const symbol_list& symbols, const carried_block& b,
                            const cell_ref& where, cell_ref* placed_at) {
    const auto anchor = black_box_anchor(s, where, b.block.columns, b.block.rows, 0);
    if (!anchor) return black_box_status::occupied;
    write_block(s, symbols, b, *anchor);
    if (placed_at) *placed_at = *anchor;
    return black_box_status::done;
}

block_edit_result write_block_records(schematic& s, const symbol_list& symbols,
                                      const black_box_block& b, const std::vector<black_box>& boxes,
                                      const std::string& title) {
    block_edit_result r;
    for (std::size_t i = 0; i < b.cells.size() && i < boxes.size(); ++i) {
        const cell_ref& at = b.cells[i];
        cell& c = s.at(at.folio, at.column, at.row);
        black_box& stored = s.black_box_grid[at.folio][at.column][at.row];
        black_box next = boxes[i];
        for (int k = 0; k < black_box_pin_count; ++k) {
            auto& label = next.pin_label[static_cast<std::size_t>(k)];
            label = trim(fit_fixed(cable_key(label), black_box_label_length));
            next.pin_used[static_cast<std::size_t>(k)] = label.empty() ? 0 : 1;
            if (labelled(stored, k) != labelled(next, k) ||
                (labelled(next, k) &&
                 cable_key(stored.pin_label[static_cast<std::size_t>(k)]) != label))
                r.pins_changed = true;
        }
        next.title = at == b.first ? trim_right(fit_fixed(title, black_box_title_length)) : "";
        for (const std::string& cable : next.cable_name)
            add_cable(s, cable);
        stored = next;
        const std::array<int, 8> points = rule_points(symbols, c, next);
        if (points != points_of(c)) {
            r.conductors_removed += drop_conductors_off(s, c.instance, points);
            set_points(c, points);
        }
    }
    if (r.conductors_removed > 0) compact_conductors(s);
    if (r.pins_changed || r.conductors_removed > 0) keep_equipotentials(s, symbols);
    return r;
}

void name_copied_blocks(schematic& s, const symbol_list& symbols,
                        const std::vector<cell_ref>& copies) {
    // The copies still carry their sources' names, ranks and presets: one group per block.
    std::map<std::tuple<int, int, int>, std::vector<cell_ref>> groups;
    for (const cell_ref& r : copies) {
        if (!in_edit_area(r)) continue;
        const cell& c = s.at(r.folio, r.column, r.row);
        if (is_black_box(c)) groups[{r.folio, c.rank, c.preset}].push_back(r);
    }
    for (const auto& [key, cells] : groups) {
        std::string prefix;
        for (const cell_ref& r : cells)
            if (const std::string n = trim(s.at(r.folio, r.column, r.row).functional_name);
                !n.empty()) {
                prefix = name_prefix(n);
                break;
            }
        const cell& any = s.at(cells.front().folio, cells.front().column, cells.front().row);
        const std::string name =
            assign_functional_name(s, symbols, prefix, any.symbol, naming_mode::copy, cells.front())
                .name;
        const int number = name_number(name);
        for (const cell_ref& r : cells) {
            cell& c = s.at(r.folio, r.column, r.row);
            if (!trim(c.functional_name).empty()) c.functional_name = name;
            c.rank = number;
        }
    }
}

std::vector<dropped_value> check_black_boxes(schematic& s, const symbol_list& symbols,
                                             const macro_table& macros) {
    std::vector<dropped_value> found;
    auto place = [](int message, const cell_ref& r) {
        return dropped_value{
            message,
            {std::to_string(r.folio + 1), std::to_string(r.row + 1), std::to_string(r.column + 1)}};
    };
    bool compact = false;
    // Black-box cells the editor never reaches (column 15, row 10): cleared.
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < grid_columns; ++col)
            for (int row = 0; row < grid_rows; ++row) {
                const cell_ref r{f, col, row};
                const cell& c = s.at(f, col, row);
                if (in_edit_area(r) || !is_black_box(c)) continue;
                found.push_back(place(message_black_box_outside, r));
                compact |= remove_conductors_of(s, c.instance) > 0;
                clear_component_cell(s, r);
            }
    std::set<std::pair<int, int>> seen; // (folio, index of the cell) already in a block
    for (int f = 0; f < folio_count; ++f)
        for (int row = 0; row < edit_rows; ++row)
            for (int col = 0; col < edit_columns; ++col) {
                if (seen.count({f, col * grid_rows + row})) continue;
                const auto b = find_block(s, {f, col, row}, &macros);
                if (!b) continue;
                for (const cell_ref& r : b->cells)
                    seen.insert({f, r.column * grid_rows + r.row});
                if (!usable_model(macros, b->model, symbols)) {
                    dropped_value d = place(message_black_box_unknown_model, b->first);
                    d.values.push_back(std::to_string(b->model));
                    found.push_back(d);
                } else if (!b->complete) {
                    found.push_back(place(message_black_box_cut, b->first));
                }
                bool stray = false;
                for (const cell_ref& r : b->cells) {
                    cell& c = s.at(r.folio, r.column, r.row);
                    const std::array<int, 8> points =
                        rule_points(symbols, c, s.black_box_grid[r.folio][r.column][r.row]);
                    if (points == points_of(c)) continue;
                    stray = true;
                    compact |= drop_conductors_off(s, c.instance, points) > 0;
                    set_points(c, points);
                }
                if (stray) found.push_back(place(message_black_box_points, b->first));
            }
    if (compact) {
        compact_conductors(s);
        keep_equipotentials(s, symbols);
    }
    return found;
}

const std::string& shown_name(const schematic& s, const cell_ref& where) {
    static const std::string none;
    const cell& c = s.at(where.folio, where.column, where.row);
    if (!is_black_box(c) || !in_edit_area(where) || c.functional_name.rfind("Ze", 0) == 0)
        return c.functional_name;
    const bool inner = same_block(s, offset(where, 0, -1), c.rank, c.preset) ||
                       same_block(s, offset(where, -1, 0), c.rank, c.preset);
    return inner ? none : c.functional_name;
}

void draw_black_box(Surface& s, const schematic& doc, const cell_ref& where,
                    const black_box_fonts& fonts, rgb_colour colour, double dx) {
    if (!in_edit_area(where)) return;
    const cell& c = doc.at(where.folio, where.column, where.row);
    if (!is_black_box(c)) return;
    const black_box& b = doc.black_box_grid[where.folio][where.column][where.row];
    const bool vertical = c.orientation == 1;
    const bool far_side = b.side == 2;
    const double x0 = folio_pitch * where.folio + cell_size * where.column + dx;
    const double y0 = cell_size * where.row;
    s.set_font(fonts.label);
    const double h = s.text_height("M");
    for (int k = 0; k < black_box_pin_count; ++k) {
        if (!labelled(b, k)) continue;
        const std::string label = cable_key(b.pin_label[static_cast<std::size_t>(k)]);
        const double w = s.text_width(label);
        // Across the pins (y when horizontal), then from the edge inwards.
        const double along = 2.0 + 2.0 * k;
        const double edge = far_side ? 7.0 : 2.0;
        if (!vertical) {
            s.line(x0 + edge, y0 + along, x0 + edge + 1, y0 + along, colour);
            if (fonts.labels)
                s.text(far_side ? x0 + 6.5 - w : x0 + 4.0, y0 + along - h / 2, label, colour);
        } else {
            s.line(x0 + along, y0 + edge, x0 + along, y0 + edge + 1, colour);
            if (fonts.labels)
                s.text(x0 + along - h / 2, far_side ? y0 + 6.5 : y0 + 4.0 + w, label, colour, 90);
        }
    }
    // The title, from the block's top-left cell, along the middle of the block.
    const std::string title = cable_key(b.title);
    if (title.empty()) return;
    const auto block = find_block(doc, where);
    if (!block || !(block->first == where)) return;
    s.set_font(fonts.title);
    const double w = s.text_width(title), th = s.text_height(title);
    const double xm = x0 + cell_size * block->columns / 2.0;
    const double ym = y0 + cell_size * block->rows / 2.0;
    if (!vertical)
        s.text(xm - th / 2, ym + w / 2, title, colour, 90);
    else
        s.text(xm - w / 2, ym - th / 2, title, colour);
}

} // namespace pelor
