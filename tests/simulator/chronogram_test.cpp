// The chronogram over circuits drawn with the shipped library: which components become
// traces and how they are labelled and ordered, the levels sampled from a running
// simulation, the picture moving at the right edge, and the changes to the list of traces.

#include "simulator/chronogram.h"
#include "simulator/chronogram_drawing.h"
#include "simulator/textbook_circuits.h"

#include "common/recording_surface.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

std::vector<std::string> captions(const std::vector<trace>& traces) {
    std::vector<std::string> out;
    for (const trace& t : traces)
        out.push_back(trace_caption(t));
    return out;
}

std::vector<std::string> shown(const chronogram& c) {
    std::vector<std::string> out;
    for (int k = 1; k <= c.used(); ++k)
        out.push_back(trace_caption(c.slot_table()[k]));
    return out;
}

part place_ranked(library_circuit& c, int sym, int column, int row, const std::string& name,
                  int rank) {
    const part p = c.place(sym, 0, column, row, name);
    c.tables().at(0, column, row).rank = rank;
    return p;
}

TEST(ChronogramCandidates, LabelsKindsAndOrder) {
    library_circuit c;
    c.place(lib::mains_1ph, 0, 0, 0, "AL1");
    place_ranked(c, lib::contactor_230, 1, 0, "KM1", 0);
    place_ranked(c, lib::contact_no, 2, 0, "KM1", 1);
    place_ranked(c, lib::contact_nc, 3, 0, "KM1", 2);
    place_ranked(c, 33, 4, 0, "S 2", 0); // stepping switch, 13-14 and 23-24
    place_ranked(c, lib::motor_star_delta, 5, 0, "M 1", 0);
    place_ranked(c, lib::contact_no, 6, 0, "ka3", 1); // case does not order
    place_ranked(c, lib::on_delay_nc, 7, 0, "KT1", 0);
    place_ranked(c, 102, 8, 0, "Ze2", 0); // programmable relay output
    // Never traced: terminals, transformers, black boxes, junction boxes, relay inputs and
    // unnamed components.
    c.place(110, 0, 0, 5, "X 1");
    c.place(lib::transformer_230_24, 0, 1, 5, "T 1");
    c.place(121, 0, 2, 5, "Bn1");
    c.place(115, 0, 3, 5, "De1");
    c.place(99, 0, 4, 5, "Ze1");
    c.place(lib::lamp_230, 0, 5, 5, "");

    const std::vector<trace> t = trace_candidates(c.tables(), c.symbols());
    EXPECT_EQ(captions(t), (std::vector<std::string>{
                               "AL1", "ka3(13-14)", "KM1(13-14)", "KM1(21-22)", "KM1(A1-A2)",
                               "KT1(55-56)", "M 1", "S 2(13-14)", "S 2(23-24)", "Ze2(Sortie Q1)"}));
    std::vector<int> kinds;
    for (const trace& x : t)
        kinds.push_back(x.kind);
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 1, 2, 0, 2, 0, 3, 4, 1}));
    // Both traces of the switch point at its cell.
    EXPECT_EQ(t[7].instance, t[8].instance);
    EXPECT_EQ(t[8].column, 4);
}

TEST(ChronogramCandidates, FirstNineFillAnEmptyListAndStaleTracesGo) {
    library_circuit c;
    for (int k = 1; k <= 12; ++k)
        c.place(lib::lamp_230, 0, k, 1, "H" + std::to_string(k));
    chronogram g;
    g.fill(c.tables(), c.symbols());
    ASSERT_EQ(g.used(), 9);
    EXPECT_EQ(shown(g).front(), "H1(X1-X2)");
    EXPECT_EQ(shown(g)[1], "H10(X1-X2)"); // text order: H1, H10, H11, H12, H2...
    EXPECT_EQ(shown(g).back(), "H6(X1-X2)");
    // Nine traces: nothing more can be added; another fill keeps the chosen list.
    EXPECT_EQ(g.next_slot(), 0);
    EXPECT_FALSE(g.insert(1, 11));
    EXPECT_TRUE(g.replace(2, 9)); // H7 for H10
    g.fill(c.tables(), c.symbols());
    EXPECT_EQ(shown(g)[1], "H7(X1-X2)");

    // H2 deleted and H11 renamed since: both leave, the traces below move up.
    c.tables().at(0, 2, 1) = cell{};
    c.tables().at(0, 11, 1).functional_name = "H20";
    g.fill(c.tables(), c.symbols());
    EXPECT_EQ(shown(g),
              (std::vector<std::string>{"H1(X1-X2)", "H7(X1-X2)", "H12(X1-X2)", "H3(X1-X2)",
                                        "H4(X1-X2)", "H5(X1-X2)", "H6(X1-X2)"}));

    // A schematic with nothing to trace leaves the list empty.
    library_circuit empty;
    empty.place(110, 0, 0, 0, "X 1");
    chronogram none;
    none.fill(empty.tables(), empty.symbols());
    EXPECT_EQ(none.used(), 0);
}

TEST(ChronogramSample, LevelsFollowTheStatesByKind) {
    library_circuit c;
    const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
    const part s1 = c.place(lib::switch_no, 0, 1, 1, "S 1");
    const part km = c.place(lib::contactor_230, 0, 3, 1, "KM1");
    place_ranked(c, lib::contact_no, 5, 1, "KM1", 1);
    place_ranked(c, lib::contact_nc, 6, 1, "KM1", 2);
    const part s2 = place_ranked(c, 33, 8, 1, "S 2", 0);
    c.wire(q, 14, s1, c.point(s1, "X3"));
    c.link(s1, "X4", km, "A1");
    c.wire(km, c.point(km, "A2"), q, 7);
    c.start();

    chronogram g;
    g.fill(c.tables(), c.symbols());
    ASSERT_EQ(shown(g), (std::vector<std::string>{"AL1", "KM1(13-14)", "KM1(21-22)", "KM1(A1-A2)",
                                                  "S 1(X3-X4)", "S 2(13-14)", "S 2(23-24)"}));
    auto levels = [&] {
        g.sample(c.tables(), 120);
        std::vector<int> out;
        for (int k = 1; k <= g.used(); ++k)
            out.push_back(g.slot_table()[k].level);
        return out;
    };
    // At rest the normally closed contact is high.
    EXPECT_EQ(levels(), (std::vector<int>{0, 0, 1, 0, 0, 0, 0}));
    c.press(s1);
    EXPECT_EQ(levels(), (std::vector<int>{0, 1, 0, 1, 1, 0, 0}));
    c.press(s2); // position 1
    EXPECT_EQ(levels(), (std::vector<int>{0, 1, 0, 1, 1, 1, 0}));
    c.press(s2); // position 2: both stages
    EXPECT_EQ(levels(), (std::vector<int>{0, 1, 0, 1, 1, 1, 1}));
    c.press(s2, 2); // back to 1
    c.press(s1);
    EXPECT_EQ(levels(), (std::vector<int>{0, 0, 1, 0, 0, 1, 0}));

    // The marks drawn: a transition where a level changed, at the sample's clock.
    const auto& marks = g.marks();
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_DOUBLE_EQ(marks[1].x, 20.2);
    EXPECT_TRUE(marks[1].changed[2] && marks[1].changed[3] && !marks[1].changed[6]);
    EXPECT_TRUE(marks[4].changed[5] && !marks[4].changed[6]);
}

TEST(ChronogramSample, AtTheRightEdgeThePictureMovesLeft) {
    library_circuit c;
    const part h = c.place(lib::lamp_230, 0, 1, 1, "H1");
    chronogram g;
    g.fill(c.tables(), c.symbols());
    const double w = 30; // the traces end at x = 29
    // (29 - 20) / 0.2 = 45 samples before the edge.
    for (int k = 0; k < 45; ++k)
        g.sample(c.tables(), w);
    EXPECT_NEAR(g.marks().back().x, 28.8, 1e-9);
    EXPECT_NEAR(g.marks().front().x, 20, 1e-9);

    // A change drawn at the edge moves 0.25 mm left with each sample after it.
    c.tables().instance_table[h.instance][0] = 1;
    g.sample(c.tables(), w);
    const auto changed_x = [&] {
        for (const chrono_mark& m : g.marks())
            if (m.changed[1]) return m.x;
        return -1.0;
    };
    EXPECT_NEAR(changed_x(), 29 - 0.25, 1e-9);
    for (int k = 0; k < 10; ++k)
        g.sample(c.tables(), w);
    EXPECT_NEAR(changed_x(), 29 - 0.25 * 11, 1e-9);
    EXPECT_NEAR(g.marks().back().x, 29 - 0.25, 1e-9);

    // Long after, the change has left and the picture holds what its width shows.
    for (int k = 0; k < 1000; ++k)
        g.sample(c.tables(), w);
    EXPECT_EQ(changed_x(), -1.0);
    EXPECT_LE(g.marks().size(), 40u);
    EXPECT_GT(g.marks().front().x + chrono_segment, chrono_trace_left);
}

TEST(ChronogramSlots, AddChangeRemove) {
    library_circuit c;
    for (int k = 1; k <= 5; ++k)
        c.place(lib::lamp_230, 0, k, 1, "H" + std::to_string(k));
    chronogram g;
    g.fill(c.tables(), c.symbols()); // H1 .. H5
    ASSERT_EQ(g.used(), 5);
    g.sample(c.tables(), 100);

    EXPECT_FALSE(g.insert(2, 0));   // H1 is already shown
    EXPECT_TRUE(g.remove(2));       // H2 goes, the others move up
    EXPECT_TRUE(g.marks().empty()); // the picture starts again
    EXPECT_DOUBLE_EQ(g.clock(), chrono_trace_left);
    EXPECT_TRUE(g.insert(1, 1)); // H2 back, at the top
    EXPECT_EQ(shown(g), (std::vector<std::string>{"H2(X1-X2)", "H1(X1-X2)", "H3(X1-X2)",
                                                  "H4(X1-X2)", "H5(X1-X2)"}));
    EXPECT_FALSE(g.replace(3, 0)); // H1 is shown elsewhere
    EXPECT_TRUE(g.replace(1, 1));  // its own entry: nothing lost

    // The Add button takes the slot after the last one, while candidates remain.
    EXPECT_EQ(g.next_slot(), 0); // five traces, five candidates
    EXPECT_TRUE(g.remove_last());
    EXPECT_EQ(g.next_slot(), 5);
    EXPECT_TRUE(g.replace(5, 4));
    EXPECT_FALSE(g.replace(7, 3)); // not beyond the slot after the last

    // The last trace stays.
    while (g.used() > 1)
        ASSERT_TRUE(g.remove(1));
    EXPECT_FALSE(g.remove(1));
    EXPECT_FALSE(g.remove_last());
    EXPECT_EQ(g.used(), 1);

    // Rows: trace i between y = 6i and 6i + 6; nothing above the first or below the last.
    EXPECT_EQ(g.slot_at(6.5), 1);
    EXPECT_EQ(g.slot_at(5.9), 0);
    EXPECT_EQ(g.slot_at(12.5), 0);
}

TEST(ChronogramDrawing, ScreenAndPaper) {
    library_circuit c;
    const part h = c.place(lib::lamp_230, 0, 1, 1, "H1");
    const part k = place_ranked(c, lib::contact_nc, 2, 1, "KM1", 1);
    chronogram g;
    g.fill(c.tables(), c.symbols()); // H1, KM1(11-12)
    g.sample(c.tables(), 60);        // H1 low, KM1 high
    c.tables().instance_table[h.instance][0] = 1;
    c.tables().instance_table[k.instance][0] = 1;
    g.sample(c.tables(), 60);

    auto lines = [](const recording_surface& s, rgb_colour colour) {
        std::vector<std::array<double, 4>> out;
        for (const draw_call& d : s.of_kind(draw_kind::line))
            if (d.colour == colour) out.push_back({d.v[0], d.v[1], d.v[2], d.v[3]});
        return out;
    };
    recording_surface screen;
    draw_chronogram(screen, g, {60, false, 2, chrono_background});
    const auto texts = screen.of_kind(draw_kind::text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "H1(X1-X2) :");
    EXPECT_EQ(texts[0].colour, colour_black);
    EXPECT_EQ(texts[1].text, "KM1(11-12) :");
    EXPECT_EQ(texts[1].colour, colour_red); // the selected slot
    EXPECT_DOUBLE_EQ(texts[1].v[1], 13);
    // H1: low at 20, then up at 20.2. KM1: high from the first sample (its level was
    // cleared before, so it rises there), then down at 20.2.
    const auto red = lines(screen, colour_red);
    const std::vector<std::array<double, 4>> expected_red = {
        {20, 10, 20.4, 10},   // H1 low, one sample long
        {20.2, 6, 20.2, 10},  // H1 rises
        {20.2, 6, 20.6, 6},   // H1 high
        {20, 12, 20, 16},     // KM1 rises at the first sample
        {20, 12, 20.4, 12},   // KM1 high
        {20.2, 12, 20.2, 16}, // KM1 falls
        {20.2, 16, 20.6, 16}, // KM1 low
    };
    ASSERT_EQ(red.size(), expected_red.size());
    for (std::size_t i = 0; i < red.size(); ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(red[i][j], expected_red[i][j], 1e-9) << i;
    // White: tick and baseline of each trace, and the low line cleared under a high run.
    EXPECT_EQ(lines(screen, colour_white).size(), 6u);

    recording_surface paper;
    draw_chronogram(paper, g, {60, true, 0, std::nullopt});
    EXPECT_TRUE(lines(paper, colour_white).empty());
    EXPECT_EQ(lines(paper, colour_black).size(), 4u);
    EXPECT_EQ(lines(paper, colour_red).size(), expected_red.size());
    EXPECT_TRUE(paper.of_kind(draw_kind::fill_rectangle).empty());
}

} // namespace
} // namespace pelor::test
