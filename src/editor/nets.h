#pragma once
// Keeps the equipotential numbers of the conductors current after an edit.

#include "document/schematic.h"
#include "editor/instances.h"

namespace pelor {

// Renumbers every equipotential from the conductors (after drawing or deleting one, moving,
// rotating or deleting components).
void keep_equipotentials(schematic& s, const symbol_list& symbols);

} // namespace pelor
