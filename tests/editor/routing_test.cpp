// Automatic routing, drawing and editing conductors, junction dots and rotation.
#include "editor/placing.h"
#include "editor/rotation.h"
#include "editor/route_planner.h"
#include "editor/routing.h"
#include "editor/selection.h"
#include "symbols/symbol_file.h"

#include <gtest/gtest.h>

using namespace pelor;

namespace {

// A component in a cell, enough for routing (which only looks at occupied cells).
void occupy(schematic& s, cell_ref c, int preset = 0) {
    // Only symbol, orientation and preset are written; symbol 1 marks the cell as taken, since
    // routing reads a cell with symbol below 0 as empty. Occupying a cell twice simply overwrites
    // it.
    cell& x = s.at(c.folio, c.column, c.row);
    x.symbol = 1;
    x.orientation = 0;
    // The default preset 0 is an ordinary component. The cases pass 1001 for cells that the
    // "black-box cells do not block" case expects route_conductor to run straight across.
    x.preset = preset;
}

// Describes one call to route_conductor: from position p1 of cell from to position p2 of cell to,
// with the listed cells occupied in between, and the six vertices the route must come out as.
struct route_case {
    const char* what;
    cell_ref from;
    int p1;
    cell_ref to;
    int p2;
    std::vector<cell_ref> obstacles;
    // Vertex 0 lies on the start point and vertex 5 on the end point. A route with fewer bends
    // repeats vertices: the straight "facing points" case holds (50.5, 24) four times.
    std::array<world_point, 6> expected;
    // Comes last so that most cases can leave it out. It applies to every obstacle of the case
    // alike.
    int obstacle_preset = 0;
};

// Each case gets a fresh schematic, so the obstacles of one case never reach the next. Each
// coordinate of all six vertices must match within 1e-6.
void expect_route(const route_case& c) {
    SCOPED_TRACE(c.what);
    schematic s;
    // The end cells are occupied as well, as in a real drawing. When from and to are one cell (the
    // "inside one cell" case), that cell is simply occupied twice.
    occupy(s, c.from);
    occupy(s, c.to);
    for (const cell_ref& o : c.obstacles)
        occupy(s, o, c.obstacle_preset);
    const route_vertices v = route_conductor(s, {c.from, c.p1}, {c.to, c.p2});
    for (int i = 0; i < 6; ++i) {
        // Vertices are counted from 1 in the trace, so a failure on v[0] reads "vertex 1".
        SCOPED_TRACE(testing::Message() << "vertex " << i + 1);
        EXPECT_NEAR(v[i].x, c.expected[i].x, 1e-6);
        EXPECT_NEAR(v[i].y, c.expected[i].y, 1e-6);
    }
}

} // namespace

// From the expected data, position 1 of cell (column c, row r) lies at (10c+2, 10r+4) and position
// 2 at (10c+8, 10r+4). So (0,2,2) position 2 is (28,24) and (0,6,2) position 1 is (62,24). Folio 1
// lies 160 to the right of folio 0, so (1,2,2) position 1 is at x 182.
TEST(AutoRouting, SideToSide) {
    // On a free route the stub leaves position 2 by 2.5 to the right (28 to 30.5) and position 1
    // by 1.5 to the left (62 to 60.5). With a component in the row, the route drops with no stubs
    // into the row corridor at y = 10r+9, which is 29 for row 2, runs across and comes back up.
    const route_case cases[] = {
        {"facing points of neighbouring cells",
         {0, 5, 2},
         1,
         {0, 4, 2},
         2,
         {},
         {{{52, 24}, {50.5, 24}, {50.5, 24}, {50.5, 24}, {50.5, 24}, {48, 24}}}},
        {"right to left along a free row: horizontal-first corner",
         {0, 2, 2},
         2,
         {0, 6, 2},
         1,
         {},
         {{{28, 24}, {30.5, 24}, {60.5, 24}, {60.5, 24}, {60.5, 24}, {62, 24}}}},
        {"a component in the row: down to the row corridor, across, up",
         {0, 2, 2},
         2,
         {0, 6, 2},
         1,
         {{0, 4, 2}},
         {{{28, 24}, {28, 24}, {28, 29}, {62, 29}, {62, 24}, {62, 24}}}},
        {"black-box cells do not block",
         {0, 2, 2},
         2,
         {0, 6, 2},
         1,
         {{0, 4, 2}},
         {{{28, 24}, {30.5, 24}, {60.5, 24}, {60.5, 24}, {60.5, 24}, {62, 24}}},
         1001},
        {"to a lower row, free: horizontal first",
         {0, 2, 2},
         2,
         {0, 6, 5},
         1,
         {},
         {{{28, 24}, {30.5, 24}, {60.5, 24}, {60.5, 24}, {60.5, 54}, {62, 54}}}},
        {"to a lower row, blocked: vertical first",
         {0, 2, 2},
         2,
         {0, 6, 5},
         1,
         {{0, 4, 2}},
         {{{28, 24}, {30.5, 24}, {30.5, 54}, {30.5, 54}, {60.5, 54}, {62, 54}}}},
        {"across the gap to the next folio",
         {0, 13, 2},
         2,
         {1, 2, 2},
         1,
         {},
         {{{138, 24}, {140.5, 24}, {180.5, 24}, {180.5, 24}, {180.5, 24}, {182, 24}}}},
        {"across folios, blocked on the second",
         {0, 13, 2},
         2,
         {1, 2, 2},
         1,
         {{1, 0, 2}},
         {{{138, 24}, {138, 24}, {138, 29}, {182, 29}, {182, 24}, {182, 24}}}},
        {"left to left, end to the left, free",
         {0, 6, 2},
         1,
         {0, 2, 5},
         1,
         {},
         {{{62, 24}, {60.5, 24}, {20.5, 24}, {20.5, 24}, {20.5, 54}, {22, 54}}}},
        {"left to left, blocked: row corridor of the start",
         {0, 6, 2},
         1,
         {0, 2, 5},
         1,
         {{0, 3, 2}},
         {{{62, 24}, {60.5, 24}, {60.5, 29}, {20.5, 29}, {20.5, 54}, {22, 54}}}},
        {"left to left in one column: the lower stub",
         {0, 5, 2},
         1,
         {0, 5, 3},
         13,
         {},
         {{{52, 24}, {49.5, 24}, {49.5, 24}, {49.5, 24}, {49.5, 36}, {52, 36}}}},
        {"left to right inside one cell",
         {0, 4, 4},
         1,
         {0, 4, 4},
         2,
         {},
         {{{42, 44}, {42, 44}, {42, 45}, {48, 45}, {48, 44}, {48, 44}}}},
    };
    // Every case goes through expect_route, which traces its name, so a failing vertex names both
    // its case and its index.
    for (const auto& c : cases)
        expect_route(c);
}

// Position 13 of (0,5,3) lies at (52,36), on the left side 6 below the cell top. Its stub stops at
// 49.5, one short of position 1's 50.5 in the cell above. The two vertical runs therefore never
// lie on one line.
TEST(AutoRouting, StubsKeepNeighbouringRunsApart) {
    // Positions 1 and 13 of two components one above the other leave by 1.5 and 2.5.
    const route_case cases[] = {
        {"from position 1",
         {0, 5, 2},
         1,
         {0, 1, 6},
         2,
         {},
         {{{52, 24}, {50.5, 24}, {50.5, 64}, {50.5, 64}, {20.5, 64}, {18, 64}}}},
        {"from position 13",
         {0, 5, 3},
         13,
         {0, 1, 7},
         2,
         {},
         {{{52, 36}, {49.5, 36}, {49.5, 74}, {49.5, 74}, {20.5, 74}, {18, 74}}}},
    };
    for (const auto& c : cases)
        expect_route(c);
    // stub_length is pinned for several positions: 0.5 for 5, 3.5 for 6, 2.5 for 16 and 0 for
    // position 0.
    EXPECT_EQ(stub_length(5), 0.5);
    EXPECT_EQ(stub_length(6), 3.5);
    EXPECT_EQ(stub_length(16), 2.5);
    EXPECT_EQ(stub_length(0), 0);
}

// Position 4 (bottom) of (0,3,1) lies at (36,18), i.e. y = 10r+8. Position 3 (top) of (0,3,4) lies
// at (36,42), i.e. y = 10r+2. Bottom stubs go 1.5 down and top stubs 2.5 up. Blocked vertical
// routes leave with no stub into the column corridor at x = 10c+1, which is 31 for column 3.
TEST(AutoRouting, TopAndBottom) {
    const route_case cases[] = {
        {"bottom to top down a free column",
         {0, 3, 1},
         4,
         {0, 3, 4},
         3,
         {},
         {{{36, 18}, {36, 19.5}, {36, 39.5}, {36, 39.5}, {36, 39.5}, {36, 42}}}},
        {"bottom to top, blocked: along the column corridor",
         {0, 3, 1},
         4,
         {0, 3, 4},
         3,
         {{0, 3, 2}},
         {{{36, 18}, {36, 18}, {31, 18}, {31, 42}, {36, 42}, {36, 42}}}},
        {"top to top on one level: the stub of the point further right",
         {0, 2, 5},
         3,
         {0, 6, 5},
         3,
         {},
         {{{26, 52}, {26, 49.5}, {26, 49.5}, {26, 49.5}, {66, 49.5}, {66, 52}}}},
        {"bottom to bottom on one level: the stub of the point further left",
         {0, 2, 2},
         4,
         {0, 5, 2},
         16,
         {},
         {{{26, 28}, {26, 29.5}, {26, 29.5}, {26, 29.5}, {54, 29.5}, {54, 28}}}},
        {"top to a side, free: vertical first",
         {0, 2, 5},
         3,
         {0, 6, 2},
         1,
         {},
         {{{26, 52}, {26, 49.5}, {26, 24}, {26, 24}, {60.5, 24}, {62, 24}}}},
        {"top to a side, blocked: horizontal first",
         {0, 2, 5},
         3,
         {0, 6, 2},
         1,
         {{0, 2, 3}},
         {{{26, 52}, {26, 49.5}, {60.5, 49.5}, {60.5, 49.5}, {60.5, 24}, {62, 24}}}},
        {"left of column 0 is never free",
         {0, 0, 2},
         1,
         {0, 0, 5},
         3,
         {},
         {{{2, 24}, {0.5, 24}, {0.5, 49.5}, {0.5, 49.5}, {6, 49.5}, {6, 52}}}},
    };
    // In the "left of column 0" case, position 1 of (0,0,2) is at x 2. Its 1.5 stub ends at 0.5,
    // still on the folio, and the route runs down there, across to x 6 and down into the top point
    // at 52.
    for (const auto& c : cases)
        expect_route(c);
}

// Position 14 of (0,3,5) sits on the right side at (38,56), i.e. y = 10r+6. Position 13 of (0,6,2)
// sits on the left side at (62,26). The blocked case uses the row corridor of the end row, y 59
// for row 5.
TEST(AutoRouting, RightSideStarts) {
    const route_case cases[] = {
        {"right to right in one column: the upper stub",
         {0, 3, 2},
         2,
         {0, 3, 5},
         14,
         {},
         {{{38, 24}, {40.5, 24}, {40.5, 24}, {40.5, 24}, {40.5, 56}, {38, 56}}}},
        {"right to right, end to the left, free: vertical first",
         {0, 6, 2},
         2,
         {0, 2, 5},
         2,
         {},
         {{{68, 24}, {70.5, 24}, {70.5, 54}, {70.5, 54}, {30.5, 54}, {28, 54}}}},
        {"right to right, end to the left, blocked: row corridor of the end",
         {0, 6, 2},
         2,
         {0, 2, 5},
         2,
         {{0, 4, 5}},
         {{{68, 24}, {70.5, 24}, {70.5, 59}, {30.5, 59}, {30.5, 54}, {28, 54}}}},
        {"right to right, end to the right: horizontal first",
         {0, 2, 2},
         2,
         {0, 6, 5},
         2,
         {},
         {{{28, 24}, {30.5, 24}, {70.5, 24}, {70.5, 24}, {70.5, 54}, {68, 54}}}},
        {"right to right on one row: row corridor",
         {0, 2, 2},
         2,
         {0, 6, 2},
         14,
         {},
         {{{28, 24}, {30.5, 24}, {30.5, 29}, {69.5, 29}, {69.5, 26}, {68, 26}}}},
        {"right to bottom: horizontal first",
         {0, 2, 5},
         2,
         {0, 6, 2},
         4,
         {},
         {{{28, 54}, {30.5, 54}, {66, 54}, {66, 54}, {66, 29.5}, {66, 28}}}},
        {"right to left, facing",
         {0, 4, 2},
         2,
         {0, 5, 2},
         1,
         {},
         {{{48, 24}, {50.5, 24}, {50.5, 24}, {50.5, 24}, {50.5, 24}, {52, 24}}}},
        {"right to left on one row at another height: run 0.1 left of the end",
         {0, 2, 2},
         2,
         {0, 6, 2},
         13,
         {},
         {{{28, 24}, {61, 24}, {61, 24}, {61, 26}, {62, 26}, {62, 26}}}},
    };
    // In the last case, ends at heights 24 and 26 on one row are joined by a vertical run at x 61,
    // which is 1 left of the end at 62, with no stubs.
    for (const auto& c : cases)
        expect_route(c);
}

// In the third case the start (62,24) has no stub. The route goes left to x 61, down to 26, then
// along y 26 to the right-side point (28,26) of column 2.
TEST(AutoRouting, LeftSideStartsToOtherSides) {
    const route_case cases[] = {
        {"left to top, free: horizontal first",
         {0, 6, 2},
         1,
         {0, 2, 5},
         3,
         {},
         {{{62, 24}, {60.5, 24}, {26, 24}, {26, 24}, {26, 49.5}, {26, 52}}}},
        {"left to top, column blocked: vertical first",
         {0, 6, 2},
         1,
         {0, 2, 5},
         3,
         {{0, 2, 3}},
         {{{62, 24}, {60.5, 24}, {60.5, 49.5}, {60.5, 49.5}, {26, 49.5}, {26, 52}}}},
        {"left to right on one row at another height: run 0.1 left of the start",
         {0, 6, 2},
         1,
         {0, 2, 2},
         14,
         {},
         {{{62, 24}, {62, 24}, {61, 24}, {61, 26}, {61, 26}, {28, 26}}}},
    };
    for (const auto& c : cases)
        expect_route(c);
}

// Position 15 of (0,3,5) lies at (34,52) and position 16 of (0,3,2) at (34,28), 2 left of
// positions 3 and 4. Runs between such offset points sit at y 51, 1 above the upper point. Blocked
// cases fall back on the start column's corridor, x 21 for column 2.
TEST(AutoRouting, VerticalRules) {
    const route_case cases[] = {
        {"top to bottom, facing",
         {0, 3, 4},
         3,
         {0, 3, 3},
         4,
         {},
         {{{36, 42}, {36, 39.5}, {36, 39.5}, {36, 39.5}, {36, 39.5}, {36, 38}}}},
        {"top to bottom in one column at another x: run 0.1 above the start",
         {0, 3, 5},
         3,
         {0, 3, 2},
         16,
         {},
         {{{36, 52}, {36, 52}, {36, 51}, {34, 51}, {34, 51}, {34, 28}}}},
        {"bottom to top in one column at another x: run 0.1 above the end",
         {0, 3, 2},
         4,
         {0, 3, 5},
         15,
         {},
         {{{36, 28}, {36, 51}, {36, 51}, {34, 51}, {34, 52}, {34, 52}}}},
        {"bottom to bottom, end below, free: vertical first",
         {0, 2, 2},
         4,
         {0, 5, 5},
         4,
         {},
         {{{26, 28}, {26, 29.5}, {26, 59.5}, {26, 59.5}, {56, 59.5}, {56, 58}}}},
        {"bottom to bottom, end below, blocked: column corridor of the start",
         {0, 2, 2},
         4,
         {0, 5, 5},
         4,
         {{0, 2, 4}},
         {{{26, 28}, {26, 29.5}, {21, 29.5}, {21, 59.5}, {56, 59.5}, {56, 58}}}},
        {"bottom to a side: vertical first",
         {0, 2, 2},
         4,
         {0, 5, 5},
         1,
         {},
         {{{26, 28}, {26, 29.5}, {26, 54}, {26, 54}, {50.5, 54}, {52, 54}}}},
        {"top to top, end above, free: vertical first",
         {0, 2, 5},
         3,
         {0, 5, 2},
         3,
         {},
         {{{26, 52}, {26, 49.5}, {26, 19.5}, {26, 19.5}, {56, 19.5}, {56, 22}}}},
        {"top to top, end above, blocked: column corridor of the start",
         {0, 2, 5},
         3,
         {0, 5, 2},
         3,
         {{0, 2, 3}},
         {{{26, 52}, {26, 49.5}, {21, 49.5}, {21, 19.5}, {56, 19.5}, {56, 22}}}},
    };
    for (const auto& c : cases)
        expect_route(c);
}

namespace {

// Holds 401 blank symbols. Only entries 1 and 2 get a name prefix and library section 1. Symbol 1
// lists eight connection positions; symbol 2 sets positions 1 and 2 in its first two entries.
symbol_list make_symbols() {
    symbol_list t(401, blank_symbol());
    for (int i : {1, 2}) {
        t[i].name_prefixes[0] = i == 1 ? "KA" : "H ";
        t[i].params[param_library_section] = 1;
    }
    t[1].connection_list = {1, 2, 5, 6, 7, 8, 13, 14};
    t[2].connection_list[0] = 1;
    t[2].connection_list[1] = 2;
    return t;
}

// gtest builds a fresh fixture for each TEST_F, so the schematic, symbols and armed component
// start anew in every test. The helpers below all act on s.
struct WiringRules : testing::Test {
    symbol_list symbols = make_symbols();
    schematic s;
    armed_component armed;

    // Arms the symbol, then clicks its cell's world point on the cell's own folio. The placement
    // status is checked with EXPECT, so a failed placement is reported and the test carries on.
    // The cell is returned so a test can place and keep a reference in one line.
    cell_ref place(int symbol, cell_ref c) {
        arm_symbol(s, symbols, symbol, 0, armed);
        const world_point p = cell_to_world(c);
        EXPECT_EQ(place_armed(s, symbols, armed, p.x, p.y, c.folio).status, edit_status::done);
        return c;
    }
    // Clicks 0.5 right of and 0.5 below the point's exact world position, so the lookup must
    // accept a click near the point and not only on it. It yields no value when there is no point
    // there, as on the empty cell (0,9,9).
    std::optional<connection_hit> hit(cell_ref c, int position) {
        const world_point w = connection_world_point(c, position);
        return connection_point_at(s, w.x + 0.5, w.y + 0.5, c.folio);
    }
    // The start hit is dereferenced, so it must be a real point. The end hit is passed as it is,
    // so an empty end reaches end_conductor.
    conductor_end_result connect(cell_ref a, int pa, cell_ref b, int pb) {
        auto d = start_conductor(s, *hit(a, pa));
        EXPECT_TRUE(d.has_value());
        return end_conductor(s, symbols, *d, hit(b, pb));
    }
    // Copies the six stored vertex pairs with their signs. On a hand-placed conductor vertex 0's x
    // is negative, e.g. -28.
    route_vertices stored(int k) const {
        route_vertices v;
        for (int i = 0; i < 6; ++i)
            v[i] = {s.conductor_table[k].vertices[2 * i], s.conductor_table[k].vertices[2 * i + 1]};
        return v;
    }
};

} // namespace

TEST_F(WiringRules, DrawingStoresTheRouteAndNumbersTheNet) {
    const cell_ref a = place(1, {0, 2, 2}), b = place(2, {0, 6, 2}), c = place(2, {0, 6, 6});
    const auto r = connect(a, 2, b, 1);
    EXPECT_EQ(r.status, conductor_end_status::routed);
    // Conductor rows are counted from 1; row 0 is never used here.
    EXPECT_EQ(r.row, 1);
    const conductor& w = s.conductor_table[1];
    EXPECT_EQ(w.start_instance, s.at(0, 2, 2).instance);
    EXPECT_EQ(w.start_point, 2);
    EXPECT_EQ(w.end_point, 1);
    // Facing points on one row: a straight line.
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(w.vertices[2 * i + 1], 24) << i;
    // Two more conductors on the same point of B share its equipotential; another net
    // has its own number.
    connect(b, 1, c, 1);
    // A.1 is on neither B.1 nor C.1, so this third conductor forms a net of its own.
    connect(a, 1, c, 2);
    EXPECT_EQ(s.conductor_count, 3);
    EXPECT_NE(s.conductor_table[1].equipotential, 0);
    EXPECT_EQ(s.conductor_table[1].equipotential, s.conductor_table[2].equipotential);
    EXPECT_NE(s.conductor_table[3].equipotential, s.conductor_table[1].equipotential);
    // After deleting the first, the numbers are recomputed from what is left.
    conductor_selection sel{1, 1};
    // Once row 1 is removed, the count drops to 2 and rows 1 and 2 hold the remaining B-C and A-C
    // conductors, with different numbers.
    delete_conductor(s, symbols, sel);
    EXPECT_EQ(s.conductor_count, 2);
    EXPECT_NE(s.conductor_table[1].equipotential, s.conductor_table[2].equipotential);
}

TEST_F(WiringRules, EquipotentialNumbersChangeOnlyWhereTheEditTouches) {
    const cell_ref a = place(1, {0, 2, 2}), b = place(2, {0, 6, 2}), c = place(2, {0, 6, 6}),
                   d = place(2, {0, 10, 2}), e = place(2, {0, 10, 6});
    auto number = [&](int row) { return static_cast<int>(s.conductor_table[row].equipotential); };
    connect(a, 2, b, 1); // row 1
    connect(d, 1, e, 1); // row 2
    EXPECT_EQ(number(1), 1);
    EXPECT_EQ(number(2), 2);
    // A number set by hand on row 2. The edits below must leave it alone unless they touch its
    // net.
    s.conductor_table[2].equipotential = 42; // chosen in the equipotential panel

    // A conductor that meets a net joins it; one that meets none takes the lowest free
    // number; nobody else's number moves.
    connect(b, 1, c, 1); // row 3, meets net 1
    EXPECT_EQ(number(3), 1);
    connect(c, 2, e, 2); // row 4, meets nothing
    // Numbers 1 and 42 are taken, so the lowest free number is 2.
    EXPECT_EQ(number(4), 2);
    EXPECT_EQ(number(2), 42);

    // A conductor between two nets makes them one, under the lower number.
    connect(b, 1, d, 1); // row 5
    // Row 5 joins B.1 to D.1, merging net 1 (rows 1 and 3) with net 42 (row 2); the lower number,
    // 1, wins. Row 4 links C.2 and E.2, points no other row uses, so it stays 2.
    for (int row : {1, 2, 3, 5})
        EXPECT_EQ(number(row), 1) << row;
    EXPECT_EQ(number(4), 2);

    // Deleting it: the first remaining conductor keeps the number for what is still joined
    // to it; the part cut off takes a free number; the other net keeps its own.
    conductor_selection sel{5, 1};
    delete_conductor(s, symbols, sel);
    EXPECT_EQ(number(1), 1);
    EXPECT_EQ(number(3), 1);
    // D-E is now cut off from A-B-C. It takes 3, the lowest number free once 1 and 2 are in use.
    EXPECT_EQ(number(2), 3);
    EXPECT_EQ(number(4), 2);

    // Deleting a component renumbers the nets of its conductors only.
    s.conductor_table[4].equipotential = 17;
    component_selection comp;
    comp.folio = 0;
    comp.cells = {b};
    // Removes every conductor on B (rows 1 and 3). The rows close up: D-E moves to row 1 with its
    // number 3, and C-E to row 2 with its hand-set 17.
    delete_selection(s, symbols, comp);
    ASSERT_EQ(s.conductor_count, 2); // D-E and C-E are left
    EXPECT_EQ(number(1), 3);
    EXPECT_EQ(number(2), 17);
}

TEST_F(WiringRules, BadConductorClicksLeaveTheTableConsistent) {
    const cell_ref a = place(1, {0, 2, 2}), b = place(2, {0, 6, 2});
    connect(a, 2, b, 1);
    const conductor kept = s.conductor_table[1];
    // From a point to itself.
    EXPECT_EQ(connect(a, 1, a, 1).status, conductor_end_status::same_point);
    // A click off any connection point.
    auto d = start_conductor(s, *hit(a, 1));
    // The draft takes the next free row, 2, but does not count it until it is ended.
    EXPECT_EQ(d->row, 2);
    EXPECT_EQ(s.conductor_count, 1); // the half-drawn row is not painted
    // Position 1 of (0,2,2) is at x 10*2+2 = 22.
    EXPECT_DOUBLE_EQ(d->start.x, 22);
    // An end click on no point abandons the draft, and the table is left as before.
    EXPECT_EQ(end_conductor(s, symbols, *d, std::nullopt).status, conductor_end_status::abandoned);
    // The connection point of an empty cell is no point.
    EXPECT_FALSE(hit({0, 9, 9}, 1));
    EXPECT_EQ(s.conductor_count, 1);
    EXPECT_TRUE(s.conductor_table[1] == kept);
    // Start instance 0 marks an unused row; the abandoned draft left row 2 in that state.
    EXPECT_EQ(s.conductor_table[2].start_instance, 0);
    // With every row in use no conductor starts and none is touched.
    for (int k = 2; k <= max_conductor; ++k)
        s.conductor_table[k] = kept;
    // Rows 2 to max_conductor are all filled with copies, so no row is free and no draft is made.
    EXPECT_FALSE(start_conductor(s, *hit(a, 1)));
    EXPECT_TRUE(s.conductor_table[max_conductor] == kept);
}

TEST_F(WiringRules, HandPlacedVertices) {
    const cell_ref a = place(1, {0, 2, 2}), b = place(2, {0, 6, 5});
    connect(a, 2, b, 1);
    // Out of A to the right, down along the cells' edge at x = 30, across to B.
    const auto g = grab_vertex(s, 30.3, 53.8); // the bend at (30, 54)
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->row, 1);
    EXPECT_FALSE(grab_vertex(s, 45, 45));
    struct Case {
        double x, y, ex, ey;
    };
    // Drags run one after another on one vertex. The expected values fit flooring to 0.5 and
    // clamping: 45.3 to 45, 30.9 to 30.5, 0.7 to 0, x 470 to 469, x 0.2 to 1, y 120 to 99.
    const Case drags[] = {
        {45.3, 30.9, 45, 30.5},
        {470, 50, 469, 50},
        {33, 0.7, 33, 0},
        {0.2, 120, 1, 99},
    };
    for (const auto& c : drags) {
        drag_vertex(s, *g, c.x, c.y);
        EXPECT_FLOAT_EQ(s.conductor_table[1].vertices[2 * g->vertex], c.ex);
        EXPECT_FLOAT_EQ(s.conductor_table[1].vertices[2 * g->vertex + 1], c.ey);
    }
    drag_vertex(s, *g, 45, 30);
    EXPECT_TRUE(hand_placed(s.conductor_table[1]));
    // A negative start x marks a conductor as hand-placed; its magnitude, 28, is still the start
    // point's x.
    EXPECT_FLOAT_EQ(s.conductor_table[1].vertices[0], -28);

    // Moving one end keeps the hand-placed corners and moves only the end points.
    const route_vertices before = stored(1);
    // (61,51) lies in B's cell (0,6,5). Moving it by one column and one row puts its point 1 at
    // (72,64), while the dragged corners stay where they were.
    component_selection sel = select_rectangle(s, {61, 51}, {61, 51}, 0, {});
    ASSERT_EQ(move_selection(s, symbols, sel, 1, 1, 0, false).status, move_status::done);
    route_vertices after = stored(1);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(after[i].x, before[i].x);
        EXPECT_FLOAT_EQ(after[i].y, before[i].y);
    }
    EXPECT_FLOAT_EQ(after[5].x, 72);
    EXPECT_FLOAT_EQ(after[5].y, 64);

    // Moving both ends shifts the whole conductor, to another folio too.
    sel = select_rectangle(s, {21, 21}, {79, 69}, 0, {});
    ASSERT_EQ(move_selection(s, symbols, sel, 0, 1, 1, false).status, move_status::done);
    after = stored(1);
    EXPECT_FLOAT_EQ(after[0].x, -(28 + 160));
    EXPECT_FLOAT_EQ(after[g->vertex].x, 45 + 160);
    EXPECT_FLOAT_EQ(after[g->vertex].y, 40);
    EXPECT_FLOAT_EQ(after[5].x, 72 + 160);

    // "Tracé auto" routes it again.
    EXPECT_TRUE(trace_auto(s, 1));
    EXPECT_FALSE(hand_placed(s.conductor_table[1]));
    // After the move A is at (1,2,3) and B at (1,7,7). The stored floats must equal the planner's
    // route for row 1.
    const route_vertices v = plan_route(s, {{1, 2, 3}, 2}, {{1, 7, 7}, 1}, 1).vertices;
    after = stored(1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(after[i].x, static_cast<float>(v[i].x));
        EXPECT_FLOAT_EQ(after[i].y, static_cast<float>(v[i].y));
    }
}

TEST_F(WiringRules, DraggingAMiddleSegmentMovesItsRunAcross) {
    const cell_ref a = place(1, {0, 2, 2}), b = place(2, {0, 6, 5});
    connect(a, 2, b, 1);
    // A Z with stubs: (28,24) (30,24) (30,40) (50,40) (50,54) (52,54), routed by the program.
    const float route[12] = {28, 24, 30, 24, 30, 40, 50, 40, 50, 54, 52, 54};
    struct Case {
        const char* what;
        double gx, gy;  // where the segment is grabbed
        bool grabbed;
        double dx, dy;  // where it is dragged
        int first, last;
        bool horizontal;
        float moved_to; // the run's new y (horizontal) or x (vertical)
    };
    // Dragged runs floor to 0.5, as with vertices: 45.7 gives 45.5 and 33.2 gives 33. A drag to x
    // 155 stops at 149.5, within folio 0. Stubs (segments 0-1 and 4-5) and empty spots cannot be
    // grabbed.
    const Case cases[] = {
        {"the horizontal middle run goes down", 40, 40.3, true, 41, 45.7, 2, 3, true, 45.5},
        {"the vertical run goes sideways", 30.2, 30, true, 33.2, 31, 1, 2, false, 33},
        {"clamped to the folio", 30.2, 30, true, 155, 31, 1, 2, false, 149.5},
        {"the stub at the start stays", 29, 24.2, false, 0, 0, 0, 0, false, 0},
        {"the stub at the end stays", 51, 54.1, false, 0, 0, 0, 0, false, 0},
        {"nothing there", 40, 47, false, 0, 0, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from the same program route, because a drag changes the route and marks
        // it hand-placed.
        std::copy(std::begin(route), std::end(route), s.conductor_table[1].vertices.begin());
        const auto g = grab_segment(s, c.gx, c.gy);
        ASSERT_EQ(g.has_value(), c.grabbed) << c.what;
        if (!g) continue;
        EXPECT_EQ(g->row, 1) << c.what;
        EXPECT_EQ(g->first, c.first) << c.what;
        EXPECT_EQ(g->last, c.last) << c.what;
        EXPECT_EQ(g->horizontal, c.horizontal) << c.what;
        drag_segment(s, *g, c.dx, c.dy);
        const route_vertices v = stored(1);
        for (int i = c.first; i <= c.last; ++i)
            EXPECT_FLOAT_EQ(c.horizontal ? v[i].y : v[i].x, c.moved_to) << c.what << " " << i;
        // Every segment is still straight, the ends still on their points.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(std::abs(v[i].x) == v[i + 1].x || v[i].y == v[i + 1].y) << c.what << " " << i;
        // The start x is stored as -28, so the straightness check above compares abs(v[i].x).
        EXPECT_FLOAT_EQ(v[0].x, -28) << c.what; // hand-placed now
        EXPECT_FLOAT_EQ(v[0].y, 24) << c.what;
        EXPECT_FLOAT_EQ(v[5].x, 52) << c.what;
        EXPECT_FLOAT_EQ(v[5].y, 54) << c.what;
    }
    // A conductor that continues on another folio is drawn as leads: nothing to drag.
    std::copy(std::begin(route), std::end(route), s.conductor_table[1].vertices.begin());
    // With the end on folio 1 and its x shifted by 160, the conductor spans folios and no segment
    // can be grabbed.
    s.conductor_table[1].end_folio = 1;
    s.conductor_table[1].vertices[10] = 52 + 160;
    s.conductor_table[1].vertices[8] = 50 + 160;
    EXPECT_FALSE(grab_segment(s, 40, 40.3));
}

TEST_F(WiringRules, SelectingAConductorWithTheMouse) {
    const cell_ref a = place(1, {0, 2, 2}), b = place(2, {0, 6, 2});
    connect(a, 2, b, 1); // along y = 24 from x 28 to 62
    struct Case {
        double x, y;
        int row;
    };
    // Along y 24 from x 28 to 62: a y within 1 of the line hits (24.99 does, 25 does not). x 27.1,
    // 0.9 before the start, hits; x 63.5, 1.5 past the end, misses.
    const Case cases[] = {{40, 24.5, 1}, {40, 24.99, 1}, {40, 25, 0}, {27.1, 24, 1}, {63.5, 24, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(conductor_at(s, c.x, c.y).value_or(0), c.row);
    }
    conductor_selection sel = select_conductor(s, 40, 24);
    EXPECT_TRUE(sel.present());
    // Selecting colours the conductor green and clearing sets its colour back to 0, so the colour
    // field also shows the selection.
    EXPECT_EQ(s.conductor_table[1].colour, static_cast<float>(colour_green));
    clear_conductor_selection(s, sel);
    EXPECT_FALSE(sel.present());
    EXPECT_EQ(s.conductor_table[1].colour, 0);
    EXPECT_FALSE(select_conductor(s, 100, 80).present());
}

TEST_F(WiringRules, JunctionDotWhereTwoConductorsOfOneNetDivide) {
    const cell_ref a = place(1, {0, 2, 2}), b = place(2, {0, 6, 2}), c = place(2, {0, 6, 5});
    connect(a, 2, b, 1); // along y = 24
    // Both rows leave A.2 along y 24. Row 2 turns down at x 30, where the two runs divide and the
    // only dot is drawn.
    connect(a, 2, c, 1); // along y = 24, then down at x = 30
    const std::vector<world_point> dots = junction_dots(s);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(dots[0].x, 30, 1e-4);
    EXPECT_NEAR(dots[0].y, 24, 1e-4);
    // Another net crossing them gets no dot.
    s.conductor_table[2].equipotential = 99;
    EXPECT_TRUE(junction_dots(s).empty());
}

TEST_F(WiringRules, RotationKeepsConductorsOnTheirPoints) {
    const cell_ref a = place(1, {0, 5, 5}), b = place(2, {0, 2, 5});
    // Point 5 of A at (0,5,5) to point 2 of B at (0,2,5).
    connect(a, 5, b, 2);
    const cell before = s.at(0, 5, 5);
    ASSERT_TRUE(rotate_component(s, a, 1));
    const cell& turned = s.at(0, 5, 5);
    EXPECT_EQ(turned.orientation, 1);
    // Turning rewrites the cell's values and maps the start point from 5 to 10. The conductor is
    // rerouted from cell offset (8,2), i.e. (58,52).
    EXPECT_EQ(turned.cell_values, (std::array<int, 9>{0, 3, 4, 10, 12, 11, 9, 15, 16}));
    EXPECT_EQ(s.conductor_table[1].start_point, 10);
    // Rerouted from the turned point: (8, 2) in the cell.
    EXPECT_FLOAT_EQ(s.conductor_table[1].vertices[0], 58);
    EXPECT_FLOAT_EQ(s.conductor_table[1].vertices[1], 52);
    // Orientation 1 is already set, so a second turn to 1 changes nothing and returns false.
    EXPECT_FALSE(rotate_component(s, a, 1)); // already vertical
    ASSERT_TRUE(rotate_component(s, a, 0));
    EXPECT_EQ(s.conductor_table[1].start_point, 5);
    // Turning back restores the cell exactly and the start point 5 at x 52.
    EXPECT_TRUE(s.at(0, 5, 5) == before);
    EXPECT_FLOAT_EQ(s.conductor_table[1].vertices[0], 52);
    EXPECT_FALSE(rotate_component(s, {0, 9, 9}, 1)); // an empty cell
}
