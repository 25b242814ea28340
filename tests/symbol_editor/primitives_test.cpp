// The drawing primitives of the symbol editor: free slots, packing, handles, hit tests,
// snapping and dragging.

#include "symbol_editor/primitives.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelor {
namespace {

drawing_set with_lines(std::initializer_list<element_values> lines) {
    drawing_set s;
    int i = 0;
    for (const auto& l : lines)
        s.lines[static_cast<std::size_t>(i++)] = l;
    return s;
}

TEST(GlyphorPrimitives, PackingMovesUsedElementsUpAndKeepsSpareValues) {
    // Lines 1..5 in slots 0..4; line 3 (slot 2) deleted.
    drawing_set s = with_lines({{1, 1, 2, 2, 0},
                                {2, 2, 3, 3, 0},
                                {3, 3, 4, 4, 7},
                                {4, 4, 4.5f, 4.5f, 8},
                                {-1, -1, 1, 1, 9}});
    clear_element(s, element_kind::line, 2);
    EXPECT_EQ(s.lines[2], (element_values{0, 0, 0, 0, 7})) << "the spare value stays";
    const element_counts c = pack_elements(s);
    EXPECT_EQ(c.lines, 4);
    EXPECT_EQ(s.lines[2], (element_values{4, 4, 4.5f, 4.5f, 7})) << "line 4 moved, spare kept";
    EXPECT_EQ(s.lines[3], (element_values{-1, -1, 1, 1, 8}));
    EXPECT_EQ(s.lines[4], (element_values{0, 0, 0, 0, 9}));

    // A zero-length line at the centre with a spare value is free and removed by packing.
    drawing_set z = with_lines({{0, 0, 0, 0, 3}, {1, 0, 2, 0, 0}});
    EXPECT_TRUE(slot_is_free(z, element_kind::line, 0));
    EXPECT_EQ(pack_elements(z).lines, 1);
    EXPECT_EQ(z.lines[0][0], 1.0f);

    // Arcs move all five values; an arc is used by its centre, radius or start angle.
    drawing_set a;
    a.arcs[1] = {0, 0, 0, 1.5f, 2.5f};
    a.arcs[3] = {1, 1, 2, 0, 0};
    a.arcs[4] = {0, 0, 0, 0, 4.0f}; // only an end angle: free, cleared
    const element_counts ca = pack_elements(a);
    EXPECT_EQ(ca.arcs, 2);
    EXPECT_EQ(a.arcs[0], (element_values{0, 0, 0, 1.5f, 2.5f}));
    EXPECT_EQ(a.arcs[1], (element_values{1, 1, 2, 0, 0}));
    EXPECT_EQ(a.arcs[4], (element_values{0, 0, 0, 0, 0}));
}

TEST(GlyphorPrimitives, FreeSlotsForAdding) {
    drawing_set s;
    // A line with only a y2 below one half counts as free when adding, not when packing.
    s.lines[0] = {0, 0, 0, 0.4f, 0};
    EXPECT_FALSE(slot_is_free(s, element_kind::line, 0));
    EXPECT_TRUE(slot_free_for_adding(s, element_kind::line, 0));
    s.lines[0] = {0, 0, 0, 0.6f, 0};
    EXPECT_FALSE(slot_free_for_adding(s, element_kind::line, 0));
    EXPECT_EQ(first_free_slot(s, element_kind::line), 1);

    for (int i = 0; i < 4; ++i)
        s.rectangles[static_cast<std::size_t>(i)] = {-1, -1, 1, 1, 0};
    EXPECT_FALSE(first_free_slot(s, element_kind::rectangle).has_value());
    s.rectangles[2] = {};
    EXPECT_TRUE(free_slot_exists(s, element_kind::rectangle, -1));
    EXPECT_FALSE(free_slot_exists(s, element_kind::rectangle, 2)) << "only the one selected";
    EXPECT_TRUE(count_elements(s).full(element_kind::line) == false);
}

TEST(GlyphorPrimitives, HitTests) {
    drawing_set s;
    s.lines[0] = {-3, 0, 3, 0, 0};  // horizontal through the middle: y = 5 in the area
    s.lines[1] = {2, -4, 2, 4, 0};  // vertical at x = 7
    s.lines[2] = {-4, -4, 0, 0, 0}; // diagonal
    s.rectangles[0] = {-4, -4, 4, 4, 0};
    s.arcs[0] = {0, 0, 2, 0, 1.57f}; // a quarter arc; its box is the whole circle
    struct hit {
        element_kind kind;
        int slot;
        double x, y;
        bool expected;
    } cases[] = {
        {element_kind::line, 0, 5, 5.15, true}, // within 0.2 below
        {element_kind::line, 0, 5, 4.85, true},
        {element_kind::line, 0, 5, 5.25, false},
        {element_kind::line, 0, 8.3, 5, false}, // past the end (box + 0.2)
        {element_kind::line, 1, 7.15, 3, true}, // vertical: anywhere in its box
        {element_kind::line, 1, 7.25, 3, false},
        {element_kind::line, 2, 3, 3.15, true}, // near the diagonal
        {element_kind::line, 2, 1.5, 4.5, false},
        {element_kind::rectangle, 0, 5, 5, true}, // far inside, away from the outline
        {element_kind::rectangle, 0, 0.85, 5, true},
        {element_kind::rectangle, 0, 0.75, 5, false},
        {element_kind::arc, 0, 3.5, 6.5, true}, // inside the full circle's box, off the arc
        {element_kind::arc, 0, 2.7, 5, false},
        {element_kind::line, 5, 5, 5, false}, // a free slot is never hit
        {element_kind::arc, 5, 5, 5, false},
    };
    for (const hit& h : cases)
        EXPECT_EQ(element_hit(s, h.kind, h.slot, h.x, h.y), h.expected)
            << static_cast<int>(h.kind) << " slot " << h.slot << " at " << h.x << "," << h.y;
}

TEST(GlyphorPrimitives, RepeatedClicksStepThroughOverlappingElements) {
    drawing_set s;
    s.lines[2] = {-2, 0, 2, 0, 0};
    s.lines[5] = {-1, 0, 3, 0, 0};
    EXPECT_EQ(pick_element(s, element_kind::line, 2, 5.5, 5), 5);
    EXPECT_EQ(pick_element(s, element_kind::line, 5, 5.5, 5), 2);
    EXPECT_EQ(pick_element(s, element_kind::line, -1, 5.5, 5), 2);
    EXPECT_EQ(pick_element(s, element_kind::line, 2, 3.5, 5), 2) << "a lone element again";
    EXPECT_FALSE(pick_element(s, element_kind::line, 2, 5, 9).has_value());
}

TEST(GlyphorPrimitives, HandlesAndTheLastOfCoincidingHandlesWins) {
    drawing_set s;
    // A new line: both ends at the centre; the second end is grabbed first.
    EXPECT_EQ(hit_handle(s, element_kind::line, 0, 5.1, 4.9), 2);
    s.lines[0] = {-2, -2, 2, 2, 0};
    EXPECT_EQ(hit_handle(s, element_kind::line, 0, 3.1, 3.1), 1);
    EXPECT_EQ(hit_handle(s, element_kind::line, 0, 3.25, 3.0), 0);

    s.arcs[0] = {1, 0, 2, 0, static_cast<float>(std::acos(-1.0) / 2)};
    const auto h = element_handles(s, element_kind::arc, 0);
    ASSERT_EQ(h.size(), 4u);
    EXPECT_DOUBLE_EQ(h[1].x, -1.0); // radius: left end of the horizontal diameter
    EXPECT_NEAR(h[2].x, 3.0, 1e-6); // start angle 0: two units right
    EXPECT_NEAR(h[3].y, -4.0 / 3.0, 1e-6) << "end angle up: 4/3 unit, y downwards";
    EXPECT_EQ(hit_handle(s, element_kind::arc, 0, 4.0, 5.0), 2);
}

TEST(GlyphorPrimitives, SnappingClampsThenCutsToATenth) {
    const struct {
        double in, out;
    } cases[] = {{3.27, 3.2}, {3.0, 3.0}, {0.3, 0.3}, {-1, 0}, {12, 10}, {9.99, 9.9}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(snap_to_tenth(c.in), c.out) << c.in;
    drawing_set s;
    drag_handle(s, element_kind::line, 0, 2, snap_to_tenth(3.27), snap_to_tenth(-3));
    EXPECT_FLOAT_EQ(s.lines[0][2], -1.8f);
    EXPECT_FLOAT_EQ(s.lines[0][3], -5.0f) << "past the edge stores -5";
    drag_handle(s, element_kind::line, 0, 1, snap_to_tenth(20), 5);
    EXPECT_FLOAT_EQ(s.lines[0][0], 5.0f);
}

TEST(GlyphorPrimitives, ArcDrags) {
    drawing_set s;
    s.arcs[0] = {1, 1, 1, 0.5f, 1.0f};
    // Radius: only left of the centre (area x 6 is the centre).
    drag_handle(s, element_kind::arc, 0, 2, 7.5, 6);
    EXPECT_FLOAT_EQ(s.arcs[0][2], 1.0f) << "right of the centre: unchanged";
    drag_handle(s, element_kind::arc, 0, 2, 4.5, 2);
    EXPECT_FLOAT_EQ(s.arcs[0][2], 1.5f);

    const struct {
        double dx, dy;
        std::optional<double> angle;
    } angles[] = {
        {1, 1, 6.282 - std::atan(1.0)}, // below right
        {1, 0, 6.282},                  // straight right
        {1, -1, std::atan(1.0)},        // above right
        {-1, -1, 3.141 - std::atan(1.0)},
        {-1, 1, 3.141 + std::atan(1.0)},
        {0, 2, std::nullopt},  // straight below
        {0, -2, std::nullopt}, // straight above
        {-1, 0, std::nullopt}, // straight left
    };
    for (const auto& a : angles) {
        const auto got = drag_angle(a.dx, a.dy);
        ASSERT_EQ(got.has_value(), a.angle.has_value()) << a.dx << "," << a.dy;
        if (got) {
            EXPECT_NEAR(*got, *a.angle, 1e-9) << a.dx << "," << a.dy;
        }
    }
    drag_handle(s, element_kind::arc, 0, 3, 6, 8); // straight below the centre (6, 6)
    EXPECT_FLOAT_EQ(s.arcs[0][3], 0.5f);
    drag_handle(s, element_kind::arc, 0, 4, 7, 5); // above right
    EXPECT_NEAR(s.arcs[0][4], std::atan(1.0), 1e-6);
    drag_handle(s, element_kind::arc, 0, 1, 2, 3);
    EXPECT_EQ(s.arcs[0], (element_values{-3, -2, 1.5f, 0.5f, s.arcs[0][4]}));
}

} // namespace
} // namespace pelor
