#pragma once
// The terminal-block builder: for every terminal strip ("X" names on symbols of library
// section 18), its terminals in ascending numbers and, for each terminal, the components
// its two sides reach through the wiring, with their terminal labels and the cable that
// arrives there.

#include "document/schematic.h"
#include "symbols/symbol_definition.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pelor {

inline constexpr int terminal_strip_section = 18;
inline constexpr int terminals_per_strip = 100; // records 1..100
inline constexpr int destinations_per_terminal = 20;

// One destination: a component's name and its terminal label; an empty name is unset.
struct terminal_destination {
    std::string name;
    std::string label;
    bool operator==(const terminal_destination&) const = default;
};

struct terminal_record {
    int number = 0;
    std::string strip_name; // the functional name of the terminal's cell
    int instance = 0;
    std::string reference; // the cable name reached from the terminal
    int used = 0;          // 1 for a terminal; record 0 of a strip keeps a count
    float old_equipotential = 0;
    float equipotential_a = 0, equipotential_b = 0;
    int point_a = 0, point_b = 0;
    // Entries 1..20 of both lists share one counter: an entry set in one list is unset in
    // the other. The second list holds the components outside the cabinet.
    std::array<terminal_destination, destinations_per_terminal + 1> inside{}, outside{};
};

struct terminal_strip {
    int number = 0;   // from the last three characters of the name
    std::string name; // the functional name of its first terminal
    std::array<terminal_record, terminals_per_strip + 1> records{};
    // The used terminals, in ascending numbers (records 1.. with used = 1).
    std::vector<const terminal_record*> terminals() const;
};

struct terminal_blocks {
    std::vector<terminal_strip> strips; // ascending strip numbers
    bool any() const { return !strips.empty(); }
};

// Status texts while building: message number and the terminal and strip concerned.
using terminal_progress = std::function<void(int message, int terminal, int strip)>;

// The strip number of a functional name: Val of its last three characters (as a five
// character field); -1 when outside 0..400.
int strip_number(std::string_view functional_name);

// Builds the table. With `renumber` the equipotentials are numbered afresh first (on a copy:
// the live tables are not changed) and each terminal gets its destinations; without, only the
// strips and their terminals. The black-box links take no part in the numbering here.
terminal_blocks build_terminal_blocks(const schematic& s,
                                      const std::vector<symbol_definition>& table, bool renumber,
                                      const terminal_progress& progress = {});

// The nomenclature line of a strip: the first functional_names line whose trimmed first five
// characters are the strip's name; empty when there is none.
std::string strip_nomenclature_line(const schematic& s, const terminal_strip& strip);

} // namespace pelor
