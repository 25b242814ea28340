// A black box is selected, carried, moved, duplicated and deleted as one block.

#include "editor/black_box_fixture.h"
#include "editor/naming.h"
#include "editor/placing.h"
#include "editor/routing.h"
#include "editor/selection.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pelor;
using namespace pelor::test;

namespace {

struct BlackBoxEditing : testing::Test {
    controller_circuit k; // the controller at columns 3-4, rows 1-5 of folio 1
    schematic& s = k.c.tables();
    const symbol_list& symbols = k.c.symbols();
    armed_component armed;

    const cell& at(const cell_ref& r) const { return s.at(r.folio, r.column, r.row); }
    const black_box& box(const cell_ref& r) const {
        return s.black_box_grid[r.folio][r.column][r.row];
    }
    // The block's cells and side records, in order, to compare.
    struct snapshot {
        std::vector<cell> cells;
        std::vector<black_box> boxes;
    };
    snapshot take(const black_box_block& b) const {
        snapshot out;
        for (const cell_ref& r : b.cells) {
            out.cells.push_back(at(r));
            out.boxes.push_back(box(r));
        }
        return out;
    }
    void press(const cell_ref& r) {
        const world_point p = cell_to_world(r);
        pick_up(s, armed, p.x, p.y, r.folio, &k.macros);
    }
    place_result drop(const cell_ref& r) {
        const world_point p = cell_to_world(r);
        return place_armed(s, symbols, armed, p.x, p.y, r.folio, &k.macros);
    }
    // The conductors that end on an instance.
    int conductors_on(int instance) const {
        int n = 0;
        for (int i = 1; i <= std::max(0, s.conductor_count); ++i)
            n += static_cast<int>(s.conductor_table[i].start_instance) == instance ||
                 static_cast<int>(s.conductor_table[i].end_instance) == instance;
        return n;
    }
};

TEST_F(BlackBoxEditing, AClickOnAnyCellCarriesTheWholeBlockAndThePaletteGivesItBack) {
    bornenoire_model m = open_bornenoire(s, k.controller);
    set_title(m, "API");
    close_bornenoire(s, symbols, m);
    const snapshot before = take(k.controller);
    const schematic whole = s;

    press({0, 4, 3}); // a middle cell of the right column
    ASSERT_TRUE(armed.block);
    EXPECT_EQ(armed.block->block.first, k.controller.first);
    EXPECT_EQ(armed.preset, 1000 + controller_model);
    for (const cell_ref& r : k.controller.cells)
        EXPECT_EQ(at(r).symbol, -1);
    EXPECT_EQ(s.conductor_count, whole.conductor_count) << "conductors wait while it is carried";

    // Refused where it does not fit: still carried, nothing written.
    s.at(0, 9, 6).symbol = 40;
    s.at(0, 9, 6).instance = 200;
    EXPECT_EQ(drop({0, 8, 5}).status, edit_status::occupied);
    EXPECT_TRUE(armed.carried());
    s.at(0, 9, 6) = cell{};

    // A palette click puts it back as it was.
    arm_symbol(s, symbols, lib::lamp_230, 0, armed);
    EXPECT_TRUE(s.cell_grid == whole.cell_grid);
    EXPECT_TRUE(s.black_box_grid == whole.black_box_grid);
    const snapshot after = take(k.controller);
    EXPECT_EQ(after.cells, before.cells);
}

TEST_F(BlackBoxEditing, ADroppedBlockKeepsItsLabelsCablesTitleAndConductors) {
    bornenoire_model m = open_bornenoire(s, k.controller);
    set_title(m, "API");
    close_bornenoire(s, symbols, m);
    const snapshot before = take(k.controller);
    const int wires = s.conductor_count;

    press({0, 3, 5});
    // Clicked at the bottom of the folio: the block moves up to fit, on folio 2.
    const place_result r = drop({1, 1, 9});
    ASSERT_EQ(r.status, edit_status::done);
    EXPECT_EQ(r.where, (cell_ref{1, 1, 5}));
    EXPECT_FALSE(armed.armed());
    const auto moved = find_block(s, {1, 2, 7}, &k.macros);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->first, (cell_ref{1, 1, 5}));
    const snapshot after = take(*moved);
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.boxes, before.boxes);
    EXPECT_EQ(box(moved->first).title, "API");
    EXPECT_EQ(box({1, 2, 5}).cable_name[0], "W1");
    // Its conductors now reach its new cells on folio 2.
    EXPECT_EQ(s.conductor_count, wires);
    int reached = 0;
    for (int i = 1; i <= s.conductor_count; ++i) {
        const conductor& w = s.conductor_table[i];
        if (static_cast<int>(w.end_instance) != k.left.instance) continue;
        ++reached; // from the supply to pin "L" (position 5) of the top-left cell
        EXPECT_EQ(w.end_folio, 1);
        EXPECT_NEAR(w.vertices[10], 160 + 10 * 1 + 2, 1e-4);
        EXPECT_NEAR(w.vertices[11], 10 * 5 + 2, 1e-4);
    }
    EXPECT_EQ(reached, 1);
}

TEST_F(BlackBoxEditing, TheRubberBandTakesTheWholeBlockWhichMovesAsOne) {
    const snapshot before = take(k.controller);
    // A band around two cells of the block's left column only.
    component_selection sel = select_rectangle(s, {31, 21}, {38, 38}, 0, {});
    EXPECT_EQ(sel.cells.size(), k.controller.cells.size());
    for (const cell_ref& r : k.controller.cells)
        EXPECT_TRUE(sel.contains(r));
    // One row down: the block leaves cells that it moves into.
    const move_result r = move_selection(s, symbols, sel, 0, 1, 0, false);
    ASSERT_EQ(r.status, move_status::done);
    const auto moved = find_block(s, {0, 3, 2}, &k.macros);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->first, (cell_ref{0, 3, 2}));
    EXPECT_EQ(take(*moved).cells, before.cells);
    EXPECT_EQ(s.at(0, 3, 1).symbol, -1);
    EXPECT_EQ(conductors_on(k.left.instance), 1);

    // Onto the push button (column 8, row 1): refused as a whole.
    sel = select_rectangle(s, {31, 31}, {32, 32}, 0, {});
    const schematic held = s;
    EXPECT_EQ(move_selection(s, symbols, sel, 5, -1, 0, false).status, move_status::occupied);
    EXPECT_TRUE(s.cell_grid == held.cell_grid);
}

TEST_F(BlackBoxEditing, ADuplicatedBlockTakesOneNewNameOnItsCellsAndKeepsItsPins) {
    component_selection sel = select_rectangle(s, {31, 11}, {32, 12}, 0, {});
    ASSERT_EQ(sel.cells.size(), 10u);
    // A copy right beside the original: its cells touch the original's.
    const move_result r = move_selection(s, symbols, sel, -2, 0, 1, true);
    ASSERT_EQ(r.status, move_status::done);
    ASSERT_EQ(r.placed.size(), 10u);
    const auto copy = find_block(s, {1, 1, 1}, &k.macros);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->first, (cell_ref{1, 1, 1}));
    EXPECT_EQ(copy->cells.size(), 10u);
    // Model 7 names every cell: all with the copy's one new name, its number as rank.
    for (const cell_ref& c : copy->cells) {
        EXPECT_EQ(at(c).functional_name, "Bn2");
        EXPECT_EQ(at(c).rank, 2);
        EXPECT_EQ(at(c).preset, 1000 + controller_model);
    }
    EXPECT_EQ(box({1, 1, 1}).pin_label[0], "L");
    EXPECT_EQ(box({1, 2, 1}).cable_name[0], "W1");
    EXPECT_EQ(at({1, 2, 1}).cell_values[1], 6) << "the labelled pin is a point of the copy";
    // The original is untouched and its instances are not shared.
    for (const cell_ref& c : k.controller.cells) {
        EXPECT_EQ(at(c).functional_name, "Bn1");
        for (const cell_ref& d : copy->cells)
            EXPECT_NE(at(c).instance, at(d).instance);
    }
    // Two copies side by side on another folio stay two blocks.
    sel = select_rectangle(s, {171, 11}, {172, 12}, 1, {});
    ASSERT_EQ(move_selection(s, symbols, sel, 2, 0, 1, true).status, move_status::done);
    const auto third = find_block(s, {1, 3, 1}, &k.macros);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->first, (cell_ref{1, 3, 1}));
    EXPECT_EQ(at({1, 3, 1}).functional_name, "Bn3");
    EXPECT_EQ(find_block(s, {1, 2, 5}, &k.macros)->first, (cell_ref{1, 1, 1}));
}

TEST_F(BlackBoxEditing, DeletingABlockTakesEveryCellAndItsConductors) {
    // Carried then deleted.
    press({0, 4, 4});
    ASSERT_TRUE(armed.block);
    EXPECT_TRUE(delete_carried(s, symbols, armed));
    EXPECT_EQ(conductors_on(k.left.instance), 0);
    EXPECT_EQ(conductors_on(k.right.instance), 0);
    for (const cell_ref& r : k.controller.cells)
        EXPECT_EQ(at(r).symbol, -1);
    EXPECT_EQ(s.conductor_count, 2) << "the button's and the lamp's conductors stay";

    // Selected then deleted, on a fresh circuit.
    controller_circuit other;
    schematic& t = other.c.tables();
    component_selection sel = select_rectangle(t, {41, 41}, {42, 42}, 0, {});
    EXPECT_EQ(delete_selection(t, other.c.symbols(), sel), 10);
    for (const cell_ref& r : other.controller.cells) {
        EXPECT_EQ(t.at(r.folio, r.column, r.row).symbol, -1);
        EXPECT_EQ(t.at(r.folio, r.column, r.row).preset, 0);
        EXPECT_TRUE(t.black_box_grid[r.folio][r.column][r.row].empty());
    }
    EXPECT_EQ(t.conductor_count, 2);
    // Its name is free again.
    armed_component a;
    arm_symbol(t, other.c.symbols(), first_black_box_symbol + 1, 0, a);
    const world_point p = cell_to_world({0, 0, 5});
    ASSERT_EQ(place_armed(t, other.c.symbols(), a, p.x, p.y, 0, &other.macros).status,
              edit_status::done);
    EXPECT_EQ(t.at(0, 0, 5).functional_name, "Bn1");
}

} // namespace
