#pragma once
// The chronogram: up to nine traces of contacts or components, one horizontal line each,
// high while the contact conducts, sampled while the simulation runs.
//
// The panel's picture is kept as what was drawn on it: one mark per sample, at the x of
// the sample clock, in millimetres of the panel. Trace i (1..9) has its high line at
// y = 6i and its low line at y = 6i + 4; the names take x < 19.5 and the traces start at
// x = 20. Each sample moves the clock 0.2 mm to the right; once it reaches the right edge
// (the panel width W less 1 mm) every sample is drawn there and the trace area moves
// 0.25 mm to the left, the oldest marks leaving it.

#include "document/chronogram_file.h"
#include "document/schematic.h"
#include "symbols/symbol_definition.h"

#include <array>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace pelor {

inline constexpr double chrono_trace_left = 20.0; // the clock's start
inline constexpr double chrono_sample_step = 0.2; // clock advance per sample
inline constexpr double chrono_scroll_step = 0.25;
inline constexpr double chrono_segment = 0.4; // width of one sample's level segment
inline constexpr double chrono_row = 6.0;     // pitch of the traces
inline constexpr double chrono_high_to_low = 4.0;

// The candidates of a schematic: every component that may be traced, with its label and
// kind, sorted by name and label whatever their case.
std::vector<trace> trace_candidates(const schematic& s, std::span<const symbol_definition> symbols);
// The sort of the candidates (stable; blank names go last).
void sort_candidates(std::vector<trace>& candidates);
// The level of a trace from its instance's state: kind 1 the state itself, 2 high at
// rest, 3 high in positions 1 and 2, 4 high in position 2, 0 high when above 0.
int trace_level(int kind, int state);
// The text shown for a trace: its name followed by its label.
std::string trace_caption(const trace& t);

// One sample as drawn.
struct chrono_mark {
    double x = 0;                        // the clock at the sample
    std::array<std::int8_t, 10> level{}; // by slot 1..9
    std::array<bool, 10> changed{};      // the level differs from the sample before
};

class chronogram {
  public:
    // Builds the candidates; fills slots 1..9 with the first nine when slot 1 is empty;
    // drops the traces that no longer match a candidate (same instance, name and label)
    // and moves the others up.
    void fill(const schematic& s, std::span<const symbol_definition> symbols);
    const std::vector<trace>& candidates() const { return candidates_; }
    // Whether fill ran since the simulation started (the menu does nothing before).
    bool filled() const { return filled_; }
    void forget_fill() { filled_ = false; }

    trace_slots& slot_table() { return slots_; }
    const trace_slots& slot_table() const { return slots_; }
    // Traces in slots 1..9.
    int used() const;
    // No traces at all ("Nouveau", "Ouvrir").
    void clear();
    // Levels of slots 0..9 back to 0.
    void clear_levels();

    // The trace area empties and the clock goes back to its start.
    void restart();
    // One sample: every trace's level read from the state of its instance, drawn at the
    // clock (at most `width` - 1), the area moved on at the right edge, the clock advanced.
    void sample(const schematic& s, double width);
    double clock() const { return clock_; }
    const std::deque<chrono_mark>& marks() const { return marks_; }
    // The panel's height for the traces shown: 6n + 10.
    double height() const { return chrono_row * used() + 10; }

    // The slot of a row at y, or 0 when the row holds no trace.
    int slot_at(double y) const;
    // Whether candidate c (index into candidates()) is shown in a slot other than `but`.
    bool shown(int c, int but = 0) const;
    // "Ajouter" on the selected slot: candidate c goes there, that slot and those below
    // move down. Only while fewer than nine traces are shown.
    bool insert(int slot, int c);
    // "Modifier": candidate c replaces the trace of the slot (or fills the slot after the
    // last one).
    bool replace(int slot, int c);
    // "Supprimer": the slot is emptied and those below move up; the last trace stays.
    bool remove(int slot);
    // The slot the Add button fills: the one after the last used, 0 when there is none
    // (nine traces, or no candidate left for it).
    int next_slot() const;
    // The Remove button: the last trace goes, unless it is the only one.
    bool remove_last();

  private:
    trace_slots slots_{};
    std::vector<trace> candidates_;
    bool filled_ = false;
    double clock_ = chrono_trace_left;
    std::deque<chrono_mark> marks_;
};

} // namespace pelor
