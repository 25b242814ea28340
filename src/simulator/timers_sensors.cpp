// Temporisations (the one-second tick) and the temperature and pressure sensors.

#include "common/codepage.h"
#include "simulator/engine_support.h"
#include "simulator/simulation.h"

namespace pelor {

using namespace sim_detail;

namespace {

// Sub-kinds 11 to 14 are the timers, and column 20 of an instance's row holds its count of
// seconds, negative while it is not counting. Sub-kinds 11 and 12 count while their state is 0 and
// switch it to 1 on expiry; 13 and 14 count while it is 1 and switch it to 0.
bool timer_kind(int k) {
    return k >= 11 && k <= 14;
}

} // namespace

// One second of the tick: it advances the counters and steps the flasher relays. It then
// alternates expiry and settling with release until no timer is released. It does nothing unless a
// simulation runs with the tick timer on.
void simulator::tick() {
    if (!state_.simulating || !state_.tick_timer_running) return;
    // Each tick starts afresh for short-circuit reporting and for the pass limit of the settle
    // loop.
    state_.short_reported = false;
    state_.pass_count = 0;
    restore_toggle_states();

    // Count.
    bool running = false;
    for_each_cell(true, [&](cell& x, int, int, int) {
        const symbol_definition* d = symbol_of_cell(x);
        if (!d || !in_range(x.instance, 1, max_instance) || !timer_kind(d->sub_kind)) return true;
        int& counter = s_.instance_table[x.instance][20];
        if (counter < 0) return true;
        running = true;
        // A counter already past its preset stops the tick timer. A flasher that is still running
        // turns it back on below.
        if (x.preset < counter) state_.tick_timer_running = false;
        const int st = s_.instance_table[x.instance][0];
        // Example: preset 3, sub-kind 11, state 0. Over three ticks the counter goes 1, 2, 3. At 3
        // it stops growing, and the expiry in this same tick resets it to 0 and sets the state to
        // 1.
        if (counter < x.preset && (((d->sub_kind == 11 || d->sub_kind == 12) && st == 0) ||
                                   ((d->sub_kind == 13 || d->sub_kind == 14) && st == 1)))
            ++counter;
        return true;
    });
    // Flasher relays change over with the second.
    const bool flashing = flasher_step();
    if (flashing) state_.tick_timer_running = true;
    // With no counter and no flasher left there is nothing to time, so the timer stops until
    // something restarts it.
    if (!running && !flashing) {
        state_.tick_timer_running = false;
        return;
    }

    // Expiry, settling and release; a release starts over from the expiry. Each round
    // releases at least one counter, so the rounds are bounded by the instances.
    // A circuit that does not settle ends the tick: further rounds would only report it
    // again, each with its box, and take the limit's passes every time.
    for (int round = 0; round <= max_instance; ++round) {
        const bool settled = tick_expire_and_settle();
        // Settling may end the simulation, for example when the operator stops after a short
        // circuit; after that nothing more is touched.
        if (!state_.simulating) return;
        if (!settled || !tick_release()) break;
    }
    state_.timer_tick_running = false;
    // Counters whose same-named coil no longer keeps them in their counting state are stopped
    // before the next tick.
    cancel_stale_timers();
}

// Returns false when the circuit still asks for another pass after the pass limit, and true once a
// pass asks for none.
bool simulator::tick_expire_and_settle() {
    for_each_cell(true, [&](cell& x, int, int, int) {
        const symbol_definition* d = symbol_of_cell(x);
        if (!d || !in_range(x.instance, 1, max_instance) || !timer_kind(d->sub_kind)) return true;
        int& counter = s_.instance_table[x.instance][20];
        // Only a counter that has just reached its preset expires. It restarts from 0 rather than
        // going negative, which is what tick_release looks for.
        if (counter < 0 || counter != x.preset) return true;
        counter = 0;
        int& st = s_.instance_table[x.instance][0];
        if ((d->sub_kind == 11 || d->sub_kind == 12) && st == 0) st = 1;
        if ((d->sub_kind == 13 || d->sub_kind == 14) && st == 1) st = 0;
        return true;
    });

    // Short circuits count once the circuit has settled (a star-delta change-over drops
    // one contactor and pulls in the other within one pass); the fault found last is
    // reported once, by the report below. Each round settles on its own: passes counted in
    // an earlier round of the same tick must not make a settling circuit look unstable.
    state_.pass_count = 0;
    bool settled = true;
    for (;;) {
        watch_pass_begin(21);
        state_.timer_tick_running = true;
        state_.another_pass = false;
        // Potentials are rebuilt from nothing on each pass, so a source cut in the previous pass
        // does not keep feeding the circuit.
        state_.potential_table.fill(0);
        apply_sources();
        device_sweeps(true);
        // A timer whose state differs from the previous evaluation's snapshot needs its conductors
        // repainted, even on the first pass.
        bool redrawn = false;
        for_each_cell(true, [&](cell& x, int, int, int) {
            const symbol_definition* d = symbol_of_cell(x);
            if (d && in_range(x.instance, 1, max_instance) && timer_kind(d->sub_kind) &&
                s_.instance_table[x.instance][0] != state_.state_snapshot[x.instance])
                redrawn = true;
            return true;
        });
        if (chronogram_visible && on_sample) on_sample();
        device_sweeps(false);
        // The first pass repaints only when a timer changed; later passes always repaint.
        if (state_.pass_count > 0 || redrawn) colour_conductors();
        bookkeeping();
        ++state_.pass_count;
        watch_pass_end(21);
        if (!state_.another_pass) break;
        // pass_count is 21 after the 21st pass. A short circuit found at that point is reported as
        // such; otherwise the circuit is reported unstable.
        if (state_.pass_count > 20) {
            state_.short_circuit_flag = 0;
            detect_short_circuits();
            if (!state_.short_circuit_flag) unstable();
            settled = false;
            break;
        }
    }
    // Whatever the outcome, conductors are coloured and short circuits are looked for on the final
    // state, and the last fault found is reported once.
    colour_conductors();
    state_.short_circuit_flag = 0;
    detect_short_circuits();
    short_circuit_report();
    return settled;
}

// Releases expired timers of sub-kind 11 or 12 (counter 0) whose coil of the same functional name
// is at rest: the counter goes back to -1 and the state to 0. It returns whether any timer was
// released, which makes tick run another round.
bool simulator::tick_release() {
    // The cell of each instance, found once.
    std::array<const cell*, max_instance + 1> cell_of{};
    // The first cell met for each instance stands for that instance.
    for_each_cell(false, [&](cell& x, int, int, int) {
        if (in_range(x.instance, 1, max_instance) && !cell_of[x.instance]) cell_of[x.instance] = &x;
        return true;
    });
    bool released = false;
    for (int i = 1; i <= max_instance; ++i) {
        if (s_.instance_table[i][20] != 0 || !cell_of[i]) continue;
        const symbol_definition* d = symbol_of_cell(*cell_of[i]);
        if (!d) continue;
        // Cells are matched by their trimmed functional name, so padding spaces do not separate a
        // timer from its coil.
        const std::string name = trim(cell_of[i]->functional_name);
        for_each_cell(false, [&](cell& x, int, int, int) {
            if (trim(x.functional_name) != name || !in_range(x.instance, 1, max_instance))
                return true;
            const symbol_definition* dx = symbol_of_cell(x);
            // Only cells of behaviour mode 1 count as the coil, and only while their state is 0.
            if (!dx || dx->behaviour_mode != 1 || s_.instance_table[x.instance][0] != 0)
                return true;
            if (d->sub_kind == 11 || d->sub_kind == 12) {
                s_.instance_table[i][20] = -1;
                s_.instance_table[i][0] = 0;
                released = true;
            }
            return true;
        });
    }
    return released;
}

// Stops each counting timer (sets its counter to -1) when a same-named mode-1 cell leaves it
// outside its counting condition. For sub-kinds 11 and 12 that is a cell in state 0; for 13 and 14
// it is a cell in state 1.
void simulator::cancel_stale_timers() {
    std::array<const cell*, max_instance + 1> cell_of{};
    for_each_cell(false, [&](cell& x, int, int, int) {
        if (in_range(x.instance, 1, max_instance) && !cell_of[x.instance]) cell_of[x.instance] = &x;
        return true;
    });
    for (int i = 1; i <= max_instance; ++i) {
        if (s_.instance_table[i][20] < 0 || !cell_of[i]) continue;
        const symbol_definition* d = symbol_of_cell(*cell_of[i]);
        if (!d) continue;
        const std::string name = trim(cell_of[i]->functional_name);
        const int kind = d->sub_kind;
        for_each_cell(false, [&](cell& x, int, int, int) {
            if (trim(x.functional_name) != name || !in_range(x.instance, 1, max_instance))
                return true;
            const symbol_definition* dx = symbol_of_cell(x);
            if (!dx || dx->behaviour_mode != 1) return true;
            const int coil = s_.instance_table[x.instance][0];
            if ((coil == 0 && (kind == 11 || kind == 12)) ||
                (coil == 1 && (kind == 13 || kind == 14)))
                s_.instance_table[i][20] = -1;
            return true;
        });
    }
}

// ---- sensors -------------------------------------------------------------------------

void simulator::prepare_sensors() {
    // Rebuilds the sensor tables from the cells at the start of a simulation. Zone temperatures,
    // pressures and tank levels are left as they were.
    state_.zone_enabled.fill(false);
    for (auto& zone : state_.temperature_sensors)
        for (auto& slot : zone)
            slot = temperature_sensor{};
    state_.temperature_panel = false;
    state_.pressure_panel = false;
    state_.level_panel = false;
    for_each_cell(false, [&](cell& x, int f, int c, int r) {
        // A sensor's thresholds live in a preset below -1; any other cell is not treated as a
        // sensor.
        if (x.preset >= -1) return true;
        const symbol_definition* d = symbol_of_cell(x);
        if (!d) return true;
        if (is_level_sensor(*d)) {
            state_.level_panel = true;
            return true;
        }
        if (d->sensor_kind() > 3) {
            state_.pressure_panel = true;
            return true;
        }
        // Example: preset -6020 gives n = 6020, zone 1 + 0 = 1, low 20 - 20 = 0 and high 60 - 20 =
        // 40; preset -16020 gives the same thresholds in zone 2. Each pair of digits is offset by
        // 20, so the thresholds run from -20 to 79.
        const int n = -x.preset;
        const int zone = 1 + n / 10000;
        if (!in_range(zone, 1, 3)) return true;
        state_.temperature_panel = true;
        state_.zone_enabled[zone] = true;
        auto& slots = state_.temperature_sensors[zone];
        // The last free slot is taken. When all eleven slots are in use, slot 0 is overwritten.
        int slot = 0;
        for (int k = 0; k < static_cast<int>(slots.size()); ++k)
            if (slots[k].kind == 0) slot = k;
        slots[slot] = {d->sensor_kind(), x.instance, f, r, c, n % 100 - 20, (n / 100) % 100 - 20};
        return true;
    });
    if (state_.temperature_panel) {
        // Replaying each zone's kept temperature sets every sensor to match it. The zones are
        // walked from 3 down to 1, so the selected zone ends on 1 and then moves to the first
        // enabled zone.
        for (int zone = 3; zone >= 1; --zone) {
            state_.selected_zone = zone;
            set_temperature(zone, temperature(zone));
        }
        if (!state_.zone_enabled[1]) state_.selected_zone = 2;
        if (state_.selected_zone == 2 && !state_.zone_enabled[2]) state_.selected_zone = 3;
    }
    // Every pressure sensor starts in the state its pressure gives (0 the first time), the
    // same in the window, whose panel shows that pressure, and on the command line.
    if (state_.pressure_panel) {
        struct place {
            int folio, column, row;
        };
        // The places are gathered before any press, because each press runs a whole operator
        // action on the grid being walked.
        std::vector<place> sensors;
        for_each_cell(false, [&](cell& x, int f, int c, int r) {
            const symbol_definition* d = symbol_of_cell(x);
            if (x.preset < -1 && d && (d->sensor_kind() == 4 || d->sensor_kind() == 5))
                sensors.push_back({f, c, r});
            return true;
        });
        for (const place& at : sensors) {
            // A press may end the simulation, and then no further sensor is set.
            if (!state_.simulating) return;
            const cell& x = s_.cell_grid[at.folio][at.column][at.row];
            set_pressure(at.folio, at.column, at.row, pressure(x.instance));
        }
    }
    // Level switches likewise start in the state of their tank's level (empty at first).
    if (state_.level_panel)
        for (int tank = 1; tank <= 3 && state_.simulating; ++tank)
            set_level(tank, level(tank));
}

int simulator::level(int tank) const {
    return in_range(tank, 1, 3) ? state_.tank_level[tank] : 0;
}

// Returns 0 for a cell off the grid, one that is not a level sensor, or one without thresholds.
// Otherwise the tank comes from the ten-thousands; for example, preset -18020 gives 1 + 1 = tank
// 2.
int simulator::tank_of_cell(int folio, int column, int row) const {
    if (!in_range(folio, 0, folio_count - 1) || !in_range(column, 0, grid_columns - 1) ||
        !in_range(row, 0, grid_rows - 1))
        return 0;
    const cell& x = s_.cell_grid[folio][column][row];
    const symbol_definition* d = symbol_of_cell(x);
    if (!d || !is_level_sensor(*d) || x.preset >= -1) return 0;
    const int tank = 1 + (-x.preset) / 10000;
    return in_range(tank, 1, 3) ? tank : 0;
}

void simulator::set_level(int tank, int percent) {
    if (!in_range(tank, 1, 3)) return;
    const int v = std::clamp(percent, 0, 100);
    state_.tank_level[tank] = v;
    // The level is kept even outside a simulation, so that prepare_sensors can apply it when a
    // simulation starts.
    if (!state_.simulating) return;
    struct place {
        int folio, column, row;
    };
    std::vector<place> sensors;
    for_each_cell(false, [&](cell& x, int f, int c, int r) {
        if (tank_of_cell(f, c, r) == tank && in_range(x.instance, 1, max_instance))
            sensors.push_back({f, c, r});
        return true;
    });
    // Between its two set points a switch keeps its state (the float's hysteresis).
    for (const place& at : sensors) {
        if (!state_.simulating) return;
        const cell& x = s_.cell_grid[at.folio][at.column][at.row];
        // d is not null here, because tank_of_cell only matched cells that have a definition.
        const symbol_definition* d = symbol_of_cell(x);
        // Example: preset -8020 gives n = 8020, low 20 and high 80. A high-level switch closes at
        // 80 % or more, opens at 20 % or less, and keeps its state in between. high is raised to
        // low when its digits are smaller.
        const int n = -x.preset % 10000;
        const int low = n % 100, high = std::max(n / 100, low);
        const int st = state_of(x.instance);
        const bool closes_high = d->sensor_kind() == sensor_level_high;
        const bool want_closed = closes_high ? (v >= high ? true : v <= low ? false : st == 1)
                                             : (v <= low ? true : v >= high ? false : st == 1);
        // One press of button 1 is sent only to a switch whose state disagrees with the level.
        if (want_closed != (st == 1)) press_cell(at.folio, at.column, at.row, 1);
    }
}

int simulator::temperature(int zone) const {
    // Returns 0 for a zone that has never been given a value.
    if (!in_range(zone, 1, 3) || !state_.zone_has_value[zone]) return 0;
    return state_.zone_temperature[zone];
}

bool simulator::zone_enabled(int zone) const {
    return in_range(zone, 1, 3) && state_.zone_enabled[zone];
}

void simulator::press_cell(int folio, int column, int row, int button) {
    // Turns a grid cell into the point where an operator click would land: each folio is 160 units
    // across and each cell 10, with 0.1 of a cell added so the point falls inside the cell.
    // Example: folio 1, column 2, row 3 gives (160 + 21, 31) = (181, 31).
    operator_action(160.0 * folio + (column + 0.1) * 10, (row + 0.1) * 10, 1, button);
}

// Stores the zone's temperature. During a simulation it then presses each sensor of the zone whose
// thresholds the new value crosses.
void simulator::set_temperature(int zone, int t) {
    if (!in_range(zone, 1, 3)) return;
    state_.zone_temperature[zone] = t;
    state_.zone_has_value[zone] = true;
    if (!state_.simulating) return;
    for (const temperature_sensor& sensor : state_.temperature_sensors[zone]) {
        if (sensor.kind == 0) continue;
        const int lo = sensor.low, hi = sensor.high;
        auto st = [&] { return state_of(sensor.instance); };
        auto press = [&](int button) {
            press_cell(sensor.folio, sensor.column, sensor.row, button);
        };
        switch (sensor.kind) {
        case 1:
            // Kind 1 goes to 1 at or above high and back to 0 at or below low; kind 2 does the
            // reverse. Between the thresholds both kinds keep their state.
            if ((st() == 0 && t >= hi) || (st() == 1 && t <= lo)) press(1);
            break;
        case 2:
            if ((st() == 0 && t <= lo) || (st() == 1 && t >= hi)) press(1);
            break;
        case 3:
            // Two stages: a jump across both thresholds takes both steps.
            for (int step = 0; step < 2 && state_.simulating; ++step) {
                const int before = st();
                if (lo < t && hi < t && st() < 2) press(1);
                if (lo < t && t < hi && st() < 1) press(1);
                if (lo < t && t < hi && st() > 1) press(2);
                if (t < lo && t < hi && st() >= 1) press(2);
                if (st() == before) break;
            }
            break;
        default:
            break;
        }
        if (!state_.simulating) return;
    }
}

int simulator::pressure(int instance) const {
    return in_range(instance, 0, max_instance) ? state_.pressure_table[instance] : 0;
}

void simulator::set_pressure(int folio, int column, int row, int p) {
    // Unlike set_level, nothing is stored outside a simulation or for a cell off the grid.
    if (!state_.simulating || !in_range(folio, 0, folio_count - 1) ||
        !in_range(column, 0, grid_columns - 1) || !in_range(row, 0, grid_rows - 1))
        return;
    const cell& x = s_.cell_grid[folio][column][row];
    const symbol_definition* d = symbol_of_cell(x);
    if (!d || !in_range(x.instance, 0, max_instance)) return;
    // Example: preset -6020 gives low 20 and high 60. A cell without thresholds reads as 0 and 0.
    const int n = x.preset < -1 ? -x.preset : 0;
    const int lo = n % 100, hi = (n / 100) % 100;
    const int st = state_of(x.instance);
    const int inst = x.instance;
    switch (d->sensor_kind()) {
    case 4:
        // Kind 4 closes from 0 at or above high and opens from 1 at or below low. Kind 5 closes
        // from 0 at or below low and opens from 1 at or above high. The pressure is recorded after
        // the press, and only for these two kinds.
        if ((p >= hi && st == 0) || (p < hi && p <= lo && st == 1))
            press_cell(folio, column, row, 1);
        state_.pressure_table[inst] = p;
        break;
    case 5:
        if ((p <= lo && st == 0) || (p > lo && p >= hi && st == 1))
            press_cell(folio, column, row, 1);
        state_.pressure_table[inst] = p;
        break;
    default:
        break;
    }
}

} // namespace pelor
