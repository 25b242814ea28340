#include "printing/terminal_blocks.h"

#include "common/codepage.h"
#include "common/numerics.h"
#include "editor/terminals.h"
#include "printing/utf8_cut.h"
#include "editor/equipotentials.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace pelor {

namespace {

constexpr int max_strip_number = 400;
constexpr int black_box_section = 21;

// The two connection points (A, B) of side 1..4 of a terminal cell.
std::pair<int, int> side_points(int side, int orientation) {
    static constexpr int horizontal[5][2] = {{0, 0}, {8, 7}, {13, 14}, {1, 2}, {5, 6}};
    static constexpr int vertical[5][2] = {{0, 0}, {9, 11}, {15, 16}, {3, 4}, {10, 12}};
    const auto& t = orientation == 1 ? vertical : horizontal;
    return {t[side][0], t[side][1]};
}

// A destination point read as the horizontal point whose label it carries, the side of the
// cell it lies on and the index of its black-box label.
struct normalised_point {
    int point = 0, side = 0, label_index = 0;
};
std::optional<normalised_point> normalise(int p) {
    static constexpr int point[17] = {0, 1, 2, 1, 2, 5, 6, 7, 8, 8, 5, 7, 6, 13, 14, 13, 14};
    static constexpr int side[17] = {0, 3, 3, 3, 3, 4, 4, 1, 1, 1, 4, 1, 4, 2, 2, 2, 2};
    static constexpr int index[17] = {0, 1, 1, 2, 2, 0, 0, 3, 3, 0, 3, 0, 3, 2, 2, 1, 1};
    if (p < 1 || p > 16) return std::nullopt;
    return normalised_point{point[p], side[p], index[p]};
}

bool has_terminal(std::string_view label) {
    return (!label.empty() && label[0] == 31) || unpack_terminal_number(label) != 0;
}

const symbol_definition* symbol_of(const std::vector<symbol_definition>& table, int symbol) {
    if (symbol < 0 || static_cast<std::size_t>(symbol) >= table.size()) return nullptr;
    return &table[static_cast<std::size_t>(symbol)];
}

bool is_strip_cell(const cell& c, const std::vector<symbol_definition>& table) {
    const symbol_definition* def = symbol_of(table, c.symbol);
    return def && def->library_section() == terminal_strip_section;
}

// The equipotentials numbered afresh, without the black-box links (their symbols are seen
// as plain ones for the time of the numbering).
schematic renumbered(const schematic& s, const std::vector<symbol_definition>& table) {
    schematic copy = s;
    bool boxes = false;
    for (const auto& folio : s.cell_grid)
        for (const auto& column : folio)
            for (const cell& c : column)
                if (const symbol_definition* d = symbol_of(table, c.symbol))
                    boxes = boxes || d->library_section() == black_box_section;
    if (!boxes) {
        number_equipotentials(copy, table);
        return copy;
    }
    std::vector<symbol_definition> unlinked = table;
    for (symbol_definition& d : unlinked)
        if (d.library_section() == black_box_section) d.params[param_library_section] = 0;
    number_equipotentials(copy, unlinked);
    return copy;
}

struct cell_at {
    const cell* c = nullptr;
    const black_box* box = nullptr;
};
// The first cell (folio, column, row order) of each instance.
std::map<int, cell_at> cells_by_instance(const schematic& s) {
    std::map<int, cell_at> out;
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < grid_columns; ++col)
            for (int row = 0; row < grid_rows; ++row) {
                const cell& c = s.cell_grid[f][col][row];
                if (c.symbol < 0) continue;
                out.try_emplace(c.instance, cell_at{&c, &s.black_box_grid[f][col][row]});
            }
    return out;
}

void add_destination(terminal_record& t, int& counter, const cell_at& at,
                     const std::vector<symbol_definition>& table, int point) {
    const auto np = normalise(point);
    const symbol_definition* def = symbol_of(table, at.c->symbol);
    if (!np || !def) return;
    const black_box& box = *at.box;
    std::string n = trim(at.c->functional_name);
    if (n.empty()) n = trim(box.pin_label[4]);
    std::string label = def->terminal_labels[static_cast<std::size_t>(np->point)];
    int o = 0;
    if (!label.empty() && label[0] == 'X') {
        label = std::to_string(at.c->rank) + last_characters(label, 1);
    } else if (n.rfind("De", 0) == 0 || n.rfind("X", 0) == 0) {
        label = box.pin_label[static_cast<std::size_t>(np->side)];
    }
    if (n.rfind("Bn", 0) == 0) {
        o = np->label_index;
        label = box.pin_label[static_cast<std::size_t>(o)];
    }
    if (n.rfind("Ze", 0) == 0) {
        n += first_character(def->description);
        label = trim(last_characters(fit_fixed(def->description, 30), 9)) + " " + label;
    }
    auto& list = box.outside != 0 ? t.outside : t.inside;
    const terminal_destination d{n, label};
    for (int i = 1; i <= destinations_per_terminal; ++i)
        if (list[static_cast<std::size_t>(i)] == d) return;
    counter = std::min(counter + 1, destinations_per_terminal);
    list[static_cast<std::size_t>(counter)] = d;
    const std::string& cable = box.cable_name[static_cast<std::size_t>(o)];
    if (!trim(cable).empty()) t.reference = cable;
}

void find_destinations(terminal_record& t, const schematic& now, const schematic& before,
                       const std::map<int, cell_at>& cells,
                       const std::vector<symbol_definition>& table) {
    const int last = std::min(now.conductor_count, max_conductor);
    auto on_terminal = [&](float instance, float point) {
        return static_cast<int>(instance) == t.instance &&
               (static_cast<int>(point) == t.point_a || static_cast<int>(point) == t.point_b);
    };
    for (int i = 1; i <= last; ++i) {
        const conductor& c = now.conductor_table[i];
        for (const auto& [instance, point] :
             {std::pair{c.start_instance, c.start_point}, std::pair{c.end_instance, c.end_point}}) {
            if (static_cast<int>(instance) != t.instance) continue;
            if (static_cast<int>(point) == t.point_a && t.point_a != 0)
                t.equipotential_a = c.equipotential;
            else if (static_cast<int>(point) == t.point_b && t.point_b != 0)
                t.equipotential_b = c.equipotential;
            else
                continue;
            t.old_equipotential = before.conductor_table[i].equipotential;
        }
    }
    int counter = 0;
    for (const float e : {t.equipotential_a, t.equipotential_b}) {
        if (e == 0) continue;
        for (int i = 1; i <= last; ++i) {
            const conductor& c = now.conductor_table[i];
            if (c.equipotential != e || c.start_instance == 0) continue;
            const bool start_on = on_terminal(c.start_instance, c.start_point);
            const bool end_on = on_terminal(c.end_instance, c.end_point);
            for (const auto& [instance, point, skip] :
                 {std::tuple{c.start_instance, c.start_point, start_on},
                  std::tuple{c.end_instance, c.end_point, end_on}}) {
                if (skip || instance == 0 || point == 0) continue;
                const auto it = cells.find(static_cast<int>(instance));
                if (it == cells.end()) continue;
                add_destination(t, counter, it->second, table, static_cast<int>(point));
            }
        }
    }
}

// Reorders a strip's records by ascending number: record 0 takes the last record of
// number 0, then one record per number, the last one in table order winning.
void sort_records(terminal_strip& strip, int count) {
    std::map<int, terminal_record> by_number;
    std::optional<terminal_record> zero;
    for (int i = 0; i <= count; ++i) {
        const terminal_record& r = strip.records[static_cast<std::size_t>(i)];
        if (r.number == 0)
            zero = r;
        else
            by_number[r.number] = r;
    }
    strip.records = {};
    if (zero) strip.records[0] = *zero;
    std::size_t k = 1;
    for (auto& [number, r] : by_number)
        if (k <= terminals_per_strip) strip.records[k++] = std::move(r);
}

} // namespace

std::vector<const terminal_record*> terminal_strip::terminals() const {
    std::vector<const terminal_record*> out;
    for (std::size_t k = 1; k < records.size(); ++k)
        if (records[k].used == 1) out.push_back(&records[k]);
    return out;
}

int strip_number(std::string_view functional_name) {
    const double v = vb_val(last_characters(fit_fixed(functional_name, 5), 3));
    if (!(v >= 0 && v <= max_strip_number)) return -1;
    return static_cast<int>(v);
}

terminal_blocks build_terminal_blocks(const schematic& s,
                                      const std::vector<symbol_definition>& table, bool renumber,
                                      const terminal_progress& progress) {
    terminal_blocks out;
    const schematic numbered = renumber ? renumbered(s, table) : schematic{};
    const schematic& now = renumber ? numbered : s;

    std::map<int, std::size_t> strip_index;
    for (const auto& folio : s.cell_grid)
        for (const auto& column : folio)
            for (const cell& c : column)
                if (is_strip_cell(c, table))
                    if (const int n = strip_number(c.functional_name); n >= 0) strip_index[n] = 0;
    if (strip_index.empty()) return out;
    for (auto& [number, index] : strip_index) {
        index = out.strips.size();
        out.strips.push_back(terminal_strip{});
        out.strips.back().number = number;
    }

    if (progress) progress(318, 0, 0);
    std::vector<int> counts(out.strips.size(), 0);
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < grid_columns; ++col)
            for (int row = 0; row < grid_rows; ++row) {
                const cell& c = s.cell_grid[f][col][row];
                if (c.symbol <= 0 || !is_strip_cell(c, table)) continue;
                const int n = strip_number(c.functional_name);
                if (n < 0) continue;
                const std::size_t k = strip_index.at(n);
                terminal_strip& strip = out.strips[k];
                if (strip.name.empty()) strip.name = trim(c.functional_name);
                const black_box& box = s.black_box_grid[f][col][row];
                int found = 0;
                for (int side = 1; side <= 4; ++side) {
                    const std::string& label = box.pin_label[static_cast<std::size_t>(side)];
                    if (!has_terminal(label)) continue;
                    ++found;
                    if (counts[k] >= terminals_per_strip) continue; // the strip is full
                    terminal_record& r = strip.records[static_cast<std::size_t>(++counts[k])];
                    r.number = unpack_terminal_number(label);
                    r.instance = c.instance;
                    r.used = 1;
                    r.strip_name = c.functional_name;
                    std::tie(r.point_a, r.point_b) = side_points(side, c.orientation);
                }
                const symbol_definition& def = table[static_cast<std::size_t>(c.symbol)];
                int points = 0;
                while (points < 8 && def.connection_list[static_cast<std::size_t>(points)] != 0)
                    ++points;
                strip.records[0].used += found - points / 2;
            }
    for (std::size_t k = 0; k < out.strips.size(); ++k)
        sort_records(out.strips[k], counts[k]);

    if (renumber) {
        const auto cells = cells_by_instance(s);
        for (terminal_strip& strip : out.strips)
            for (std::size_t i = 1; i < strip.records.size(); ++i) {
                terminal_record& t = strip.records[i];
                if (t.used != 1) continue;
                if (progress) progress(319, t.number, strip.number);
                find_destinations(t, now, s, cells, table);
            }
    }
    if (progress) progress(0, 0, 0);
    return out;
}

std::string strip_nomenclature_line(const schematic& s, const terminal_strip& strip) {
    const std::string wanted = trim(strip.name);
    if (wanted.empty()) return {};
    for (const std::string& line : s.functional_names)
        if (!trim(line).empty() && trim(fit_fixed(line, 5)) == wanted) return line;
    return {};
}

} // namespace pelor
