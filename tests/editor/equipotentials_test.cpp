// Equipotential numbering: conductors that share an end share a number.

#include "simulator/circuit_builder.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

std::vector<int> numbers(const schematic& s) {
    std::vector<int> v;
    for (int i = 1; i <= s.conductor_count; ++i)
        v.push_back(static_cast<int>(s.conductor_table[i].equipotential));
    return v;
}

TEST(SimEquipotentials, ConductorsSharingAnEndShareANumber) {
    circuit c;
    const part a = c.place(push_no, 0, 1, 1, "SB1");
    const part b = c.place(push_no, 0, 3, 1, "SB2");
    const part d = c.place(push_no, 0, 5, 1, "SB3");
    c.wire(a, 2, b, 1); // 1
    c.wire(d, 1, d, 2); // 2: its own
    c.wire(b, 2, d, 1); // 3: joins 2 at d.1
    c.wire(b, 1, d, 2); // 4: joins 1 at b.1 and 2 at d.2: all four become one
    c.wire(a, 1, a, 1); // 5: a point to itself, alone
    schematic& s = c.tables();
    s.conductor_table[2].equipotential = 17; // stale numbers are replaced
    EXPECT_EQ(number_equipotentials(s, c.symbols()), 2);
    EXPECT_EQ(numbers(s), (std::vector{1, 1, 1, 1, 2}));
}

// Numbers read from a file are kept when they group the conductors as their ends do, in
// whatever order they were given; missing or wrong ones are worked out again.
TEST(SimEquipotentials, NumbersThatDoNotMatchTheConductorsAreWorkedOutAgain) {
    struct cse {
        const char* what;
        std::vector<float> stored; // conductors 1..3: 1 and 2 joined, 3 alone
        bool renumbered;
        std::vector<int> after;
    };
    const cse cases[] = {
        {"as numbered", {1, 1, 2}, false, {1, 1, 2}},
        {"other numbers, the same groups", {7, 7, 3}, false, {7, 7, 3}},
        {"missing (written by hand)", {0, 0, 0}, true, {1, 1, 2}},
        {"one missing", {1, 0, 2}, true, {1, 1, 2}},
        {"joined conductors apart", {1, 3, 2}, true, {1, 1, 2}},
        {"separate conductors together", {1, 1, 1}, true, {1, 1, 2}},
    };
    for (const cse& k : cases) {
        circuit c;
        const part a = c.place(push_no, 0, 1, 1, "SB1");
        const part b = c.place(push_no, 0, 3, 1, "SB2");
        c.wire(a, 2, b, 1);
        c.wire(b, 1, b, 2);
        c.wire(a, 1, a, 1);
        schematic& s = c.tables();
        for (int i = 0; i < 3; ++i)
            s.conductor_table[i + 1].equipotential = k.stored[i];
        EXPECT_EQ(repair_equipotentials(s, c.symbols()), k.renumbered) << k.what;
        EXPECT_EQ(numbers(s), k.after) << k.what;
    }
}

TEST(SimEquipotentials, SpreadGivesANumberToEverythingJoined) {
    circuit c;
    const part a = c.place(push_no, 0, 1, 1, "SB1");
    const part b = c.place(push_no, 0, 3, 1, "SB2");
    c.wire(a, 2, b, 1);
    c.wire(b, 1, b, 2);
    c.wire(a, 1, a, 2);
    schematic& s = c.tables();
    s.conductor_table[1].equipotential = 9;
    spread_equipotential(s, c.symbols(), 1, 9);
    EXPECT_EQ(numbers(s), (std::vector{9, 9, 9}));
}

TEST(SimEquipotentials, BlackBoxesOfOneNameJoinPinsOfOneLabel) {
    circuit c;
    auto symbols = c.symbols();
    // Two one-cell boxes named BX1 with pin 1 of their left side (position 1) labelled "A1".
    c.place(push_no, 0, 8, 8, "XX1"); // keeps instances apart from the boxes
    const part box1 = c.place(push_no, 0, 1, 1, "BX1");
    const part box2 = c.place(push_no, 1, 1, 1, "BX1");
    const part l1 = c.place(push_no, 0, 4, 1, "SB1");
    const part l2 = c.place(push_no, 1, 4, 1, "SB2");
    schematic& s = c.tables();
    symbol_definition box = blank_symbol();
    box.params[param_library_section] = 21;
    symbols[40] = box;
    for (const part& p : {box1, box2}) {
        s.at(p.folio, p.column, p.row).symbol = 40;
        s.black_box_grid[p.folio][p.column][p.row].pin_label[1] = "A1";
    }
    c.wire(box1, 1, l1, 1);
    c.wire(box2, 1, l2, 1);
    c.wire(l2, 2, l2, 2);
    number_equipotentials(s, symbols);
    EXPECT_EQ(numbers(s), (std::vector{1, 1, 2}));
    s.black_box_grid[1][1][1].pin_label[1] = "A2";
    number_equipotentials(s, symbols);
    EXPECT_EQ(numbers(s), (std::vector{1, 2, 3}));
}

} // namespace
} // namespace pelor::test
