#pragma once
// Keeps the equipotential numbers of the conductors current after an edit.
//
// Numbers are the pupil's as much as the program's (the equipotential panel gives chosen
// numbers): an edit changes only the numbers of the equipotentials it touches.

#include "document/schematic.h"
#include "editor/instances.h"

#include <vector>

namespace pelor {

// Renumbers every equipotential from scratch (a black box renamed, which may join nets
// anywhere).
void keep_equipotentials(schematic& s, const symbol_list& symbols);

// The conductor at `row` was just drawn: it joins the equipotential it meets. When it
// meets several, they become one under the lowest of their numbers; when it meets none, it
// takes the lowest number not in use.
void number_new_conductor(schematic& s, const symbol_list& symbols, int row);

// The equipotential numbers (non-zero, each once) of the conductors that start or end on
// an instance.
std::vector<int> equipotentials_of(const schematic& s, int instance);

// Conductors of the equipotentials `former` were deleted (the table compacted): those
// equipotentials are numbered again from their remaining conductors. The first remaining
// conductor of each keeps its number and passes it to everything still joined to it; a part
// that the deletion cut off takes the lowest number not in use.
void renumber_after_delete(schematic& s, const symbol_list& symbols,
                           const std::vector<int>& former);

} // namespace pelor
