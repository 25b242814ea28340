/*
 * Numbers conductors by equipotential. Each conductor with an instance at its first end and no
 * number yet starts a new number. A worklist spread then carries that number to every conductor
 * that shares an end with one already reached, or that is linked to it through black-box pins of
 * the same block name and label. A black_box_links object is built from the cell grid for each
 * numbering; it maps each black-box instance to its first cell and caches the (name, label) found
 * for each end, so the pairwise tests in spread do not rescan the grid. repair_equipotentials runs
 * a full numbering and keeps the stored numbers only when they group the conductors the same way.
 */
#include "editor/equipotentials.h"

#include "common/codepage.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace pelor {

namespace {

constexpr int black_box_section = 21;

struct end_point {
    int instance = 0;
    int point = 0;
    bool operator==(const end_point&) const = default;
};

// Conductor ends are stored as floats. Anything outside 0..32767, NaN included since both
// comparisons fail, becomes -1, and every instance test in this file rejects -1.
int as_index(float v) {
    return (v >= 0 && v <= 32767) ? static_cast<int>(v) : -1;
}

end_point first_end(const conductor& c) {
    return {as_index(c.start_instance), as_index(c.start_point)};
}
end_point second_end(const conductor& c) {
    return {as_index(c.end_instance), as_index(c.end_point)};
}

// Conductor rows run from 1 to this value. A conductor_count above max_conductor is capped, so a
// damaged count is never followed past the table.
int last_row(const schematic& s) {
    return std::min(s.conductor_count, max_conductor);
}

bool numbered(const conductor& c) {
    return c.equipotential != 0;
}
bool has_first_instance(const conductor& c) {
    return c.start_instance != 0;
}

struct cell_place {
    int folio = -1, column = -1, row = -1;
};

// Pin positions by side (0 left/top, 2 right/bottom) and orientation.
constexpr std::array<std::array<int, 4>, 2> horizontal_pins{{{5, 1, 13, 8}, {6, 2, 14, 7}}};
constexpr std::array<std::array<int, 4>, 2> vertical_pins{{{9, 15, 3, 10}, {11, 16, 4, 12}}};

// A side of 2 picks the second row of each pin table and any other side picks the first;
// orientation 1 picks the vertical table.
const std::array<int, 4>& pins_of(const cell& c, const black_box& b) {
    const int side = b.side == 2 ? 1 : 0;
    return c.orientation == 1 ? vertical_pins[side] : horizontal_pins[side];
}

// Joins conductors through black boxes of one name that carry the same pin label.
class black_box_links {
  public:
    // Scans folios, then columns, then rows, so for an instance seen on several cells the first
    // one in that order is recorded. Cells whose instance or symbol is out of range are skipped. A
    // place_ entry with folio < 0 means the instance is not a black box. any_ lets
    // joined_through_boxes skip every test when the schematic has no black box.
    black_box_links(const schematic& s, const std::vector<symbol_definition>& table) : s_(s) {
        for (int f = 0; f < folio_count; ++f)
            for (int c = 0; c < grid_columns; ++c)
                for (int r = 0; r < grid_rows; ++r) {
                    const cell& x = s.cell_grid[f][c][r];
                    if (x.instance <= 0 || x.instance > max_instance || x.symbol < 0 ||
                        x.symbol >= static_cast<int>(table.size()))
                        continue;
                    if (table[x.symbol].library_section() != black_box_section) continue;
                    if (place_[x.instance].folio < 0) place_[x.instance] = {f, c, r};
                    any_ = true;
                }
    }

    bool any() const { return any_; }

    using pin_key = std::optional<std::pair<std::string, std::string>>;

    // The (name, label) of a black-box pin at that end, when it is one; remembered, since
    // the spreading asks for every pair of conductors.
    const pin_key& pin_at(end_point e) const {
        // The cache is mutable so that the const linked can fill it. References into a std::map
        // stay valid across later emplaces, which linked relies on when it holds pa while looking
        // up pb.
        const auto key = std::make_pair(e.instance, e.point);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        return cache_.emplace(key, find_pin(e)).first->second;
    }

    // An end is a pin only when its point matches one of the four pin positions for its cell's
    // side and orientation. An empty label or an empty block name yields no pin, so unnamed blocks
    // never link anything.
    pin_key find_pin(end_point e) const {
        if (e.instance <= 0 || e.instance > max_instance) return std::nullopt;
        const cell_place p = place_[e.instance];
        if (p.folio < 0) return std::nullopt;
        const cell& x = s_.cell_grid[p.folio][p.column][p.row];
        const black_box& b = s_.black_box_grid[p.folio][p.column][p.row];
        const auto& pins = pins_of(x, b);
        for (int k = 0; k < 4; ++k)
            if (pins[k] == e.point) {
                std::string label = trim(b.pin_label[k]);
                std::string name = block_name(p);
                if (label.empty() || name.empty()) return std::nullopt;
                return std::make_pair(name, label);
            }
        return std::nullopt;
    }

    // True when ends a and b are pins of the same label on two black-box cells of one name.
    bool linked(end_point a, end_point b) const {
        // Two pins of one cell never link each other, even when they carry the same label.
        if (a.instance == b.instance) return false;
        const pin_key& pa = pin_at(a);
        if (!pa) return false;
        const pin_key& pb = pin_at(b);
        return pb && *pa == *pb;
    }

  private:
    // The block's name: the cell's own, else the name of the block's first cell, found by
    // walking up then left over cells of the same rank and preset.
    std::string block_name(cell_place p) const {
        const auto& g = s_.cell_grid[p.folio];
        std::string n = trim(g[p.column][p.row].functional_name);
        if (!n.empty()) return n;
        // Example: from column 3 row 5, if rows 4 and 3 share the cell's rank and preset and row 2
        // does not, r stops at 3. The walk then goes left along row 3 while the rank and preset
        // still match.
        int c = p.column, r = p.row;
        const int rank = g[c][r].rank, preset = g[c][r].preset;
        while (r > 0 && g[c][r - 1].rank == rank && g[c][r - 1].preset == preset)
            --r;
        while (c > 0 && g[c - 1][r].rank == rank && g[c - 1][r].preset == preset)
            --c;
        return trim(g[c][r].functional_name);
    }

    const schematic& s_;
    // Indexed by instance 1..max_instance; entry 0 is never filled.
    std::array<cell_place, max_instance + 1> place_{};
    bool any_ = false;
    mutable std::map<std::pair<int, int>, pin_key> cache_;
};

// Tries all four pairings of the two conductors' ends.
bool joined_through_boxes(const black_box_links& links, const conductor& a, const conductor& b) {
    if (!links.any()) return false;
    for (end_point ea : {first_end(a), second_end(a)})
        for (end_point eb : {first_end(b), second_end(b)})
            if (links.linked(ea, eb)) return true;
    return false;
}

// Each conductor is pushed only at the moment it receives its number, and numbered conductors are
// skipped, so each is visited at most once. Each visit scans every row. Conductors with no first
// instance are never numbered here. An out-of-range `from` does nothing.
void spread(schematic& s, const black_box_links& links, int from, int number) {
    const int last = last_row(s);
    // Iterative spreading: every conductor reached gets the number and is visited in turn.
    std::vector<int> pending{from};
    while (!pending.empty()) {
        const int a = pending.back();
        pending.pop_back();
        if (a < 1 || a > last) continue;
        for (int e = 1; e <= last; ++e) {
            if (e == a) continue;
            conductor& ce = s.conductor_table[e];
            if (numbered(ce) || !has_first_instance(ce)) continue;
            const conductor& ca = s.conductor_table[a];
            if (conductors_joined(ce, ca) || joined_through_boxes(links, ce, ca)) {
                ce.equipotential = static_cast<float>(number);
                pending.push_back(e);
            }
        }
    }
}

} // namespace

// A shared end must have a positive instance, so two unattached ends (0 or -1) never count as
// joined.
bool conductors_joined(const conductor& a, const conductor& b) {
    for (end_point ea : {first_end(a), second_end(a)})
        for (end_point eb : {first_end(b), second_end(b)})
            if (ea == eb && ea.instance > 0) return true;
    return false;
}

int number_equipotentials(schematic& s, const std::vector<symbol_definition>& table,
                          const equipotential_progress& progress) {
    // Clears every row, including row 0 and rows past conductor_count.
    for (auto& c : s.conductor_table)
        c.equipotential = 0;
    const black_box_links links(s, table);
    int counter = 0;
    // Example: rows 1 and 2 joined, row 3 apart. Row 1 takes 1 and the spread gives row 2 the
    // number 1; row 2 is then skipped, row 3 takes 2, and 2 is returned.
    for (int i = 1; i <= last_row(s); ++i) {
        if (progress) progress(i);
        conductor& c = s.conductor_table[i];
        if (!has_first_instance(c) || numbered(c)) continue;
        ++counter;
        c.equipotential = static_cast<float>(counter);
        spread(s, links, i, counter);
    }
    return counter;
}

bool repair_equipotentials(schematic& s, const std::vector<symbol_definition>& table) {
    // Saves rows 0..max_conductor so that keeping the old numbers restores them all exactly.
    std::vector<float> stored;
    for (int i = 0; i <= max_conductor; ++i)
        stored.push_back(s.conductor_table[i].equipotential);
    number_equipotentials(s, table);
    // The same grouping: fresh and stored numbers in one-to-one correspondence.
    std::map<float, float> to_fresh, to_stored;
    bool same = true;
    for (int i = 1; i <= last_row(s) && same; ++i) {
        const float fresh = s.conductor_table[i].equipotential, old = stored[i];
        if ((fresh == 0) != (old == 0)) same = false;
        if (fresh == 0) continue;
        const auto a = to_fresh.emplace(old, fresh).first;
        const auto b = to_stored.emplace(fresh, old).first;
        if (a->second != fresh || b->second != old) same = false;
    }
    // On a mismatch the fresh numbers stay; otherwise the stored ones are put back.
    if (!same) return true;
    for (int i = 0; i <= max_conductor; ++i)
        s.conductor_table[i].equipotential = stored[i];
    return false;
}

// Builds a fresh black_box_links for each call, so it reflects the grid as it stands now.
void spread_equipotential(schematic& s, const std::vector<symbol_definition>& table, int from,
                          int number) {
    const black_box_links links(s, table);
    spread(s, links, from, number);
}

} // namespace pelor
