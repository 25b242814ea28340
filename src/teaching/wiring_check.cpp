#include "teaching/wiring_check.h"

#include "common/codepage.h"
#include "editor/route_planner.h"
#include "simulator/engine_support.h"
#include "symbols/connection_labels.h"
#include "symbols/symbole.h"
#include "teaching/circuit_paths.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace pelor {

namespace {

constexpr int msg_place = 692, msg_coil = 693, msg_contact = 694, msg_point = 695,
              msg_conductor = 696, msg_unnamed = 697, msg_two_coils = 698, msg_two_supplies = 699,
              msg_motor = 700, msg_no_supply = 701, msg_voltage = 783, msg_across = 809,
              msg_overlap = 810;

using sim_detail::for_each_contact_pair;

bool begins_with_text(const std::string& text, const char* prefix) {
    return sim_detail::begins_with(text, prefix, true);
}
using sim_detail::mains_code;

struct placed {
    grid_place at;
    const cell* c = nullptr;
    const symbol_definition* d = nullptr;
    std::string name; // trimmed
};

bool coil_mode(int mode) {
    return mode == 1 || mode == 8 || mode == 11 || mode == 13 || mode == 16 || mode == 27;
}

// Relay and contactor coils, timers, detectors: the coils whose contacts bear their name.
bool relay_coil(const placed& p) {
    const std::string& pre = p.d->name_prefixes[0];
    return coil_mode(p.d->behaviour_mode) &&
           (begins_with_text(pre, "K") || begins_with_text(pre, "TE"));
}

bool supply_mode(int mode) {
    return mode == 5 || mode == 52 || mode == 3 || mode == 12;
}

// Passive components moved by a same-named device: contacts, power poles, timer contacts,
// impulse-relay contacts, changeover contacts.
bool operated_contact(const placed& p) {
    if (p.d->behaviour_mode != 0 || p.d->library_section() == 21) return false;
    const int k = p.d->sub_kind;
    return k == 0 || k == 2 || k == 10 || k == 11 || k == 12 || k == 13 || k == 14 || k == 19;
}

bool motor(const placed& p) {
    const int m = p.d->behaviour_mode;
    return (m == 6 || m == 7 || m == 14 || m == 17 || m == 25) &&
           begins_with_text(p.d->name_prefixes[0], "M");
}

bool has_prefix(const symbol_definition& d) {
    return std::any_of(d.name_prefixes.begin(), d.name_prefixes.end(),
                       [](const std::string& p) { return !trim(p).empty(); });
}

// Union-find over connection points.
class groups {
  public:
    int node(int instance, int point) {
        const auto [it, added] =
            index_.try_emplace(instance * 32 + point, static_cast<int>(up_.size()));
        if (added) up_.push_back(it->second);
        return it->second;
    }
    int root(int n) {
        while (up_[n] != n)
            n = up_[n] = up_[up_[n]];
        return n;
    }
    void join(int a, int b) { up_[root(a)] = root(b); }
    bool known(int instance, int point) const { return index_.count(instance * 32 + point) > 0; }

  private:
    std::map<int, int> index_;
    std::vector<int> up_;
};

// The points of a component that are loose, spares left out (see the caller).
template <typename Connected>
std::vector<int> loose_points(const placed& p, const std::vector<int>& points,
                              Connected connected) {
    std::vector<int> out;
    const symbol_definition& d = *p.d;
    // A component drawn and never wired is loose everywhere; the cells of a programmable
    // relay are parts of one device, whose unused inputs and outputs are spares.
    constexpr int programmable_relay_section = 50;
    if (d.library_section() != programmable_relay_section &&
        std::none_of(points.begin(), points.end(), connected)) {
        placed_component pc{p.at, p.c, p.d, p.name};
        const std::vector<int> needed = load_points(pc);
        return d.behaviour_mode != 0 && !needed.empty() && !three_phase_receptor(d) &&
                       d.behaviour_mode != 3 && d.behaviour_mode != 12
                   ? needed
                   : points;
    }
    if (d.behaviour_mode != 0) {
        // A load needs the points it is fed by; its other points (the inputs beside a
        // programmable relay's supply) may stay free.
        placed_component pc{p.at, p.c, p.d, p.name};
        std::vector<int> needed = load_points(pc);
        if (needed.empty() || three_phase_receptor(d) || d.behaviour_mode == 3 ||
            d.behaviour_mode == 12)
            needed = points;
        for (int pos : needed)
            if (!connected(pos)) out.push_back(pos);
        return out;
    }
    // Passive components: their points grouped into poles by the pairs a contact can join
    // in any position. A pole wholly free is a spare; a pole of two points needs both, a
    // changeover pole (three points or more) its common and one way at least.
    std::map<int, int> pole_of;
    std::map<int, std::set<int>> partners; // the points each point can be joined to
    int poles = 0;
    for (int st : {0, 1, 2})
        for_each_contact_pair(d.sub_kind, st, [&](int a, int b, int) {
            const bool has_a = std::find(points.begin(), points.end(), a) != points.end();
            const bool has_b = std::find(points.begin(), points.end(), b) != points.end();
            if (!has_a || !has_b) return;
            partners[a].insert(b);
            partners[b].insert(a);
            const auto ia = pole_of.find(a), ib = pole_of.find(b);
            if (ia == pole_of.end() && ib == pole_of.end()) {
                pole_of[a] = pole_of[b] = ++poles;
            } else if (ia == pole_of.end()) {
                pole_of[a] = ib->second;
            } else if (ib == pole_of.end()) {
                pole_of[b] = ia->second;
            } else if (ia->second != ib->second) {
                const int from = ib->second, to = ia->second;
                for (auto& [pt, pole] : pole_of)
                    if (pole == from) pole = to;
            }
        });
    std::map<int, std::vector<int>> members;
    for (int pos : points)
        if (const auto it = pole_of.find(pos); it != pole_of.end())
            members[it->second].push_back(pos);
    for (const auto& [pole, pts] : members) {
        const auto used = std::count_if(pts.begin(), pts.end(), connected);
        if (used == 0) continue;
        // The common of a changeover: the point joined to several others.
        std::vector<int> commons;
        for (int pos : pts)
            if (partners[pos].size() > 1) commons.push_back(pos);
        const bool changeover = pts.size() > 2 && commons.size() == 1;
        const bool enough = changeover ? connected(commons.front()) && used >= 2
                                       : used == static_cast<long>(pts.size());
        if (enough) continue;
        for (int pos : pts) {
            if (connected(pos)) continue;
            // The other way of a changeover whose common and one way are wired is a spare.
            if (changeover && pos != commons.front() && connected(commons.front()) && used >= 2)
                continue;
            out.push_back(pos);
        }
    }
    // A point of no pole (an input pin, a diode end) is a spare when free.
    return out;
}

// The voltage a load is made for: a transformer's primary by the points it is fed by.
std::string made_for(const placed& p) {
    const int mode = p.d->behaviour_mode;
    if (mode == 12) return "24 V~";
    if (mode == 3) {
        const int pos = p.c->cell_values[2];
        const int h = p.c->orientation == 1 ? horizontal_position(pos) : pos;
        return h == 13 || h == 15 ? "400 V" : "230 V";
    }
    return rating_of(*p.d);
}

bool works_on(const placed& p, const std::string& voltage) {
    const int mode = p.d->behaviour_mode;
    if (mode == 3 || mode == 12) return voltage == made_for(p);
    return rating_accepts(*p.d, voltage);
}

} // namespace

std::string wiring_finding::line(const message_table& messages) const {
    if (!place) return text;
    return fill_message(messages.message(msg_place),
                        {std::to_string(place->folio + 1), std::to_string(place->column + 1),
                         std::to_string(place->row + 1)}) +
           " : " + text;
}

std::vector<wiring_finding> check_wiring(const schematic& s,
                                         const std::vector<symbol_definition>& table,
                                         const message_table& messages) {
    auto msg = [&](int n, const std::vector<std::string>& args) {
        return fill_message(messages.message(n), args);
    };
    std::vector<placed> parts;
    std::map<int, std::size_t> by_instance;
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s.cell_grid[f][c][r];
                if (x.symbol < 0 || x.symbol >= static_cast<int>(table.size()) || x.instance <= 0)
                    continue;
                by_instance.emplace(x.instance, parts.size());
                parts.push_back({{f, c, r}, &x, &table[x.symbol], trim(x.functional_name)});
            }
    std::vector<wiring_finding> out;
    auto add = [&](wiring_finding::kind k, std::optional<grid_place> at, std::string text) {
        wiring_finding w;
        w.what = k;
        w.place = at;
        w.text = std::move(text);
        out.push_back(std::move(w));
    };
    auto label_of = [](const placed& p) {
        return p.name.empty() ? "« " + trim(p.d->description) + " »" : p.name;
    };

    // The supplies.
    if (std::none_of(parts.begin(), parts.end(), [](const placed& p) {
            return p.d->behaviour_mode == 5 || p.d->behaviour_mode == 52;
        }))
        add(wiring_finding::kind::no_supply, std::nullopt, messages.message(msg_no_supply));

    // Names: who bears each one.
    std::map<std::string, std::vector<const placed*>> named;
    for (const placed& p : parts)
        if (!p.name.empty()) named[p.name].push_back(&p);
    std::set<std::string> twice_coil, twice_supply;
    for (const placed& p : parts) {
        if (p.name.empty()) {
            if (has_prefix(*p.d))
                add(wiring_finding::kind::unnamed_component, p.at,
                    msg(msg_unnamed, {trim(p.d->description)}));
            continue;
        }
        if (begins_with_text(p.name, "X")) continue; // terminal strips
        const auto& same = named[p.name];
        if (relay_coil(p)) {
            if (same.size() == 1)
                add(wiring_finding::kind::coil_without_contact, p.at, msg(msg_coil, {p.name}));
            const auto coils = std::count_if(same.begin(), same.end(),
                                             [](const placed* q) { return relay_coil(*q); });
            if (coils > 1 && twice_coil.insert(p.name).second)
                add(wiring_finding::kind::duplicate_coil, p.at, msg(msg_two_coils, {p.name}));
        }
        if (operated_contact(p) && std::all_of(same.begin(), same.end(), [](const placed* q) {
                return operated_contact(*q);
            }))
            add(wiring_finding::kind::contact_without_coil, p.at, msg(msg_contact, {p.name}));
        if (supply_mode(p.d->behaviour_mode)) {
            const auto supplies = std::count_if(same.begin(), same.end(), [](const placed* q) {
                return supply_mode(q->d->behaviour_mode);
            });
            if (supplies > 1 && twice_supply.insert(p.name).second)
                add(wiring_finding::kind::duplicate_supply, p.at, msg(msg_two_supplies, {p.name}));
        }
    }

    // Conductors: their ends, and the points they reach.
    groups g;
    const int count = std::clamp(s.conductor_count, 0, max_conductor);
    auto point_of = [&](float instance, float point) -> std::optional<std::pair<int, int>> {
        const int i = static_cast<int>(instance), p = static_cast<int>(point);
        const auto it = by_instance.find(i);
        if (it == by_instance.end() || instance != static_cast<float>(i)) return std::nullopt;
        const auto& values = parts[it->second].c->cell_values;
        if (p < 1 || std::find(values.begin() + 1, values.end(), p) == values.end())
            return std::nullopt;
        return std::pair{i, p};
    };
    for (int k = 1; k <= count; ++k) {
        const conductor& w = s.conductor_table[k];
        if (w.start_instance == 0 && w.end_instance == 0) continue;
        const auto a = point_of(w.start_instance, w.start_point);
        const auto b = point_of(w.end_instance, w.end_point);
        if (a && b) {
            g.join(g.node(a->first, a->second), g.node(b->first, b->second));
            continue;
        }
        std::optional<grid_place> at;
        if (a) at = parts[by_instance[a->first]].at;
        if (b) at = parts[by_instance[b->first]].at;
        wiring_finding f;
        f.what = wiring_finding::kind::dangling_conductor;
        f.place = at;
        f.conductor = k;
        f.text = msg(msg_conductor, {std::to_string(k)});
        out.push_back(std::move(f));
    }

    // Terminals left loose. The outputs of a supply may stay unused, and so may a spare:
    // a pole of a contact with nothing on either side, the unused way of a changeover
    // contact, a pin of a programmable relay, a point of a load beyond those it is fed by.
    for (const placed& p : parts) {
        const int mode = p.d->behaviour_mode;
        if (mode == 5 || mode == 52 || mode == 51 || p.d->library_section() == 21) continue;
        std::vector<int> points;
        for (int k = 1; k <= 8; ++k)
            if (const int pos = p.c->cell_values[k]; pos >= 1 && pos <= 16) points.push_back(pos);
        const std::vector<int> loose =
            loose_points(p, points, [&](int pos) { return g.known(p.c->instance, pos); });
        for (int pos : loose) {
            // The label as the schematic shows it (contacts numbered by their rank).
            std::string label = connection_label(*p.d, p.c->orientation, p.c->rank, pos);
            if (label.empty()) label = std::to_string(pos);
            add(wiring_finding::kind::unconnected_point, p.at,
                msg(msg_point, {label, label_of(p)}));
        }
    }

    // Motors: the phases their first three terminals reach through conductors and through
    // any contact, open or closed.
    for (const placed& p : parts) {
        if (p.d->behaviour_mode != 0) continue;
        for (int st : {0, 1, 2})
            for_each_contact_pair(p.d->sub_kind, st, [&](int a, int b, int) {
                const int i = p.c->instance;
                if (g.known(i, a) && g.known(i, b)) g.join(g.node(i, a), g.node(i, b));
            });
    }
    std::map<int, std::set<int>> phases_of_group;
    for (const placed& p : parts) {
        if (p.d->behaviour_mode != 5 && p.d->behaviour_mode != 52) continue;
        for (int k = 1; k <= 8; ++k) {
            const int pos = p.c->cell_values[k];
            const int code = mains_code(pos);
            if (code >= 231 && code <= 233 && g.known(p.c->instance, pos))
                phases_of_group[g.root(g.node(p.c->instance, pos))].insert(code);
        }
    }
    for (const placed& p : parts) {
        if (!motor(p)) continue;
        std::set<int> reached;
        for (int k = 1; k <= 3; ++k) {
            const int pos = p.c->cell_values[k];
            if (pos < 1 || !g.known(p.c->instance, pos)) continue;
            const auto& ph = phases_of_group[g.root(g.node(p.c->instance, pos))];
            reached.insert(ph.begin(), ph.end());
        }
        std::string missing;
        for (int code : {231, 232, 233})
            if (!reached.count(code))
                missing += (missing.empty() ? "L" : ", L") + std::to_string(code - 230);
        if (!missing.empty())
            add(wiring_finding::kind::motor_missing_phase, p.at,
                msg(msg_motor, {label_of(p), missing}));
    }

    // Loads and the voltages the supplies can bring to them, through every contact in any
    // position: one that is not theirs is a mistake of the drawing.
    const circuit_paths paths(s, table);
    for (const placed& p : parts) {
        const placed_component pc{p.at, p.c, p.d, p.name};
        const std::vector<int> ends = load_points(pc);
        if (ends.size() != 2 || made_for(p).empty()) continue;
        const int na = paths.node(p.c->instance, ends[0]), nb = paths.node(p.c->instance, ends[1]);
        if (na == 0 || nb == 0 || na == nb) continue;
        const auto ra = paths.routes_from(na), rb = paths.routes_from(nb);
        std::vector<std::string> wrong;
        for (const supply_pole& a : paths.poles()) {
            if (ra.reach(a.node) == circuit_paths::unreachable) continue;
            for (const supply_pole& b : paths.poles()) {
                if (rb.reach(b.node) == circuit_paths::unreachable) continue;
                const std::string v = voltage_between(a.code, b.code);
                if (!v.empty() && !works_on(p, v) &&
                    std::find(wrong.begin(), wrong.end(), v) == wrong.end())
                    wrong.push_back(v);
            }
        }
        if (wrong.empty()) continue;
        std::string said;
        for (const std::string& v : wrong)
            said += (said.empty() ? "" : ", ") + v;
        add(wiring_finding::kind::wrong_voltage, p.at,
            msg(msg_voltage, {label_of(p), trim(p.d->description), said, made_for(p)}));
    }

    // The drawing itself: a conductor over a component, two equipotentials on one line.
    for (int k = 1; k <= count; ++k) {
        const conductor& w = s.conductor_table[k];
        if (w.start_instance == 0 || w.end_instance == 0) continue;
        const route_fault f = route_faults(s, k);
        for (const cell_ref& c : f.crossed_cells) {
            const cell& x = s.cell_grid[c.folio][c.column][c.row];
            const auto it = by_instance.find(x.instance);
            const std::string label =
                it != by_instance.end() ? label_of(parts[it->second]) : std::string();
            wiring_finding found;
            found.what = wiring_finding::kind::conductor_across_component;
            found.place = grid_place{c.folio, c.column, c.row};
            found.conductor = k;
            found.text = msg(msg_across, {std::to_string(k), label});
            out.push_back(std::move(found));
        }
        for (int other : f.overlapped_rows) {
            if (other < k) continue; // each pair once
            wiring_finding found;
            found.what = wiring_finding::kind::conductors_overlap;
            found.conductor = k;
            const auto a = find_instance(s, static_cast<int>(w.start_instance));
            if (a) found.place = grid_place{a->folio, a->column, a->row};
            found.text = msg(msg_overlap, {std::to_string(k), std::to_string(other)});
            out.push_back(std::move(found));
        }
    }

    std::stable_sort(out.begin(), out.end(), [](const wiring_finding& a, const wiring_finding& b) {
        if (!a.place || !b.place) return !a.place && b.place;
        return *a.place < *b.place;
    });
    return out;
}

} // namespace pelor
