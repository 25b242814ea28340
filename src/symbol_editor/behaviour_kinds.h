#pragma once
// What a custom symbol does in trazel's simulation: the library's kinds of behaviour as an
// author chooses them in glyphor, each giving the record's behaviour fields (mode, sub-kind,
// voltage, current, sensor) and what trazel will do with it.

#include "symbols/symbol_definition.h"

#include <span>

namespace pelor {

struct behaviour_kind {
    int name; // glyphor message: its name in the list
    int hint; // glyphor message: what trazel does with it
    int mode; // behaviour_mode
    int sub_kind;
    int voltage; // rated voltage, 0 for none
    int current; // current kind
    int sensor;  // sensor kind
    int preset;  // default preset (a sensor's thresholds)
};

// The list glyphor offers, in its order; entry 0 is "none chosen".
std::span<const behaviour_kind> behaviour_kinds();

// The entry of the list a record was given (0 when none was chosen, or when its fields no
// longer match the entry recorded).
int chosen_behaviour(const symbol_definition& def);

// Gives the record the fields of entry k (0 takes the behaviour away: a drawing that
// nothing operates).
void choose_behaviour(symbol_definition& def, int k);

} // namespace pelor
