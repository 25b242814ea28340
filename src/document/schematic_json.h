#pragma once
// A schematic as readable JSON text: every value the file family keeps, so that a
// schematic goes to JSON and back without losing a byte. Teachers keep exercises this way
// under version control; the course sources of the program are written in it.
//
// Texts are UTF-8 without their padding blanks; numbers are written in the fewest digits
// that read back to the same value. Cells, conductors and table elements that are empty
// are left out; every element is named by its index, so that a hand-written file may list
// them in any order.

#include "common/json.h"
#include "document/schematic.h"
#include "symbols/symbol_definition.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

// Writes the JSON of `s`. With a symbol table, each cell also shows its symbol's
// description (for the reader; it is not read back).
void write_schematic_json(std::ostream& out, const schematic& s,
                          const std::vector<symbol_definition>* table = nullptr);
std::string schematic_json(const schematic& s,
                           const std::vector<symbol_definition>* table = nullptr);

// Reads the JSON of a schematic. Throws json_error naming the place of the first value
// that is missing, of the wrong type, out of its range, too long for its field, or made of
// characters the files cannot hold.
schematic read_schematic_json(std::string_view text);

// True when the name ends in ".json", whatever its case.
bool is_json_file(const std::filesystem::path& p);

} // namespace pelor
