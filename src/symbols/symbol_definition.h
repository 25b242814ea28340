#pragma once
// The definition of one symbol: 2576 bytes on disk, the same fields in memory.
//
// Coordinates are symbol units relative to the centre of the component's cell, x to the
// right and y downwards, for the horizontal orientation; a cell is 10 x 10 units.

#include "common/record_file.h"

#include <array>
#include <cstdint>
#include <string>

namespace pelor {

inline constexpr std::size_t symbol_record_length = 2576;

// One drawing set: 780 bytes.
struct drawing_set {
    // Line i from (i,0),(i,1) to (i,2),(i,3); (i,4) spare.
    std::array<std::array<float, 5>, 26> lines{};
    // Circle or arc i: centre (i,0),(i,1); radius (i,2), 0 = unused; start and end angle
    // (i,3),(i,4) in radians, both 0 = full circle.
    std::array<std::array<float, 5>, 9> arcs{};
    // Rectangle i with corners (i,0),(i,1) and (i,2),(i,3); (i,4) spare.
    std::array<std::array<float, 5>, 4> rectangles{};

    bool operator==(const drawing_set&) const = default;
};

// Indices of the params slots.
enum symbol_param : int {
    param_rated_voltage = 0,
    param_name_x = 1, // functional-name place, horizontal: x of the label's centre
    param_name_y = 2, // functional-name place, horizontal: y of the label's top
    param_library_section = 3,
    param_name_v_right = 4, // vertical: distance from the cell centre to the label's right end
    param_name_v_y = 5,     // vertical: y offset of the label's vertical centre
    param_current_kind = 6,
    param_macro_index = 7,
    param_sensor_kind = 8,
    // The behaviour chosen for a custom symbol in glyphor (its entry in glyphor's list of
    // kinds, from 1); 0 when none was chosen. trazel does not read it.
    param_chosen_behaviour = 9,
};

// Behaviour modes, sub-kinds and sensor kinds of the later devices of the library.
inline constexpr int mode_pnp_detector = 28;  // three-wire PNP detector, 24 V=
inline constexpr int mode_flasher = 29;       // flasher relay (its coil)
inline constexpr int mode_pulse_counter = 30; // pulse counter: counting input
inline constexpr int mode_counter_reset = 31; // pulse counter: reset input
inline constexpr int mode_two_hand = 32;      // two-hand safety module
inline constexpr int sub_fuse_that_blows = 24;
inline constexpr int sub_reset_button = 25;   // a thermal relay's reset button
inline constexpr int sensor_level_high = 6;   // level switch closing as the level rises
inline constexpr int sensor_level_low = 7;    // level switch closing as the level falls

struct symbol_definition {
    std::array<std::string, 4> texts;                  // 4 x String*10
    std::array<std::array<float, 3>, 4> text_places{}; // (i,1) x, (i,2) y of text i's centre
    std::string description;                           // String*30; "FIN" ends a library
    std::array<std::string, 11> name_prefixes;         // 11 x String*2
    std::array<drawing_set, 3> sets{};                 // rest, first and second active state
    std::array<std::string, 17> terminal_labels;       // String*2 by position 1..16
    std::array<int, 17> connection_list{};             // positions 1..16, first 0 ends
    int behaviour_mode = 0;
    int sub_kind = 0;
    int default_preset = 0;
    std::array<int, 11> params{};

    int rated_voltage() const { return params[param_rated_voltage]; }
    int library_section() const { return params[param_library_section]; }
    int current_kind() const { return params[param_current_kind]; }
    int macro_index() const { return params[param_macro_index]; }
    int sensor_kind() const { return params[param_sensor_kind]; }

    // The equality used to recognise a custom symbol: every drawn and simulated field,
    // reals compared exactly.
    bool operator==(const symbol_definition&) const = default;
};

// Pressure switches (sensor kinds 4 and 5) and level switches (6 and 7).
inline bool is_pressure_sensor(const symbol_definition& d) {
    return d.sensor_kind() == 4 || d.sensor_kind() == 5;
}
inline bool is_level_sensor(const symbol_definition& d) {
    return d.sensor_kind() == sensor_level_high || d.sensor_kind() == sensor_level_low;
}

} // namespace pelor
