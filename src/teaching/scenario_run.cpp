/*
 * Runs a checked scenario on a schematic through a simulator and marks the result. scenario_runner
 * keeps the schematic, the symbol table and a simulator that reads queued answers from prompt_.
 * run() calls start() first, then sends each action to perform() and each expectation to judge().
 * events_ holds only the events of the last action. history_ holds every event since start, each
 * with an asked flag that short-circuit and fault expectations set; explain() reports the oldest
 * event no expectation has claimed.
 */
#include "teaching/scenario_run.h"

#include "common/codepage.h"
#include "symbols/symbole.h"
#include "teaching/diagnosis.h"

#include <algorithm>

namespace pelor {

namespace {

// Messages of the verdicts.
constexpr int msg_after = 670;               // Après « %1 »
constexpr int msg_at_start = 671;            // Au départ
constexpr int msg_missing = 673;             // %1 : %2 n'existe pas dans le schéma.
constexpr int msg_not_done = 674;            // « %1 » n'a pas pu être fait : %2 n'existe pas ...
constexpr int msg_no_short = 675;            // %1 : un court-circuit était attendu, ...
constexpr int msg_no_fault = 676;            // %1 : le défaut %2 était attendu, ...
constexpr int msg_unexpected = 677;          // %1 : rien ne devait être signalé, mais ... : %2
constexpr int msg_should_be_bare = 752;      // %1 devrait être %2, il est %3.
constexpr int msg_where = 753;               // %1 : %2
constexpr int msg_should_be_unsettled = 784; // %1 devrait être %2, mais il change sans arrêt.
// The operator's steps as the verdicts name them.
constexpr int step_press = 712, step_release = 713, step_click = 714, step_press_right = 715,
              step_wait = 716, step_temperature = 717, step_pressure = 718, step_level = 829,
              step_release_right = 719, step_click_right = 720;
// Expectations met.
constexpr int msg_is = 709, msg_reported = 710, msg_nothing = 711;
constexpr int word_stopped = 683, word_forward = 685, word_reverse = 686, word_state = 687,
              word_short = 688, word_low_speed = 812, word_high_speed = 813;
constexpr int first_fault_message = 277; // fault n is message 277 + n

// Behaviour modes treated as motors: judge picks such a cell to speak for a name when a direction
// or speed is expected.
bool motor_mode(int mode) {
    return mode == 6 || mode == 7 || mode == 10 || mode == 14 || mode == 16 || mode == 17 ||
           mode == 25 || mode == 26;
}

} // namespace

// Picks the verdict phrase by verb and by a "right" third word, so "release S2 right" fills
// step_release_right with "S2". A tick without a count reads as 1, and verbs with no phrase
// (answer, show, expect) come back as written.
std::string scenario_runner::step_phrase(const scenario_step& st) const {
    const std::string& v = st.verb();
    const bool right = st.words.size() > 2 && st.words[2] == "right";
    const std::string target = st.words.size() > 1 ? st.words[1] : std::string();
    int n = 0;
    if (v == "press") n = right ? step_press_right : step_press;
    if (v == "release") n = right ? step_release_right : step_release;
    if (v == "click") n = right ? step_click_right : step_click;
    if (n) return fill_message(message(n), {target});
    if (v == "tick") return fill_message(message(step_wait), {st.words.size() > 1 ? target : "1"});
    if (v == "temperature") return fill_message(message(step_temperature), {target, st.words[2]});
    if (v == "pressure") return fill_message(message(step_pressure), {target, st.words[2]});
    if (v == "level") return fill_message(message(step_level), {target, st.words[2]});
    return st.text();
}

// Results are in step order, so this is the earliest unmet one, or null when all are met.
const expectation_result* scenario_outcome::first_problem() const {
    for (const expectation_result& r : results)
        if (!r.met) return &r;
    return nullptr;
}

// Counts the expectations at rest (no_event, or a component off, stopped or 0) that come before
// the first other expectation. Actions between them do not end the count: "expect KM1 off; press
// S2; expect H1 off; expect KM1 on" gives 2. Parsing guarantees each expect has a second word.
int opening_expectations(const std::vector<scenario_step>& steps) {
    int n = 0;
    for (const scenario_step& st : steps) {
        if (st.verb() != "expect") continue;
        const std::string& what = st.words[1];
        const bool at_rest =
            what == "no_event" ||
            (what != "short_circuit" && what != "fault" && st.words.size() > 2 &&
             (st.words[2] == "off" || st.words[2] == "stopped" || st.words[2] == "0"));
        if (!at_rest) break;
        ++n;
    }
    return n;
}

// The simulator is given prompt_, which is where "answer" steps queue their replies.
scenario_runner::scenario_runner(schematic& s, const std::vector<symbol_definition>& table,
                                 const message_table& messages)
    : s_(s), table_(table), messages_(messages),
      sim_(std::make_unique<simulator>(s, table, messages, prompt_)) {}

// The start-up events become both the current events and the first unasked ones in history.
// Clearing after_ makes the expectations judged before any action say "Au départ".
void scenario_runner::start() {
    sim_->enter();
    events_ = sim_->take_events();
    history_.clear();
    for (const sim_event& e : events_)
        history_.push_back({e, false});
    after_.clear();
    after_phrase_.clear();
}

// Returns null for an empty cell or a symbol index outside the table.
const symbol_definition* scenario_runner::symbol_at(const grid_place& p) const {
    const cell& c = s_.cell_grid[p.folio][p.column][p.row];
    if (c.symbol < 0 || c.symbol >= static_cast<int>(table_.size())) return nullptr;
    return &table_[c.symbol];
}

int scenario_runner::state_at(const grid_place& p) const {
    return sim_->state_of(s_.cell_grid[p.folio][p.column][p.row].instance);
}

// Whether a press, release or click may aim at this symbol by name. Symbols with behaviour mode 0
// qualify by their sub_kind.
bool operator_component(const symbol_definition& d) {
    if (d.behaviour_mode == 11 || d.behaviour_mode == 13 || d.behaviour_mode == mode_pnp_detector)
        return true;
    if (d.behaviour_mode != 0) return false;
    const int k = d.sub_kind;
    return k == 3 || k == 4 || (k >= 5 && k <= 9) || k == 15 || k == 16 || k == 17 || k == 18 ||
           k == 23 || k == sub_fuse_that_blows || k == sub_reset_button;
}

// Scans folio, then column, then row, so matches come in that order. Empty cells and those with
// instance 0 or less are skipped, and names are compared by key, so "km 1" matches "KM1".
std::vector<grid_place> cells_with_name(const schematic& s, const std::string& key) {
    std::vector<grid_place> out;
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s.cell_grid[f][c][r];
                if (x.symbol < 0 || x.instance <= 0) continue;
                if (name_key(trim(x.functional_name)) == key) out.push_back({f, c, r});
            }
    return out;
}

// The cells of a name, only those carrying the target's terminal when it names one.
std::vector<grid_place> target_cells(const schematic& s,
                                     const std::vector<symbol_definition>& table,
                                     const component_target& t) {
    // cells_with_name already leaves out negative symbols, so only an index past the table needs
    // dropping here. A cell stays when one of its symbol's labels, adjusted by the cell's rank,
    // keys to the target terminal.
    std::vector<grid_place> out = cells_with_name(s, t.name);
    if (t.terminal.empty()) return out;
    std::erase_if(out, [&](const grid_place& p) {
        const cell& x = s.cell_grid[p.folio][p.column][p.row];
        if (x.symbol >= static_cast<int>(table.size())) return true;
        const symbol_definition& d = table[static_cast<std::size_t>(x.symbol)];
        for (const std::string& label : d.terminal_labels)
            if (!trim(label).empty() &&
                name_key(terminal_label_text(trim(label), x.rank)) == t.terminal)
                return false;
        return true;
    });
    return out;
}

// A cell target is taken as written if it holds any symbol. A name takes the first matching cell
// that is a pressure sensor for "pressure" or an operator component for other verbs; otherwise the
// result is empty.
std::optional<grid_place> step_target(const schematic& s,
                                      const std::vector<symbol_definition>& table,
                                      const scenario_step& step) {
    const component_target t = parse_target(step, 1);
    const bool pressure = step.verb() == "pressure";
    auto accept = [&](const grid_place& p) {
        const int sym = s.cell_grid[p.folio][p.column][p.row].symbol;
        if (sym < 0 || sym >= static_cast<int>(table.size())) return false;
        const symbol_definition& d = table[sym];
        return pressure ? is_pressure_sensor(d) : operator_component(d);
    };
    if (t.by_cell) {
        const grid_place p{t.folio, t.column, t.row};
        if (s.cell_grid[p.folio][p.column][p.row].symbol < 0) return std::nullopt;
        return p;
    }
    for (const grid_place& p : target_cells(s, table, t))
        if (accept(p)) return p;
    return std::nullopt;
}

std::vector<grid_place> scenario_runner::cells_named(const std::string& key) const {
    return cells_with_name(s_, key);
}

std::optional<grid_place> scenario_runner::target_of(const scenario_step& step) const {
    return step_target(s_, table_, step);
}

bool scenario_runner::perform(const scenario_step& st) {
    const std::string& v = st.verb();
    // Both the step text and its phrase are recorded before anything else, so even an answer
    // becomes the "after" of the next verdicts.
    after_ = st.text();
    after_phrase_ = step_phrase(st);
    if (v == "answer") {
        prompt_.answers.push_back(st.words[1] == "yes");
        return true; // answers the next question; the events stay those of the last action
    }
    // From here on events_ is cleared, so a press on a missing target leaves no events for the
    // next expectation.
    events_.clear();
    auto take = [&] {
        for (sim_event& e : sim_->take_events()) {
            history_.push_back({e, false});
            events_.push_back(std::move(e));
        }
    };
    if (v == "press" || v == "release" || v == "click") {
        const auto p = target_of(st);
        if (!p) return false;
        const int button = st.words.size() > 2 && st.words[2] == "right" ? 2 : 1;
        // press sends only action 1 and release only action 0, while click sends both in that
        // order. The right button is 2 and any other is 1.
        if (v != "release") sim_->operator_action_at(p->folio, p->column, p->row, 1, button);
        if (v != "press") sim_->operator_action_at(p->folio, p->column, p->row, 0, button);
    } else if (v == "tick") {
        const int n = st.words.size() > 1 ? std::stoi(st.words[1]) : 1;
        // Each second moves the clock on by one and then ticks, so "tick 3" gives three clock
        // steps and three ticks.
        for (int k = 0; k < n; ++k) {
            sim_->set_clock(sim_->clock() + 1);
            sim_->tick();
        }
    } else if (v == "temperature") {
        sim_->set_temperature(std::stoi(st.words[1]), std::stoi(st.words[2]));
    } else if (v == "pressure") {
        const auto p = target_of(st);
        if (!p) return false;
        sim_->set_pressure(p->folio, p->column, p->row, std::stoi(st.words[2]));
    } else if (v == "level") {
        sim_->set_level(std::stoi(st.words[1]), std::stoi(st.words[2]));
    }
    take();
    return true;
}

std::string scenario_runner::state_words(const grid_place& p, int state) const {
    return component_state_words(symbol_at(p), state, messages_);
}

// The description is preferred to the text. Each run of newlines becomes a single blank, so "a\nb"
// and "a\n\n\nb" both become "a b".
std::string scenario_runner::said(const sim_event& e) {
    std::string t = e.description.empty() ? e.text : e.description;
    for (std::size_t at = 0; (at = t.find('\n', at)) != std::string::npos;) {
        // Paragraphs become one line: "a.\n\nb" -> "a. b".
        std::size_t end = at;
        while (end < t.size() && t[end] == '\n')
            ++end;
        t.replace(at, end - at, " ");
    }
    return t;
}

// Only short-circuit and fault expectations mark events as asked, so a warning nobody expected
// stays first here for the rest of the run.
const sim_event* scenario_runner::first_unasked_event() const {
    for (const seen_event& e : history_)
        if (!e.asked) return &e.event;
    return nullptr;
}

void scenario_runner::explain(expectation_result& r, const grid_place& principal,
                              const std::string& how) {
    // What the simulation reported comes first: a pupil must mend that before anything.
    if (const sim_event* e = first_unasked_event()) {
        r.explanation = said(*e);
        r.cause_components = e->components;
        for (const std::string& name : e->components)
            for (const grid_place& p : cells_named(name_key(name)))
                if (std::find(r.places.begin(), r.places.end(), p) == r.places.end())
                    r.places.push_back(p);
        return;
    }
    // low_speed and high_speed fall to the last branch and ask explain_state for on. A numeric
    // state returns just below with no explanation.
    const wanted_state want = how == "on"                        ? wanted_state::on
                              : how == "forward"                 ? wanted_state::forward
                              : how == "reverse"                 ? wanted_state::reverse
                              : how == "off" || how == "stopped" ? wanted_state::off
                                                                 : wanted_state::on;
    if (how != "on" && how != "off" && how != "forward" && how != "reverse" && how != "stopped" &&
        how != "low_speed" && how != "high_speed")
        return;
    const explanation x = explain_state(*sim_, table_, messages_, principal, want);
    r.explanation = x.text;
    r.cause_components = x.names;
    // New places are appended after the ones judge already set, without duplicates, so the
    // principal stays first.
    for (const grid_place& p : x.places)
        if (std::find(r.places.begin(), r.places.end(), p) == r.places.end()) r.places.push_back(p);
}

expectation_result scenario_runner::judge(const scenario_step& e) {
    expectation_result r;
    r.line = e.line;
    r.after = after_;
    r.expect = e.text();
    // The context is "at start" until an action is performed, then "after" the last action's
    // phrase.
    const std::string context =
        after_.empty() ? message(msg_at_start) : fill_message(message(msg_after), {after_phrase_});
    auto where = [&](const std::string& sentence) {
        return fill_message(message(msg_where), {context, sentence});
    };
    const std::string& what = e.words[1];
    // When the simulator is not simulating, no fault is counted.
    const int fault_now = sim_->simulating() ? sim_->state().fault_kind : 0;
    // What the simulation says now, in its own words.
    auto reported = [&] {
        std::vector<std::string> out;
        for (const sim_event& ev : events_) {
            std::string w = said(ev);
            if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
        }
        std::string joined;
        for (const std::string& w : out)
            joined += (joined.empty() ? "" : " ") + w;
        return joined;
    };
    auto mark_asked = [&](auto&& wanted) {
        for (seen_event& h : history_)
            if (wanted(h.event)) h.asked = true;
    };

    // Only the last action's events count, but every matching event in history is marked asked,
    // older ones included.
    if (what == "short_circuit") {
        auto is_short = [](const sim_event& ev) {
            // A blown fuse is what a short circuit through it looks like.
            return ev.what == sim_event::kind::short_circuit ||
                   ev.what == sim_event::kind::blown_fuse;
        };
        r.met = std::any_of(events_.begin(), events_.end(), is_short);
        if (r.met) mark_asked(is_short);
        r.expected = message(word_short);
        r.actual = reported();
        r.message = r.met ? fill_message(message(msg_reported), {context, r.expected})
                          : fill_message(message(msg_no_short), {context});
        return r;
    }
    // parse_scenario limits n to 1..12. When the message table has no text for that fault, the
    // expectation's own words, such as "fault 4", are shown instead.
    if (what == "fault") {
        const int n = std::stoi(e.words[2]);
        auto is_fault = [n](const sim_event& ev) {
            return ev.what == sim_event::kind::fault && ev.fault == n;
        };
        // A fault still there after the next action is not shown again, but it is there.
        r.met = fault_now == n || std::any_of(events_.begin(), events_.end(), is_fault);
        if (r.met) mark_asked(is_fault);
        r.expected = message(first_fault_message + n);
        if (r.expected.empty()) r.expected = e.words[1] + " " + e.words[2];
        r.actual = reported();
        r.message = r.met ? fill_message(message(msg_reported), {context, r.expected})
                          : fill_message(message(msg_no_fault), {context, r.expected});
        return r;
    }
    // A fault still active from an earlier action fails no_event even when the last action
    // reported nothing, because its message is put in instead. The components named by the events
    // are collected once each, with their cells.
    if (what == "no_event") {
        std::string seen = reported();
        if (seen.empty() && fault_now >= 1 && fault_now <= 12)
            seen = message(first_fault_message + fault_now);
        r.met = seen.empty();
        r.actual = seen;
        if (!r.met)
            for (const sim_event& ev : events_)
                for (const std::string& name : ev.components) {
                    if (std::find(r.cause_components.begin(), r.cause_components.end(), name) ==
                        r.cause_components.end())
                        r.cause_components.push_back(name);
                    for (const grid_place& p : cells_named(name_key(name)))
                        if (std::find(r.places.begin(), r.places.end(), p) == r.places.end())
                            r.places.push_back(p);
                }
        r.explanation = r.met ? std::string() : seen;
        r.message = r.met ? fill_message(message(msg_nothing), {context})
                          : fill_message(message(msg_unexpected), {context, seen});
        return r;
    }

    // A component, or every component of a functional name.
    const component_target t = parse_target(e, 1);
    std::vector<grid_place> cells;
    // A cell target counts only if it holds a symbol. A missing component leaves met as the
    // result's default and gives no explanation.
    if (t.by_cell) {
        if (s_.cell_grid[t.folio][t.column][t.row].symbol >= 0)
            cells.push_back({t.folio, t.column, t.row});
    } else {
        cells = target_cells(s_, table_, t);
    }
    r.places = cells;
    if (cells.empty()) {
        r.message = fill_message(message(msg_missing), {context, t.written});
        return r;
    }
    // The component that speaks for the name: the motor for a direction, else the first
    // active one (coil, lamp, motor), else the first.
    const std::string& how = e.words[2];
    const bool speed = how == "low_speed" || how == "high_speed";
    const bool direction = how == "forward" || how == "reverse" || how == "stopped" || speed;
    // The principal is the first motor-mode cell for a direction or speed, or the first cell with
    // a non-zero behaviour mode otherwise. When none qualifies it is the first cell found.
    grid_place principal = cells.front();
    for (const grid_place& p : cells) {
        const symbol_definition* d = symbol_at(p);
        if (d && (direction ? motor_mode(d->behaviour_mode) : d->behaviour_mode != 0)) {
            principal = p;
            break;
        }
    }
    // The component judged first among the places (a window shows its folio).
    std::rotate(r.places.begin(), std::find(r.places.begin(), r.places.end(), principal),
                std::find(r.places.begin(), r.places.end(), principal) + 1);
    // The name as the copy writes it ("km1"), the cell as the scenario does.
    const std::string shown =
        t.by_cell
            ? t.written
            : trim(s_.cell_grid[principal.folio][principal.column][principal.row].functional_name);
    // on and off look at every cell of the name: on is met if any state is non-zero, and off only
    // if all are zero. The other forms read the principal alone.
    const int st = state_at(principal);
    bool any_on = false;
    for (const grid_place& p : cells)
        any_on = any_on || state_at(p) != 0;
    if (how == "on") {
        r.met = any_on;
        r.expected = state_words(principal, 1);
    } else if (how == "off") {
        r.met = !any_on;
        r.expected = state_words(principal, 0);
    } else if (how == "forward") {
        r.met = st == 1 || st == 3;
        r.expected = message(word_forward);
    } else if (how == "reverse") {
        r.met = st == 2 || st == 4;
        r.expected = message(word_reverse);
    } else if (how == "stopped") {
        r.met = st == 0;
        r.expected = message(word_stopped);
    } else if (speed) {
        // A two-speed motor: states 3/4 on its low-speed winding, 1/2 on its high-speed one.
        r.met = how == "low_speed" ? st == 3 || st == 4 : st == 1 || st == 2;
        r.expected = message(how == "low_speed" ? word_low_speed : word_high_speed);
    } else {
        const int want = std::stoi(how);
        r.met = st == want;
        r.expected = fill_message(message(word_state), {how});
    }
    // Speed and direction are told back in words from the principal's state. For off, 1 is shown
    // when any cell is on, so the message names what breaks the rule.
    if (speed)
        r.actual = st == 0   ? message(word_stopped)
                   : st <= 2 ? message(word_high_speed)
                             : message(word_low_speed);
    else if (how == "forward" || how == "reverse")
        r.actual = st == 0 ? message(word_stopped)
                           : message(st == 1 || st == 3 ? word_forward : word_reverse);
    else if (how == "on" || how == "off" || how == "stopped")
        r.actual = state_words(principal, how == "off" ? (any_on ? 1 : 0) : st);
    else
        r.actual = fill_message(message(word_state), {std::to_string(st)});
    // A circuit that does not settle shows no state worth judging: whatever the last
    // calculation left, the expectation is not met.
    const bool unsettled = std::any_of(events_.begin(), events_.end(), [](const sim_event& ev) {
        return ev.what == sim_event::kind::unstable;
    });
    // Any unstable event from the last action overrides the state check, whatever it gave.
    if (unsettled) r.met = false;
    if (r.met) {
        r.message = fill_message(message(msg_is), {context, shown, r.actual});
        return r;
    }
    explain(r, principal, how);
    const std::string should =
        unsettled ? fill_message(message(msg_should_be_unsettled), {shown, r.expected})
                  : fill_message(message(msg_should_be_bare), {shown, r.expected, r.actual});
    // When the explanation is an unclaimed event it comes before the sentence about the state. Any
    // other explanation follows it.
    const bool event_first = !r.explanation.empty() && first_unasked_event() != nullptr;
    r.message = where(event_first             ? r.explanation + " " + should
                      : r.explanation.empty() ? should
                                              : should + " " + r.explanation);
    return r;
}

// Show steps are skipped. An action that cannot be done leaves a result that is not counted,
// naming the step and the component it wanted.
scenario_outcome scenario_runner::run(const std::vector<scenario_step>& steps) {
    scenario_outcome out;
    start();
    for (const scenario_step& st : steps) {
        if (st.verb() == "expect") {
            expectation_result r = judge(st);
            ++out.total;
            if (r.met) ++out.met;
            out.results.push_back(std::move(r));
        } else if (st.verb() != "show" && !perform(st)) {
            expectation_result r;
            r.line = st.line;
            r.after = st.text();
            r.counted = false;
            r.message = fill_message(message(msg_not_done), {step_phrase(st), st.words[1]});
            out.results.push_back(std::move(r));
        }
    }
    // The mark: expectations met up to the first miss, the opening ones left out.
    const int opening = opening_expectations(steps);
    const bool only_opening = opening >= out.total;
    out.mark.out_of = only_opening ? out.total : out.total - opening;
    int seen = 0;
    // Uncounted results are passed over, but the first unmet result ends the count. With five
    // expectations, two of them opening, met, met, met, missed, met gives a score of 1 out of 3.
    for (const expectation_result& r : out.results) {
        if (!r.met) break;
        if (!r.counted) continue;
        if (++seen > opening || only_opening) ++out.mark.score;
    }
    return out;
}

} // namespace pelor
