// Short circuits, wiring faults and the bookkeeping after every evaluation.

#include "common/codepage.h"
#include "simulator/engine_support.h"
#include "simulator/simulation.h"

namespace pelor {

using namespace sim_detail;

namespace {

constexpr int message_short_circuit = 223;
constexpr int first_fault_message = 277;
constexpr int title_fault = 290;
// Where the fault is: the two ends of a short circuit, its one end, the contacts on its
// path, the question, the faulty component.
constexpr int message_short_between = 460;
constexpr int message_short_on = 461;
constexpr int message_fault_component = 462;
constexpr int message_short_through = 463;
constexpr int message_stop_question = 464;
constexpr int message_short_circuit_alone = 775; // a short circuit found nowhere in particular
constexpr int message_fuse_blown = 821;          // Le fusible %1 a fondu.
constexpr int title_fuse_blown = 822;
constexpr const char* application_title = "PELORANDIX 3.0";

// Sound number for a component's mode and state, 0 for none. Six-end motors (mode 25 named
// M) hum in star and in delta; three-phase receptors of that mode stay silent.
int sound_for(const symbol_definition& d, int state) {
    const int mode = d.behaviour_mode;
    if (one_of(mode, {6, 7, 10, 14, 16, 17}) && in_range(state, 1, 4)) return state;
    if (mode == 25 && begins_with(d.name_prefixes[0], "M") && in_range(state, 1, 2)) return state;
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
            const int expected = supply_output_code(mode, point);
            if (expected == 0) continue;
            if ((mode == 3 || mode == 12 || mode == 23) && code <= 0) continue;
            if (code != expected) state_.short_circuit_flag = 1;
        }
    }
}

// ---- where a fault is ------------------------------------------------------------------

const cell* simulator::cell_of_instance(int instance, int* folio, int* column, int* row) const {
    if (instance <= 0) return nullptr;
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s_.cell_grid[f][c][r];
                if (x.instance != instance || x.symbol < 0) continue;
                if (folio) *folio = f;
                if (column) *column = c;
                if (row) *row = r;
                return &x;
            }
    return nullptr;
}

std::string simulator::component_label(int instance) const {
    const cell* x = cell_of_instance(instance, nullptr, nullptr, nullptr);
    if (!x) return std::string();
    const std::string name = trim(x->functional_name);
    if (!name.empty()) return name;
    const symbol_definition* d = symbol_of_cell(*x);
    return d ? "\u00ab " + trim(d->description) + " \u00bb" : std::string();
}

// The path of the short circuit: from the supply output whose equipotential carries a
// foreign code, through closed contacts, to an output that drives that code.
void simulator::locate_short_circuit(sim_event& e) {
    const int conductors = std::clamp(s_.conductor_count, 0, max_conductor);
    // Each supply output's equipotential and the code it drives.
    std::vector<std::pair<int, int>> outputs;
    for (int i = 1; i <= conductors; ++i) {
        const conductor& k = s_.conductor_table[i];
        const int eq = float_index(k.equipotential);
        if (!in_range(eq, 1, max_equipotential)) continue;
        for (const auto& [inst, point] :
             {std::pair{float_index(k.start_instance), float_index(k.start_point)},
              std::pair{float_index(k.end_instance), float_index(k.end_point)}}) {
            const symbol_definition* d = symbol_of_instance(inst);
            if (!d) continue;
            if (const int code = supply_output_code(d->behaviour_mode, point))
                outputs.emplace_back(eq, code);
        }
    }
    int victim = 0, intruder = 0;
    for (const auto& [eq, code] : outputs) {
        const int found = state_.potential_table[eq];
        if (found != code && found > 0) {
            victim = eq;
            intruder = found;
            break;
        }
    }
    if (victim == 0) return;

    // Closed contacts as edges between equipotentials, searched breadth first.
    struct edge {
        int to, instance;
    };
    std::vector<std::vector<edge>> edges(max_equipotential + 1);
    const int highest = std::clamp(s_.highest_instance, 0, max_instance);
    for (int i = 1; i <= highest; ++i) {
        const symbol_definition* d = symbol_of_instance(i);
        if (!d || d->behaviour_mode != 0) continue;
        const int st = state_of(i);
        for_each_contact_pair(d->sub_kind, st, [&](int p, int q, int closing) {
            const int ep = equipotential_at(i, p), eq = equipotential_at(i, q);
            if (ep == 0 || eq == 0 || ep == eq || !pair_conducts(closing, st)) return;
            edges[ep].push_back({eq, i});
            edges[eq].push_back({ep, i});
        });
    }
    std::vector<int> from(max_equipotential + 1, -1), through(max_equipotential + 1, 0);
    std::vector<int> queue{victim};
    from[victim] = victim;
    int target = 0;
    for (std::size_t head = 0; head < queue.size() && target == 0; ++head) {
        const int at = queue[head];
        for (const edge& x : edges[at]) {
            if (from[x.to] >= 0) continue;
            from[x.to] = at;
            through[x.to] = x.instance;
            for (const auto& [eq, code] : outputs)
                if (eq == x.to && code == intruder) target = x.to;
            if (target) break;
            queue.push_back(x.to);
        }
    }
    std::vector<int> path, contacts;
    if (target) {
        for (int at = target; at != victim; at = from[at]) {
            path.push_back(at);
            if (std::find(contacts.begin(), contacts.end(), through[at]) == contacts.end())
                contacts.push_back(through[at]);
        }
        path.push_back(victim);
        std::reverse(path.begin(), path.end());
        std::reverse(contacts.begin(), contacts.end());
        // Both ends first, then the equipotentials between them.
        std::rotate(path.begin() + 1, path.end() - 1, path.end());
    } else {
        path.push_back(victim);
    }
    e.equipotentials = path;
    for (int i : contacts)
        if (std::string l = component_label(i); !l.empty()) e.components.push_back(l);
    state_.highlight = {path, contacts};
}

void simulator::locate_fault(sim_event& e, int instance) {
    int f = 0, c = 0, r = 0;
    if (!cell_of_instance(instance, &f, &c, &r)) return;
    const std::string label = component_label(instance);
    e.components.push_back(label);
    e.text += "\n\n" + fill_message(messages_.message(message_fault_component),
                                    {label, std::to_string(f + 1), std::to_string(c + 1),
                                     std::to_string(r + 1)});
    e.description = e.text;
    state_.highlight = {{}, {instance}};
}

std::string simulator::short_circuit_place(const std::vector<int>& path,
                                           const std::vector<std::string>& through) const {
    std::string text;
    if (path.size() >= 2)
        text = fill_message(messages_.message(message_short_between),
                            {std::to_string(path[0]), std::to_string(path[1])});
    else if (path.size() == 1)
        text = fill_message(messages_.message(message_short_on), {std::to_string(path[0])});
    if (!through.empty()) {
        std::string names;
        for (const std::string& n : through)
            names += (names.empty() ? "" : ", ") + n;
        text += "\n" + fill_message(messages_.message(message_short_through), {names});
    }
    return text;
}

bool simulator::blow_fuses() {
    bool blew = false;
    // Each round opens one fuse, so the rounds are bounded by the instances.
    for (int round = 0; round <= max_instance && state_.short_circuit_flag == 1; ++round) {
        sim_event e = make_event(sim_event::kind::blown_fuse, 0, message_fuse_blown);
        locate_short_circuit(e);
        int fuse = 0;
        for (int i : state_.highlight.instances) {
            const symbol_definition* d = symbol_of_instance(i);
            if (d && d->behaviour_mode == 0 && d->sub_kind == sub_fuse_that_blows &&
                state_of(i) == 0) {
                fuse = i;
                break;
            }
        }
        if (fuse == 0) break;
        s_.instance_table[fuse][0] = 1;
        blew = true;
        // What happened and where: the fuse, then the path of the short circuit.
        const auto path = e.equipotentials;
        const std::vector<std::string> through = e.components;
        e.components.clear();
        e.components.push_back(component_label(fuse));
        for (const std::string& n : through)
            if (n != e.components.front()) e.components.push_back(n);
        e.text = fill_message(messages_.message(message_fuse_blown), {e.components.front()});
        const std::vector<std::string> others(e.components.begin() + 1, e.components.end());
        if (const std::string place = short_circuit_place(path, others); !place.empty())
            e.text += " " + place;
        e.description = e.text;
        state_.highlight.instances.insert(state_.highlight.instances.begin(), fuse);
        record(e);
        prompt_.inform(e.text, prompt_icon::warning, messages_.message(title_fuse_blown));
        if (!state_.simulating) return blew;
        // The circuit settles without the fuse; another short circuit may remain.
        state_.pass_count = 0;
        settle_loop_action();
    }
    return blew;
}

void simulator::short_circuit_report() {
    if (state_.short_circuit_flag == 1 && blow_fuses()) {
        state_.short_reported = true;
        if (state_.short_circuit_flag != 1) {
            update_sounds_and_faults();
            // The release the box swallowed is replayed once, as after the question below.
            replay_release();
            state_.short_circuit_flag = 0;
            return;
        }
    }
    if (state_.short_circuit_flag != 1) {
        update_sounds_and_faults();
        return;
    }
    sim_event e = make_event(sim_event::kind::short_circuit, 0, message_short_circuit);
    e.text.clear();
    locate_short_circuit(e);
    e.text = short_circuit_place(e.equipotentials, e.components);
    state_.short_reported = true;
    e.description = e.text.empty() ? messages_.message(message_short_circuit_alone) : e.text;
    e.text = e.text.empty() || messages_.message(message_stop_question).empty()
                 ? messages_.message(message_short_circuit)
                 : e.text + "\n\n" + messages_.message(message_stop_question);
    record(e);
    const bool stop = prompt_.ask_yes_no(e.text, prompt_icon::critical, application_title);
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
    replay_release();
    state_.short_circuit_flag = 0;
}

void simulator::replay_release() {
    if (state_.in_report) return;
    state_.in_report = true;
    operator_action(state_.last_x, state_.last_y, 0, state_.last_button);
    state_.in_report = false;
}

void simulator::update_sounds_and_faults() {
    bookkeeping();
    if (!state_.short_reported) report_fault(state_.fault_kind);
}

void simulator::bookkeeping() {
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
        if (const int snd = sound_for(*d, st); snd != 0) state_.sound_wanted = snd;
        return true;
    });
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
        sim_event e = make_event(sim_event::kind::fault, k, n);
        locate_fault(e, state_.fault_instance);
        record(e);
        prompt_.inform(e.text, prompt_icon::none, messages_.message(title_fault));
    }
    if (k > 0) phase = 1;
}

} // namespace pelor
