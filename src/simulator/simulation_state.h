#pragma once
// The simulator's own tables and run-control state, beside the live tables of the
// schematic (whose instance_table and conductor colours the simulator also writes).

#include "document/schematic.h"

#include <array>
#include <string>
#include <vector>

namespace pelor {

inline constexpr int max_equipotential = 400;

// Something the simulation reports to the operator.
struct sim_event {
    // blown_fuse: a short circuit through a fuse that blows; the fuse opened it.
    enum class kind { short_circuit, fault, unstable, blown_fuse };
    kind what = kind::fault;
    int fault = 0;    // fault number 1..12 for kind::fault
    int message = 0;  // message number of the situation (223, 278..289, 291)
    std::string text; // what the operator is shown, place included
    // The same without the question that may follow it (what happened and where): the
    // words a verdict quotes.
    std::string description;
    // Where it is: the components concerned (functional names, or descriptions of unnamed
    // components) and the equipotential numbers, both ends of a short circuit first.
    std::vector<std::string> components;
    std::vector<int> equipotentials;
    bool operator==(const sim_event&) const = default;
};

// What the window highlights while a short circuit or a wiring fault is reported, until
// the next operator action: the conductors of these equipotentials and these instances.
struct fault_highlight {
    std::vector<int> equipotentials;
    std::vector<int> instances;
    bool empty() const { return equipotentials.empty() && instances.empty(); }
};

// One temperature sensor of a zone.
struct temperature_sensor {
    int kind = 0; // 0 = free slot; 1..3 the sensor kind
    int instance = 0;
    int folio = 0, row = 0, column = 0;
    int low = 0, high = 0;
};

// What a two-hand safety module remembers between evaluations.
struct two_hand_memory {
    std::array<double, 2> since{-1, -1}; // when each input was fed (the clock), -1 not fed
    bool armed = true;                   // both inputs released since the last start
};

struct simulation_state {
    // Potential code of each equipotential; entry 0 stands for every unconnected point.
    std::array<int, max_equipotential + 1> potential_table{};
    // Per instance: 0 the cell orientation, 1 and 2 the coil points mapped for it.
    std::array<std::array<int, 3>, max_instance + 1> coil_point_table{};
    // Per instance: 1 = 10 for impulse-relay contacts, 2 the coil's state after the
    // previous evaluation, 3 the toggle latch of one evaluation.
    std::array<std::array<int, 4>, max_instance + 1> toggle_memory{};
    // Instances that a cell refers to; the other rows are free whatever their symbol.
    std::array<bool, max_instance + 1> referenced{};
    // States after the previous evaluation.
    std::array<int, max_instance + 1> state_snapshot{};

    bool simulating = false;
    int pass_count = 0;
    bool another_pass = false;
    bool contacts_changed = false;
    int placed_count = 0;
    bool blink_enabled = false;
    int blink_phase = 0;
    int right_button_held = 0;
    double last_x = 0, last_y = 0;
    int last_button = 1;

    int short_circuit_flag = 0;
    int fault_kind = 0;
    int fault_instance = 0;      // the instance whose rule raised fault_kind
    int fault_message_phase = 0; // lives for the program's run
    bool stop_requested = false; // the operator chose to stop after a short circuit
    bool in_report = false;      // guards the replayed release of the report
    // A short circuit was reported for the operator's action or tick under way: the
    // wiring faults it causes (a motor seeing two phases merged) are not reported too.
    bool short_reported = false;

    int sound_wanted = 0;

    bool tick_timer_running = false;
    bool tick_restart = false;
    bool timer_tick_running = false;

    // Sensors. Zone temperatures and pressures keep their values between simulations.
    std::array<std::array<temperature_sensor, 11>, 4> temperature_sensors{}; // zones 1..3
    std::array<bool, 4> zone_enabled{};
    int selected_zone = 1; // the zone option the temperature slider acts on
    std::array<int, 4> zone_temperature{};
    std::array<bool, 4> zone_has_value{};
    std::array<int, max_instance + 1> pressure_table{};
    bool temperature_panel = false;
    bool pressure_panel = false;
    // Tank levels (tanks 1..3, 0..100 %), shared by the level sensors of each tank and kept
    // between simulations like the pressures.
    std::array<int, 4> tank_level{};
    bool level_panel = false;

    // Detectors whose object the operator holds in front of them (the mouse button held).
    std::array<bool, max_instance + 1> detecting{};
    // The owner's clock in seconds (the window's time, or the ticks of a scenario): what
    // the two-hand modules time their inputs with.
    double clock = 0;
    std::array<two_hand_memory, max_instance + 1> two_hands{};

    std::vector<sim_event> events;
    fault_highlight highlight;

    // The last passes of a settle loop: the states before a pass, and the instances whose
    // state changed in one of them (what keeps changing when the circuit does not settle).
    std::array<int, max_instance + 1> pass_start{};
    std::array<bool, max_instance + 1> changing{};
    bool watching = false; // within one of those last passes
};

} // namespace pelor
