#pragma once
// Instance numbers of placed components, and small helpers over the cell grid shared by the
// editing rules.

#include "document/schematic.h"
#include "editor/view.h"
#include "symbols/symbol_definition.h"

#include <array>
#include <optional>
#include <vector>

namespace pelor {

using symbol_list = std::vector<symbol_definition>;

// The message shown when instances 1..399 are all in use.
inline constexpr int message_instances_exhausted = 297;
inline constexpr int last_new_instance = 399;

struct new_instance_result {
    int instance = 0;
    int message = 0; // 297 when every instance 1..399 is in use (the result is then 399)
};

// The lowest instance 1..399 used by no occupied cell of the three folios; also sets
// s.highest_instance to the greater of the result and the largest instance in use.
new_instance_result new_instance(schematic& s);

// The eight connection positions of a symbol placed in an orientation (0 horizontal,
// 1 vertical): the first eight entries of its connection list, turned when vertical.
std::array<int, 8> placed_connection_points(const symbol_definition& def, int orientation);

// The symbol of a cell, or nullptr for an empty cell or an index outside the table.
const symbol_definition* symbol_of(const symbol_list& symbols, const cell& c);

// True for a cell of the edited area (columns 0..14, rows 0..9 of folios 0..2).
bool in_edit_area(const cell_ref& c);

// The cell holding an instance (occupied cells of the edited area), if any.
std::optional<cell_ref> find_instance(const schematic& s, int instance);

// Clears a cell as when its component is lifted or deleted: symbol -1, orientation -1,
// connection positions 0, instance 0, name blank, rank 0, its side record emptied (terminal
// numbers, outside flag and cable names go with the component). A black-box preset (above
// 1000) becomes 0.
void clear_component_cell(schematic& s, const cell_ref& c);

// Removes every conductor that starts or ends on an instance (all its columns 0). Returns
// how many were removed; the table is not compacted.
int remove_conductors_of(schematic& s, int instance);

} // namespace pelor
