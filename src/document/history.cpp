#include "document/history.h"

namespace pelor {

schematic_state capture_state(const schematic& s) {
    schematic copy = s;
    // Colours are a display matter; all of them, beyond the record's 100 conductors too.
    for (auto& c : copy.conductor_table)
        c.colour = 0;
    schematic_state state;
    state.image = encode_family(copy);
    state.tag_names = s.tag_names;
    return state;
}

schematic restore_state(const schematic_state& state) {
    // The bytes were written by encode_family: nothing is out of range.
    read_report report;
    schematic s = decode_family(state.image, report);
    s.tag_names = state.tag_names;
    return s;
}

void edit_history::reset(schematic_state first, bool saved) {
    states_.clear();
    states_.push_back(std::move(first));
    current_ = 0;
    saved_ = saved ? 0 : -1;
}

bool edit_history::record(schematic_state state) {
    if (current_ >= 0 && states_[static_cast<std::size_t>(current_)] == state) return false;
    // A new action after undoing: the undone states cannot come back.
    states_.erase(states_.begin() + (current_ + 1), states_.end());
    if (saved_ > current_) saved_ = -1;
    states_.push_back(std::move(state));
    current_ = size() - 1;
    while (size() > steps_ + 1) {
        states_.pop_front();
        --current_;
        saved_ = saved_ > 0 ? saved_ - 1 : -1;
    }
    return true;
}

const schematic_state* edit_history::undo() {
    if (!can_undo()) return nullptr;
    --current_;
    return &states_[static_cast<std::size_t>(current_)];
}

const schematic_state* edit_history::redo() {
    if (!can_redo()) return nullptr;
    ++current_;
    return &states_[static_cast<std::size_t>(current_)];
}

const schematic_state* edit_history::current() const {
    return current_ >= 0 ? &states_[static_cast<std::size_t>(current_)] : nullptr;
}

} // namespace pelor
