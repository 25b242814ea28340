#include "teaching/circuit_paths.h"

#include "common/codepage.h"
#include "simulator/engine_support.h"

#include <algorithm>
#include <deque>

namespace pelor {

using sim_detail::for_each_contact_pair;
using sim_detail::pair_conducts;
using sim_detail::supply_output_code;

namespace {

constexpr int highest_node = 400; // equipotentials are numbered 1..400

int node_number(float stored) {
    if (!(stored >= 1 && stored <= highest_node)) return 0;
    return static_cast<int>(stored);
}

bool coil_rule_mode(int mode) {
    return mode == 1 || mode == 8 || mode == 9 || mode == 10 || mode == 11 || mode == 13 ||
           mode == 15 || mode == 16 || mode == 18 || mode == 26 || mode == 27;
}

bool begins_with(const std::string& text, const char* prefix) {
    return sim_detail::begins_with(text, prefix, true);
}

} // namespace

std::string placed_component::label() const {
    if (!name.empty()) return name;
    return d ? "\u00ab " + trim(d->description) + " \u00bb" : std::string();
}

circuit_paths::circuit_paths(const schematic& s, const std::vector<symbol_definition>& table,
                             std::function<int(int)> state) {
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s.cell_grid[f][c][r];
                if (x.symbol < 0 || x.symbol >= static_cast<int>(table.size()) || x.instance <= 0 ||
                    x.instance > max_instance)
                    continue;
                if (!by_instance_.emplace(x.instance, parts_.size()).second) continue;
                parts_.push_back({{f, c, r}, &x, &table[x.symbol], trim(x.functional_name)});
            }

    // Each connection point takes the number of the conductors that reach it.
    const int count = std::clamp(s.conductor_count, 0, max_conductor);
    for (int k = 1; k <= count; ++k) {
        const conductor& w = s.conductor_table[k];
        const int e = node_number(w.equipotential);
        if (e == 0) continue;
        for (const auto& [inst, point] :
             {std::pair{w.start_instance, w.start_point}, std::pair{w.end_instance, w.end_point}}) {
            const int i = sim_detail::float_index(inst), p = sim_detail::float_index(point);
            if (i > 0 && p >= 1 && p <= 18 && by_instance_.count(i))
                nodes_.emplace(std::pair{i, p}, e);
        }
    }

    adjacent_.resize(highest_node + 1);
    for (const placed_component& p : parts_) {
        const int i = p.c->instance;
        const int mode = p.d->behaviour_mode;
        for (int k = 1; k <= 8; ++k) {
            const int pos = p.c->cell_values[k];
            if (const int code = supply_output_code(mode, pos); code != 0 && node(i, pos) != 0)
                poles_.push_back({node(i, pos), code, i, pos});
        }
        if (mode != 0) continue;
        const int st = state ? state(i) : 0;
        // The pairs a contact may join in any of its states (selectors join other pairs in
        // each position), once each.
        std::vector<std::pair<int, int>> seen;
        for (int as_state : {st, 0, 1, 2}) {
            for_each_contact_pair(p.d->sub_kind, as_state, [&](int a, int b, int closing) {
                if (std::find(seen.begin(), seen.end(), std::pair{a, b}) != seen.end()) return;
                const int ea = node(i, a), eb = node(i, b);
                if (ea == 0 || eb == 0 || ea == eb) return;
                seen.emplace_back(a, b);
                contact_link l{ea, eb, i, closing, true};
                if (state) {
                    // A pair that exists only in another position does not conduct now.
                    bool now = false;
                    for_each_contact_pair(p.d->sub_kind, st, [&](int x, int y, int cl) {
                        if (x == a && y == b && pair_conducts(cl, st)) now = true;
                    });
                    l.conducts = now;
                }
                adjacent_[ea].push_back(static_cast<int>(links_.size()));
                adjacent_[eb].push_back(static_cast<int>(links_.size()));
                links_.push_back(l);
            });
        }
    }
}

const placed_component* circuit_paths::component(int instance) const {
    const auto it = by_instance_.find(instance);
    return it == by_instance_.end() ? nullptr : &parts_[it->second];
}

int circuit_paths::node(int instance, int point) const {
    const auto it = nodes_.find({instance, point});
    return it == nodes_.end() ? 0 : it->second;
}

circuit_paths::routes circuit_paths::routes_from(int start) const {
    routes r;
    r.cost.assign(highest_node + 1, unreachable);
    r.via.assign(highest_node + 1, -1);
    if (start < 1 || start > highest_node) return r;
    // Costs of 0 and 1: the cheaper arrivals go to the front.
    std::deque<int> queue{start};
    r.cost[start] = 0;
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        for (int k : adjacent_[at]) {
            const contact_link& l = links_[k];
            const int to = l.from == at ? l.to : l.from;
            const int step = l.conducts ? 0 : 1;
            if (r.cost[at] + step >= r.cost[to]) continue;
            r.cost[to] = r.cost[at] + step;
            r.via[to] = k;
            if (step == 0)
                queue.push_front(to);
            else
                queue.push_back(to);
        }
    }
    return r;
}

std::vector<const contact_link*> circuit_paths::route_to(const routes& r, int node) const {
    std::vector<const contact_link*> out;
    if (r.reach(node) == unreachable) return out;
    for (int at = node, guard = 0; r.via[at] >= 0 && guard <= highest_node; ++guard) {
        const contact_link& l = links_[r.via[at]];
        out.push_back(&l);
        at = l.from == at ? l.to : l.from;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<const contact_link*> circuit_paths::links_between(const routes& from,
                                                              const routes& to) const {
    // The two ends: where `to` costs nothing and where `from` costs nothing.
    int total = unreachable;
    for (int n = 0; n <= highest_node; ++n)
        if (from.reach(n) != unreachable && to.reach(n) != unreachable)
            total = std::min(total, from.reach(n) + to.reach(n));
    std::vector<std::pair<int, const contact_link*>> found;
    if (total == unreachable) return {};
    for (const contact_link& l : links_) {
        const int w = l.conducts ? 0 : 1;
        for (const auto& [u, v] : {std::pair{l.from, l.to}, std::pair{l.to, l.from}}) {
            if (from.reach(u) == unreachable || to.reach(v) == unreachable) continue;
            if (from.reach(u) + w + to.reach(v) == total) {
                found.emplace_back(to.reach(v), &l);
                break;
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const contact_link*> out;
    for (const auto& f : found)
        out.push_back(f.second);
    return out;
}

// ---- voltages ------------------------------------------------------------------------

int pole_system(int code) {
    if (code == 231 || code == 232 || code == 233 || code == 50) return 1;
    if (code == 241 || code == 242) return 2;
    if (code == 1600 || code == 800) return 3;
    return 0;
}

std::string voltage_between(int a, int b) {
    if (a == b || pole_system(a) == 0 || pole_system(a) != pole_system(b)) return std::string();
    switch (pole_system(a)) {
    case 1:
        return a == 50 || b == 50 ? "230 V" : "400 V";
    case 2:
        return "24 V~";
    default:
        return "24 V=";
    }
}

std::string rating_of(const symbol_definition& d) {
    switch (d.rated_voltage()) {
    case 230:
        return "230 V";
    case 400:
        return "400 V";
    case 24:
        return d.current_kind() == 0 ? "24 V~" : d.current_kind() == 2 ? "24 V=" : "24 V";
    default:
        return std::string();
    }
}

bool rating_accepts(const symbol_definition& d, const std::string& voltage) {
    switch (d.rated_voltage()) {
    case 230:
        return voltage == "230 V";
    case 400: {
        // A 400 V coil pulls in on 400 V only; 400 V lamps and heaters also work (dimly,
        // or at their low rate) on 230 V.
        const std::string& pre = d.name_prefixes[0];
        const bool coil =
            d.behaviour_mode != 19 && d.behaviour_mode != 26 &&
            !(begins_with(pre, "KR") || begins_with(pre, "H") || begins_with(pre, "M") ||
              begins_with(pre, "I") || begins_with(pre, "P"));
        return voltage == "400 V" || (!coil && voltage == "230 V");
    }
    case 24:
        if (d.current_kind() == 0) return voltage == "24 V~";
        if (d.current_kind() == 2) return voltage == "24 V=";
        return voltage == "24 V~" || voltage == "24 V=";
    default:
        return true;
    }
}

bool three_phase_receptor(const symbol_definition& d) {
    const int m = d.behaviour_mode;
    return m == 6 || m == 7 || m == 14 || m == 17 || m == 25 ||
           (m == 19 && d.rated_voltage() == 400);
}

std::vector<int> load_points(const placed_component& p) {
    const int mode = p.d->behaviour_mode;
    const auto& v = p.c->cell_values;
    std::size_t n = 0;
    if (three_phase_receptor(*p.d))
        n = 3;
    else if (coil_rule_mode(mode) || mode == 19 || mode == 3 || mode == 12)
        n = 2;
    std::vector<int> out;
    for (std::size_t k = 1; k <= n; ++k)
        if (v[k] >= 1 && v[k] <= 16) out.push_back(v[k]);
    if (out.size() != n) out.clear();
    return out;
}

} // namespace pelor
