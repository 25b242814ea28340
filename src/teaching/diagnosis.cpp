/*
 * Builds a teacher's explanation of why a load is not in the wanted state. explain_state finds the
 * component at a grid place and builds circuit_paths with the simulator's current states. An
 * explainer then checks for unconnected terminals, picks the cheapest supply poles for the load's
 * terminals, and words the contacts on those routes through contact_clause, which names the coil
 * that moves each contact. Every component spoken of is added once to the explanation's places and
 * names, which are kept parallel. The explainer holds only references, so the simulator, message
 * table and paths must outlive it.
 */
#include "teaching/diagnosis.h"

#include "simulator/engine_support.h"
#include "symbols/connection_labels.h"

#include <algorithm>
#include <set>

namespace pelor {

namespace {

// Message numbers looked up in the message table through fill; the words each one holds live in
// that table, not here.
constexpr int msg_cut = 754, msg_still_fed = 755, msg_direct = 756, msg_unconnected = 695,
              msg_no_path = 757, msg_one_pole = 758, msg_not_fed = 759, msg_wrong_voltage = 760,
              msg_receives = 761, msg_phase_on = 762, msg_open_rest = 763, msg_open_operated = 764,
              msg_closed_rest = 765, msg_closed_operated = 766, msg_contact_open = 767,
              msg_contact_closed = 768, msg_no_coil = 769, msg_coil_named = 770, msg_open = 771,
              msg_closed = 772, msg_delay_running = 773, msg_nothing = 774;
// Message numbers of the state words chosen by component_state_words.
constexpr int word_pulled_in = 678, word_released = 679, word_lit = 680, word_dark = 681,
              word_running = 682, word_stopped = 683, word_operated = 684, word_state = 687,
              word_live = 785, word_dead = 786;
// The reach of a node no route gets to; pairs and phases with this reach are skipped before any
// cost is summed or compared.
constexpr int unreachable = circuit_paths::unreachable;
// A transformer whose primary is not fed: its own feed is explained, so deep at most.
constexpr int deepest = 2;

// Behaviour modes worded as motors; component_state_words gives modes 9 and 15 the same running or
// stopped wording.
bool motor_mode(int mode) {
    return mode == 6 || mode == 7 || mode == 10 || mode == 14 || mode == 16 || mode == 17 ||
           mode == 25 || mode == 26;
}

// A symbol counts as a lamp when its first name prefix starts with 'H'; name_prefixes must hold at
// least one entry, since element 0 is read directly.
bool lamp_like(const symbol_definition& d) {
    const std::string& p = d.name_prefixes[0];
    return !p.empty() && p[0] == 'H';
}

// Push buttons, switches, selectors and sensors: what the operator (or the process) moves.
bool operated_by_hand(const symbol_definition& d) {
    // Modes 11 and 13 count as hand-operated whatever their sub-kind; any other non-zero mode does
    // not, and mode 0 is decided by sub_kind below.
    if (d.behaviour_mode == 11 || d.behaviour_mode == 13) return true;
    if (d.behaviour_mode != 0) return false;
    const int k = d.sub_kind;
    return k == 3 || k == 4 || (k >= 5 && k <= 9) || (k >= 15 && k <= 18) || k == 22;
}

// Contacts moved by a coil of the same name (auxiliary and power contacts, timers, impulse
// relays, changeover contacts).
bool moved_by_coil(const symbol_definition& d) {
    // Only mode 0 symbols qualify; contact_clause then looks for a coil of the same name.
    if (d.behaviour_mode != 0) return false;
    const int k = d.sub_kind;
    return k == 0 || k == 2 || (k >= 10 && k <= 14) || k == 19;
}

// The separator is added only once some text has gathered, so leading empty parts add none:
// {"a","b"} with ", " gives "a, b", while {"","b"} gives "b".
std::string join(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : between) + p;
    return out;
}

// Words the cause for one load from its routes; it keeps no state besides its three references, so
// each call to why starts fresh.
class explainer {
  public:
    explainer(const simulator& sim, const message_table& m, const circuit_paths& paths)
        : sim_(sim), m_(m), paths_(paths) {}

    // Checks run in this order: unconnected terminals, then the off case (something still feeds a
    // running load), then three-terminal loads as motors, then two-terminal loads that are not
    // running. A component without load points gives an empty explanation, which is how contacts
    // and supplies are passed over; want forward or reverse on a two-terminal load behaves like
    // want on.
    explanation why(const placed_component& load, wanted_state want, int depth) {
        const std::vector<int> points = load_points(load);
        if (points.empty()) return {};
        explanation e;
        // A terminal no conductor reaches.
        std::vector<std::string> loose;
        for (int p : points)
            if (paths_.node(instance(load), p) == 0)
                loose.push_back(fill(msg_unconnected, {terminal(load, p), load.label()}));
        if (!loose.empty()) {
            e.text = join(loose, " ");
            mention(e, load);
            return e;
        }
        const bool running = sim_.state_of(instance(load)) != 0;
        if (want == wanted_state::off) {
            if (!running) return {};
            // Three load points are taken as a motor's windings; any other count is treated as a
            // two-terminal load, and only points 0 and 1 are traced.
            return points.size() == 3 ? motor_fed(load, points) : still_fed(load, points);
        }
        if (points.size() == 3) return motor_not_running(load, points, want);
        // A running two-terminal load already meets the wish, so nothing is said.
        if (running) return {};
        return not_fed(load, points, depth);
    }

  private:
    int instance(const placed_component& p) const { return p.c->instance; }

    std::string fill(int n, const std::vector<std::string>& args) const {
        return fill_message(m_.message(n), args);
    }

    // Falls back to the point number when the symbol has no label for that terminal in this
    // orientation and rank.
    std::string terminal(const placed_component& p, int point) const {
        std::string l = connection_label(*p.d, p.c->orientation, p.c->rank, point);
        return l.empty() ? std::to_string(point) : l;
    }

    // Each place is listed once; names grows in step with places, so index k of both refers to the
    // same component.
    void mention(explanation& e, const placed_component& p) const {
        if (std::find(e.places.begin(), e.places.end(), p.at) != e.places.end()) return;
        e.places.push_back(p.at);
        e.names.push_back(p.label());
    }

    int live_code(int node) const { return sim_.code_of_equipotential(node); }

    // The clauses of the links of a route that are (closed == true) or are not conducting,
    // once per contact; the contacts are mentioned.
    void clauses(const std::vector<const contact_link*>& route, bool closed,
                 std::vector<std::string>& out, explanation& e) const {
        for (const contact_link* l : route) {
            // Keeps only links whose conducting state matches closed; when listing closed links,
            // those with closing 2 are also left out.
            if (l->conducts != closed || (closed && l->closing == 2)) continue;
            const placed_component* c = paths_.component(l->instance);
            if (!c) continue;
            std::string clause = contact_clause(sim_, paths_, m_, *l);
            // A contact met on the routes of both terminals gives the same clause, which is kept
            // once.
            if (std::find(out.begin(), out.end(), clause) != out.end()) continue;
            out.push_back(std::move(clause));
            mention(e, *c);
        }
    }

    // The links of every cheapest route from a terminal to a pole, the supply's end first.
    // (Only the links that do not conduct are said from it: closed links on branches that
    // lead nowhere cost nothing either.)
    std::vector<const contact_link*> on_best_routes(const circuit_paths::routes& from,
                                                    const supply_pole& pole) const {
        return paths_.links_between(from, paths_.routes_from(pole.node));
    }

    // One closed route from a terminal to a pole, the supply's end first.
    std::vector<const contact_link*> closed_route(const circuit_paths::routes& from,
                                                  const supply_pole& pole) const {
        std::vector<const contact_link*> r = paths_.route_to(from, pole.node);
        // Reversed so that the links read from the supply's end, as the sentence names them.
        std::reverse(r.begin(), r.end());
        return r;
    }

    // The pole pair chosen for a load's two terminals; a stays null when no pair gives a voltage.
    struct choice {
        const supply_pole* a = nullptr;
        const supply_pole* b = nullptr;
        int cost = unreachable;
    };

    // The two poles the terminals can be fed from at least cost (a voltage the load takes
    // first among equal costs); `live_only` keeps the poles fed now.
    choice best_pair(const placed_component& load, const circuit_paths::routes& ra,
                     const circuit_paths::routes& rb, bool live_only) const {
        choice best;
        bool best_accepted = false;
        for (const supply_pole& pa : paths_.poles()) {
            if (ra.reach(pa.node) == unreachable) continue;
            // live_only drops poles whose node does not carry the pole's own code right now.
            if (live_only && live_code(pa.node) != pa.code) continue;
            for (const supply_pole& pb : paths_.poles()) {
                if (rb.reach(pb.node) == unreachable) continue;
                if (live_only && live_code(pb.node) != pb.code) continue;
                const std::string v = voltage_between(pa.code, pb.code);
                // Pairs for which voltage_between returns no voltage are skipped.
                if (v.empty()) continue;
                const int cost = ra.reach(pa.node) + rb.reach(pb.node);
                const bool accepted = rating_accepts(*load.d, v);
                // A strictly lower cost always wins; at equal cost, a pair whose voltage the
                // rating accepts replaces one it does not, and otherwise the first pair found
                // stays. Example: a pair costing 1 that is accepted loses to a pair costing 0 that
                // is not, because cost comes first.
                if (cost < best.cost || (cost == best.cost && accepted && !best_accepted)) {
                    best = {&pa, &pb, cost};
                    best_accepted = accepted;
                }
            }
        }
        return best;
    }

    // Explains a two-terminal load that is not running. The causes are tried in order: no usable
    // pole pair, open contacts on the cheapest routes, an unfed supply, and a voltage outside the
    // load's rating. The first that applies is the answer.
    explanation not_fed(const placed_component& load, const std::vector<int>& points, int depth) {
        explanation e;
        const int na = paths_.node(instance(load), points[0]);
        const int nb = paths_.node(instance(load), points[1]);
        const auto ra = paths_.routes_from(na), rb = paths_.routes_from(nb);
        // Poles count here whether they are fed or not, so a cut route and an unfed supply can be
        // told apart below.
        const choice c = best_pair(load, ra, rb, false);
        if (!c.a) {
            // No pair of poles: a terminal leads to no supply at all, or both lead to one pole.
            auto reaches_any = [&](const circuit_paths::routes& r) {
                return std::any_of(
                    paths_.poles().begin(), paths_.poles().end(),
                    [&](const supply_pole& p) { return r.reach(p.node) != unreachable; });
            };
            std::vector<std::string> said;
            // Each terminal that reaches no pole at all gets its own sentence.
            for (int k = 0; k < 2; ++k)
                if (!reaches_any(k == 0 ? ra : rb))
                    said.push_back(fill(msg_no_path, {terminal(load, points[k]), load.label()}));
            // Both terminals reach poles, yet no pair gives a voltage; the reachable poles are
            // named instead, each name once.
            if (said.empty()) {
                std::vector<std::string> names;
                for (const supply_pole& p : paths_.poles())
                    if (ra.reach(p.node) != unreachable || rb.reach(p.node) != unreachable) {
                        std::string n = pole_name(paths_, p);
                        if (std::find(names.begin(), names.end(), n) == names.end())
                            names.push_back(n);
                    }
                said.push_back(fill(msg_one_pole, {load.label(), join(names, ", ")}));
            }
            e.text = join(said, " ");
            mention(e, load);
            return e;
        }
        // A positive cost means the best routes cross links that do not conduct; those open
        // contacts, from both terminals, make up the cut sentence.
        if (c.cost > 0) {
            std::vector<std::string> open;
            clauses(on_best_routes(ra, *c.a), false, open, e);
            clauses(on_best_routes(rb, *c.b), false, open, e);
            e.text = fill(msg_cut, {join(open, " ; ")});
            mention(e, load);
            return e;
        }
        // Closed all the way: a supply that is not fed itself, or the wrong voltage.
        for (const supply_pole* p : {c.a, c.b}) {
            if (live_code(p->node) == p->code) continue;
            const placed_component* source = paths_.component(p->instance);
            if (!source) continue;
            e.text = fill(msg_not_fed, {source->label()});
            mention(e, *source);
            // depth starts at 0 and grows by one with each recursion, so at most two nested
            // explanations follow: 0 leads to 1, 1 leads to 2, and 2 stops.
            if (depth < deepest) {
                const placed_component* input = feeding_side(*source);
                if (input) {
                    const explanation deeper = why(*input, wanted_state::on, depth + 1);
                    if (!deeper.empty()) {
                        e.text += " " + deeper.text;
                        // Places from the nested explanation are merged without duplicates, and
                        // the name at the same index is copied with each, so places and names stay
                        // parallel.
                        for (std::size_t k = 0; k < deeper.places.size(); ++k)
                            if (std::find(e.places.begin(), e.places.end(), deeper.places[k]) ==
                                e.places.end()) {
                                e.places.push_back(deeper.places[k]);
                                e.names.push_back(deeper.names[k]);
                            }
                    }
                }
            }
            return e;
        }
        // All routes are closed and both poles are live, so only a voltage the rating rejects
        // remains to be said; if the rating accepts it, the explanation stays empty.
        const std::string v = voltage_between(live_code(na), live_code(nb));
        if (!v.empty() && !rating_accepts(*load.d, v)) {
            e.text = fill(msg_wrong_voltage, {load.label(), v, rating_of(*load.d)});
            mention(e, load);
        }
        return e;
    }

    // The side of a supply that feeds it: its own primary, or the same-named input of a
    // 24 V= supply.
    const placed_component* feeding_side(const placed_component& source) const {
        // A supply with load points of its own is fed through them, so it is its own feeding side.
        // Otherwise the first other component with the same non-empty name and load points is
        // taken.
        if (!load_points(source).empty()) return &source;
        for (const placed_component& p : paths_.components())
            if (&p != &source && !p.name.empty() && p.name == source.name &&
                !load_points(p).empty())
                return &p;
        return nullptr;
    }

    explanation still_fed(const placed_component& load, const std::vector<int>& points) {
        explanation e;
        const auto ra = paths_.routes_from(paths_.node(instance(load), points[0]));
        const auto rb = paths_.routes_from(paths_.node(instance(load), points[1]));
        // Only live poles count, and only a zero-cost pair, so a route crossing an open link is
        // not explained as a feed; otherwise nothing is said.
        const choice c = best_pair(load, ra, rb, true);
        if (!c.a || c.cost > 0) return e;
        std::vector<std::string> closed;
        clauses(closed_route(ra, *c.a), true, closed, e);
        clauses(closed_route(rb, *c.b), true, closed, e);
        // With no closed contact to name, the load is wired straight to its supply, and msg_direct
        // says so.
        e.text = closed.empty() ? fill(msg_direct, {load.label()})
                                : fill(msg_still_fed, {join(closed, " ; ")});
        mention(e, load);
        return e;
    }

    // The cheapest phase each winding end can reach.
    struct phase_feed {
        // The nearest phase pole for one winding terminal, with the routes from that terminal;
        // pole stays null when no phase is reachable.
        const supply_pole* pole = nullptr;
        circuit_paths::routes routes;
    };
    std::vector<phase_feed> phase_feeds(const placed_component& load,
                                        const std::vector<int>& points, bool live_only) const {
        std::vector<phase_feed> out;
        for (int p : points) {
            phase_feed f;
            f.routes = paths_.routes_from(paths_.node(instance(load), p));
            for (const supply_pole& pole : paths_.poles()) {
                // Only pole codes 231 to 233 are taken as phases, the ones pole_name calls L1 to
                // L3; neutral and other codes are never chosen.
                if (pole.code < 231 || pole.code > 233) continue;
                if (live_only && live_code(pole.node) != pole.code) continue;
                // Keeps the first pole with the lowest reach; an unreachable pole is never taken.
                if (!f.pole || f.routes.reach(pole.node) < f.routes.reach(f.pole->node))
                    if (f.routes.reach(pole.node) != unreachable) f.pole = &pole;
            }
            out.push_back(std::move(f));
        }
        return out;
    }

    std::string phases_received(const placed_component& load,
                                const std::vector<int>& points) const {
        std::vector<std::string> parts;
        for (int p : points) {
            // Reads the code now present on the terminal's node: 231 to 233 become L1 to L3, 50
            // becomes N, and anything else becomes the word for nothing.
            const int code = live_code(paths_.node(instance(load), p));
            const std::string phase = code >= 231 && code <= 233 ? "L" + std::to_string(code - 230)
                                      : code == 50               ? "N"
                                                                 : m_.message(msg_nothing);
            parts.push_back(fill(msg_phase_on, {terminal(load, p), phase}));
        }
        return fill(msg_receives, {load.label(), join(parts, ", ")});
    }

    explanation motor_not_running(const placed_component& load, const std::vector<int>& points,
                                  wanted_state want) {
        explanation e;
        const int st = sim_.state_of(instance(load));
        // States 1 and 3 count as forward, 2 and 4 as reverse, and 0 as stopped.
        const bool forward = st == 1 || st == 3, reverse = st == 2 || st == 4;
        // want on is met by any non-zero state, while forward and reverse need the matching
        // direction.
        if ((want == wanted_state::on && st != 0) || (want == wanted_state::forward && forward) ||
            (want == wanted_state::reverse && reverse))
            return e;
        if (st != 0) {
            // Running the other way: the order of the phases it receives.
            e.text = phases_received(load, points);
            mention(e, load);
            return e;
        }
        // Poles are taken whether fed or not, so a terminal that reaches no phase at all is told
        // apart from one cut by an open contact.
        const auto feeds = phase_feeds(load, points, false);
        std::vector<std::string> said, open;
        for (std::size_t k = 0; k < feeds.size(); ++k)
            if (!feeds[k].pole)
                said.push_back(fill(msg_no_path, {terminal(load, points[k]), load.label()}));
        if (!said.empty()) {
            e.text = join(said, " ");
            mention(e, load);
            return e;
        }
        for (const phase_feed& f : feeds)
            clauses(on_best_routes(f.routes, *f.pole), false, open, e);
        // When every phase is reached with no open contact, the cause lies in what the phases
        // carry, so the phases received are listed.
        e.text = open.empty() ? phases_received(load, points) : fill(msg_cut, {join(open, " ; ")});
        mention(e, load);
        return e;
    }

    // A motor that should be off but runs: the closed contacts are named for each terminal whose
    // nearest live phase is reached at zero cost. If there are none, the motor is said to be wired
    // directly.
    explanation motor_fed(const placed_component& load, const std::vector<int>& points) {
        explanation e;
        std::vector<std::string> closed;
        for (const phase_feed& f : phase_feeds(load, points, true))
            if (f.pole && f.routes.reach(f.pole->node) == 0)
                clauses(closed_route(f.routes, *f.pole), true, closed, e);
        e.text = closed.empty() ? fill(msg_direct, {load.label()})
                                : fill(msg_still_fed, {join(closed, " ; ")});
        mention(e, load);
        return e;
    }

    const simulator& sim_;
    const message_table& m_;
    const circuit_paths& paths_;
};

} // namespace

// Falls back to a numbered state word when the definition is missing. Otherwise the mode chooses
// between running, lit, live and pulled-in wording, and mode 0 components read as operated or
// released.
std::string component_state_words(const symbol_definition* d, int state, const message_table& m) {
    if (!d) return fill_message(m.message(word_state), {std::to_string(state)});
    const int mode = d->behaviour_mode;
    if (motor_mode(mode) || mode == 9 || mode == 15)
        return m.message(state == 0 ? word_stopped : word_running);
    if (lamp_like(*d)) return m.message(state == 0 ? word_dark : word_lit);
    // Transformers, converters, supplies: fed or not.
    if (mode == 3 || mode == 12 || mode == 20 || mode == 23)
        return m.message(state == 0 ? word_dead : word_live);
    if (mode != 0) return m.message(state == 0 ? word_released : word_pulled_in);
    return m.message(state == 0 ? word_released : word_operated);
}

// Phase and neutral codes give L1 to L3 or N. Any other pole is named by its supply's label plus
// its terminal label, by the label alone when the terminal has none, and by an empty string when
// the supply component is not found.
std::string pole_name(const circuit_paths& paths, const supply_pole& pole) {
    if (pole.code >= 231 && pole.code <= 233) return "L" + std::to_string(pole.code - 230);
    if (pole.code == 50) return "N";
    const placed_component* s = paths.component(pole.instance);
    if (!s) return std::string();
    const std::string t = connection_label(*s->d, s->c->orientation, s->c->rank, pole.point);
    return t.empty() ? s->label() : s->label() + " " + t;
}

// The wording is chosen in this order: hand-operated devices say rest or operated, coil-moved
// contacts name their coil and its state, and everything else only says open or closed.
std::string contact_clause(const simulator& sim, const circuit_paths& paths, const message_table& m,
                           const contact_link& link) {
    const placed_component* c = paths.component(link.instance);
    if (!c) return std::string();
    auto fill = [&](int n, const std::vector<std::string>& a) {
        return fill_message(m.message(n), a);
    };
    const std::string label = c->label();
    const int st = sim.state_of(link.instance);
    if (operated_by_hand(*c->d)) {
        if (link.conducts) return fill(st == 0 ? msg_closed_rest : msg_closed_operated, {label});
        return fill(st == 0 ? msg_open_rest : msg_open_operated, {label});
    }
    if (moved_by_coil(*c->d) && !c->name.empty()) {
        // The coil that moves it: the same name exactly, as the simulation reads it.
        const placed_component* coil = nullptr;
        const placed_component* nearly = nullptr;
        // Only components with a non-zero mode are taken as coils. An exact name match ends the
        // search, while the first match by name_key is kept for a name that is nearly the same.
        for (const placed_component& p : paths.components()) {
            if (p.d->behaviour_mode == 0) continue;
            if (p.name == c->name) {
                coil = &p;
                break;
            }
            if (!nearly && name_key(p.name) == name_key(c->name)) nearly = &p;
        }
        if (!coil) {
            // Without a coil, a conducting contact is simply called closed; an open one names the
            // near match, if there is one, through msg_coil_named.
            if (link.conducts) return fill(msg_closed, {label});
            return nearly ? fill(msg_coil_named, {label, nearly->name})
                          : fill(msg_no_coil, {label});
        }
        const int coil_state = sim.state_of(coil->c->instance);
        const int k = c->d->sub_kind;
        // Sub-kinds 11 and 12 with an energised coil and a link that does not conduct get the
        // msg_delay_running wording instead of the plain state.
        if (!link.conducts && coil_state != 0 && (k == 11 || k == 12))
            return fill(msg_delay_running, {label, coil->label()});
        return fill(link.conducts ? msg_contact_closed : msg_contact_open,
                    {label, coil->label(), component_state_words(coil->d, coil_state, m)});
    }
    return fill(link.conducts ? msg_closed : msg_open, {label});
}

// Reads the cell at folio, column and row, and builds circuit_paths with a callback that returns
// each instance's simulated state. It then asks the explainer, starting at depth 0; a cell with no
// component gives an empty explanation.
explanation explain_state(const simulator& sim, const std::vector<symbol_definition>& table,
                          const message_table& messages, grid_place at, wanted_state want) {
    const cell& x = sim.tables().cell_grid[at.folio][at.column][at.row];
    const circuit_paths paths(sim.tables(), table, [&sim](int i) { return sim.state_of(i); });
    const placed_component* load = paths.component(x.instance);
    if (!load) return {};
    explainer e(sim, messages, paths);
    return e.why(*load, want, 0);
}

} // namespace pelor
