#pragma once
// Custom symbols travel with the schematics that use them: each custom symbol a schematic
// uses is written beside it as a .syp file, and matched against (or added to) the custom
// entries of this installation when the schematic is opened.

#include "document/schematic.h"
#include "symbols/symbol_definition.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace pelor {

// The .syp file of symbol n beside a schematic file: its name less its last four
// characters, n and ".syp" (PLAN.sch and 201 give PLAN201.syp; temp1.tmp and 203 give
// temp1203.syp). None when the file name is empty.
std::optional<std::filesystem::path> custom_symbol_file(const std::filesystem::path& schematic_file,
                                                        int n);

// Writes one .syp file for each distinct custom symbol (200 and above) the cells use.
// Throws file_error.
void save_custom_symbols(const std::filesystem::path& schematic_file, const schematic& s,
                         const std::vector<symbol_definition>& table);

// The first custom entry 200..400 equal to `def`, stopping after the end record; 0 if none.
int match_custom_symbol(const std::vector<symbol_definition>& table, const symbol_definition& def);
// The entry a symbol read from a .syp file takes: it is made safe to draw and simulate,
// then the equal loaded symbol is used, or it goes in the end record's entry (the end record
// moves one on). Returns the entry and whether it was added; entry 0 when there is no room, or
// when the symbol reads as an end record (described "FIN"): taken in, it would end the custom
// library early and the next symbol adopted would take its entry.
struct adopted_symbol {
    int entry = 0;
    bool added = false;
};
adopted_symbol adopt_custom_symbol(std::vector<symbol_definition>& table, symbol_definition def);

// For every cell holding a custom symbol: reads its .syp file beside the schematic and
// renumbers the cell to the equal loaded symbol, or stores the symbol in the end record's
// entry (the end record moves one on) and renumbers the cell to it. A missing .syp keeps
// the number; with no free entry the cell keeps its number too. Returns the entries added.
std::vector<int> restore_custom_symbols(const std::filesystem::path& schematic_file, schematic& s,
                                        std::vector<symbol_definition>& table);

} // namespace pelor
