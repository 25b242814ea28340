#include "teaching/behaviour_recorder.h"

#include "common/codepage.h"
#include "teaching/scenario_run.h"

#include <algorithm>

namespace pelor {

namespace {

bool motor_mode(int mode) {
    return mode == 6 || mode == 7 || mode == 10 || mode == 14 || mode == 16 || mode == 17 ||
           mode == 25 || mode == 26;
}

bool supply_mode(int mode) {
    return mode == 5 || mode == 52 || mode == 51;
}

std::string cell_word(const grid_place& p) {
    return "@" + std::to_string(p.folio + 1) + "," + std::to_string(p.column + 1) + "," +
           std::to_string(p.row + 1);
}

} // namespace

behaviour_recorder::behaviour_recorder(const schematic& s,
                                       const std::vector<symbol_definition>& table,
                                       const simulator& sim)
    : s_(s), table_(table), sim_(sim) {}

void behaviour_recorder::start() {
    watched_.clear();
    lines_.clear();
    pending_ticks_ = 0;
    press_line_.reset();
    pending_release_.reset();
    // What a teacher expects things of: coils, lamps, motors, transformers, by name (or by
    // cell for one without a name), in the order of the grid.
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s_.cell_grid[f][c][r];
                if (x.symbol < 0 || x.symbol >= static_cast<int>(table_.size()) || x.instance <= 0)
                    continue;
                const symbol_definition& d = table_[x.symbol];
                if (d.behaviour_mode == 0 || supply_mode(d.behaviour_mode)) continue;
                const std::string key = name_key(trim(x.functional_name));
                const grid_place at{f, c, r};
                if (key.empty()) {
                    watched_.push_back({cell_word(at), {at}, motor_mode(d.behaviour_mode), ""});
                    continue;
                }
                const bool seen = std::any_of(watched_.begin(), watched_.end(),
                                              [&](const watched& w) { return w.name == key; });
                if (seen) continue;
                watched w{key, cells_with_name(s_, key), false, ""};
                // A motor answers for its name's direction.
                for (const grid_place& p : w.cells) {
                    const int sym = s_.cell_grid[p.folio][p.column][p.row].symbol;
                    if (sym >= 0 && sym < static_cast<int>(table_.size()) &&
                        motor_mode(table_[sym].behaviour_mode)) {
                        w.motor = true;
                        w.cells = {p};
                    }
                }
                watched_.push_back(std::move(w));
            }
    for (watched& w : watched_) {
        w.last = state_word(w);
        add("expect " + w.name + " " + w.last, true);
    }
    temperatures_.clear();
    levels_.clear();
    for (int zone = 1; zone <= 3; ++zone) {
        temperatures_.push_back(sim_.temperature(zone));
        levels_.push_back(sim_.level(zone));
    }
    pressures_.clear();
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s_.cell_grid[f][c][r];
                if (x.symbol < 0 || x.symbol >= static_cast<int>(table_.size()) ||
                    !is_pressure_sensor(table_[x.symbol]))
                    continue;
                pressures_.emplace_back(step_name({f, c, r}, "pressure"),
                                        sim_.pressure(x.instance));
            }
}

std::string behaviour_recorder::state_word(const watched& w) const {
    if (w.motor) {
        const cell& x = s_.cell_grid[w.cells[0].folio][w.cells[0].column][w.cells[0].row];
        const int st = sim_.state_of(x.instance);
        if (st == 0) return "stopped";
        // Two-speed motors (separate windings, Dahlander): the speed says more than the way.
        if (x.symbol >= 0 && x.symbol < static_cast<int>(table_.size()) &&
            (table_[x.symbol].behaviour_mode == 17 || table_[x.symbol].behaviour_mode == 7))
            return st <= 2 ? "high_speed" : "low_speed";
        return st == 1 || st == 3 ? "forward" : "reverse";
    }
    const bool on = std::any_of(w.cells.begin(), w.cells.end(), [&](const grid_place& p) {
        return sim_.state_of(s_.cell_grid[p.folio][p.column][p.row].instance) != 0;
    });
    return on ? "on" : "off";
}

std::string behaviour_recorder::step_name(const grid_place& at, const char* verb) const {
    // The name when a step of that name finds this very cell; else the cell itself.
    const std::string key =
        name_key(trim(s_.cell_grid[at.folio][at.column][at.row].functional_name));
    if (!key.empty()) {
        const auto found = step_target(s_, table_, {0, {verb, key}});
        if (found && *found == at) return key;
    }
    return cell_word(at);
}

void behaviour_recorder::add(std::string line, bool expectation) {
    if (!expectation) press_line_.reset();
    lines_.push_back(std::move(line));
}

void behaviour_recorder::flush_ticks() {
    if (pending_ticks_ == 0) return;
    add("tick " + std::to_string(pending_ticks_), false);
    pending_ticks_ = 0;
}

void behaviour_recorder::operated(const grid_place& at, bool press, bool right) {
    // A click on a coil or a lamp does nothing in a simulation: no step either.
    const int sym = s_.cell_grid[at.folio][at.column][at.row].symbol;
    if (sym < 0 || sym >= static_cast<int>(table_.size()) || !operator_component(table_[sym]))
        return;
    flush_ticks();
    const std::string step = step_name(at, press ? "press" : "release") + (right ? " right" : "");
    if (!press && press_line_ && lines_[*press_line_] == "press " + step) {
        // Written once the release has settled: a click when it changed nothing.
        pending_release_ = step;
        return;
    }
    if (!press) {
        add("release " + step, false);
        return;
    }
    add("press " + step, false);
    press_line_ = lines_.size() - 1;
}

void behaviour_recorder::ticked() {
    // A press held while time goes by stays a press.
    press_line_.reset();
    ++pending_ticks_;
}

void behaviour_recorder::settled(const std::vector<sim_event>& events) {
    // The sensor panels: a new temperature or pressure is a step of its own.
    for (int zone = 1; zone <= 3; ++zone) {
        const int t = sim_.temperature(zone);
        if (t == temperatures_[zone - 1]) continue;
        flush_ticks();
        temperatures_[zone - 1] = t;
        add("temperature " + std::to_string(zone) + " " + std::to_string(t), false);
    }
    for (int tank = 1; tank <= 3; ++tank) {
        const int v = sim_.level(tank);
        if (v == levels_[tank - 1]) continue;
        flush_ticks();
        levels_[tank - 1] = v;
        add("level " + std::to_string(tank) + " " + std::to_string(v), false);
    }
    for (int f = 0, k = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s_.cell_grid[f][c][r];
                if (x.symbol < 0 || x.symbol >= static_cast<int>(table_.size()) ||
                    !is_pressure_sensor(table_[x.symbol]))
                    continue;
                auto& [name, last] = pressures_[static_cast<std::size_t>(k++)];
                const int p = sim_.pressure(x.instance);
                if (p == last) continue;
                flush_ticks();
                last = p;
                add("pressure " + name + " " + std::to_string(p), false);
            }

    std::vector<std::string> changed;
    for (watched& w : watched_) {
        const std::string now = state_word(w);
        if (now == w.last) continue;
        w.last = now;
        changed.push_back("expect " + w.name + " " + now);
    }
    for (const sim_event& e : events) {
        const bool shorted = e.what == sim_event::kind::short_circuit ||
                             e.what == sim_event::kind::blown_fuse;
        const std::string line = shorted ? "expect short_circuit"
                                 : e.what == sim_event::kind::fault
                                     ? "expect fault " + std::to_string(e.fault)
                                     : "# le schéma ne se stabilise pas";
        if (std::find(changed.begin(), changed.end(), line) == changed.end())
            changed.push_back(line);
    }
    if (pending_release_) {
        if (changed.empty()) {
            lines_[*press_line_] = "click " + *pending_release_;
            press_line_.reset();
        } else {
            add("release " + *pending_release_, false);
        }
        pending_release_.reset();
    }
    if (changed.empty()) return;
    // Time that changed something is written before what it changed.
    flush_ticks();
    for (std::string& line : changed)
        add(std::move(line), true);
}

std::string behaviour_recorder::text() const {
    std::string out;
    for (const std::string& l : lines_)
        out += l + "\n";
    if (pending_ticks_ > 0) out += "tick " + std::to_string(pending_ticks_) + "\n";
    return out;
}

} // namespace pelor
