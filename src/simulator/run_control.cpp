// Run control: entering and leaving, the settle loops, the operator's actions.

#include "common/codepage.h"
#include "document/grid.h"
#include "simulator/engine_support.h"
#include "simulator/simulation.h"

#include <cmath>

namespace pelor {

using namespace sim_detail;

namespace {

constexpr int message_unstable = 291;
constexpr int title_unstable = 292;
constexpr int message_unstable_components = 750; // Composants qui changent sans cesse : %1.
constexpr int message_unstable_goes_on = 751;    // La simulation continue ...
constexpr int watched_passes = 3;

} // namespace

sim_event simulator::make_event(sim_event::kind what, int fault, int message) const {
    sim_event e;
    e.what = what;
    e.fault = fault;
    e.message = message;
    e.text = messages_.message(message);
    e.description = e.text;
    return e;
}

void simulator::record(sim_event e) {
    state_.events.push_back(e);
    if (on_event) on_event(e);
}

std::vector<sim_event> simulator::take_events() {
    std::vector<sim_event> out;
    out.swap(state_.events);
    return out;
}

bool simulator::take_tick_restart() {
    const bool r = state_.tick_restart;
    state_.tick_restart = false;
    return r;
}

void simulator::watch_pass_begin(int limit) {
    if (state_.pass_count == 0) state_.changing.fill(false);
    state_.watching = state_.pass_count >= limit - watched_passes;
    if (!state_.watching) return;
    for (int i = 0; i <= max_instance; ++i)
        state_.pass_start[i] = s_.instance_table[i][0];
}

void simulator::watch_pass_end(int limit) {
    state_.watching = false;
    // pass_count has been counted up for the pass just made.
    if (state_.pass_count - 1 < limit - watched_passes) return;
    for (int i = 1; i <= max_instance; ++i)
        if (s_.instance_table[i][0] != state_.pass_start[i]) state_.changing[i] = true;
}

void simulator::unstable() {
    sim_event e = make_event(sim_event::kind::unstable, 0, message_unstable);
    // The devices that keep changing, named once each, coils before the contacts they move.
    // What drives the oscillation: the coils that move contacts of their name; the loads
    // they feed (a motor, a lamp) only follow.
    std::vector<std::string> drivers, others;
    std::vector<std::string> contact_names;
    for_each_cell(false, [&](cell& x, int, int, int) {
        const symbol_definition* d = symbol_of_cell(x);
        if (d && d->behaviour_mode == 0 && x.instance > 0)
            contact_names.push_back(trim(x.functional_name));
        return true;
    });
    for_each_cell(false, [&](cell& x, int, int, int) {
        if (!in_range(x.instance, 1, max_instance) || !state_.changing[x.instance]) return true;
        const symbol_definition* d = symbol_of_cell(x);
        const std::string label = component_label(x.instance);
        if (!d || label.empty()) return true;
        const bool driver =
            d->behaviour_mode != 0 && std::find(contact_names.begin(), contact_names.end(),
                                                trim(x.functional_name)) != contact_names.end();
        (driver ? drivers : others).push_back(label);
        return true;
    });
    std::vector<std::string>& coils = drivers.empty() ? others : drivers;
    std::string names;
    for (const std::string& l : coils) {
        if (std::find(e.components.begin(), e.components.end(), l) != e.components.end()) continue;
        e.components.push_back(l);
        names += (names.empty() ? "" : ", ") + l;
    }
    if (!names.empty() && !messages_.message(message_unstable_components).empty())
        e.description +=
            " " + fill_message(messages_.message(message_unstable_components), {names});
    e.text = e.description;
    if (const std::string more = messages_.message(message_unstable_goes_on); !more.empty())
        e.text += " " + more;
    record(e);
    prompt_.inform(e.text, prompt_icon::none, messages_.message(title_unstable));
}

void simulator::enter() {
    if (state_.simulating) return;
    state_.pass_count = 0;
    state_.stop_requested = false;
    state_.short_circuit_flag = 0;
    state_.tick_timer_running = false;
    state_.tick_restart = false;
    state_.timer_tick_running = false;
    state_.right_button_held = 0;
    state_.sound_wanted = 0;
    state_.placed_count = count_placed();
    state_.highlight = {};
    state_.short_reported = false;
    state_.simulating = true;
    state_.blink_enabled = true;

    simulation_init();
    build_coil_points();
    prepare_sensors();
    if (!state_.simulating) return; // a sensor's press led to a stop

    state_.pass_count = 0;
    for (;;) {
        watch_pass_begin(11);
        evaluation_pass();
        ++state_.pass_count;
        watch_pass_end(11);
        if (!state_.another_pass) break;
        if (state_.pass_count > 10) {
            state_.short_circuit_flag = 0;
            detect_short_circuits();
            if (!state_.short_circuit_flag) unstable();
            break;
        }
    }
    colour_conductors();
    state_.short_circuit_flag = 0;
    detect_short_circuits();
    short_circuit_report();
    if (state_.simulating) update_sounds_and_faults();
}

void simulator::leave() {
    state_.simulating = false;
    state_.tick_timer_running = false;
    state_.tick_restart = false;
    state_.timer_tick_running = false;
    state_.blink_enabled = false;
    for (auto& row : s_.instance_table) {
        row.fill(0);
        row[20] = -1;
    }
    state_.referenced.fill(false);
    state_.potential_table.fill(0);
    for (auto& m : state_.toggle_memory)
        m.fill(0);
    state_.detecting.fill(false);
    state_.two_hands.fill(two_hand_memory{});
    for (int i = 0; i <= max_conductor; ++i)
        s_.conductor_table[i].colour = 0;
    state_.sound_wanted = 0;
    state_.highlight = {};
}

bool simulator::blink() {
    if (!state_.blink_enabled) return false;
    state_.blink_phase = 1 - state_.blink_phase;
    bool any = false;
    for_each_cell(false, [&](cell& x, int, int, int) {
        const symbol_definition* d = symbol_of_cell(x);
        if (d && d->behaviour_mode == 18) any = true;
        return !any;
    });
    if (!any) state_.blink_enabled = false;
    return state_.blink_enabled;
}

// A short circuit counts once the circuit has settled: while a reversing starter changes
// over, one contactor drops and the other pulls in within the same pass, and the codes of
// that pass would show both closed for an instant.
void simulator::settle_loop_action() {
    state_.short_circuit_flag = 0;
    for (;;) {
        watch_pass_begin(11);
        evaluation_pass();
        ++state_.pass_count;
        watch_pass_end(11);
        if (!state_.another_pass) break;
        if (state_.pass_count > 10) {
            // A short circuit that keeps the contacts moving is reported as such.
            detect_short_circuits();
            if (!state_.short_circuit_flag) unstable();
            break;
        }
    }
    detect_short_circuits();
    colour_conductors();
}

void simulator::operator_action(double x, double y, int action, int button) {
    if (!state_.simulating) return;
    // What was highlighted stays until the operator acts (the release replayed after the
    // short-circuit question is not the operator's).
    if (!state_.in_report) {
        state_.highlight = {};
        state_.short_reported = false;
    }
    state_.pass_count = 0;
    state_.last_x = x;
    state_.last_y = y;
    state_.last_button = button;
    restore_toggle_states();

    int folio = 0, column = 0, row = 0;
    if (!operator_cell(x, y, folio, column, row)) return;
    act_on_cell(folio, column, row, action, button);
}

bool operator_cell(double x, double y, int& folio, int& column, int& row) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const double gx = std::floor(x / cell_size), gy = std::floor(y / cell_size);
    if (gx < -1 || gx > 47 || gy < 0 || gy >= grid_rows) return false;
    // Within the folios and their margins, the editor's own mapping.
    const cell_ref c = world_to_cell(x, y, 0);
    folio = c.folio;
    column = c.column;
    row = c.row;
    return true;
}

void simulator::operator_action_at(int folio, int column, int row, int action, int button) {
    if (!in_range(folio, 0, folio_count - 1) || !in_range(column, 0, 14) || !in_range(row, 0, 9))
        return;
    operator_action(160.0 * folio + 10.0 * column + 5, 10.0 * row + 5, action, button);
}

void simulator::act_on_cell(int folio, int column, int row, int action, int button) {
    if (!in_range(folio, 0, folio_count - 1) || !in_range(column, 0, grid_columns - 1) ||
        !in_range(row, 0, grid_rows - 1))
        return;
    const cell& c = s_.cell_grid[folio][column][row];
    const symbol_definition* d = symbol_of_cell(c);
    if (!d || !in_range(c.instance, 1, max_instance)) return;
    const std::string name = trim(c.functional_name);
    if (begins_with(name, "X")) return;
    const int mode = d->behaviour_mode;
    if (mode != 0 && mode != 11 && mode != 13 && mode != mode_pnp_detector) return;
    const int i = c.instance;
    int& st = s_.instance_table[i][0];
    const bool press = action == 1;
    const bool left = button != 2;
    bool changed = false;

    if (mode == 11) {
        st = press ? 2 : 1;
        if (st == 2) {
            propagate_to_same_name(1, i);
            st = 2;
        } else {
            propagate_to_same_name(2, i);
        }
        changed = true;
    }
    if (mode == mode_pnp_detector) {
        // Held: an object stands in front of the detector; the rule gives the output.
        state_.detecting[i] = press && left;
        changed = true;
    }
    if (mode == 13) {
        if (st == 2) {
            st = 1;
            propagate_to_same_name(1, i);
            changed = true;
        } else if (st == 1) {
            st = 2;
            propagate_to_same_name(0, i);
            changed = true;
        }
    }

    // Every cell of the same name, in grid order, bounded by the placed count.
    auto same_named = [&](auto&& f) {
        for_each_cell(true, [&](cell& x, int, int, int) {
            if (x.instance > 0 && x.instance <= max_instance && trim(x.functional_name) == name)
                return f(x);
            return true;
        });
    };

    // Whether the name's push button is drawn as both a make (3) and a break (4) contact.
    auto make_and_break = [&] {
        bool make = false, brk = false;
        same_named([&](cell& x) {
            const symbol_definition* dx = symbol_of_cell(x);
            make = make || (dx && dx->behaviour_mode == 0 && dx->sub_kind == 3);
            brk = brk || (dx && dx->behaviour_mode == 0 && dx->sub_kind == 4);
            return true;
        });
        return make && brk;
    };
    auto set_contacts = [&](int kind, int v) {
        same_named([&](cell& x) {
            const symbol_definition* dx = symbol_of_cell(x);
            if (dx && dx->behaviour_mode == 0 && dx->sub_kind == kind)
                s_.instance_table[x.instance][0] = v;
            return true;
        });
    };

    switch (d->sub_kind) {
    case 3:
    case 4:
        if (left && make_and_break()) {
            // A push button breaks before it makes: pressed, its break contacts open and the
            // circuit settles before its make contacts close; released, its make contacts
            // open first (a jog button's hold path is broken before it closes again).
            const int v = press ? 1 : 0;
            set_contacts(press ? 4 : 3, v);
            settle_loop_action();
            state_.pass_count = 0;
            set_contacts(press ? 3 : 4, v);
            changed = true;
            break;
        }
        if (press) {
            if (left) {
                st = 1;
                propagate_to_same_name(st, i);
                changed = true;
            } else {
                same_named([&](cell& x) {
                    const symbol_definition* dx = symbol_of_cell(x);
                    if (dx && dx->sub_kind == 22) s_.instance_table[x.instance][0] = 1;
                    return true;
                });
                changed = true;
                state_.right_button_held = 1;
            }
        } else {
            if (left) {
                st = 0;
                propagate_to_same_name(st, i);
                changed = true;
            } else {
                if (st == 0)
                    same_named([&](cell& x) {
                        const symbol_definition* dx = symbol_of_cell(x);
                        if (dx && dx->sub_kind == 22) {
                            s_.instance_table[x.instance][0] = 0;
                            changed = true;
                        }
                        return true;
                    });
                state_.right_button_held = 0;
            }
        }
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        if (!press) return;
        st = st == 0 ? 1 : 0;
        changed = true;
        propagate_to_same_name(st, i);
        break;
    case 15:
    case 16: {
        // A thermal relay's 95-96 or 97-98: a click trips the relay, which stays tripped
        // (95-96 open, 97-98 closed, its poles with it) until a click resets it.
        if (!press) return;
        const int v = st == 0 ? 1 : 0;
        same_named([&](cell& x) {
            const symbol_definition* dx = symbol_of_cell(x);
            if (dx && dx->behaviour_mode == 0 && dx->sub_kind != sub_reset_button)
                s_.instance_table[x.instance][0] = v;
            return true;
        });
        changed = true;
        break;
    }
    case sub_reset_button: {
        // The reset button of a thermal relay: drawn pushed while held; pushed, it brings a
        // tripped relay of its name back (95-96 closed, 97-98 open).
        st = press ? 1 : 0;
        if (press)
            same_named([&](cell& x) {
                const symbol_definition* dx = symbol_of_cell(x);
                if (dx && dx->behaviour_mode == 0 && dx->sub_kind != sub_reset_button &&
                    (dx->sub_kind == 15 || dx->sub_kind == 16 || dx->sub_kind == 9))
                    s_.instance_table[x.instance][0] = 0;
                return true;
            });
        changed = true;
        break;
    }
    case sub_fuse_that_blows:
        // A blown fuse is replaced by a click; a sound fuse is no switch. Replaced while the
        // short circuit is still there, it blows again.
        if (!press || st != 1) return;
        st = 0;
        changed = true;
        break;
    case 17:
        if (!press) return;
        if (st == 0)
            st = left ? 1 : 2;
        else if (st == 1 || st == 2)
            st = 0;
        changed = true;
        propagate_to_same_name(st, i);
        break;
    case 18:
        if (!press) return;
        if (st == 0) {
            if (left) st = 1;
        } else if (st == 1) {
            st = left ? 2 : 0;
        } else if (st == 2) {
            if (!left) st = 1;
        }
        changed = true;
        propagate_to_same_name(st, i);
        break;
    case 23:
        if (!press) return;
        same_named([&](cell& x) {
            const symbol_definition* dx = symbol_of_cell(x);
            if (dx && (dx->behaviour_mode == 1 || dx->behaviour_mode == 27) &&
                s_.instance_table[x.instance][0] == 1) {
                st = st == 1 ? 0 : 1;
                changed = true;
            }
            return true;
        });
        break;
    default:
        break;
    }

    if (changed) settle_loop_action();
    short_circuit_report();
    if (!state_.simulating) return;
    update_sounds_and_faults();
    if (chronogram_visible && on_sample) on_sample();
    state_.blink_phase = 1; // the flashing timer restarts from here
    cancel_stale_timers();
}

} // namespace pelor
