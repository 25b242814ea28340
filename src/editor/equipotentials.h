#pragma once
// Equipotential numbering of the conductors.
//
// Conductors joined at their ends (same instance and same connection point) share one
// number in their `equipotential` field; numbers run from 1, 0 means not numbered. Black
// boxes (symbols of library section 21) of the same functional name that carry the same
// pin label join the conductors attached to those pins.

#include "document/schematic.h"
#include "symbols/symbol_definition.h"

#include <functional>
#include <vector>

namespace pelor {

// Called with the conductor being visited (1..conductor_count) so that a window can show
// "Equipotentielle i" in its status line; may be empty.
using equipotential_progress = std::function<void(int conductor)>;

// Renumbers every equipotential from scratch: every conductor's number becomes 0, then
// each conductor in order that has an instance at its first end and no number yet takes
// the next number, which spreads to everything joined to it. Returns the highest number
// given. Indices out of range (a damaged file) are ignored, never followed.
int number_equipotentials(schematic& s, const std::vector<symbol_definition>& table,
                          const equipotential_progress& progress = {});

// Equipotential numbers are derived from the conductors, whatever a file says of them: when
// the stored numbers leave a conductor unnumbered or do not group the conductors as their
// ends (and black boxes) join them, they are worked out again. Numbers that group them
// rightly are kept as they are. Returns true when the numbers were worked out again.
bool repair_equipotentials(schematic& s, const std::vector<symbol_definition>& table);

// Gives number `number` to every not-yet-numbered conductor (other than `from`, which has
// its number already) joined to conductor `from`, directly, through other conductors, or
// through a black-box link. Used by the editor when a conductor is drawn.
void spread_equipotential(schematic& s, const std::vector<symbol_definition>& table, int from,
                          int number);

// True when conductors a and b share an end (same instance and same connection point).
bool conductors_joined(const conductor& a, const conductor& b);

} // namespace pelor
