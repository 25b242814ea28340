#pragma once
// The undo history of one open schematic: the state after each user action.
//
// A state is kept as the bytes its working copy holds (the document record and the side
// files, some thirty kilobytes) rather than as the live tables (several hundred), so that a
// hundred steps of several open schematics stay small. Restoring a state decodes it the way
// opening a file does.

#include "document/schematic.h"
#include "document/schematic_file.h"

#include <array>
#include <deque>
#include <string>

namespace pelor {

// Steps that can be undone in each open schematic.
inline constexpr int undo_steps = 100;

struct schematic_state {
    family_image image;
    std::array<std::string, 21> tag_names; // the prefix rows, which no file keeps
    bool operator==(const schematic_state&) const = default;
};

// The state of the live tables: conductors compacted, their colours (a selection, the
// simulation) left out. The live tables are not changed.
schematic_state capture_state(const schematic& s);
// The live tables of a state.
schematic restore_state(const schematic_state& state);

class edit_history {
  public:
    explicit edit_history(int steps = undo_steps) : steps_(steps < 1 ? 1 : steps) {}

    // Starts again from one state: opening a file, a new or a recovered schematic. `saved`
    // tells whether that state is the one on disk.
    void reset(schematic_state first, bool saved);
    bool empty() const { return states_.empty(); }

    // The state after a user action. An action that changed nothing records nothing; the
    // states undone before it are dropped, and beyond the step limit the oldest goes.
    // Returns true when a step was recorded.
    bool record(schematic_state state);

    bool can_undo() const { return current_ > 0; }
    bool can_redo() const { return current_ >= 0 && current_ + 1 < size(); }
    int undo_count() const { return current_ > 0 ? current_ : 0; }
    int redo_count() const { return can_redo() ? size() - 1 - current_ : 0; }
    // Moves one step back (or forward) and gives the state to restore; null when there is
    // none.
    const schematic_state* undo();
    const schematic_state* redo();
    const schematic_state* current() const;

    // The current state is now the one on disk.
    void mark_saved() { saved_ = current_; }
    // True unless the current state is the one last saved (also true once that state has
    // left the history).
    bool modified() const { return current_ < 0 || saved_ != current_; }

  private:
    int size() const { return static_cast<int>(states_.size()); }
    std::deque<schematic_state> states_;
    int current_ = -1;
    int saved_ = -1; // -1: the saved state is not in the history
    int steps_;
};

} // namespace pelor
