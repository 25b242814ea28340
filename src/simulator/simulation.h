#pragma once
// The simulator: coded potentials over equipotentials, component behaviours, motors,
// temporisations, sensors, short circuits and the bookkeeping after each evaluation.
//
// The simulator works on the live tables of one schematic and the symbol table, both
// passed by reference and outliving it. It knows nothing of windows, drawing or time: the
// one-second temporisation tick and the flashing are calls made by whoever owns the
// timers. Questions and messages go through a user_prompt; everything worth showing is
// also recorded as an event. Every loop is bounded and every index read from the tables is
// checked, so a damaged schematic neither crashes nor hangs.
//
// How a window drives it:
//   enter:    simulator sim(schematic, symbols, messages, prompt); sim.enter();
//             then repaint (conductor colours are in conductor_table, states in column 0
//             of instance_table); start the tick timer when tick_timer_running().
//   mouse:    sim.operator_action(x, y, 1 or 0, 1 or 2) for presses and releases inside
//             0.1 <= x <= 469, 0.1 <= y <= 99 (world units); repaint afterwards.
//   tick:     every second while tick_timer_running(): sim.tick(); restart the timer
//             when take_tick_restart() says so.
//   flashing: every second: sim.blink() and repaint the components of behaviour mode 18.
//   sounds:   after each call, sound_wanted() names the looping sound (0 none).
//   leave:    sim.leave(), or when stop_requested() became true after a short circuit.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/schematic.h"
#include "simulator/simulation_state.h"
#include "symbols/symbol_definition.h"

#include <functional>
#include <vector>

namespace pelor {

// The cell an operator's press at world (x, y) acts on, as operator_action finds it (the
// margins of a folio belong to its edge cells); false outside the folios.
bool operator_cell(double x, double y, int& folio, int& column, int& row);

class simulator {
  public:
    simulator(schematic& s, const std::vector<symbol_definition>& symbols,
              const message_table& messages, user_prompt& prompt);

    // Optional hooks: a chronogram sample wherever the run takes one, and each event as it
    // happens (before the short-circuit question, so that the crack sound can play first).
    std::function<void()> on_sample;
    std::function<void(const sim_event&)> on_event;
    // Whether the chronogram panel is visible (samples are taken only then).
    bool chronogram_visible = false;

    // ---- run control --------------------------------------------------------------
    // Entering: simulation_init, build_coil_points, sensor preparation, the settle loop of
    // at most 11 passes, colours, the short-circuit check and report, the bookkeeping.
    void enter();
    // Leaving: clears states, potentials, toggle memories and conductor colours.
    void leave();
    bool simulating() const { return state_.simulating; }

    // A press (action 1) or release (0) with button 1 (left) or 2 (right) at world x, y.
    void operator_action(double x, double y, int action, int button);
    // The same on a cell (folio 0..2, column 0..14, row 0..9).
    void operator_action_at(int folio, int column, int row, int action, int button);

    // The one-second temporisation tick (does nothing unless a counter runs).
    void tick();
    bool tick_timer_running() const { return state_.tick_timer_running; }
    // True once after a coil (re)started a counter: the window restarts its one-second
    // timer so that the first second counts from that moment.
    bool take_tick_restart();

    // Flashing: alternates blink_phase while enabled; false when nothing flashes.
    bool blink();

    // The time now, in seconds, as the owner counts it (never going back): two-hand
    // modules accept their two inputs fed within half a second of each other.
    void set_clock(double seconds) { state_.clock = seconds; }
    double clock() const { return state_.clock; }

    // ---- sensors --------------------------------------------------------------------
    // The temperature panel: zone 1..3 set to `degrees` (-20..60).
    void set_temperature(int zone, int degrees);
    int temperature(int zone) const;
    bool zone_enabled(int zone) const;
    // The zone selected when the sensors were prepared (the first enabled of 1, 2, 3).
    int selected_zone() const { return state_.selected_zone; }
    bool temperature_panel_shown() const { return state_.temperature_panel; }
    bool pressure_panel_shown() const { return state_.pressure_panel; }
    // The pressure panel over the cell (folio, column, row): sets the sensor's pressure.
    void set_pressure(int folio, int column, int row, int value);
    int pressure(int instance) const;

    // The level panel: tank 1..3 filled to `percent` (0..100); every level switch of the
    // tank switches as its set points are crossed.
    void set_level(int tank, int percent);
    int level(int tank) const;
    bool level_panel_shown() const { return state_.level_panel; }
    // The tank (1..3) of the level switch in cell (folio, column, row); 0 when it holds none.
    int tank_of_cell(int folio, int column, int row) const;

    // ---- what the window reads ------------------------------------------------------
    int state_of(int instance) const;
    int code_of_equipotential(int e) const;
    int sound_wanted() const { return state_.sound_wanted; }
    int blink_phase() const { return state_.blink_phase; }
    bool blink_enabled() const { return state_.blink_enabled; }
    bool stop_requested() const { return state_.stop_requested; }
    // Events since the last call (short circuits, faults, unstable loops).
    std::vector<sim_event> take_events();
    // Where the short circuit or wiring fault reported last is, until the next operator
    // action: the window draws it over the schematic.
    const fault_highlight& highlight() const { return state_.highlight; }

    const simulation_state& state() const { return state_; }
    simulation_state& state() { return state_; }
    const schematic& tables() const { return s_; }

    // ---- the engine's steps, public for the tests --------------------------------------
    void simulation_init();
    void build_coil_points();
    void set_potential(int code, int equipotential);
    void apply_sources();
    void contact_pass();
    void join_points(int instance, int p, int q, int closing);
    void device_sweeps(bool sources_only);
    void evaluation_pass();
    void colour_conductors();
    void detect_short_circuits();
    void short_circuit_report();
    // Blows the fuses (sub-kind 24) on the path of the short circuit found, one at a time,
    // each reported, until none is left on it; true when one blew.
    bool blow_fuses();
    // Where a short circuit is, in the operator's words: its two ends (or its one
    // equipotential), then the contacts it goes through; empty when nothing is known.
    std::string short_circuit_place(const std::vector<int>& path,
                                    const std::vector<std::string>& through) const;
    // The operator's release that a modal box swallowed, replayed once (not from a replay).
    void replay_release();
    void update_sounds_and_faults();
    // The states snapshot, the impulse relays' memories and the wanted sound, without the
    // fault report.
    void bookkeeping();
    void report_fault(int kind);
    void propagate_to_same_name(int value, int instance);
    void restore_toggle_states();
    void cancel_stale_timers();
    void prepare_sensors();

  private:
    // propagation
    int& potential_at(int instance, int point);
    int equipotential_at(int instance, int point) const;
    bool connected(int instance, int point) const;
    const symbol_definition* symbol_of_instance(int instance) const;
    const symbol_definition* symbol_of_cell(const cell& c) const;
    void pass_load_images(int instance);
    void pass_low_voltage_images(int instance);
    void pass_winding_images(int instance, int p, int q);
    void evaluate_instance(int instance, bool sources_only, int& changes);
    // The sweeps of device_sweeps, without clearing the fault found.
    void sweeps(bool sources_only);
    // Whether a passive component (a contact) changed state since `before`.
    bool contacts_moved(const std::array<int, max_instance + 1>& before, int highest) const;
    void evaluate_rule(int instance, const symbol_definition& d, bool sources_only, int& changes);
    // behaviours
    void evaluate_coil(int instance, int& changes);
    void coil_rule(int instance, int& changes);
    void transformer_rule(int instance);
    void converter_rule(int instance);
    void dc_supply_rule(int instance);
    void supply_check_rule(int instance);
    void two_diode_rule(int instance, int& changes);
    void pnp_detector_rule(int instance, bool sources_only, int& changes);
    void counter_rule(int instance, int& changes);
    void two_hand_rule(int instance, int& changes);
    // Sets every contact (behaviour mode 0) named `name` to `state`.
    void set_named_contacts(const std::string& name, int state);
    // Flasher relays: each fed one changes over; true when one is fed.
    bool flasher_step();
    void raise_fault(int kind) {
        state_.fault_kind = kind;
        state_.fault_instance = evaluating_;
    }
    // motors
    void three_phase_rule(int instance, int mode, bool sources_only);
    // run control
    bool settle_loop_entering();
    void settle_loop_action();
    void unstable();
    // Around each pass of a settle loop whose limit is `limit`: the last three passes note
    // the instances whose state changes, for unstable() to name them.
    void watch_pass_begin(int limit);
    void watch_pass_end(int limit);
    void act_on_cell(int folio, int column, int row, int action, int button);
    void record(sim_event e);
    sim_event make_event(sim_event::kind what, int fault, int message) const;
    // Locating what is reported: the equipotentials of a short circuit's path and the
    // contacts closing it; the name shown for an instance and the cell it sits in.
    void locate_short_circuit(sim_event& e);
    void locate_fault(sim_event& e, int instance);
    std::string component_label(int instance) const;
    const cell* cell_of_instance(int instance, int* folio, int* column, int* row) const;
    // timers and sensors
    // False when the circuit did not settle within the pass limit (reported).
    bool tick_expire_and_settle();
    bool tick_release();
    void press_cell(int folio, int column, int row, int button);
    int count_placed() const;

    // One visit of the grid in the documented order, stopping after placed_count
    // occupied cells when `bounded`.
    template <typename F> void for_each_cell(bool bounded, F&& f);

    schematic& s_;
    const std::vector<symbol_definition>& symbols_;
    const message_table& messages_;
    user_prompt& prompt_;
    simulation_state state_;
    int evaluating_ = 0; // the instance being evaluated by the sweeps
};

template <typename F> void simulator::for_each_cell(bool bounded, F&& f) {
    int met = 0;
    for (int fo = 0; fo < folio_count; ++fo)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                if (bounded && met >= state_.placed_count) return;
                cell& x = s_.cell_grid[fo][c][r];
                if (x.instance > 0) ++met;
                if (!f(x, fo, c, r)) return;
            }
}

} // namespace pelor
