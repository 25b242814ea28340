#pragma once
// Cables: the named cables that join the components outside the cabinet to it, kept in the
// schematic's cable table, and the model of the cable dialog `propcable`.
//
// A component uses a cable when one of the nine cable texts of its side record equals the
// cable's name. Element 0 of the table is never a cable; new cables are appended. A name
// whose first character has code 0 counts as empty.

#include "document/schematic.h"
#include "editor/instances.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelor {

inline constexpr std::size_t cable_name_length = 5;
inline constexpr std::size_t cable_section_length = 4;
inline constexpr std::size_t cable_designation_length = 20; // stored
inline constexpr std::size_t cable_designation_typed = 15;  // typed at most

// The section list of the dialog, in its order: empty, "0.5", "0.75", ... "120" (mm²).
const std::vector<std::string>& cable_sections();
// The designation list, sorted as the dialog shows it.
const std::vector<std::string>& cable_designations();

// A stored cable name as compared: trimmed, empty when it begins with code 0.
std::string cable_key(std::string_view stored);

// The table index of the cable of that name (trimmed), -1 when there is none.
int find_cable(const schematic& s, std::string_view name);
// Appends a cable of that name (cut to five characters) with the other fields empty, unless
// the name is empty or already in the table. Returns its index, -1 for an empty name.
int add_cable(schematic& s, std::string_view name);
// The names of the table, in table order, empty ones left out.
std::vector<std::string> cable_names(const schematic& s);

// The components that use a cable, each once, as the dialog lists them: the component's
// nomenclature line (the line whose first five characters, trimmed, equal its name), or
// its name when it has no line. Supplies (behaviour 5 or 51) are listed by their symbol's
// description; a cell without a name by its block's name for a black box, by its fifth
// terminal text otherwise, else by its symbol's description. Sorted.
std::vector<std::string> cable_users(const schematic& s, const symbol_list& symbols,
                                     std::string_view name);

// The dialog `propcable` for one cable name.
struct propcable_model {
    std::string name;
    bool known = false;             // the table holds a cable of that name
    int section = -1;               // index in cable_sections(); -1 when nothing is selected
    bool pe = false;                // `Coche1`: a protective conductor
    std::string designation;        // `ListeModifiable2`, at most 15 characters
    std::vector<std::string> users; // `Liste1`
};

propcable_model open_propcable(const schematic& s, const symbol_list& symbols,
                               std::string_view name);
// The designation as typed: cut to 15 characters.
void set_designation(propcable_model& m, std::string_view text);
// OK: the cable takes the designation, the protective-conductor flag and the section. A
// name not yet in the table (typed in the naming dialog and not yet accepted) is appended
// first, so that what was typed here is not lost. Nothing happens for an empty name.
void apply_propcable(schematic& s, const propcable_model& m);

} // namespace pelor
