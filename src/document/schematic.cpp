#include "document/schematic.h"

#include "common/codepage.h"

#include <string_view>

namespace pelor {

namespace {
// Blank in the stored sense: only spaces or characters of code 0.
bool blank(const std::string& t) {
    static constexpr std::string_view spaces_and_zeros(" \0", 2);
    return t.find_first_not_of(spaces_and_zeros) == std::string::npos;
}
} // namespace

bool black_box::empty() const {
    if (side != 0 || outside != 0 || !blank(title)) return false;
    for (int v : pin_used)
        if (v != 0) return false;
    for (const auto& t : pin_label)
        if (!blank(t)) return false;
    for (const auto& t : cable_name)
        if (!blank(t)) return false;
    return true;
}

float conductor::column(int k) const {
    switch (k) {
    case 0:
        return equipotential;
    case 1:
        return start_instance;
    case 2:
        return start_point;
    case 3:
        return end_instance;
    case 4:
        return end_point;
    case 17:
        return colour;
    case 18:
        return start_folio;
    case 19:
        return end_folio;
    default:
        return (k >= 5 && k <= 16) ? vertices[k - 5] : 0.0f;
    }
}

void conductor::set_column(int k, float v) {
    switch (k) {
    case 0:
        equipotential = v;
        break;
    case 1:
        start_instance = v;
        break;
    case 2:
        start_point = v;
        break;
    case 3:
        end_instance = v;
        break;
    case 4:
        end_point = v;
        break;
    case 17:
        colour = v;
        break;
    case 18:
        start_folio = v;
        break;
    case 19:
        end_folio = v;
        break;
    default:
        if (k >= 5 && k <= 16) vertices[k - 5] = v;
    }
}

schematic::schematic() {
    // The members start empty as clear() leaves them, but for the instance table's markers.
    clear_instance_table(*this);
}

void schematic::clear() {
    for (auto& folio : cell_grid)
        for (auto& column : folio)
            for (auto& c : column)
                c = cell{};
    for (auto& folio : black_box_grid)
        for (auto& column : folio)
            for (auto& b : column)
                b = black_box{};
    clear_instance_table(*this);
    for (auto& c : conductor_table)
        c = conductor{};
    conductor_count = -1;
    highest_instance = 0;
    for (auto& n : functional_names)
        n.clear();
    text_table.assign(1, text_item{});
    text_backup.assign(1, text_item{});
    rectangle_table.assign(2, rectangle_item{});
    rectangle_state.assign(2, rectangle_item{});
    cable_table.assign(1, cable_item{});
    title = title_block{};
    for (auto& t : tag_names)
        t.clear();
    author_word = 0;
    reserved.fill(0);
    reserved_tail = 0;
}

void clear_cell_grid(cell_grid_t& grid) {
    for (auto& folio : grid)
        for (auto& column : folio)
            for (auto& c : column) {
                c.symbol = -1;
                c.orientation = -1;
                c.cell_values[1] = c.cell_values[2] = c.cell_values[3] = 0;
                c.instance = 0;
                c.functional_name.clear();
            }
}

void clear_instance_table(schematic& s) {
    for (auto& row : s.instance_table) {
        row.fill(0);
        row[19] = -1;
        row[20] = -1;
    }
}

int highest_conductor_row(const std::array<conductor, max_conductor + 1>& table) {
    for (int i = max_conductor; i >= 1; --i)
        if (table[i].start_point != 0) return i;
    return -1;
}

void compact_conductors(schematic& s) {
    auto& t = s.conductor_table;
    for (;;) {
        const int count = highest_conductor_row(t);
        bool gaps = false;
        for (int i = 1; i <= count; ++i) {
            conductor& c = t[i];
            if (c.start_instance == c.end_instance && c.start_point == c.end_point &&
                c.start_folio == c.end_folio)
                c = conductor{};
            if (c.start_instance == 0 || c.start_point == 0 || c.end_instance == 0 ||
                c.end_point == 0) {
                c = conductor{};
                gaps = true;
            }
        }
        if (!gaps) break;
        // Close the gaps within 1..count, keeping the order; the rows after count move up
        // with the others.
        int write = 1;
        for (int read = 1; read <= max_conductor; ++read) {
            const bool blank_gap =
                read <= count && (t[read].start_point == 0 || t[read].end_point == 0);
            if (blank_gap) continue;
            if (write != read) t[write] = t[read];
            ++write;
        }
        for (; write <= max_conductor; ++write)
            t[write] = conductor{};
    }
    s.conductor_count = highest_conductor_row(t);
}

int find_nomenclature_line(const schematic& s, std::string_view name) {
    const std::string wanted = trim(name);
    if (wanted.empty()) return -1;
    for (int i = 0; i < functional_name_count; ++i)
        if (trim(s.functional_names[i].substr(
                0, std::min<std::size_t>(s.functional_names[i].size(), 5))) == wanted)
            return i;
    return -1;
}

int register_nomenclature_line(schematic& s, std::string_view name) {
    if (trim(name).empty()) return -1;
    if (const int i = find_nomenclature_line(s, name); i >= 0) return i;
    for (int i = 0; i < functional_name_count; ++i)
        if (trim(s.functional_names[i]).empty()) {
            s.functional_names[i] = fit_fixed(trim(name), 5);
            return i;
        }
    return -1;
}

int complete_nomenclature(schematic& s) {
    int added = 0;
    for (const auto& folio : s.cell_grid)
        for (const auto& column : folio)
            for (const cell& c : column) {
                if (c.symbol < 0 || trim(c.functional_name).empty()) continue;
                if (find_nomenclature_line(s, c.functional_name) >= 0) continue;
                if (register_nomenclature_line(s, c.functional_name) >= 0) ++added;
            }
    return added;
}

} // namespace pelor
