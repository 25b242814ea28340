// How a coil's state reaches the components bearing its functional name, and the impulse
// relays' memories between evaluations.

#include "common/codepage.h"
#include "simulator/engine_support.h"
#include "simulator/simulation.h"

namespace pelor {

using namespace sim_detail;

// Finds the trimmed functional name of instance i's cell (the first visited cell with that
// instance whose symbol has behaviour mode 0 or more), then gives value v (0 off, 1 on, 2 reset)
// to every cell bearing that name, each by its symbol's sub_kind, setting another_pass where a
// state flips.
void simulator::propagate_to_same_name(int v, int i) {
    std::string name;
    bool found = false;
    for_each_cell(false, [&](cell& x, int, int, int) {
        const symbol_definition* d = symbol_of_cell(x);
        if (x.instance == i && d && d->behaviour_mode >= 0) {
            name = trim(x.functional_name);
            found = true;
            return false;
        }
        return true;
    });
    // Returning on an empty name matters: otherwise every unnamed cell would compare equal below
    // and take the value.
    if (!found || name.empty()) return;
    // Names beginning with TE skip the equal-state shortcut below, so their counters still start
    // or finish when the state already equals v.
    const bool timer_name = begins_with(name, "TE");
    auto& tm = state_.toggle_memory;

    for_each_cell(true, [&](cell& x, int, int, int) {
        if (x.instance <= 0 || x.instance > max_instance) return true;
        if (trim(x.functional_name) != name) return true;
        int& s = s_.instance_table[x.instance][0];
        // For example, s 1 and v 1 on an ordinary contact: nothing to change, so the cell is
        // passed over.
        if (!timer_name && s == v) return true;
        const symbol_definition* d = symbol_of_cell(x);
        const int kind = d ? d->sub_kind : -1;
        // Column 20 is the delay counter: -1 means no count is pending, and the delay ends when it
        // equals the cell's preset.
        int& counter = s_.instance_table[x.instance][20];
        auto restart_tick = [&] {
            state_.tick_timer_running = true;
            state_.tick_restart = true;
        };
        switch (kind) {
        case 0:
        case 2:
            if (v == 0 || v == 1) {
                if (s != v) state_.another_pass = true;
                s = v;
            } else if (v == 2) {
                s = 0;
            }
            break;
        case 10:
            // Impulse relay: toggles only on v 1, and only while tm[i][2] is 0; tm[x.instance][3]
            // marks a relay already toggled in this evaluation.
            if (v == 1 && in_range(i, 0, max_instance) && tm[i][2] == 0) {
                // A second toggle of the same relay in one evaluation sets tm[i][2] to 1 and ends
                // the whole visit, so the relay does not flip back.
                if (tm[x.instance][3] == 1) {
                    tm[i][2] = 1;
                    return false; // the whole propagation stops
                }
                tm[x.instance][3] = 1;
                if (s == 1) {
                    s = 0;
                    state_.another_pass = true;
                } else {
                    s = 1;
                }
            }
            break;
        case 11:
        case 12:
            if (v == 0) {
                if (kind == 11) {
                    s = 0;
                    state_.another_pass = true;
                } else if ((counter == 0 || counter == -1) && !state_.timer_tick_running) {
                    s = 0;
                }
            }
            // On-delay: v 1 with counter -1 sets it to 0 and restarts the tick; when it reaches
            // the preset the contact closes and the counter returns to -1.
            if (v == 1 && counter == -1) {
                counter = 0;
                restart_tick();
            }
            if (v == 1 && counter == x.preset) {
                if (kind == 12 && s == 0) state_.another_pass = true;
                s = 1;
                counter = -1;
            }
            break;
        case 13:
        case 14:
            if (v == 1) {
                if (kind == 14 && s == 0) state_.another_pass = true;
                s = 1;
                counter = -1;
            }
            // Off-delay: v 1 closes at once and cancels any count; v 0 starts the count, and
            // reaching the preset opens the contact.
            if (v == 0 && counter == -1) {
                counter = 0;
                restart_tick();
            }
            if (v == 0 && counter == x.preset) {
                counter = -1;
                if (kind == 13 && s == 1) state_.another_pass = true;
                s = 0;
            }
            break;
        case sub_fuse_that_blows:
        case sub_reset_button:
            // A fuse blows and is replaced, a reset button is pushed: by hand only.
            break;
        case 15:
        case 16:
            // The thermal relay's contacts follow its poles: tripped, then reset.
            if (v == 0 || v == 1) s = v;
            break;
        case 17:
            if (v == 0)
                s = 0;
            else if (v == 1 || v == 2)
                s = 1;
            break;
        case 22:
            if (v == 1)
                s = 1;
            else if (v == 0 && state_.right_button_held != 1)
                s = 0;
            break;
        case 23:
            if (v == 0 && state_.right_button_held != 1) s = 0;
            break;
        default:
            if (v == 0 || v == 1) {
                if ((s == 1 && v == 0) || (s == 0 && v == 1)) state_.another_pass = true;
                s = v;
            } else if (v == 2) {
                s = 0;
            }
            break;
        }
        return true;
    });
}

// Puts each impulse relay back to its remembered state tm[x][2], clears its per-evaluation toggle
// flag tm[x][3], and resets to 0 the state of behaviour-mode-1 symbols whose first name prefix
// begins with TE.
void simulator::restore_toggle_states() {
    for_each_cell(true, [&](cell& x, int, int, int) {
        if (x.instance <= 0 || x.instance > max_instance) return true;
        const symbol_definition* d = symbol_of_cell(x);
        if (!d) return true;
        if (d->sub_kind == 10) {
            s_.instance_table[x.instance][0] = state_.toggle_memory[x.instance][2];
            state_.toggle_memory[x.instance][3] = 0;
        }
        if (d->behaviour_mode == 1 && begins_with(d->name_prefixes[0], "TE", true))
            s_.instance_table[x.instance][0] = 0;
        return true;
    });
}

} // namespace pelor
