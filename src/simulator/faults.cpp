// Short circuits, wiring faults and the bookkeeping after every evaluation.

#include "simulator/engine_support.h"
#include "simulator/simulation.h"

namespace pelor {

using namespace sim_detail;

namespace {

constexpr int message_short_circuit = 223;
constexpr int first_fault_message = 277;
constexpr int title_fault = 290;
constexpr const char* application_title = "PELORANDIX 3.0";

// The code a supply output should carry at point p; 0 when the point is no output.
int expected_code(int mode, int p) {
    switch (mode) {
    case 5:
    case 52:
        if (one_of(p, {1, 2, 3, 4})) return 232;
        if (one_of(p, {13, 14, 15, 16})) return 231;
        if (one_of(p, {5, 6, 10, 12})) return 233;
        if (one_of(p, {7, 8, 9, 11})) return 50;
        return 0;
    case 51:
        return (p == 2 || p == 4) ? 50 : 0;
    case 3:
        if (p == 2 || p == 11) return 241;
        if (p == 7 || p == 4) return 242;
        return 0;
    case 12:
        if (p == 2 || p == 4) return 1600;
        if (p == 7 || p == 11) return 800;
        return 0;
    default:
        return 0;
    }
}

// Sound number for a component's mode and state, 0 for none.
int sound_for(int mode, int state) {
    if (one_of(mode, {6, 7, 10, 14, 16, 17}) && in_range(state, 1, 4)) return state;
    if (mode == 9 && state == 1) return 5;
    if (mode == 15 && state == 1) return 6;
    return 0;
}

} // namespace

void simulator::detect_short_circuits() {
    for (int i = 1; i <= s_.conductor_count && i <= max_conductor; ++i) {
        const conductor& k = s_.conductor_table[i];
        const int a = float_index(k.start_instance), b = float_index(k.end_instance);
        if (!in_range(a, 0, max_instance) || !in_range(b, 0, max_instance) ||
            s_.instance_table[a][19] == -1 || s_.instance_table[b][19] == -1)
            break;
        const int e = float_index(k.equipotential);
        const int code = in_range(e, 0, max_equipotential) ? state_.potential_table[e] : 0;
        for (const auto& [inst, point] :
             {std::pair{a, float_index(k.start_point)}, std::pair{b, float_index(k.end_point)}}) {
            const symbol_definition* d = symbol_of_instance(inst);
            if (!d) continue;
            const int mode = d->behaviour_mode;
            const int expected = expected_code(mode, point);
            if (expected == 0) continue;
            if ((mode == 3 || mode == 12) && code <= 0) continue;
            if (code != expected) state_.short_circuit_flag = 1;
        }
    }
}

void simulator::short_circuit_report() {
    if (state_.short_circuit_flag != 1) {
        update_sounds_and_faults();
        return;
    }
    record({sim_event::kind::short_circuit, 0, message_short_circuit});
    const bool stop = prompt_.ask_yes_no(messages_.message(message_short_circuit),
                                         prompt_icon::critical, application_title);
    if (stop) {
        state_.short_circuit_flag = 0;
        state_.stop_requested = true;
        leave();
        return;
    }
    update_sounds_and_faults();
    // The release the question swallowed is replayed once; a short circuit still there
    // after it is asked about again, but not replayed again (a held short would otherwise
    // ask for ever).
    if (!state_.in_report) {
        state_.in_report = true;
        operator_action(state_.last_x, state_.last_y, 0, state_.last_button);
        state_.in_report = false;
    }
    state_.short_circuit_flag = 0;
}

void simulator::update_sounds_and_faults() {
    state_.sound_wanted = 0;
    const int highest = std::clamp(s_.highest_instance, 0, max_instance);
    for (int i = 0; i <= highest; ++i)
        state_.state_snapshot[i] = s_.instance_table[i][0];
    for_each_cell(false, [&](cell& x, int, int, int) {
        const symbol_definition* d = symbol_of_cell(x);
        if (!d || !in_range(x.instance, 0, max_instance)) return true;
        const int st = s_.instance_table[x.instance][0];
        auto& tm = state_.toggle_memory[x.instance];
        if (d->sub_kind == 10) {
            tm[1] = 10;
            tm[2] = st;
        }
        if (d->behaviour_mode == 1) tm[2] = st;
        if (const int snd = sound_for(d->behaviour_mode, st); snd != 0) state_.sound_wanted = snd;
        return true;
    });
    report_fault(state_.fault_kind);
}

void simulator::report_fault(int k) {
    int& phase = state_.fault_message_phase;
    if (k > 0) {
        if (phase == 2) {
            phase = 0;
        } else if (phase == 1) {
            phase = 2;
            return;
        }
    }
    if (in_range(k, 1, 12)) {
        const int n = first_fault_message + k;
        record({sim_event::kind::fault, k, n});
        prompt_.inform(messages_.message(n), prompt_icon::none, messages_.message(title_fault));
    }
    if (k > 0) phase = 1;
}

} // namespace pelor
