#pragma once
// A check of the wiring that explains, in French, what a pupil should look at: coils that
// command nothing, contacts that nothing commands, terminals and conductors left loose,
// components without a name, names given twice, motors missing a phase, no supply, loads
// that a supply of another voltage can reach (a 230 V coil in a 24 V circuit, a 230 V
// transformer primary between two phases), and drawings that show what is not there (a
// conductor drawn across a component, two equipotentials drawn on one line). It
// reads the schematic and never changes it; it is advice, not a grade.

#include "common/message_table.h"
#include "document/schematic.h"
#include "symbols/symbol_definition.h"
#include "teaching/scenario.h"

#include <optional>
#include <string>
#include <vector>

namespace pelor {

struct wiring_finding {
    enum class kind {
        no_supply,
        coil_without_contact,
        contact_without_coil,
        unconnected_point,
        dangling_conductor,
        unnamed_component,
        duplicate_coil,
        duplicate_supply,
        motor_missing_phase,
        wrong_voltage, // a load that some position of the contacts feeds at another voltage
        conductor_across_component, // drawn over a component: it looks connected to it
        conductors_overlap,         // two equipotentials drawn on one line
    };
    kind what = kind::no_supply;
    std::optional<grid_place> place; // the component concerned; none for the whole schematic
    int conductor = 0;               // the conductor concerned, for a dangling one
    std::string text;                // the sentence, without the place
    // "Folio 1, colonne 3, ligne 2 : ..." (the place counted from 1), or the sentence alone.
    std::string line(const message_table& messages) const;
};

// Findings in reading order: the whole schematic first, then folio by folio, column by
// column, row by row.
std::vector<wiring_finding> check_wiring(const schematic& s,
                                         const std::vector<symbol_definition>& table,
                                         const message_table& messages);

} // namespace pelor
