#include "editor/nets.h"

#include "editor/equipotentials.h"

#include <algorithm>
#include <set>

namespace pelor {

namespace {

int last_row(const schematic& s) {
    return std::clamp(s.conductor_count, 0, max_conductor);
}

bool in_use(const conductor& c) {
    return c.start_instance != 0;
}

int number_of(const conductor& c) {
    return static_cast<int>(c.equipotential);
}

// The lowest number from 1 that no conductor carries and that is not reserved.
int lowest_free_number(const schematic& s, const std::set<int>& reserved = {}) {
    std::set<int> used = reserved;
    for (int k = 1; k <= last_row(s); ++k)
        if (in_use(s.conductor_table[k])) used.insert(number_of(s.conductor_table[k]));
    int n = 1;
    while (used.count(n))
        ++n;
    return n;
}

} // namespace

void keep_equipotentials(schematic& s, const symbol_list& symbols) {
    number_equipotentials(s, symbols);
}

void number_new_conductor(schematic& s, const symbol_list& symbols, int row) {
    if (row < 1 || row > last_row(s) || !in_use(s.conductor_table[row])) return;
    // Which conductors the new one reaches (directly, through others, through black
    // boxes): spread a mark over a table where nothing is numbered, then put the numbers back.
    std::array<float, max_conductor + 1> before{};
    for (int k = 0; k <= max_conductor; ++k) {
        before[k] = s.conductor_table[k].equipotential;
        s.conductor_table[k].equipotential = 0;
    }
    s.conductor_table[row].equipotential = 1;
    spread_equipotential(s, symbols, row, 1);
    std::vector<int> net;
    for (int k = 1; k <= last_row(s); ++k)
        if (s.conductor_table[k].equipotential != 0) net.push_back(k);
    for (int k = 0; k <= max_conductor; ++k)
        s.conductor_table[k].equipotential = before[k];

    int number = 0;
    for (int k : net)
        if (k != row && number_of(s.conductor_table[k]) > 0 &&
            (number == 0 || number_of(s.conductor_table[k]) < number))
            number = number_of(s.conductor_table[k]);
    if (number == 0) {
        s.conductor_table[row].equipotential = 0;
        number = lowest_free_number(s);
    }
    for (int k : net)
        s.conductor_table[k].equipotential = static_cast<float>(number);
}

std::vector<int> equipotentials_of(const schematic& s, int instance) {
    std::vector<int> out;
    if (instance == 0) return out;
    for (int k = 1; k <= last_row(s); ++k) {
        const conductor& c = s.conductor_table[k];
        if (!in_use(c)) continue;
        if (static_cast<int>(c.start_instance) != instance &&
            static_cast<int>(c.end_instance) != instance)
            continue;
        const int n = number_of(c);
        if (n != 0 && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    return out;
}

void renumber_after_delete(schematic& s, const symbol_list& symbols,
                           const std::vector<int>& former) {
    const std::set<int> touched(former.begin(), former.end());
    std::vector<std::pair<int, int>> rows; // (row, its former number)
    for (int k = 1; k <= last_row(s); ++k) {
        conductor& c = s.conductor_table[k];
        if (!in_use(c) || !touched.count(number_of(c))) continue;
        rows.emplace_back(k, number_of(c));
        c.equipotential = 0;
    }
    std::set<int> given;
    for (const auto& [k, old] : rows) {
        conductor& c = s.conductor_table[k];
        if (c.equipotential != 0) continue; // reached from an earlier part
        // A part cut off takes a new number, never one that another part is to keep.
        const int number = given.count(old) ? lowest_free_number(s, touched) : old;
        c.equipotential = static_cast<float>(number);
        given.insert(number);
        spread_equipotential(s, symbols, k, number);
    }
}

} // namespace pelor
