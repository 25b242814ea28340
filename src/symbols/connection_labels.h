#pragma once
// The name of a connection point of a placed symbol, as a pupil reads it on the schematic:
// "A1" on a coil, "13" on a contact of rank 1, "U" on a motor, "X1" beside a lamp.

#include "symbols/symbol_definition.h"

#include <string>

namespace pelor {

// The label of connection point `position` (1..16, as the cell stores it: turned for a
// vertical symbol) of symbol `d` placed with `orientation` and `rank`: its terminal label
// as printed, else the mark its drawing writes beside that point (lamps, the bell and the
// buzzer write "X1" and "X2" as texts); empty when the point has neither.
std::string connection_label(const symbol_definition& d, int orientation, int rank, int position);

} // namespace pelor
