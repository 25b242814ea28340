// Frames: a new frame, its edges under the pointer, resizing, the rubber band, moving and
// duplicating texts and frames together, deleting, damaged sizes and the drawing.

#include "common/recording_surface.h"
#include "editor/frames.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pelor;

namespace {

// Builds a frame in cell units (ten world units per cell) on the given folio, which is set through
// set_frame_folio rather than stored in a plain field.
rectangle_item frame(int folio, double x, double y, double w, double h) {
    rectangle_item r;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    set_frame_folio(r, folio);
    return r;
}

// Builds a "Note" text whose box defaults to 2 by 0.5 cells, so its right end lies two cells past
// x; the later pull-back checks depend on that width.
text_item text_at(int folio, double x, double y, double w = 2, double h = 0.5) {
    text_item t;
    t.text = "Note";
    t.folio = folio;
    t.x = x;
    t.y = y;
    t.width = w;
    t.height = h;
    t.size = 9;
    return t;
}

} // namespace

TEST(Frames, ANewFrameStartsInsideTheCurrentCellAndIsSelectedAlone) {
    schematic s;
    // Cell {1, 3, 2} has its world corner at 160 * 1 + 3 * 10 = 190 and 2 * 10 = 20, so a frame
    // starting one unit inside it gives 191 and 21.
    const std::size_t i = add_frame(s, {1, 3, 2});
    ASSERT_EQ(i, 2u) << "elements 0 and 1 are no frames";
    const rectangle_item& r = s.rectangle_table[i];
    EXPECT_EQ(frame_folio(r), 1);
    // 5.1 by 5.1 world units, one unit inside the cell's corner (160 + 30, 20).
    EXPECT_NEAR(10 * r.x + 160 * frame_folio(r), 191, 1e-9);
    EXPECT_NEAR(10 * r.y, 21, 1e-9);
    EXPECT_NEAR(10 * r.width, 5.1, 1e-9);
    EXPECT_NEAR(10 * r.height, 5.1, 1e-9);
    const frame_selection sel = only_frame(s, i);
    EXPECT_EQ(sel.frames, (std::vector<std::size_t>{i}));
    EXPECT_EQ(sel.folio, 1);

    // Growing the table to max_frame_entries fills it, and add_frame then returns 0, an index that
    // is never a frame.
    s.rectangle_table.resize(max_frame_entries);
    EXPECT_EQ(add_frame(s, {0, 0, 0}), 0u) << "a full table takes no more";
}

TEST(Frames, TheEdgeUnderThePointer) {
    // World box (20, 10) - (50, 40) on folio 0; on folio 1 everything is 160 further right.
    const rectangle_item r = frame(0, 2, 1, 3, 3);
    // Each row is a world point and the edge expected there; 19.8 (0.2 outside) and 20.25 (0.25
    // inside) still hit the left edge at 20, while 19.6 (0.4 outside) does not, so the default
    // reach lies between 0.25 and 0.4.
    struct row {
        double x, y;
        frame_edge edge;
    } rows[] = {
        {19.8, 25, frame_edge::left},  {19.6, 25, frame_edge::none}, {20.25, 25, frame_edge::left},
        {50.1, 12, frame_edge::right}, {35, 9.8, frame_edge::top},   {35, 40.2, frame_edge::bottom},
        {19.8, 9.9, frame_edge::none}, // a corner: outside both edges' lengths
        {19.8, 45, frame_edge::none},  // beyond the left edge's length
        {35, 25, frame_edge::none},    // inside
    };
    for (const row& c : rows)
        EXPECT_EQ(frame_edge_at(r, c.x, c.y), c.edge) << c.x << ", " << c.y;
    // On folio 1 the same frame's left edge is at 20 + 160 = 180, so 179.8 hits it and the folio-0
    // position 19.8 misses.
    EXPECT_EQ(frame_edge_at(frame(1, 2, 1, 3, 3), 179.8, 25), frame_edge::left);
    EXPECT_EQ(frame_edge_at(frame(1, 2, 1, 3, 3), 19.8, 25), frame_edge::none);
    // A thin frame: where both hold, the later edge of the order left, right, top, bottom wins.
    EXPECT_EQ(frame_edge_at(frame(0, 2, 1, 3, 0.02), 35, 10.1), frame_edge::bottom);
    // With a reach of 0.5 given explicitly, the point 0.4 outside the left edge now counts.
    EXPECT_EQ(frame_edge_at(frame(0, 2, 1, 3, 3), 19.6, 25, 0.5), frame_edge::left)
        << "a wider reach";
}

TEST(Frames, EachEdgeResizesAndTheOppositeOneStays) {
    // Each row is the edge dragged, the pointer offset in cells and the frame expected afterwards;
    // dragging the left edge by 1 gives x 3 and width 2, keeping the right side at 5.
    struct row {
        frame_edge edge;
        double dx, dy;
        double x, y, w, h;
    } rows[] = {
        {frame_edge::left, 1, 0, 3, 1, 2, 3}, {frame_edge::right, -0.5, 0, 2, 1, 2.5, 3},
        {frame_edge::top, 0, 2, 2, 3, 3, 1},  {frame_edge::bottom, 0, 1, 2, 1, 3, 4},
        {frame_edge::left, 0, 5, 2, 1, 3, 3}, // across the left edge nothing changes
    };
    for (const row& c : rows) {
        rectangle_item r = frame(0, 2, 1, 3, 3);
        resize_frame(r, c.edge, c.dx, c.dy);
        EXPECT_DOUBLE_EQ(r.x, c.x);
        EXPECT_DOUBLE_EQ(r.y, c.y);
        EXPECT_DOUBLE_EQ(r.width, c.w);
        EXPECT_DOUBLE_EQ(r.height, c.h);
        // For left-edge rows the right side must stay at 2 + 3 = 5; for other edges this reduces
        // to comparing the value with itself.
        EXPECT_DOUBLE_EQ(r.x + r.width, c.edge == frame_edge::left ? 5 : r.x + r.width);
    }
    // Dragged past its opposite edge, a frame is turned the right way round at the end.
    rectangle_item r = frame(0, 2, 1, 3, 3);
    // Moving the left edge 4 cells puts x at 6 with width -1; resize_frame leaves the width
    // negative until normalise_frame swaps it to x 5, width 1.
    resize_frame(r, frame_edge::left, 4, 0);
    EXPECT_DOUBLE_EQ(r.width, -1);
    normalise_frame(r);
    EXPECT_DOUBLE_EQ(r.x, 5);
    EXPECT_DOUBLE_EQ(r.width, 1);
}

TEST(Frames, DamagedSizesAreDrawnAndSelectedNeverFollowed) {
    schematic s;
    // The frames below start at index 2, after elements 0 and 1 that are not frames.
    s.rectangle_table.push_back(frame(0, 6, 4, -3, -2)); // 2: drawn from (3, 2) to (6, 4)
    s.rectangle_table.push_back(frame(0, 5, 5, 0, 0));   // 3: a point
    rectangle_item nan = frame(0, 1, 1, 2, 2);
    nan.width = std::nan("");
    s.rectangle_table.push_back(nan);                  // 4: not a number
    s.rectangle_table.push_back(frame(7, 1, 1, 2, 2)); // 5: no folio of this schematic
    s.rectangle_table.push_back(frame(0, -1e308, 1, 2, 2)); // 6: corners overflow in world units
    const item_box b = box_of(s.rectangle_table[2]);
    EXPECT_DOUBLE_EQ(b.left, 3);
    EXPECT_DOUBLE_EQ(b.right, 6);
    // Of the damaged frames only 2, which has negative sizes, and 3, which is a single point, are
    // selected; the NaN width, folio 7 and the overflowing corner are left out.
    const frame_selection sel = select_frames(s, band_in_cells({0, 0}, {149, 99}, 0), 0);
    EXPECT_EQ(sel.frames, (std::vector<std::size_t>{2, 3}));
    recording_surface r;
    draw_frames(r, s, colour_black, frame_drawing::on_canvas(-5, 485));
    // Each drawable frame contributes four lines, so 8 lines means exactly two frames were drawn.
    EXPECT_EQ(r.of_kind(draw_kind::line).size(), 8u) << "the two drawable frames";
    recording_surface page;
    draw_frames(page, s, colour_black, frame_drawing::on_page());
    EXPECT_EQ(page.of_kind(draw_kind::line).size(), 8u) << "the same two on a printed page";
    for (const recording_surface* x : {&r, &page})
        for (const draw_call& c : x->of_kind(draw_kind::line))
            EXPECT_TRUE(std::isfinite(c.v[0]) && std::isfinite(c.v[1]) && std::isfinite(c.v[2]) &&
                        std::isfinite(c.v[3]));
    // Kept inside its folio, a frame of negative size is made positive first.
    keep_frames_inside_folios(s);
    // Normalising frame 2 turns x 6, width -3 into x 3, width 3 before the frame is kept inside
    // its folio.
    EXPECT_DOUBLE_EQ(s.rectangle_table[2].x, 3);
    EXPECT_DOUBLE_EQ(s.rectangle_table[2].width, 3);
    EXPECT_EQ(frame_folio(s.rectangle_table[5]), 7) << "left as read";
}

TEST(Frames, DrawnDashDottedWithTheFolioOffsetOnTheCanvasOnly) {
    const rectangle_item r = frame(2, 1, 2, 3, 1);
    recording_surface canvas;
    draw_frame(canvas, r, colour_green, frame_drawing::on_canvas(300, 180));
    auto lines = canvas.of_kind(draw_kind::line);
    ASSERT_EQ(lines.size(), 4u);
    for (const draw_call& c : lines) {
        EXPECT_EQ(c.style, line_style::dash_dot);
        EXPECT_EQ(c.colour, colour_green);
    }
    // On the canvas, folio 2 adds 2 * 160 to world x, so the left edge at 1 cell is drawn at 10 +
    // 320 = 330 and the right side at 360.
    EXPECT_DOUBLE_EQ(lines[0].v[0], 330);
    EXPECT_DOUBLE_EQ(lines[1].v[2], 360);
    EXPECT_DOUBLE_EQ(lines[1].v[1], 30);
    EXPECT_EQ(canvas.calls().back().kind, draw_kind::line_style);
    EXPECT_EQ(canvas.calls().back().style, line_style::solid) << "solid again afterwards";

    recording_surface page;
    draw_frame(page, r, colour_black, frame_drawing::on_page());
    // A printed page has no folio offset, so the same edge is drawn at 10.
    EXPECT_DOUBLE_EQ(page.of_kind(draw_kind::line)[0].v[0], 10);

    recording_surface hidden;
    draw_frame(hidden, r, colour_black, frame_drawing::on_canvas(0, 150));
    // With on_canvas(0, 150), the frame at 330 lies right of the visible area and no lines are
    // recorded.
    EXPECT_TRUE(hidden.of_kind(draw_kind::line).empty()) << "right of the visible area";
}

TEST(Items, MovedTogetherAcrossFoliosAndPulledBackInside) {
    schematic s;
    s.text_table.push_back(text_at(0, 3, 2));
    s.rectangle_table.push_back(frame(0, 2, 1, 4, 3));
    s.rectangle_table.push_back(frame(1, 2, 1, 4, 3)); // not selected: another folio
    // The band covers only folio 0, so the frame on folio 1 stays out of the selection.
    item_selection sel = select_items(s, band_in_cells({0, 0}, {149, 99}, 0), 0, true, true);
    ASSERT_EQ(sel.texts.texts.size(), 1u);
    ASSERT_EQ(sel.frames.frames.size(), 1u);
    EXPECT_TRUE(sel.grabs(4, 2.2));

    item_gesture g;
    begin_item_drag(s, sel, g, {40, 25}, 0, false);
    // The pointer goes 160 + 25 units right and 5 down, onto folio 1.
    const world_point d = item_offset({40, 25}, {225, 30}, 0, 1);
    // The pointer moves 185 by 5 world units; subtracting the 160-unit folio step leaves 25 by 5,
    // which is 2.5 by 0.5 cells.
    EXPECT_DOUBLE_EQ(d.x, 2.5);
    EXPECT_DOUBLE_EQ(d.y, 0.5);
    drag_items(s, sel, *g.drag, d.x, d.y, 1);
    EXPECT_EQ(s.text_table[1].folio, 1);
    EXPECT_DOUBLE_EQ(s.text_table[1].x, 5.5);
    EXPECT_EQ(frame_folio(s.rectangle_table[2]), 1);
    EXPECT_DOUBLE_EQ(s.rectangle_table[2].y, 1.5);
    // Far to the right: the frame is pulled back to end at 15 cells, the text too.
    drag_items(s, sel, *g.drag, 12, 0, 1);
    // finish_item_move copies the tables into text_backup and rectangle_state, which the next two
    // checks compare.
    finish_item_move(s);
    EXPECT_DOUBLE_EQ(s.rectangle_table[2].x, 11);
    EXPECT_DOUBLE_EQ(s.text_table[1].x, 13);
    EXPECT_EQ(s.text_backup, s.text_table);
    EXPECT_EQ(s.rectangle_state, s.rectangle_table);
}

TEST(Items, ADuplicatingDragMovesCopiesAndACancelledOneLeavesNothing) {
    schematic s;
    s.text_table.push_back(text_at(0, 3, 2));
    s.rectangle_table.push_back(frame(0, 2, 1, 4, 3));
    const schematic before = s;
    item_selection sel = select_items(s, band_in_cells({0, 0}, {149, 99}, 0), 0, true, true);
    item_gesture g;
    // Passing true makes begin_item_drag append copies, one text and one frame, and the drag then
    // moves the copies.
    begin_item_drag(s, sel, g, {40, 25}, 0, true);
    ASSERT_EQ(s.text_table.size(), 3u);
    ASSERT_EQ(s.rectangle_table.size(), 4u);
    drag_items(s, sel, *g.drag, 0, 4, 0);
    EXPECT_DOUBLE_EQ(s.text_table[1].y, 2) << "the original stays";
    EXPECT_DOUBLE_EQ(s.text_table[2].y, 6);
    EXPECT_DOUBLE_EQ(s.rectangle_table[3].y, 5);
    // Cancelling removes the appended copies and restores the tables, leaving the gesture
    // inactive.
    cancel_item_drag(s, g);
    EXPECT_EQ(s.text_table, before.text_table);
    EXPECT_EQ(s.rectangle_table, before.rectangle_table);
    EXPECT_FALSE(g.active());
}

TEST(Items, DeletingFramesRemovesThemAndOnlyThem) {
    schematic s;
    for (int k = 0; k < 4; ++k)
        s.rectangle_table.push_back(frame(0, 1 + 3 * k, 1, 2, 2));
    frame_selection sel;
    // The repeated index 3 removes only one frame, so indices 3 and 5 go and the frames at x 1 and
    // 7 are left.
    sel.frames = {5, 3, 3};
    delete_frames(s, sel);
    ASSERT_EQ(s.rectangle_table.size(), 4u);
    EXPECT_DOUBLE_EQ(s.rectangle_table[2].x, 1);
    EXPECT_DOUBLE_EQ(s.rectangle_table[3].x, 7);
    EXPECT_TRUE(sel.empty());
}
