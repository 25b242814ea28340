#include "symbol_editor/behaviour_kinds.h"

#include <array>

namespace pelor {

namespace {

// Names are glyphor messages 101.., hints 121..; the fields are those of the shipped
// symbols of the same kind (switches 28/29, push buttons 25/26, contacts 40/41, coils
// 53/51, lamps 63/62, pressure switch 96, fuse 15, floats 81/82, fuse 24, detector 36).
constexpr std::array<behaviour_kind, 17> kinds = {{
    {101, 121, 0, 0, 0, 0, 0, 0},     // none: a drawing nothing operates
    {102, 122, 0, 5, 0, 0, 0, 0},     // make contact operated by hand
    {103, 123, 0, 6, 0, 0, 0, 0},     // break contact operated by hand
    {104, 124, 0, 3, 0, 0, 0, 0},     // push button, make
    {105, 125, 0, 4, 0, 0, 0, 0},     // push button, break
    {106, 126, 0, 0, 0, 0, 0, 0},     // make contact of the coil of the same name
    {107, 127, 0, 2, 0, 0, 0, 0},     // break contact of the coil of the same name
    {108, 128, 1, 1, 230, 0, 0, 0},   // coil 230 V
    {109, 129, 1, 1, 24, 1, 0, 0},    // coil 24 V, AC or DC
    {110, 130, 1, 1, 230, 0, 0, 0},   // lamp 230 V
    {111, 131, 1, 1, 24, 1, 0, 0},    // lamp 24 V
    {112, 132, 0, 5, 0, 0, 4, -6020}, // pressure switch closing on rising pressure
    {113, 133, 0, 9, 0, 0, 0, 0},     // always closed (fuse, link)
    {134, 138, 0, 5, 0, 0, 6, -8020}, // level switch closing as the tank fills
    {135, 139, 0, 5, 0, 0, 7, -8020}, // level switch closing as the tank empties
    {136, 140, 0, 24, 0, 0, 0, 0},    // fuse that blows on a short circuit
    {137, 141, 28, 1, 24, 2, 0, 0},   // three-wire PNP detector, 24 V=
}};

bool fields_match(const symbol_definition& def, const behaviour_kind& k) {
    return def.behaviour_mode == k.mode && def.sub_kind == k.sub_kind &&
           def.params[param_rated_voltage] == k.voltage &&
           def.params[param_current_kind] == k.current && def.params[param_sensor_kind] == k.sensor;
}

} // namespace

std::span<const behaviour_kind> behaviour_kinds() {
    return kinds;
}

int chosen_behaviour(const symbol_definition& def) {
    const int recorded = def.params[param_chosen_behaviour];
    if (recorded > 0 && recorded < static_cast<int>(kinds.size()) &&
        fields_match(def, kinds[static_cast<std::size_t>(recorded)]))
        return recorded;
    // A symbol given its fields elsewhere (an older library, an imported .syp): the first
    // kind with the same fields. The plain fields of a new drawing are "none".
    if (fields_match(def, kinds[0])) return 0;
    for (std::size_t k = 1; k < kinds.size(); ++k)
        if (fields_match(def, kinds[k])) return static_cast<int>(k);
    return 0;
}

void choose_behaviour(symbol_definition& def, int k) {
    if (k < 0 || k >= static_cast<int>(kinds.size())) return;
    const behaviour_kind& b = kinds[static_cast<std::size_t>(k)];
    def.behaviour_mode = b.mode;
    def.sub_kind = b.sub_kind;
    def.params[param_rated_voltage] = b.voltage;
    def.params[param_current_kind] = b.current;
    def.params[param_sensor_kind] = b.sensor;
    def.default_preset = b.preset;
    def.params[param_chosen_behaviour] = k;
}

} // namespace pelor
