// The terminal-block builder and the rows of a strip's sheet.
#include "print_fixture.h"
#include "printing/terminal_block_sheet.h"
#include "printing/terminal_blocks.h"

#include "common/recording_surface.h"

#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

std::vector<int> numbers(const terminal_strip& strip) {
    std::vector<int> out;
    for (const terminal_record* t : strip.terminals())
        out.push_back(t->number);
    return out;
}

std::vector<std::string> inside(const terminal_record& t) {
    std::vector<std::string> out;
    for (const auto& d : t.inside)
        if (const std::string s = destination_text(d); !s.empty()) out.push_back(s);
    return out;
}

std::vector<std::string> outside(const terminal_record& t) {
    std::vector<std::string> out;
    for (const auto& d : t.outside)
        if (const std::string s = destination_text(d); !s.empty()) out.push_back(s);
    return out;
}

const terminal_record& terminal_numbered(const terminal_strip& strip, int n) {
    for (const terminal_record* t : strip.terminals())
        if (t->number == n) return *t;
    throw std::logic_error("no such terminal");
}

} // namespace

TEST(TerminalBuilder, StripsInOrderTerminalsSortedDuplicatesOnceAndPackedNumbers) {
    drawn_schematic d;
    // Strip X 2 before X 1 on the folio; terminals 3, 1, 2, then two numbered 5, then 1205.
    d.place_terminal(0, 0, 0, "X 2", 7);
    d.place_terminal(0, 2, 0, "X 1", 3);
    d.place_terminal(0, 2, 2, "X 1", 1);
    d.place_terminal(0, 2, 4, "X 1", 2);
    d.place_terminal(1, 0, 0, "X 1", 5);
    d.place_terminal(1, 0, 2, "X 1", 5);
    const cell_ref packed = d.place_terminal(2, 3, 3, "X 1", 1205);
    ASSERT_EQ(d.box(packed).pin_label[3].front(), '\x1f');

    const terminal_blocks b = build_terminal_blocks(d.s, d.table, false);
    ASSERT_EQ(b.strips.size(), 2u);
    EXPECT_EQ(b.strips[0].number, 1);
    EXPECT_EQ(b.strips[0].name, "X 1");
    EXPECT_EQ(b.strips[1].number, 2);
    EXPECT_EQ(numbers(b.strips[0]), (std::vector<int>{1, 2, 3, 5, 1205}));
    EXPECT_EQ(numbers(b.strips[1]), (std::vector<int>{7}));
    // Points of side 3 of a horizontal terminal.
    const terminal_record& one = terminal_numbered(b.strips[0], 1);
    EXPECT_EQ(one.point_a, 1);
    EXPECT_EQ(one.point_b, 2);
    EXPECT_EQ(one.instance, d.at({0, 2, 2}).instance);
}

TEST(TerminalBuilder, NoStripNoTable) {
    drawn_schematic d;
    d.place(contactor_coil_230, 0, 1, 1, "KM1");
    // A terminal component ("De") is no strip.
    d.box(d.put(junction_box, 0, 3, 1, "De1")).pin_label[3] = "4";
    EXPECT_FALSE(build_terminal_blocks(d.s, d.table, true).any());
    EXPECT_FALSE(build_terminal_blocks(schematic{}, d.table, true).any());
}

TEST(TerminalBuilder, ComponentsReachedOnEachSideWithTheirLabelsAndCable) {
    self_holding_dossier f;
    const terminal_blocks b = build_terminal_blocks(f.d.s, f.d.table, true);
    ASSERT_EQ(b.strips.size(), 1u);
    const terminal_strip& x1 = b.strips[0];
    EXPECT_EQ(numbers(x1), (std::vector<int>{1, 2, 3, 4, 5}));

    // Terminal 1: the mains' phase inside, the stop button outside through cable W1.
    const terminal_record& t1 = terminal_numbered(x1, 1);
    EXPECT_EQ(inside(t1), (std::vector<std::string>{"AL-L"}));
    EXPECT_EQ(outside(t1), (std::vector<std::string>{"S 1-01"}));
    EXPECT_EQ(trim(t1.reference), "W1");
    // Terminal 2: the stop's output and the start's input share an equipotential outside:
    // both are listed, each once; the holding contact inside.
    const terminal_record& t2 = terminal_numbered(x1, 2);
    EXPECT_EQ(outside(t2), (std::vector<std::string>{"S 1-02", "S 2-03"}));
    EXPECT_EQ(inside(t2), (std::vector<std::string>{"KM1-03"}));
    // Terminal 4 reaches the coil, and terminal 3 on the same equipotential, by its number.
    const terminal_record& t4 = terminal_numbered(x1, 4);
    EXPECT_NE(std::find(t4.inside.begin(), t4.inside.end(), terminal_destination{"KM1", "A1"}),
              t4.inside.end());
    EXPECT_EQ(std::count(t4.inside.begin(), t4.inside.end(), terminal_destination{"X 1", "3"}), 1);
    // The equipotential shown is one the schematic had on the terminal.
    EXPECT_TRUE(t1.old_equipotential == t1.equipotential_a ||
                t1.old_equipotential == t1.equipotential_b);
    EXPECT_GT(t1.equipotential_a, 0);
    EXPECT_GT(t1.equipotential_b, 0);
    EXPECT_NE(t1.equipotential_a, t1.equipotential_b);
}

TEST(TerminalBuilder, RenumberingLeavesTheLiveTablesAlone) {
    self_holding_dossier f;
    // Numbers set by hand in the equipotential panel.
    for (int i = 1; i <= f.d.s.conductor_count; ++i)
        f.d.s.conductor_table[i].equipotential += 100;
    const schematic before = f.d.s;
    const terminal_blocks b = build_terminal_blocks(f.d.s, f.d.table, true);
    EXPECT_TRUE(f.d.s.conductor_table == before.conductor_table);
    // The sheet shows them as they were.
    EXPECT_GT(terminal_numbered(b.strips[0], 1).old_equipotential, 100);
}

TEST(TerminalBuilder, AStripOfHundredsOfTerminalsKeepsTheFirstHundred) {
    drawn_schematic d;
    int n = 0;
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c < 15; ++c)
            for (int r = 0; r < 10; ++r)
                d.place_terminal(f, c, r, "X 1", ++n);
    const terminal_blocks b = build_terminal_blocks(d.s, d.table, true);
    ASSERT_EQ(b.strips.size(), 1u);
    EXPECT_EQ(b.strips[0].terminals().size(), 100u);
    // Its page draws the rows that fit above the title strip, nothing below.
    recording_surface s;
    page_context ctx{d.s, d.table, shipped_messages(), {}, {}, false, true, {}};
    draw_terminal_block_page(s, ctx, b.strips[0], 162.5);
    for (const draw_call& c : s.calls())
        if (c.kind == draw_kind::rectangle && c.v[0] > 0) {
            EXPECT_LE(c.v[3], 103) << "a row reaches into the title strip";
        }
}

TEST(TerminalBuilder, StripNumbersFromTheLastThreeCharacters) {
    const std::pair<const char*, int> cases[] = {{"X 1", 1}, {"X 12", 12},  {"X 400", 400},
                                                 {"X", 0},   {"X 999", -1}, {"X -3", -1}};
    for (const auto& [name, number] : cases)
        EXPECT_EQ(strip_number(name), number) << name;
}

TEST(TerminalSheet, RowsCarryTheirCableAndAPeRowFollowsTheLastOne) {
    self_holding_dossier f;
    const terminal_blocks b = build_terminal_blocks(f.d.s, f.d.table, true);
    const std::vector<terminal_row> rows = terminal_rows(f.d.s, b.strips[0]);
    ASSERT_EQ(rows.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(rows[i].pe());
        EXPECT_EQ(rows[i].cable, 1);
    }
    EXPECT_TRUE(rows[5].pe());
    EXPECT_EQ(rows[5].cable, 1);
    EXPECT_EQ(cable_label(f.d.s.cable_table[1], 6), "W1    H07RN-F 6G1.5mm²");
    cable_item bare{"W2", "", 0, ""};
    EXPECT_EQ(cable_label(bare, 2), "W2    ");
}

TEST(TerminalSheet, DestinationTexts) {
    const struct {
        terminal_destination d;
        std::string text;
    } cases[] = {
        {{"KM1", "A1"}, "KM1-A1"},
        {{"KM1", "   "}, "KM1"},
        {{"KM1", ""}, "KM1"},
        {{"", "7"}, "7"},
        {{"X 1", std::string("\x1f\x0c\x05", 3)}, "X 1-1205"},
        {{"-", "-"}, ""},
        {{"", ""}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(destination_text(c.d), c.text) << c.d.name << "|" << c.d.label;
}
