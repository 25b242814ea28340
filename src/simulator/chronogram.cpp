#include "simulator/chronogram.h"

#include "common/codepage.h"
#include "simulator/engine_support.h"

#include <algorithm>
#include <cmath>

namespace pelor {

using sim_detail::begins_with;
using sim_detail::in_range;
using sim_detail::one_of;

namespace {

// The level kind of a passive symbol by its sub-kind; active components read their state.
int kind_of(const symbol_definition& d) {
    if (d.behaviour_mode != 0) return 0;
    if (one_of(d.sub_kind, {0, 3, 5, 7, 11, 19, 20, 23, 44})) return 1;
    if (one_of(d.sub_kind, {2, 4, 6, 12, 14, 45, 47})) return 2;
    if (d.sub_kind == 18) return 3;
    return 0;
}

// The two terminals after the name, from the first two labels of the symbol and the
// cell's rank: contacts numbered by rank read "13-14" for rank 1 of "X3" and "X4".
std::string terminal_label(const symbol_definition& d, int rank) {
    const std::string l1 = trim(d.terminal_labels[1]), l2 = trim(d.terminal_labels[2]);
    const std::string r = std::to_string(rank);
    if (rank == 0 || rank == 5 || rank == 6) return l1 + "-" + l2;
    if (begins_with(d.terminal_labels[1], "X")) {
        std::string s = r;
        if (!l1.empty()) s += l1.back();
        s += "-" + r;
        if (!l2.empty()) s += l2.back();
        return s;
    }
    return r + l1 + r + l2;
}

std::string lower(const std::string& utf8) {
    return cp1252_to_utf8(cp1252_lower(utf8_to_cp1252(utf8)));
}

bool same_trace(const trace& a, const trace& b) {
    return a.instance == b.instance && a.name == b.name && a.label == b.label;
}

} // namespace

std::string trace_caption(const trace& t) {
    return t.name + t.label;
}

int trace_level(int kind, int state) {
    switch (kind) {
    case 1:
        return state;
    case 2:
        return state == 0 ? 1 : 0;
    case 3:
        return state == 1 || state == 2 ? 1 : 0;
    case 4:
        return state == 2 ? 1 : 0;
    default:
        return state > 0 ? 1 : 0;
    }
}

std::vector<trace> trace_candidates(const schematic& s,
                                    std::span<const symbol_definition> symbols) {
    std::vector<trace> out;
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s.cell_grid[f][c][r];
                if (x.symbol < 0 || x.symbol >= static_cast<int>(symbols.size()) ||
                    !in_range(x.instance, 1, max_instance))
                    continue;
                const symbol_definition& d = symbols[static_cast<std::size_t>(x.symbol)];
                const std::string n = trim(x.functional_name);
                if (n.empty() || begins_with(n, "Bn") || begins_with(n, "X") ||
                    begins_with(n, "D") || begins_with(x.functional_name, "T ") ||
                    begins_with(d.terminal_labels[1], "I"))
                    continue;
                trace t;
                t.folio = f;
                t.column = c;
                t.row = r;
                t.instance = x.instance;
                t.name = n;
                t.kind = kind_of(d);
                std::string label = terminal_label(d, x.rank);
                if (label.size() < 3)
                    label = "(" + label + ")";
                else
                    label = begins_with(n, "M") ? std::string() : "(" + label + ")";
                if (begins_with(n, "Z")) {
                    // Programmable-relay blocks show what they are.
                    const std::string what = trim(
                        d.description.substr(0, std::min<std::size_t>(10, d.description.size())));
                    label = what.empty() ? std::string() : "(" + what + ")";
                }
                // A supply's trace is its name alone: its outputs are not a contact.
                if (d.behaviour_mode == 5 || d.behaviour_mode == 52) label.clear();
                t.label = label;
                out.push_back(t);
                if (d.behaviour_mode == 0 && d.sub_kind == 18) {
                    // The second position of a stepping switch has its own trace.
                    t.label = "(23-24)";
                    t.kind = 4;
                    out.push_back(t);
                }
            }
    for (trace& t : out)
        if (t.label == "(-)") t.label.clear();
    sort_candidates(out);
    return out;
}

void sort_candidates(std::vector<trace>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(), [](const trace& a, const trace& b) {
        if (a.name.empty() != b.name.empty()) return b.name.empty();
        return lower(a.name + a.label) < lower(b.name + b.label);
    });
}

// ---- the slots --------------------------------------------------------------------------

int chronogram::used() const {
    int n = 0;
    while (n < max_traces && !slots_[n + 1].empty())
        ++n;
    return n;
}

void chronogram::clear() {
    slots_ = trace_slots{};
    marks_.clear();
    clock_ = chrono_trace_left;
}

void chronogram::clear_levels() {
    for (int k = 0; k <= max_traces; ++k)
        slots_[k].level = 0;
}

void chronogram::fill(const schematic& s, std::span<const symbol_definition> symbols) {
    candidates_ = trace_candidates(s, symbols);
    if (slots_[1].empty())
        for (int k = 1; k <= max_traces; ++k)
            slots_[k] = k <= static_cast<int>(candidates_.size()) ? candidates_[k - 1] : trace{};
    // A trace whose component is gone, renamed or renumbered leaves its slot; the others
    // take the cell and kind the component has now.
    for (trace& t : slots_) {
        if (t.empty()) continue;
        const auto it = std::find_if(candidates_.begin(), candidates_.end(),
                                     [&](const trace& c) { return same_trace(c, t); });
        if (it == candidates_.end()) {
            t = trace{};
        } else {
            const int level = t.level;
            t = *it;
            t.level = level;
        }
    }
    slots_[0] = trace{};
    slots_[10] = trace{};
    close_trace_gaps(slots_);
    filled_ = true;
}

void chronogram::restart() {
    marks_.clear();
    clock_ = chrono_trace_left;
}

void chronogram::sample(const schematic& s, double width) {
    chrono_mark m;
    for (int k = 1; k <= max_traces; ++k) {
        trace& t = slots_[k];
        if (t.empty()) continue;
        const int previous = t.level;
        const int state =
            in_range(t.instance, 1, max_instance) ? s.instance_table[t.instance][0] : 0;
        t.level = trace_level(t.kind, state) != 0 ? 1 : 0;
        m.level[k] = static_cast<std::int8_t>(t.level);
        m.changed[k] = t.level != previous;
    }
    const double right = std::max(chrono_trace_left, width - 1);
    // The clock adds up steps of 0.2: a hair short of the edge is at the edge.
    const bool at_edge = clock_ >= right - 1e-6;
    if (at_edge) clock_ = right;
    m.x = clock_;
    marks_.push_back(m);
    if (at_edge) {
        // The area moves left; what leaves it past x = 20 is gone.
        for (chrono_mark& old : marks_)
            old.x -= chrono_scroll_step;
        while (!marks_.empty() && marks_.front().x + chrono_segment <= chrono_trace_left)
            marks_.pop_front();
    }
    clock_ += chrono_sample_step;
}

int chronogram::slot_at(double y) const {
    if (!std::isfinite(y) || y < chrono_row) return 0;
    const int k = static_cast<int>(std::floor(y / chrono_row));
    return k >= 1 && k <= used() ? k : 0;
}

bool chronogram::shown(int c, int but) const {
    if (c < 0 || c >= static_cast<int>(candidates_.size())) return false;
    for (int k = 1; k <= max_traces; ++k)
        if (k != but && !slots_[k].empty() && same_trace(slots_[k], candidates_[c])) return true;
    return false;
}

bool chronogram::insert(int slot, int c) {
    const int n = used();
    if (n >= max_traces || slot < 1 || c < 0 || c >= static_cast<int>(candidates_.size()) ||
        shown(c))
        return false;
    slot = std::min(slot, n + 1);
    for (int k = n; k >= slot; --k)
        slots_[k + 1] = slots_[k];
    slots_[slot] = candidates_[c];
    slots_[slot].level = 0;
    restart();
    return true;
}

bool chronogram::replace(int slot, int c) {
    const int n = used();
    if (slot < 1 || slot > std::min(n + 1, max_traces) || c < 0 ||
        c >= static_cast<int>(candidates_.size()) || shown(c, slot))
        return false;
    slots_[slot] = candidates_[c];
    slots_[slot].level = 0;
    restart();
    return true;
}

bool chronogram::remove(int slot) {
    const int n = used();
    if (n < 2 || slot < 1 || slot > n) return false;
    slots_[slot] = trace{};
    close_trace_gaps(slots_);
    restart();
    return true;
}

int chronogram::next_slot() const {
    const int k = used() + 1;
    if (k > max_traces || k > static_cast<int>(candidates_.size())) return 0;
    return k;
}

bool chronogram::remove_last() {
    const int n = used();
    if (n < 2) return false;
    slots_[n] = trace{};
    restart();
    return true;
}

} // namespace pelor
