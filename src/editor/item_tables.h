#pragma once
// What the text table and the frame table share: a selection is a list of indices into
// one of them, and its box is the union of the boxes of the items it names.

#include "editor/texts.h"

#include <cstddef>
#include <vector>

namespace pelor {

// The union of the boxes of the listed entries (an index beyond the table is passed over);
// an empty box when none is left.
template <class Table>
item_box united_boxes(const Table& table, const std::vector<std::size_t>& indices) {
    bool first = true;
    item_box box;
    for (std::size_t i : indices) {
        if (i >= table.size()) continue;
        const item_box b = box_of(table[i]);
        box = first ? b : united(box, b);
        first = false;
    }
    return box;
}

// Appends a copy of each listed entry while the table holds fewer than `limit`; returns the
// indices of the copies.
template <class Table>
std::vector<std::size_t> append_copies(Table& table, const std::vector<std::size_t>& indices,
                                       std::size_t limit) {
    std::vector<std::size_t> copies;
    for (std::size_t i : indices) {
        if (i >= table.size() || table.size() >= limit) continue;
        const auto copy = table[i];
        table.push_back(copy);
        copies.push_back(table.size() - 1);
    }
    return copies;
}

} // namespace pelor
