/*
 * Tests the schematic model without files. They check the shapes of a new schematic and that
 * clear() brings a used one back to exactly those shapes. They check the order in which a
 * conductor's 20 stored columns are read and written, and how compact_conductors drops and closes
 * up conductors and recounts them. They also check which cell values survive clear_cell_grid and
 * what makes a black box count as empty.
 */
#include "document/schematic.h"

#include <gtest/gtest.h>

using namespace pelor;

namespace {
// Both folios get the same value, so a wire lies on one folio unless a test changes one end.
// vertices[0] is ten times the start instance, so wire(7, ...) holds 70 there. Two wires with
// different start instances therefore differ in more than their ends, and a whole-conductor
// comparison shows which one moved into a slot.
conductor wire(float from_inst, float from_pt, float to_inst, float to_pt, float folio = 0) {
    conductor c;
    c.equipotential = 1;
    c.start_instance = from_inst;
    c.start_point = from_pt;
    c.end_instance = to_inst;
    c.end_point = to_pt;
    c.start_folio = c.end_folio = folio;
    c.vertices[0] = 10 * from_inst;
    return c;
}
} // namespace

// No conductor gives a count of -1, not 0, and -1 marks an empty symbol or orientation. The text,
// rectangle and cable tables each start with elements already in them. instance_table rows reach
// index 400 and columns index 20, and functional_names holds indices 0 to 400.
TEST(Schematic, StartsEmptyWithTheDocumentedShapes) {
    schematic s;
    EXPECT_EQ(s.conductor_count, -1);
    EXPECT_EQ(s.at(2, 15, 10).symbol, -1);
    EXPECT_EQ(s.at(0, 0, 0).orientation, -1);
    EXPECT_EQ(s.text_table.size(), 1u);
    EXPECT_EQ(s.rectangle_table.size(), 2u);
    EXPECT_EQ(s.cable_table.size(), 1u);
    EXPECT_EQ(s.instance_table[400][19], -1);
    EXPECT_EQ(s.instance_table[0][20], -1);
    EXPECT_EQ(s.functional_names.size(), 401u);
}

// A new schematic is exactly what clearing a used one leaves: every table compared.
TEST(Schematic, ANewOneIsAClearedOne) {
    schematic used;
    used.at(1, 3, 4) = cell{12, 1, {0, 1, 2, 3}, 7, "KM1", 2, 5};
    used.black_box_grid[1][3][4].title = "Automate";
    used.black_box_grid[1][3][4].pin_used[2] = 1;
    used.instance_table[7][0] = 1;
    used.conductor_table[1] = wire(7, 1, 8, 2);
    used.conductor_count = 1;
    used.highest_instance = 8;
    used.functional_names[7] = "Contacteur ligne";
    used.text_table.resize(3);
    used.text_table[1].text = "Note";
    used.text_backup.resize(2);
    used.rectangle_table.resize(4);
    used.rectangle_state.resize(3);
    used.cable_table.resize(2);
    used.title.name = "Dupont";
    used.tag_names[3] = "KM";
    used.author_word = 9;
    used.reserved[4] = 1;
    used.reserved_tail = 2;
    // clear() must also shrink the resized vectors back to their starting sizes (text_table from 3
    // to 1, rectangle_table from 4 to 2), not just blank their elements.
    used.clear();

    const schematic fresh;
    EXPECT_TRUE(used.cell_grid == fresh.cell_grid);
    EXPECT_TRUE(used.black_box_grid == fresh.black_box_grid);
    EXPECT_TRUE(used.instance_table == fresh.instance_table);
    EXPECT_TRUE(used.conductor_table == fresh.conductor_table);
    EXPECT_EQ(used.conductor_count, fresh.conductor_count);
    EXPECT_EQ(used.highest_instance, fresh.highest_instance);
    EXPECT_TRUE(used.functional_names == fresh.functional_names);
    EXPECT_TRUE(used.text_table == fresh.text_table);
    EXPECT_TRUE(used.text_backup == fresh.text_backup);
    EXPECT_TRUE(used.rectangle_table == fresh.rectangle_table);
    EXPECT_TRUE(used.rectangle_state == fresh.rectangle_state);
    EXPECT_TRUE(used.cable_table == fresh.cable_table);
    EXPECT_TRUE(used.title == fresh.title);
    EXPECT_TRUE(used.tag_names == fresh.tag_names);
    EXPECT_EQ(used.author_word, fresh.author_word);
    EXPECT_TRUE(used.reserved == fresh.reserved);
    EXPECT_EQ(used.reserved_tail, fresh.reserved_tail);
}

// Writing k + 1 into column k shows the stored order. Column 0 is the equipotential, column 4 the
// end point, columns 5 to 16 the twelve vertices, column 17 the colour and column 19 the end
// folio. column(k) must read back what set_column(k) wrote.
TEST(Schematic, ConductorColumnsInStoredOrder) {
    conductor c;
    for (int k = 0; k < 20; ++k)
        c.set_column(k, static_cast<float>(k + 1));
    EXPECT_EQ(c.equipotential, 1);
    EXPECT_EQ(c.end_point, 5);
    EXPECT_EQ(c.vertices[0], 6);
    EXPECT_EQ(c.vertices[11], 17);
    EXPECT_EQ(c.colour, 18);
    EXPECT_EQ(c.end_folio, 20);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(c.column(k), k + 1);
}

// The count is recomputed from the table, not trusted: 7 with every slot empty becomes -1.
TEST(Compaction, NoConductorAtAllGivesMinusOne) {
    schematic s;
    s.conductor_count = 7;
    compact_conductors(s);
    EXPECT_EQ(s.conductor_count, -1);
}

// Slot 2 joins instance 5, point 6 to itself on one folio and goes. Slot 3 moves up to 2 and slot
// 4 to 3, which gives a count of 3. The slot freed at the end is reset to a default conductor.
TEST(Compaction, SelfJoinedConductorDisappearsAndTheRestMovesUp) {
    schematic s;
    s.conductor_table[1] = wire(1, 2, 3, 4);
    s.conductor_table[2] = wire(5, 6, 5, 6); // a point joined to itself
    s.conductor_table[3] = wire(7, 8, 9, 10);
    // wire() puts both ends on folio 1, and the next line moves the end to folio 2. The same point
    // on two folios is a real link and stays.
    s.conductor_table[4] = wire(5, 6, 5, 6, 1); // same point, other folio: kept
    s.conductor_table[4].end_folio = 2;
    compact_conductors(s);
    EXPECT_EQ(s.conductor_count, 3);
    EXPECT_EQ(s.conductor_table[1], wire(1, 2, 3, 4));
    EXPECT_EQ(s.conductor_table[2], wire(7, 8, 9, 10));
    EXPECT_EQ(s.conductor_table[3].start_folio, 1);
    EXPECT_EQ(s.conductor_table[4], conductor{});
}

// A conductor stays only if its start instance, start point, end instance and end point are all
// non-zero, as the final loop checks. Survivors keep their relative order, so slot 400 ends up in
// slot 4.
TEST(Compaction, IncompleteConductorsGoAndTheOrderIsKept) {
    schematic s;
    s.conductor_table[1] = wire(1, 1, 2, 1);
    s.conductor_table[2] = wire(3, 1, 0, 0); // end missing
    s.conductor_table[3] = wire(4, 1, 5, 1);
    s.conductor_table[4] = wire(0, 1, 6, 1); // start instance missing
    s.conductor_table[5] = wire(0, 0, 0, 0);
    s.conductor_table[6] = wire(7, 1, 8, 1);
    s.conductor_table[400] = wire(9, 1, 10, 1);
    compact_conductors(s);
    EXPECT_EQ(s.conductor_count, 4);
    EXPECT_EQ(s.conductor_table[1].start_instance, 1);
    EXPECT_EQ(s.conductor_table[2].start_instance, 4);
    EXPECT_EQ(s.conductor_table[3].start_instance, 7);
    EXPECT_EQ(s.conductor_table[4].start_instance, 9);
    EXPECT_EQ(s.conductor_table[5], conductor{});
    EXPECT_EQ(s.conductor_table[400], conductor{});
    for (int i = 1; i <= s.conductor_count; ++i) {
        const auto& c = s.conductor_table[i];
        EXPECT_TRUE(c.start_instance && c.start_point && c.end_instance && c.end_point) << i;
    }
}

// With all 400 slots complete there is nothing to drop, so the count is 400 and the table is
// unchanged.
TEST(Compaction, CompleteTableIsLeftAlone) {
    schematic s;
    for (int i = 1; i <= 400; ++i)
        s.conductor_table[i] = wire(static_cast<float>(i), 1, 1000, 2);
    const auto before = s.conductor_table;
    compact_conductors(s);
    EXPECT_EQ(s.conductor_count, 400);
    EXPECT_EQ(s.conductor_table, before);
}

// The grid is cleared in place, so the reference c still sees the result. Symbol and orientation
// go back to -1, instance to 0 and the name to empty. Only cell_values 1 to 3 are zeroed, and
// values 0 and 4 to 8, the rank and the preset are kept.
TEST(CellGrid, ClearingKeepsRankPresetAndTheOtherValues) {
    schematic s;
    cell& c = s.at(1, 4, 7);
    c.symbol = 12;
    c.orientation = 1;
    c.cell_values = {9, 1, 2, 3, 4, 5, 6, 7, 8};
    c.instance = 3;
    c.functional_name = "KM001";
    c.rank = 4;
    c.preset = 30;
    clear_cell_grid(s.cell_grid);
    EXPECT_EQ(c.symbol, -1);
    EXPECT_EQ(c.orientation, -1);
    EXPECT_EQ(c.instance, 0);
    EXPECT_EQ(c.functional_name, "");
    EXPECT_EQ(c.cell_values, (std::array<int, 9>{9, 0, 0, 0, 4, 5, 6, 7, 8}));
    EXPECT_EQ(c.rank, 4);
    EXPECT_EQ(c.preset, 30);
}

// Labels made of code-0 characters and a title of blanks still count as empty. A cable name,
// outside = -1 or a side of 2 is enough on its own to make the box non-empty.
TEST(BlackBox, EmptyWhenEverythingIsBlankOrZero) {
    black_box b;
    EXPECT_TRUE(b.empty());
    b.pin_label[1] = std::string(3, '\0'); // released blocks hold characters of code 0
    b.title = "   ";
    EXPECT_TRUE(b.empty());
    b.cable_name[8] = "W1";
    EXPECT_FALSE(b.empty());
    b = black_box{};
    b.outside = -1;
    EXPECT_FALSE(b.empty());
    b = black_box{};
    b.side = 2;
    EXPECT_FALSE(b.empty());
}
