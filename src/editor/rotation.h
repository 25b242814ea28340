#pragma once
// Turning a placed component between the horizontal and the vertical orientation.

#include "document/schematic.h"
#include "editor/instances.h"
#include "editor/view.h"

namespace pelor {

// Gives the component of a cell the orientation (0 horizontal, 1 vertical): its connection
// positions and the positions at which its conductors end are renumbered by the quarter
// turn (to vertical 1->3, 5->10, 13->15, ...; back by the inverse), so that every conductor
// stays on the same point of the symbol, and its conductors are rerouted. Returns false
// when the cell is empty or already has that orientation.
bool rotate_component(schematic& s, const cell_ref& where, int orientation);

// The quarter turn of a connection position (0 outside 1..16).
int turned_position(int position, int to_orientation);

} // namespace pelor
