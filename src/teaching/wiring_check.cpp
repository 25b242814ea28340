#include "teaching/wiring_check.h"

#include "common/codepage.h"
#include "simulator/engine_support.h"
#include "symbols/symbole.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace pelor {

namespace {

constexpr int msg_place = 692, msg_coil = 693, msg_contact = 694, msg_point = 695,
              msg_conductor = 696, msg_unnamed = 697, msg_two_coils = 698, msg_two_supplies = 699,
              msg_motor = 700, msg_no_supply = 701;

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

    // Terminals left loose (the outputs of a supply may stay unused).
    for (const placed& p : parts) {
        const int mode = p.d->behaviour_mode;
        if (mode == 5 || mode == 52 || mode == 51 || p.d->library_section() == 21) continue;
        for (int k = 1; k <= 8; ++k) {
            const int pos = p.c->cell_values[k];
            if (pos < 1 || pos > 16 || g.known(p.c->instance, pos)) continue;
            const int h = p.c->orientation == 1 ? horizontal_position(pos) : pos;
            // The label as the schematic shows it (contacts numbered by their rank).
            std::string label = h >= 1 && h <= 16
                                    ? terminal_label_text(trim(p.d->terminal_labels[h]), p.c->rank)
                                    : std::string();
            if (label.empty()) label = std::to_string(k);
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

    std::stable_sort(out.begin(), out.end(), [](const wiring_finding& a, const wiring_finding& b) {
        if (!a.place || !b.place) return !a.place && b.place;
        return *a.place < *b.place;
    });
    return out;
}

} // namespace pelor
