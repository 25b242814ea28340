#pragma once
// Why a coil, a lamp or a motor is in the state it is in, said as a teacher would say it
// to a pupil: what cuts its feed ("S1 est ouvert au repos", "la borne A2 de KM1 n'est
// raccordée à rien"), or the closed path that keeps it fed. The answer is traced on the
// schematic through the contacts in the states of the simulation under way.

#include "common/message_table.h"
#include "simulator/simulation.h"
#include "teaching/circuit_paths.h"

#include <string>
#include <vector>

namespace pelor {

struct explanation {
    std::string text;               // one or more sentences; empty when nothing can be said
    std::vector<grid_place> places; // the components it speaks of
    std::vector<std::string> names; // their labels, in the order the text names them
    bool empty() const { return text.empty(); }
};

enum class wanted_state { on, off, forward, reverse };

// The component at `at` should be in state `want` and is not: the cause on the schematic.
// Nothing is said for a component that is no load (a contact, a supply).
explanation explain_state(const simulator& sim, const std::vector<symbol_definition>& table,
                          const message_table& messages, grid_place at, wanted_state want);

// The clause saying the state of one contact ("S1 est ouvert au repos", "le contact KM1 est
// ouvert car KM1 est au repos"), in the states of `sim`.
std::string contact_clause(const simulator& sim, const circuit_paths& paths,
                           const message_table& messages, const contact_link& link);

// A component's state in words: "attiré", "au repos", "allumé", "en marche"...
std::string component_state_words(const symbol_definition* d, int state,
                                  const message_table& messages);

// The name of a supply pole: "L1", "N", or its supply and terminal ("T1 S1").
std::string pole_name(const circuit_paths& paths, const supply_pole& pole);

} // namespace pelor
