// The drawing rules of `symbole`, checked on a recording surface.

#include "common/codepage.h"
#include "common/recording_surface.h"
#include "symbols/symbole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace pelor {
namespace {

constexpr double eps = 1e-4;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A table of one symbol at index 0 (and `index` copies when a test needs a given index).
std::vector<symbol_definition> table_of(const symbol_definition& d, int index = 0) {
    std::vector<symbol_definition> t(static_cast<std::size_t>(index) + 1);
    t[static_cast<std::size_t>(index)] = d;
    return t;
}

void set_line(drawing_set& s, int i, float x1, float y1, float x2, float y2) {
    s.lines[i] = {x1, y1, x2, y2, 0};
}

struct drawn {
    recording_surface surface;
    std::optional<connection_points> points;
};

drawn draw(const symbol_definition& d, const symbole_view& view, int orien, int etat = 0,
           std::string_view nomf = "", int rangc = 0, double x = 25, double y = 35, int index = 0,
           rgb_colour colour = colour_red) {
    drawn r;
    const auto t = table_of(d, index);
    r.points = symbole(r.surface, view, t, index, x, y, colour, orien, nomf, etat, rangc, 0);
    return r;
}

symbole_view canvas100() {
    return symbole_view::canvas(100);
}

TEST(Symbole, QuarterTurnOfLinesRectanglesAndArcs) {
    symbol_definition d;
    set_line(d.sets[0], 0, -3, -1, 3, -1);
    d.sets[0].rectangles[0] = {-2, -1.5f, 2, 2.5f, 0};
    d.sets[0].arcs[0] = {1, 2, 1.5f, 0.5f, 2.0f};

    const auto h = draw(d, canvas100(), 0);
    const auto hl = h.surface.of_kind(draw_kind::line);
    ASSERT_EQ(hl.size(), 1u);
    EXPECT_DOUBLE_EQ(hl[0].v[0], 22);
    EXPECT_DOUBLE_EQ(hl[0].v[1], 34);
    EXPECT_DOUBLE_EQ(hl[0].v[2], 28);
    EXPECT_DOUBLE_EQ(hl[0].v[3], 34);
    EXPECT_EQ(hl[0].colour, colour_red);
    const auto hr = h.surface.of_kind(draw_kind::rectangle);
    ASSERT_EQ(hr.size(), 1u);
    EXPECT_DOUBLE_EQ(hr[0].v[0], 23);
    EXPECT_DOUBLE_EQ(hr[0].v[1], 33.5);
    EXPECT_DOUBLE_EQ(hr[0].v[2], 27);
    EXPECT_DOUBLE_EQ(hr[0].v[3], 37.5);
    EXPECT_FALSE(hr[0].fill);
    const auto ha = h.surface.of_kind(draw_kind::arc);
    ASSERT_EQ(ha.size(), 1u);
    EXPECT_NEAR(ha[0].v[3], 0.5, eps);
    EXPECT_NEAR(ha[0].v[4], 2.0, eps);

    // Vertical: (X, Y) is drawn at (x - Y, y + X), radii kept, angles turned by 4.71.
    const auto v = draw(d, canvas100(), 1);
    const auto vl = v.surface.of_kind(draw_kind::line);
    ASSERT_EQ(vl.size(), 1u);
    EXPECT_DOUBLE_EQ(vl[0].v[0], 26);
    EXPECT_DOUBLE_EQ(vl[0].v[1], 32);
    EXPECT_DOUBLE_EQ(vl[0].v[2], 26);
    EXPECT_DOUBLE_EQ(vl[0].v[3], 38);
    const auto vr = v.surface.of_kind(draw_kind::rectangle);
    ASSERT_EQ(vr.size(), 1u);
    EXPECT_DOUBLE_EQ(vr[0].v[0], 26.5);
    EXPECT_DOUBLE_EQ(vr[0].v[1], 33);
    EXPECT_DOUBLE_EQ(vr[0].v[2], 22.5);
    EXPECT_DOUBLE_EQ(vr[0].v[3], 37);
    const auto va = v.surface.of_kind(draw_kind::arc);
    ASSERT_EQ(va.size(), 1u);
    EXPECT_DOUBLE_EQ(va[0].v[0], 23);
    EXPECT_DOUBLE_EQ(va[0].v[1], 36);
    EXPECT_DOUBLE_EQ(va[0].v[2], 1.5);
    EXPECT_NEAR(va[0].v[3], 0.5 + 4.71, eps);
    EXPECT_NEAR(va[0].v[4], 2.0 + 4.71 - 6.28, eps);
}

TEST(Symbole, TurnedAnglesKeepTheirSignAndStayWithinOneTurn) {
    struct angle_case {
        float stored;
        double turned;
    };
    const angle_case cases[] = {
        {0.0f, 4.71},   {1.0f, 5.71},    {1.5f, 6.21},   {2.0f, 0.43},
        {3.14f, 1.57},  {6.0f, 4.43},    {-1.0f, -5.71}, {-1.5f, -6.21},
        {-2.0f, -0.43}, {-3.14f, -1.57}, {-6.0f, -4.43},
    };
    for (const auto& c : cases) {
        symbol_definition d;
        d.sets[0].arcs[0] = {0, 0, 2, c.stored, c.stored};
        const auto a = draw(d, canvas100(), 1).surface.of_kind(draw_kind::arc);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_NEAR(a[0].v[3], c.turned, 1e-5) << c.stored;
    }
}

// The turned angle names the turned point: the end of a horizontal arc, given the quarter
// turn, is the end of the vertical arc (to the precision of 4.71 for three half pi).
TEST(Symbole, TurnedArcEndsAreTheTurnedPoints) {
    for (float a : {0.0f, 0.3f, 1.2f, 2.5f, 3.9f, 5.5f, -0.7f, -2.2f, -4.0f}) {
        symbol_definition d;
        d.sets[0].arcs[0] = {1.5f, -0.5f, 2, a, 0};
        const auto h = draw(d, canvas100(), 0, 0, "", 0, 0, 0).surface.of_kind(draw_kind::arc);
        const auto v = draw(d, canvas100(), 1, 0, "", 0, 0, 0).surface.of_kind(draw_kind::arc);
        ASSERT_EQ(h.size(), 1u);
        ASSERT_EQ(v.size(), 1u);
        const auto end = [](const draw_call& c) {
            const double m = std::fabs(c.v[3]);
            return std::pair{c.v[0] + c.v[2] * std::cos(m), c.v[1] - c.v[2] * std::sin(m)};
        };
        const auto [hx, hy] = end(h[0]);
        const auto [vx, vy] = end(v[0]);
        EXPECT_NEAR(vx, -hy, 0.02) << a;
        EXPECT_NEAR(vy, hx, 0.02) << a;
        EXPECT_EQ(v[0].v[3] < 0, a < 0) << a;
    }
}

TEST(Symbole, ListEndsAndUnusedSlots) {
    symbol_definition d;
    set_line(d.sets[0], 0, -3, 0, 3, 0);
    set_line(d.sets[0], 1, 0, -3, 0, 0);        // ends at the centre: still a line
    set_line(d.sets[0], 3, 1, 1, 2, 2);         // after the all-zero line 2: not drawn
    d.sets[0].rectangles[0] = {0, -1, 0, 1, 0}; // x1 and x2 both 0: unused
    d.sets[0].rectangles[1] = {0, -1, 2, 1, 0}; // x2 not 0: used
    d.sets[0].rectangles[3] = {-2, 0, 0, 0, 0}; // x1 not 0: used
    d.sets[0].arcs[0] = {1, 1, 0, 0, 0};        // radius 0: unused
    d.sets[0].arcs[4] = {0, 0, 1, 0, 0};        // full circle at the centre
    const auto r = draw(d, canvas100(), 0, 0, "", 0, 0, 0);
    EXPECT_EQ(r.surface.of_kind(draw_kind::line).size(), 2u);
    EXPECT_EQ(r.surface.of_kind(draw_kind::rectangle).size(), 2u);
    const auto arcs = r.surface.of_kind(draw_kind::arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_DOUBLE_EQ(arcs[0].v[2], 1);

    // Order: rectangles, then circles and arcs, then lines.
    std::vector<draw_kind> order;
    for (const auto& c : r.surface.calls())
        if (c.kind != draw_kind::line_width) order.push_back(c.kind);
    EXPECT_EQ(order, (std::vector<draw_kind>{draw_kind::rectangle, draw_kind::rectangle,
                                             draw_kind::arc, draw_kind::line, draw_kind::line}));
}

TEST(Symbole, StateChoosesTheSetAndActiveSetsFillTheirFirstShapes) {
    symbol_definition d;
    for (int s = 0; s < 3; ++s) {
        // Each set tells itself apart by the length of its one line.
        set_line(d.sets[s], 0, 0, 0, static_cast<float>(s + 1), 0);
        d.sets[s].rectangles[0] = {-2, -2, 2, 2, 0};
        d.sets[s].rectangles[1] = {-1, -1, 1, 1, 0};
        d.sets[s].arcs[0] = {0, 0, 2, 0, 0};
        d.sets[s].arcs[1] = {0, 0, 1, 0, 0};
    }
    d.texts[0] = "T";
    struct state_case {
        int etat;
        int set; // 0 = no graphics
    };
    const state_case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 3}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) {
        const auto r = draw(d, canvas100(), 0, c.etat, "KA1", 0, 0, 0);
        const auto lines = r.surface.of_kind(draw_kind::line);
        const auto rects = r.surface.of_kind(draw_kind::rectangle);
        const auto arcs = r.surface.of_kind(draw_kind::arc);
        // The texts are drawn whatever the state.
        EXPECT_EQ(r.surface.of_kind(draw_kind::text).size(), 2u) << c.etat;
        if (c.set == 0) {
            EXPECT_TRUE(lines.empty() && rects.empty() && arcs.empty()) << c.etat;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_DOUBLE_EQ(lines[0].v[2], c.set) << c.etat;
        ASSERT_EQ(rects.size(), 2u);
        ASSERT_EQ(arcs.size(), 2u);
        const bool active = c.set != 1;
        EXPECT_EQ(rects[0].fill, active ? std::optional{colour_yellow} : std::nullopt) << c.etat;
        EXPECT_EQ(arcs[0].fill, active ? std::optional{colour_yellow} : std::nullopt) << c.etat;
        EXPECT_FALSE(rects[1].fill);
        EXPECT_FALSE(arcs[1].fill);
        EXPECT_EQ(rects[0].colour, colour_red); // outlines keep the drawing colour
    }
}

TEST(Symbole, ActiveStatesOfASymbolDrawnAtRestOnlyKeepTheDrawing) {
    // As the symbol editor makes them: the rest drawing only.
    symbol_definition d;
    set_line(d.sets[0], 0, -3, 0, 3, 0);
    d.sets[0].rectangles[0] = {-1, -1, 1, 1, 0};
    symbol_definition two_sets = d;
    set_line(two_sets.sets[1], 0, -2, 0, 2, 0);
    struct cse {
        const symbol_definition* def;
        int etat;
        double line_start; // the set drawn, told by its line
        bool filled;
    };
    const cse cases[] = {{&d, 0, 22, false},
                         {&d, 1, 22, true},
                         {&d, 2, 22, true},
                         {&two_sets, 2, 23, false},
                         {&two_sets, 1, 23, false}};
    for (const cse& c : cases) {
        const auto r = draw(*c.def, canvas100(), 0, c.etat, "", 0, 25, 35);
        const auto lines = r.surface.of_kind(draw_kind::line);
        ASSERT_EQ(lines.size(), 1u) << c.etat;
        EXPECT_DOUBLE_EQ(lines[0].v[0], c.line_start) << c.etat;
        const auto rects = r.surface.of_kind(draw_kind::rectangle);
        EXPECT_EQ(!rects.empty() && rects[0].fill.has_value(), c.filled) << c.etat;
    }
}

// Direction in which a conductor leaves a position: left, right, up, down.
std::pair<int, int> leaving(int p) {
    for (int q : {5, 1, 13, 8})
        if (p == q) return {-1, 0};
    for (int q : {6, 2, 14, 7})
        if (p == q) return {1, 0};
    for (int q : {9, 15, 3, 10})
        if (p == q) return {0, -1};
    return {0, 1};
}

TEST(Symbole, VerticalPositionMapIsTheQuarterTurnOfPointAndDirection) {
    for (int p = 1; p <= 16; ++p) {
        const int q = vertical_position(p);
        ASSERT_GE(q, 1);
        const auto [px, py] = *position_offset(p);
        const auto [qx, qy] = *position_offset(q);
        EXPECT_DOUBLE_EQ(qx, -py) << p;
        EXPECT_DOUBLE_EQ(qy, px) << p;
        const auto [dx, dy] = leaving(p);
        EXPECT_EQ(leaving(q), (std::pair{-dy, dx})) << p;
        EXPECT_EQ(horizontal_position(q), p);
    }
    EXPECT_EQ(vertical_position(0), 0);
    EXPECT_EQ(vertical_position(17), 0);
    EXPECT_EQ(vertical_position(-5), 0);
    EXPECT_FALSE(position_offset(0));
}

TEST(Symbole, ConnectionPointsInTheOrientationDrawn) {
    symbol_definition d;
    d.connection_list = {1, 2, 5, 16, 0, 17, -3, 9, 3, 0};
    const auto h = draw(d, canvas100(), 0);
    ASSERT_TRUE(h.points);
    EXPECT_EQ(*h.points, (connection_points{1, 2, 5, 16, 0, 0, 0, 9}));
    const auto v = draw(d, canvas100(), 1);
    ASSERT_TRUE(v.points);
    EXPECT_EQ(*v.points, (connection_points{3, 4, 10, 1, 0, 0, 0, 6}));
}

TEST(Symbole, NothingDrawnGivesNoPoints) {
    symbol_definition d;
    set_line(d.sets[0], 0, -3, 0, 3, 0);
    d.connection_list[0] = 1;
    const auto t = table_of(d);
    recording_surface s;
    auto view = canvas100();
    // Index -1 and indices beyond the table.
    EXPECT_FALSE(symbole(s, view, t, -1, 5, 5, 0, 0, "", 0, 0, 0));
    EXPECT_FALSE(symbole(s, view, t, 1, 5, 5, 0, 0, "", 0, 0, 0));
    EXPECT_FALSE(symbole(s, view, t, 0, nan, 5, 0, 0, "", 0, 0, 0));
    EXPECT_TRUE(s.calls().empty());

    // Canvas: the folio offset is added, then cells left of the visible edge or beyond
    // its right edge + 10 are not drawn.
    view.visible_left = 155;
    view.visible_width = 100;
    EXPECT_FALSE(symbole(s, view, t, 0, 5, 5, 0, 0, "", 0, 0, 0));   // x 5
    EXPECT_FALSE(symbole(s, view, t, 0, 106, 5, 0, 0, "", 0, 0, 1)); // x 266
    EXPECT_TRUE(s.calls().empty());
    EXPECT_TRUE(symbole(s, view, t, 0, 95, 5, 0, 0, "", 0, 0, 1)); // x 255
    ASSERT_FALSE(s.of_kind(draw_kind::line).empty());
    EXPECT_DOUBLE_EQ(s.of_kind(draw_kind::line)[0].v[0], 252);
    s.clear();
    EXPECT_TRUE(symbole(s, view, t, 0, -5, 5, 0, 0, "", 0, 0, 1)); // x 155, the edge itself

    // Other targets have no folio offset and no visibility test.
    recording_surface p;
    EXPECT_TRUE(symbole(p, symbole_view::palette(), t, 0, 5, 5, 0, 0, "", 0, 0, 1));
    EXPECT_DOUBLE_EQ(p.of_kind(draw_kind::line)[0].v[0], 2);
}

TEST(Symbole, TerminalLabelTexts) {
    struct label_case {
        const char* label;
        int rank;
        const char* shown;
    };
    const label_case cases[] = {
        {"X3", 2, "23"}, {"X4", 1, "14"}, {"X1", 0, "1"}, {"05", 0, "5"}, {"A1", 3, "A1"},
        {"13", 7, "13"}, {" 2", 0, "2"},  {"X", 4, "4"},  {"00", 0, "0"}, {"X3", 12, "123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(terminal_label_text(c.label, c.rank), c.shown) << c.label;
}

TEST(Symbole, TerminalLabelsPlacedByPositionInBothOrientations) {
    symbol_definition d;
    d.terminal_labels[1] = "X3";
    d.terminal_labels[4] = "A2";
    d.terminal_labels[7] = "  ";
    const auto view = canvas100();
    const double size = view.ems.small;  // terminal numbers at 100 %
    const double half_char = 0.5 * size; // recording metrics
    // A label stands on its line: its figures (0.8 of the line height) and a gap of 0.12 em.
    const double room = 0.8 * size + 0.12 * size;

    const auto h = draw(d, view, 0, 0, "", 2).surface.of_kind(draw_kind::text);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].text, "23");
    EXPECT_NEAR(h[0].v[0], 25 - 2.5 - half_char, eps); // 2 characters centred
    EXPECT_NEAR(h[0].v[1], 35 - 1 - room, eps);        // above y + dy
    EXPECT_EQ(h[0].rotation, 0);
    EXPECT_EQ(h[0].font.face, "Arial");
    EXPECT_NEAR(h[0].font.size, size, eps);
    EXPECT_EQ(h[0].colour, colour_red);
    EXPECT_EQ(h[1].text, "A2");
    // A label of the top or bottom side starts beside its point's line (x + 1), not on it.
    EXPECT_NEAR(h[1].v[0], 25 + 1.2 + 0.1, eps);
    EXPECT_NEAR(h[1].v[1], 35 + 2.2 - room, eps);

    // Turned, the labels read upright. Point 1 leaves upwards from (26, 32): its label goes
    // left of the wire, its letters (0.17 to 0.8 of the line) 0.2 above the point. Point 4
    // leaves to the left from (22, 36): its label stands over the wire, inside the cell.
    const double letters = 0.8 * size;
    const auto v = draw(d, view, 1, 0, "", 2).surface.of_kind(draw_kind::text);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].text, "23");
    EXPECT_EQ(v[0].rotation, 0);
    EXPECT_NEAR(v[0].v[0] + 2 * half_char, 26 - 0.25, eps);
    EXPECT_NEAR(v[0].v[1], 32 - 0.2 - letters, eps);
    EXPECT_EQ(v[1].text, "A2");
    EXPECT_EQ(v[1].rotation, 0);
    EXPECT_NEAR(v[1].v[0], 22 + 0.3, eps);
    EXPECT_NEAR(v[1].v[1], 36 - 0.15 - letters, eps);

    // A line of the drawing where the label would go sends it to the other side of its
    // wire; a text of the symbol there too, further along the wire.
    symbol_definition crowded = d;
    set_line(crowded.sets[0], 0, -4.5f, -0.3f, -3.1f, -0.3f); // turned: x 25.3, y 30.5 to 31.9
    const auto c = draw(crowded, view, 1, 0, "", 2).surface.of_kind(draw_kind::text);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NEAR(c[0].v[0], 26 + 0.25, eps);
    EXPECT_NEAR(c[0].v[1], 32 - 0.2 - letters, eps);
    crowded.texts[0] = "24V";
    crowded.text_places[0] = {0, -3.6f, -2.5f}; // turned: centred on (27.5, 31.4)
    const auto t = draw(crowded, view, 1, 0, "", 2).surface.of_kind(draw_kind::text);
    ASSERT_EQ(t.size(), 3u);
    ASSERT_EQ(t[2].text, "24V");
    // The label's letters against the text's and the line's (x 25.3, y 30.5 to 31.9).
    const double lx1 = t[0].v[0], lx2 = lx1 + 2 * half_char;
    const double ly1 = t[0].v[1] + 0.17 * size, ly2 = t[0].v[1] + 0.8 * size;
    const double tx1 = t[2].v[0], tx2 = tx1 + 3 * half_char;
    const double ty1 = t[2].v[1] + 0.17 * size, ty2 = t[2].v[1] + 0.8 * size;
    EXPECT_TRUE(lx2 <= tx1 || tx2 <= lx1 || ly2 <= ty1 || ty2 <= ly1) << lx1 << "," << ly1;
    EXPECT_TRUE(lx2 < 25.3 || lx1 > 25.3 || ly2 < 30.5 || ly1 > 31.9) << lx1 << "," << ly1;
    EXPECT_EQ(t[0].rotation, 0);
}

TEST(Symbole, TerminalLabelsStandOnTheirLineUnlessALetterDescends) {
    symbol_definition d;
    d.terminal_labels[1] = "13";
    d.terminal_labels[2] = "Q1";
    const auto view = canvas100();
    const double em = view.ems.small;
    const auto t = draw(d, view, 0).surface.of_kind(draw_kind::text);
    ASSERT_EQ(t.size(), 2u);
    // The box's bottom: figures keep a fifth of the line height and a small gap; the tail
    // of a Q keeps the whole line height above its line (y + dy = 35 - 1).
    EXPECT_NEAR(34 - t[0].v[1], 0.8 * em + 0.12 * em, eps);
    EXPECT_NEAR(34 - t[1].v[1], em + 0.12 * em, eps);
}

TEST(Symbole, TerminalLabelsShownOnlyWhereTheyBelong) {
    symbol_definition d;
    d.terminal_labels[2] = "14";
    struct shown_case {
        const char* what;
        symbole_view view;
        int mode;
        int rank;
        bool shown;
    };
    auto hidden_numbers = symbole_view::canvas(150, false);
    const shown_case cases[] = {
        {"canvas", canvas100(), 0, 0, true},
        {"rank 100", canvas100(), 0, 100, false},
        {"mode 5, a supply's outputs drawn in its box", hidden_numbers, 5, 0, true},
        {"mode 5 on a palette", symbole_view::palette(), 5, 0, true},
        {"mode 51", canvas100(), 51, 0, false},
        {"mode 52", canvas100(), 52, 0, true},
        {"view option off", hidden_numbers, 0, 0, false},
        {"palette", symbole_view::palette(), 0, 0, false},
        {"preview", symbole_view::preview(2.5), 0, 0, false},
        {"photo", symbole_view::photo(2.5), 0, 0, false},
        {"printer", symbole_view::printer(1.8), 0, 0, true},
    };
    for (const auto& c : cases) {
        d.behaviour_mode = c.mode;
        const auto texts = draw(d, c.view, 0, 0, "", c.rank).surface.of_kind(draw_kind::text);
        bool found = false;
        for (const auto& t : texts)
            found = found || t.text == "14";
        EXPECT_EQ(found, c.shown) << c.what;
    }
    // The printer writes them at the canvas's proportions whatever the view option.
    auto printer = symbole_view::printer(2.0);
    printer.terminal_numbers = false;
    d.behaviour_mode = 0;
    const auto t = draw(d, printer, 1).surface.of_kind(draw_kind::text);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].font.size, canvas_text_ems(150).small, eps);
    EXPECT_EQ(t[0].rotation, 0);
}

TEST(Symbole, FunctionalNameLabels) {
    struct name_case {
        const char* nomf;
        int symbol;
        const char* label;
    };
    const name_case cases[] = {
        {"KA1", 3, "-KA1"}, {"KA1  ", 3, "-KA1"}, {"K 1", 3, "-K1"},    {"", 3, ""},
        {"0", 3, ""},       {"0    ", 3, ""},     {"  1", 3, ""},       {" K1", 3, "-K1"},
        {"Ze1", 3, ""},     {"Ze1", 165, "-Ze1"}, {"Ze1", 169, "-Ze1"}, {"ze1", 3, "-ze1"},
        {"Q10", 3, "-Q10"}, {"-", 3, "--"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(functional_name_label(c.nomf, c.symbol), c.label) << '"' << c.nomf << '"';
}

TEST(Symbole, FunctionalNamePlaceInBothOrientations) {
    symbol_definition d;
    d.params[param_name_x] = 2;
    d.params[param_name_y] = -5;
    d.params[param_name_v_right] = 3;
    d.params[param_name_v_y] = 1;
    const auto view = canvas100();
    const double size = view.ems.name;   // functional names at 100 %
    const double width = 4 * 0.5 * size; // "-KA1"

    const auto h = draw(d, view, 0, 0, "KA1").surface.of_kind(draw_kind::text);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].text, "-KA1");
    EXPECT_NEAR(h[0].v[0], 25 + 2 - width / 2, eps); // centred on x + params 1
    EXPECT_NEAR(h[0].v[1], 35 - 5, eps);             // top at y + params 2
    EXPECT_EQ(h[0].font.face, "Small Fonts");        // below 8 points
    EXPECT_FALSE(h[0].font.bold);
    EXPECT_EQ(h[0].colour, colour_red);

    const auto v = draw(d, view, 1, 0, "KA1").surface.of_kind(draw_kind::text);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].v[0] + width, 25 - 3, eps);    // right end at x - params 4
    EXPECT_NEAR(v[0].v[1] + size / 2, 35 + 1, eps); // vertical centre at y + params 5
    EXPECT_EQ(v[0].rotation, 0);

    // From 250 % the canvas font is Arial; pages print the name at the canvas's proportions.
    EXPECT_EQ(draw(d, symbole_view::canvas(250), 0, 0, "KA1")
                  .surface.of_kind(draw_kind::text)[0]
                  .font.face,
              "Arial");
    const auto p =
        draw(d, symbole_view::printer(2.0), 0, 0, "KA1").surface.of_kind(draw_kind::text);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].font.size, canvas_text_ems(150).name, eps);
    // Palette, preview and photo show no functional name.
    for (const auto& view2 :
         {symbole_view::palette(), symbole_view::preview(2.5), symbole_view::photo(2.5)})
        EXPECT_TRUE(draw(d, view2, 0, 0, "KA1").surface.of_kind(draw_kind::text).empty());
}

TEST(Symbole, FunctionalNameBoxIsWhereTheLabelIsDrawn) {
    symbol_definition d;
    d.params[param_name_x] = 2;
    d.params[param_name_y] = -5;
    d.params[param_name_v_right] = 3;
    d.params[param_name_v_y] = 1;
    const auto t = table_of(d);
    for (int orien : {0, 1})
        for (const symbole_view& view : {symbole_view::canvas(150), symbole_view::printer(1.8)}) {
            recording_surface s;
            symbole(s, view, t, 0, 25, 35, colour_black, orien, "KA12", 0, 0, 1);
            const auto texts = s.of_kind(draw_kind::text);
            ASSERT_EQ(texts.size(), 1u);
            const auto box = functional_name_box(s, view, t, 0, 25, 35, orien, "KA12", 1);
            ASSERT_TRUE(box) << orien;
            EXPECT_NEAR(box->x1, texts[0].v[0], eps) << orien;
            EXPECT_NEAR(box->y1, texts[0].v[1], eps) << orien;
            EXPECT_NEAR(box->x2 - box->x1, 5 * 0.5 * view.ems.name, eps) << orien; // "-KA12"
            EXPECT_NEAR(box->y2 - box->y1, view.ems.name, eps) << orien;
        }
    recording_surface s;
    const auto view = symbole_view::canvas(150);
    EXPECT_FALSE(functional_name_box(s, view, table_of(d), 0, 25, 35, 0, "", 0));
    EXPECT_FALSE(functional_name_box(s, view, table_of(d), 0, 25, 35, 0, "0", 0));
    EXPECT_FALSE(functional_name_box(s, view, table_of(d), -1, 25, 35, 0, "KA1", 0));
    EXPECT_FALSE(
        functional_name_box(s, symbole_view::palette(), table_of(d), 0, 5, 5, 0, "KA1", 0));
    auto scrolled = view;
    scrolled.visible_left = 200; // the cell lies left of the view
    EXPECT_FALSE(functional_name_box(s, scrolled, table_of(d), 0, 25, 35, 0, "KA1", 0));
}

TEST(Symbole, PaletteLabel) {
    struct palette_case {
        const char* prefix;
        int sub_kind;
        const char* nomf;
        bool shown;
    };
    const palette_case cases[] = {
        {"KA", 0, "", true},  {"S ", 2, "", false},  {"S ", 19, "", false}, {"S ", 3, "", true},
        {"S", 1, "", false},  {"TP", 11, "", false}, {"TP", 15, "", false}, {"TP", 16, "", true},
        {"TP", 10, "", true}, {"KA", 0, "-", false},
    };
    for (const auto& c : cases) {
        symbol_definition d;
        d.name_prefixes[0] = c.prefix;
        d.sub_kind = c.sub_kind;
        const auto view = symbole_view::palette();
        const auto t = draw(d, view, 0, 0, c.nomf, 0, 5, 15).surface.of_kind(draw_kind::text);
        ASSERT_EQ(t.size(), c.shown ? 1u : 0u) << c.prefix << ' ' << c.sub_kind;
        if (!c.shown) continue;
        EXPECT_EQ(t[0].text, trim(c.prefix));
        EXPECT_NEAR(t[0].v[0], 0.5, eps);
        EXPECT_NEAR(t[0].v[1], 18.2, eps);
        EXPECT_NEAR(t[0].font.size, 8.25 * millimetres_per_point / 2.0, eps);
        EXPECT_TRUE(t[0].font.bold);
    }
}

TEST(Symbole, PaletteTextsStayInsideTheirSlot) {
    symbol_definition d;
    d.texts[0] = "230V";
    d.text_places[0] = {0, -4.2f, 0}; // half of the text would lie left of the cell
    d.texts[1] = "24V";
    d.text_places[1] = {0, 4.5f, 2};
    d.texts[2] = "M";
    d.text_places[2] = {0, 1, -1};
    const auto view = symbole_view::palette();
    const double em = 6 * millimetres_per_point / 2.0;
    const auto t = draw(d, view, 0, 0, "", 0, 5, 15).surface.of_kind(draw_kind::text);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[0].v[0], 0, eps);                 // pushed in to the left edge
    EXPECT_NEAR(t[1].v[0], 10 - 3 * 0.5 * em, eps); // and to the right edge
    EXPECT_NEAR(t[2].v[0], 5 + 1 - 0.25 * em, eps); // a text inside stays centred
    // The canvas draws texts where they are stored.
    const auto c = draw(d, canvas100(), 0, 0, "", 0, 5, 15).surface.of_kind(draw_kind::text);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_LT(c[0].v[0], 0);
}

TEST(Symbole, StateTextsAndGlyphs) {
    struct text_case {
        const char* stored;
        int etat;
        const char* text;
        state_glyph glyph;
    };
    const text_case cases[] = {
        {".", 0, "", state_glyph::none},     {".", 1, "GV ", state_glyph::none},
        {".", 2, "GV ", state_glyph::none},  {".", 3, "PV ", state_glyph::none},
        {".", 4, "PV ", state_glyph::none},  {"..", 0, "", state_glyph::none},
        {"..", 1, "Pn ", state_glyph::none}, {"..", 3, "Pn/2 ", state_glyph::none},
        {":", 0, "", state_glyph::none},     {":", 2, "", state_glyph::triangle},
        {":", 4, "", state_glyph::star},     {"...", 1, "...", state_glyph::none},
        {"M", 0, "M", state_glyph::none},    {".", 7, "", state_glyph::none},
    };
    for (const auto& c : cases) {
        const auto r = symbol_text_for_state(c.stored, c.etat);
        EXPECT_EQ(r.text, c.text) << c.stored << ' ' << c.etat;
        EXPECT_EQ(r.glyph, c.glyph) << c.stored << ' ' << c.etat;
    }
}

TEST(Symbole, SymbolTextsCentredAndGlyphsDrawnBlack) {
    symbol_definition d;
    d.texts[0] = "M   ";
    d.text_places[0] = {0, 1, -2};
    d.texts[1] = ":";
    d.text_places[1] = {0, -1, 2};
    d.texts[2] = ".";
    d.text_places[2] = {0, 2, 0};
    const auto view = canvas100();
    const double size = view.ems.small; // symbol texts take the terminal numbers' size

    const auto rest = draw(d, view, 0, 0).surface;
    const auto rt = rest.of_kind(draw_kind::text);
    ASSERT_EQ(rt.size(), 1u); // "." and ":" show nothing at rest
    EXPECT_EQ(rt[0].text, "M");
    EXPECT_NEAR(rt[0].v[0], 25 + 1 - 0.25 * size, eps);
    EXPECT_NEAR(rt[0].v[1], 35 - 2 - 0.5 * size, eps);
    EXPECT_TRUE(rest.of_kind(draw_kind::line).empty());

    // Vertical: centred on (x - centre y, y + centre x), the text itself horizontal.
    const auto vt = draw(d, view, 1, 0).surface.of_kind(draw_kind::text);
    ASSERT_EQ(vt.size(), 1u);
    EXPECT_NEAR(vt[0].v[0], 25 + 2 - 0.25 * size, eps);
    EXPECT_NEAR(vt[0].v[1], 35 + 1 - 0.5 * size, eps);
    EXPECT_EQ(vt[0].rotation, 0);

    // State 1: "GV " and the triangle from P = (24, 37).
    const auto one = draw(d, view, 0, 1).surface;
    const auto ot = one.of_kind(draw_kind::text);
    ASSERT_EQ(ot.size(), 2u);
    EXPECT_EQ(ot[1].text, "GV ");
    const auto tri = one.of_kind(draw_kind::line);
    ASSERT_EQ(tri.size(), 3u);
    const double expected_tri[3][4] = {
        {24.5, 36.5, 25, 37.5}, {25, 37.5, 24, 37.5}, {24, 37.5, 24.5, 36.5}};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(tri[i].v[k], expected_tri[i][k], eps);
        EXPECT_EQ(tri[i].colour, colour_black);
    }
    // State 3: the star, three strokes from P.
    const auto star = draw(d, view, 0, 3).surface.of_kind(draw_kind::line);
    ASSERT_EQ(star.size(), 3u);
    const double ends[3][2] = {{24, 36.5}, {23.5, 37.5}, {24.5, 37.5}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(star[i].v[0], 24, eps);
        EXPECT_NEAR(star[i].v[1], 37, eps);
        EXPECT_NEAR(star[i].v[2], ends[i][0], eps);
        EXPECT_NEAR(star[i].v[3], ends[i][1], eps);
        EXPECT_EQ(star[i].colour, colour_black);
    }
}

TEST(Symbole, TextFontsByTarget) {
    symbol_definition d;
    d.texts[0] = "M";
    struct font_case {
        const char* what;
        symbole_view view;
        const char* face;
        double em; // world units
    };
    const double page_em = canvas_text_ems(150).small;
    const font_case cases[] = {
        {"canvas 150", symbole_view::canvas(150), "Small Fonts", canvas_text_ems(150).small},
        {"canvas 300", symbole_view::canvas(300), "Arial", canvas_text_ems(300).small},
        {"palette", symbole_view::palette(), "Small Fonts", 6 * millimetres_per_point / 2.0},
        {"preview", symbole_view::preview(2.5), "Arial", 8.25 * millimetres_per_point / 2.5},
        {"photo", symbole_view::photo(3.0), "Arial", 8.25 * millimetres_per_point / 3.0},
        {"printer", symbole_view::printer(1.8), "Arial", page_em},
    };
    for (const auto& c : cases) {
        const auto t = draw(d, c.view, 0).surface.of_kind(draw_kind::text);
        ASSERT_EQ(t.size(), 1u) << c.what;
        EXPECT_EQ(t[0].font.face, c.face) << c.what;
        EXPECT_NEAR(t[0].font.size, c.em, eps) << c.what;
        EXPECT_FALSE(t[0].font.bold) << c.what;
    }
}

TEST(Symbole, CanvasTextsReadableAtEveryZoomAndInProportionFromTheDefaultOne) {
    const text_ems at_default = canvas_text_ems(150);
    for (int zoom : {100, 150, 200, 250, 300, 350}) {
        const text_ems e = canvas_text_ems(zoom);
        const double pixels_per_unit = 96.0 / 25.4 * zoom / 100.0;
        // Never below the readable minimum on the screen...
        EXPECT_GE(e.name * pixels_per_unit, readable_name_pixels - eps) << zoom;
        EXPECT_GE(e.small * pixels_per_unit, readable_small_pixels - eps) << zoom;
        // ...nor below the zoom's own point sizes...
        const auto points = font_sizes_for_zoom(zoom);
        ASSERT_TRUE(points) << zoom;
        EXPECT_GE(e.name, points->symbol * millimetres_per_point * 100.0 / zoom - eps) << zoom;
        EXPECT_GE(e.small, points->terminal * millimetres_per_point * 100.0 / zoom - eps) << zoom;
        // ...and from the default zoom up the same size in world units, as on paper.
        if (zoom >= 150) {
            EXPECT_NEAR(e.name, at_default.name, eps) << zoom;
            EXPECT_NEAR(e.small, at_default.small, eps) << zoom;
        }
        // The canvas view draws at these sizes.
        const symbole_view v = symbole_view::canvas(zoom);
        EXPECT_NEAR(v.ems.name, e.name, eps) << zoom;
        EXPECT_NEAR(v.ems.small, e.small, eps) << zoom;
    }
    // At 100 % the drawing is smaller than the minimum allows: texts grow to it exactly.
    EXPECT_NEAR(canvas_text_ems(100).small * 96.0 / 25.4, readable_small_pixels, eps);
    EXPECT_GT(canvas_text_ems(100).small, at_default.small);
    // A zoom off the table still gets readable texts.
    const text_ems odd = canvas_text_ems(125);
    EXPECT_GE(odd.small * 96.0 / 25.4 * 1.25, readable_small_pixels - eps);
}

TEST(Symbole, HalvesSplitGraphicsFromTexts) {
    symbol_definition d;
    set_line(d.sets[0], 0, -3, 0, 3, 0);
    d.sets[0].arcs[0] = {0, 0, 2, 0, 0};
    d.terminal_labels[1] = "A1";
    d.texts[0] = "M";
    auto view = canvas100();
    const auto all = draw(d, view, 0, 0, "KM1", 1).surface;
    view.half = symbole_half::graphics;
    const auto graphics = draw(d, view, 0, 0, "KM1", 1);
    view.half = symbole_half::texts;
    const auto texts = draw(d, view, 0, 0, "KM1", 1);
    EXPECT_TRUE(graphics.surface.of_kind(draw_kind::text).empty());
    EXPECT_EQ(graphics.surface.of_kind(draw_kind::line).size(), 1u);
    EXPECT_EQ(graphics.surface.of_kind(draw_kind::arc).size(), 1u);
    EXPECT_TRUE(texts.surface.of_kind(draw_kind::line).empty());
    EXPECT_TRUE(texts.surface.of_kind(draw_kind::arc).empty());
    EXPECT_EQ(texts.surface.of_kind(draw_kind::text).size(), 3u);
    EXPECT_EQ(all.of_kind(draw_kind::text).size(), 3u);
    // Both halves leave the connection points.
    EXPECT_TRUE(graphics.points);
    EXPECT_TRUE(texts.points);
}

TEST(Symbole, FinishesWithLineWidthOne) {
    symbol_definition d;
    set_line(d.sets[0], 0, -3, 0, 3, 0);
    const auto r = draw(d, canvas100(), 0);
    ASSERT_FALSE(r.surface.calls().empty());
    EXPECT_EQ(r.surface.calls().back().kind, draw_kind::line_width);
    EXPECT_EQ(r.surface.calls().back().width, 1);
}

TEST(Symbole, HostileDefinitionsDrawOnlyWhatIsSound) {
    const float inf = std::numeric_limits<float>::infinity();
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    symbol_definition d;
    set_line(d.sets[0], 0, fnan, 0, 1, 1);
    set_line(d.sets[0], 1, 1e30f, 0, 1, 1);
    set_line(d.sets[0], 2, -1, -1, 1, 1); // the one sound line
    set_line(d.sets[0], 3, inf, -inf, 0, 0);
    d.sets[0].rectangles[0] = {fnan, 0, 1, 1, 0};
    d.sets[0].rectangles[1] = {1e20f, 0, 1, 1, 0};
    d.sets[0].arcs[0] = {0, 0, fnan, 0, 0};
    d.sets[0].arcs[1] = {0, 0, 1, fnan, 1};
    d.sets[0].arcs[2] = {0, 0, -1.5f, 1e30f, -1e30f};
    d.sets[0].arcs[3] = {inf, 0, 1, 0, 0};
    d.sets[0].arcs[4] = {0, 0, 1, -1, 2}; // the one sound arc
    d.texts = {"\x01\x7f\xff", ":", std::string(300, 'W'), "\xc3\xa9t\xc3\xa9"};
    d.text_places[0] = {0, fnan, 1};
    d.text_places[1] = {0, 1e9f, 1};
    for (auto& l : d.terminal_labels)
        l = "X\xe2\x82";
    d.terminal_labels[0] = "";
    d.connection_list.fill(-32768);
    d.connection_list[1] = 32767;
    d.params.fill(32767);
    d.name_prefixes[0] = "\xff\xff\xff";
    for (int s = 1; s < 3; ++s)
        d.sets[s] = d.sets[0];

    const symbole_view views[] = {symbole_view::canvas(350), symbole_view::palette(),
                                  symbole_view::preview(2.5), symbole_view::printer(1.8),
                                  symbole_view::canvas(777)};
    for (const auto& view : views)
        for (int orien : {0, 1, -1, 99})
            for (int etat : {-1, 0, 1, 2, 3, 4, 32767})
                for (int rank : {0, -32768, 32767}) {
                    const auto r = draw(d, view, orien, etat, "\xc3\xa9\x00 1", rank);
                    ASSERT_TRUE(r.points);
                    for (int p : *r.points)
                        EXPECT_TRUE(p >= 0 && p <= 16);
                    for (const auto& c : r.surface.calls())
                        for (double v : c.v)
                            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 1e5);
                    if (etat >= 0 && etat <= 4) {
                        // Only the sound line and the sound arc; no rectangle survives.
                        EXPECT_EQ(r.surface.of_kind(draw_kind::line).size(), 1u);
                        EXPECT_EQ(r.surface.of_kind(draw_kind::arc).size(), 1u);
                        EXPECT_TRUE(r.surface.of_kind(draw_kind::rectangle).empty());
                    }
                }
}

} // namespace
} // namespace pelor
