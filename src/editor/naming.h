#pragma once
// Functional names: a prefix from the symbol (two characters, a one-letter prefix keeps its
// blank: "S 1") followed by a number 1..400, unique per prefix among the components that
// own their name. The naming tables are derived from the cells and rebuilt when needed, so
// a deleted component's name is free again at once.

#include "document/schematic.h"
#include "editor/instances.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

inline constexpr int prefix_rows = 21;
inline constexpr int max_name_number = 400;
inline constexpr int max_rank = 9;
inline constexpr int rank_entries = 101;
// The symbol whose first prefix names programmable-relay blocks.
inline constexpr int programmable_relay_symbol = 99;

// A prefix as stored: exactly two characters, blank-padded.
std::string name_prefix_of(std::string_view prefix);
// prefix + number: make_name("S", 1) == "S 1", make_name("KA", 12) == "KA12".
std::string make_name(std::string_view prefix, int number);
// The number after the prefix: Val of the characters after the first two (0 when none).
int name_number(std::string_view name);
// The first two characters, blank-padded.
std::string name_prefix(std::string_view name);
bool blank_prefix(std::string_view prefix);

// Symbols with one prefix, or whose second prefix is "S", own their name in name_index.
bool owns_its_name(const symbol_definition& def);
// Second prefix "S" and third blank: components that may share one name.
bool shares_its_name(const symbol_definition& def);
// Terminal label 1 or 2 begins with "X": an auxiliary contact numbered by rank.
bool numbered_by_rank(const symbol_definition& def);

struct naming_tables {
    std::array<std::string, prefix_rows> prefix_table; // two-character prefixes; "" empty
    // [prefix row][number] -> owning instance, 0 free.
    std::array<std::array<int, max_name_number + 1>, prefix_rows> name_index{};
    // [number] -> how many sharing components carry a name with that number.
    std::array<int, max_name_number + 1> shared_name_count{};
    // [prefix row][number] -> a component that carries the name and may not share it (its
    // symbol has one prefix), 0 when none.
    std::array<std::array<int, max_name_number + 1>, prefix_rows> sole_owner{};
    struct rank_entry {
        std::string name;                     // the coil's functional name
        std::array<int, max_rank + 1> used{}; // [1..9]: how many contacts use the rank
    };
    std::vector<rank_entry> rank_table; // at most 101 entries

    int prefix_row(std::string_view prefix) const; // -1 when absent
    // The prefix's row, added in the first empty row when absent; -1 when the table is full.
    int add_prefix(std::string_view prefix);
    int owner(std::string_view name) const;         // instance owning the name, 0 when free
    int sole_owner_of(std::string_view name) const; // sole_owner of the name, 0 when none
    // The first free number 1..400 of a prefix; 0 when all are taken.
    int first_free_number(std::string_view prefix) const;
    // Ranks used by a name's contacts.
    const rank_entry* ranks_of(std::string_view name) const;
};

// Rebuilt from the occupied cells. The prefix rows keep the order of s.tag_names, new
// prefixes following in the first empty rows.
naming_tables rebuild_naming_tables(const schematic& s, const symbol_list& symbols);
// Writes the prefix rows of the tables back as the schematic's tag names.
void keep_tag_names(schematic& s, const naming_tables& t);

// The first rank 1..9 of a name that no other contact uses (the component's own rank,
// own_rank, is freed first; 0 for none); 0 when all nine are taken.
int first_free_rank(const naming_tables& t, std::string_view name, int own_rank);
bool rank_free(const naming_tables& t, std::string_view name, int rank, int own_rank);

// The symbol's non-blank prefixes among the first ten, joined by ", ", the first first,
// a later prefix equal to the first left out.
std::string nom_fontionnel(const symbol_definition& def);

// register_nomenclature_line and find_nomenclature_line live with the schematic
// (document/schematic.h).

enum class naming_mode : int { automatic = 0, dialog = 1, copy = 2 };

struct naming_request {
    std::string name;         // the name to store (the dialog's starting name when it opens)
    bool open_dialog = false; // the caller opens nomfonc starting from `name`
};

// The name of a component being placed or copied at `where` (its cell already holds the
// symbol and instance, and no name yet).
//  - automatic, no carried name: symbols of behaviour 5 or 51 take their first prefix
//    alone; symbols with a second prefix ask for the dialog; others get the first free
//    number of their prefix and their nomenclature line.
//  - dialog: the carried name is the dialog's starting name.
//  - copy: the first free number of the carried name's prefix.
naming_request assign_functional_name(schematic& s, const symbol_list& symbols,
                                      std::string_view carried, int symbol, naming_mode mode,
                                      const cell_ref& where);

// Releases a name's number: in rows 0..20 of name_index at the number of the name, the
// first entry equal to the instance becomes 0.
void effacer_nomf_zelio(naming_tables& t, std::string_view name, int instance);

// Gives every programmable-relay block whose top-left cell holds a "Ze" name different from
// the cell below it (a copy) one new name on all its cells, its number as their rank.
// Returns how many blocks were renamed.
int verif_nomf_zelio(schematic& s, const symbol_list& symbols);

} // namespace pelor
