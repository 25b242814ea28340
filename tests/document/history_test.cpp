// The undo history: steps recorded per action, undone and redone, limited, and whether the
// schematic changed since it was saved.

#include "common/codepage.h"
#include "document/history.h"

#include <gtest/gtest.h>

using namespace pelor;

namespace {

// A schematic with `n` components in a row, named KA1..KAn, and a conductor between the
// first two.
schematic with_components(int n) {
    schematic s;
    for (int i = 0; i < n; ++i) {
        cell& c = s.at(0, i, 2);
        c.symbol = 40;
        c.orientation = 0;
        c.instance = i + 1;
        c.cell_values[1] = 1;
        c.cell_values[2] = 2;
        c.functional_name = "KA" + std::to_string(i + 1);
    }
    if (n >= 2) {
        conductor& w = s.conductor_table[1];
        w.equipotential = 7;
        w.start_instance = 1;
        w.start_point = 2;
        w.end_instance = 2;
        w.end_point = 1;
        w.vertices = {8, 24, 10.5f, 24, 10.5f, 24, 10.5f, 24, 10.5f, 24, 12, 24};
        s.conductor_count = 1;
    }
    return s;
}

int components(const schematic& s) {
    int n = 0;
    for (const auto& folio : s.cell_grid)
        for (const auto& column : folio)
            for (const auto& c : column)
                n += c.symbol >= 0;
    return n;
}

} // namespace

TEST(History, UndoAndRedoWalkTheStatesOfTheActions) {
    edit_history h;
    h.reset(capture_state(schematic{}), true);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(h.record(capture_state(with_components(n))));
    EXPECT_EQ(h.undo_count(), 3);
    EXPECT_FALSE(h.can_redo());

    // Back two steps, forward one: each state is the schematic as it was.
    EXPECT_EQ(components(restore_state(*h.undo())), 2);
    const schematic one = restore_state(*h.undo());
    EXPECT_EQ(components(one), 1);
    EXPECT_EQ(trim(one.at(0, 0, 2).functional_name), "KA1");
    EXPECT_EQ(h.redo_count(), 2);
    const schematic two = restore_state(*h.redo());
    EXPECT_EQ(components(two), 2);
    EXPECT_EQ(two.conductor_table[1].equipotential, 7);
    EXPECT_EQ(two.conductor_count, 1);

    // A new action drops what was undone.
    schematic other = with_components(2);
    other.title.title = "Autre";
    EXPECT_TRUE(h.record(capture_state(other)));
    EXPECT_FALSE(h.can_redo());
    EXPECT_EQ(h.undo_count(), 3);
    EXPECT_EQ(restore_state(*h.current()).title.title.substr(0, 5), "Autre");

    // Nothing to undo below the first state, nothing to redo past the last.
    while (h.undo()) {
    }
    EXPECT_EQ(components(restore_state(*h.current())), 0);
    EXPECT_EQ(h.undo(), nullptr);
}

TEST(History, AnActionThatChangedNothingIsNoStep) {
    edit_history h;
    schematic s = with_components(2);
    h.reset(capture_state(s), true);
    // A selected conductor turns green: a display matter, not a change.
    s.conductor_table[1].colour = 65280;
    EXPECT_FALSE(h.record(capture_state(s)));
    // The same from a conductor beyond the document record's hundred.
    s.conductor_table[150] = s.conductor_table[1];
    s.conductor_count = 150;
    EXPECT_TRUE(h.record(capture_state(s)));
    s.conductor_table[150].colour = 65280;
    EXPECT_FALSE(h.record(capture_state(s)));
    EXPECT_EQ(h.undo_count(), 1);
    // Capturing leaves the live tables as they are.
    EXPECT_EQ(s.conductor_table[150].colour, 65280);
}

TEST(History, KeepsTheLastHundredSteps) {
    edit_history h;
    schematic s;
    h.reset(capture_state(s), true);
    for (int i = 1; i <= undo_steps + 20; ++i) {
        s.title.title = "Etape " + std::to_string(i);
        h.record(capture_state(s));
    }
    int undone = 0;
    while (h.undo())
        ++undone;
    EXPECT_EQ(undone, undo_steps);
    EXPECT_EQ(restore_state(*h.current()).title.title.substr(0, 8), "Etape 20");
}

TEST(History, ModifiedSinceTheLastSave) {
    edit_history h;
    h.reset(capture_state(with_components(1)), true);
    EXPECT_FALSE(h.modified());
    h.record(capture_state(with_components(2)));
    EXPECT_TRUE(h.modified());
    h.undo(); // back to what is on disk
    EXPECT_FALSE(h.modified());
    h.redo();
    h.mark_saved();
    EXPECT_FALSE(h.modified());
    // The saved state undone, then a new action: the saved state cannot come back.
    h.undo();
    h.record(capture_state(with_components(3)));
    EXPECT_TRUE(h.modified());
    while (h.undo()) {
    }
    EXPECT_TRUE(h.modified());

    // A recovered working copy was never saved.
    edit_history recovered;
    recovered.reset(capture_state(with_components(1)), false);
    EXPECT_TRUE(recovered.modified());

    // The saved state pushed out by the limit.
    edit_history small(2);
    small.reset(capture_state(schematic{}), true);
    for (int n = 1; n <= 3; ++n)
        small.record(capture_state(with_components(n)));
    while (small.undo()) {
    }
    EXPECT_TRUE(small.modified());
}
