#include "editor/view.h"

#include <gtest/gtest.h>

using namespace pelor;

TEST(CellMapping, WorldToCell) {
    struct Case {
        double x, y;
        int current_folio;
        cell_ref expected;
    };
    const Case cases[] = {
        {5, 5, 2, {0, 0, 0}},     {149.9, 99.9, 0, {0, 14, 9}},
        {155, 50, 2, {0, 14, 5}}, // gap right of folio 1
        {-3, 20, 2, {0, 0, 2}},   {-10, 20, 2, {0, 0, 2}},
        {165, 5, 0, {1, 0, 0}},   {315, 5, 0, {1, 14, 0}},
        {320, 5, 0, {2, 0, 0}},   {475, 5, 0, {2, 14, 0}}, // gap right of folio 3
        {480, 5, 1, {1, 48, 0}},  {-20, 5, 1, {1, -2, 0}},
        {50, -30, 0, {0, 5, 0}}, // row clamped
        {50, 250, 0, {0, 5, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(world_to_cell(c.x, c.y, c.current_folio), c.expected);
    }
    // While dragging a selection, x is rounded and the gap is column 15 of its folio.
    EXPECT_EQ(world_to_cell(155, 5, 0, true), (cell_ref{0, 15, 0}));
    EXPECT_EQ(world_to_cell(149.6, 5, 0, true), (cell_ref{0, 15, 0})); // rounds to 150
    EXPECT_EQ(world_to_cell(149.4, 5, 0, true), (cell_ref{0, 14, 0}));
    const world_point p = cell_to_world({2, 3, 4});
    EXPECT_EQ(p.x, 320 + 35);
    EXPECT_EQ(p.y, 45);
}

TEST(Zoom, StepsStopAtTheEnds) {
    EXPECT_EQ(next_zoom(350, +1), 350);
    EXPECT_EQ(next_zoom(100, -1), 100);
    EXPECT_EQ(next_zoom(150, +1), 200);
    EXPECT_EQ(next_zoom(150, -1), 100);
    EXPECT_EQ(next_zoom(175, +1), 200); // a zoom read from the preferences between steps
    EXPECT_EQ(next_zoom(175, -1), 150);
    EXPECT_EQ(zoom_index(250), 3);
    EXPECT_EQ(zoom_index(175), -1);
}

TEST(CanvasView, ZoomKeepsTheFractionOfTheScrollRange) {
    canvas_view v;
    v.set_geometry(300, 150, 100); // 300 x 150 world units visible
    EXPECT_EQ(v.h_max(), 180);
    EXPECT_EQ(v.v_max(), 0);
    EXPECT_TRUE(v.set_h(90));      // half way
    v.set_geometry(300, 150, 200); // 150 x 75 visible
    EXPECT_EQ(v.h_max(), 330);
    EXPECT_EQ(v.h_value(), 160); // 0.5 x 330 = 165, snapped down to 160
    EXPECT_EQ(v.v_max(), 35);
    EXPECT_DOUBLE_EQ(v.left(), 155);
    EXPECT_DOUBLE_EQ(v.width(), 150);
    v.set_geometry(300, 150, 0); // zoom 0 reads as 100
    EXPECT_EQ(v.zoom(), 100);
}

TEST(CanvasView, ScrollingSnapsAndReportsRealChangesOnly) {
    canvas_view v;
    v.set_geometry(200, 100, 150);
    EXPECT_TRUE(v.set_h(57));
    EXPECT_EQ(v.h_value(), 50);
    EXPECT_FALSE(v.set_h(53)); // the same position: nothing to redraw
    EXPECT_FALSE(v.set_h(50));
    EXPECT_TRUE(v.set_h(10000));
    EXPECT_EQ(v.h_value(), v.h_max() / 10 * 10);
    EXPECT_TRUE(v.set_h(-40));
    EXPECT_EQ(v.h_value(), 0);
}

TEST(CanvasView, GoToFolioThreeStopsAtTheMaximum) {
    canvas_view wide;
    wide.set_geometry(400, 150, 100); // maximum 80
    EXPECT_EQ(wide.folio_scroll_value(2), 80);
    EXPECT_EQ(wide.folio_scroll_value(1), 80);
    canvas_view narrow;
    narrow.set_geometry(100, 100, 100);
    EXPECT_EQ(narrow.folio_scroll_value(0), 0);
    EXPECT_EQ(narrow.folio_scroll_value(1), 165);
    EXPECT_EQ(narrow.folio_scroll_value(2), 320);
}

TEST(CanvasView, VisibleRangeCoversWhatIsShown) {
    canvas_view v;
    v.set_geometry(100, 60, 100); // 100 x 60 units
    v.set_h(150);                 // x from 145 to 245: end of folio 1, start of folio 2
    const auto r = v.visible();
    EXPECT_EQ(r.first_folio, 0);
    EXPECT_EQ(r.last_folio, 1);
    EXPECT_LE(r.first_column[0], 14);
    EXPECT_EQ(r.first_column[1], 0);
    EXPECT_GE(r.end_column[1], 9); // x = 245 is column 8 of folio 2
    EXPECT_EQ(r.first_row, 0);
    EXPECT_GE(r.last_row, 5);
}
