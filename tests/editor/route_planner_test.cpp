// Routes that never lie: automatic conductors go round components and never run along (or
// end on) a conductor of another equipotential, in the layouts pupils draw.

#include "editor/placing.h"
#include "editor/route_planner.h"
#include "editor/selection.h"
#include "simulator/textbook_circuits.h"

#include <gtest/gtest.h>

#include <random>

namespace pelor::test {
namespace {

// Every conductor drawn straight and square, from its start point to its end point, across
// no component and along no other equipotential.
void expect_truthful(const schematic& s, const std::string& what) {
    for (int k = 1; k <= s.conductor_count; ++k) {
        const conductor& w = s.conductor_table[k];
        if (w.start_instance == 0) continue;
        SCOPED_TRACE(what + ", conductor " + std::to_string(k));
        for (const drawn_segment& g : drawn_segments(w))
            EXPECT_TRUE(std::abs(g.a.x - g.b.x) < 1e-6 || std::abs(g.a.y - g.b.y) < 1e-6)
                << "slanted: (" << g.a.x << "," << g.a.y << ")-(" << g.b.x << "," << g.b.y << ")";
        const route_fault f = route_faults(s, k);
        std::string route;
        for (int i = 0; i < 6; ++i)
            route += "(" + std::to_string(w.vertices[2 * i]) + "," +
                     std::to_string(w.vertices[2 * i + 1]) + ")";
        for (const cell_ref& c : f.crossed_cells)
            ADD_FAILURE() << "crosses the component at folio " << c.folio << ", column " << c.column
                          << ", row " << c.row << ": " << route;
        for (int r : f.overlapped_rows)
            ADD_FAILURE() << "runs along conductor " << r << " of another equipotential";
    }
}

struct layout {
    const char* what;
    std::function<void(library_circuit&)> draw;
};

TEST(RoutePlanner, LayoutsPupilsDrawGiveTruthfulRoutes) {
    const layout layouts[] = {
        {"a column of parts with the return to N",
         [](library_circuit& c) {
             const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
             const part s1 = c.place(lib::push_nc, 0, 3, 1, "S1", 0, 1);
             const part s2 = c.place(lib::push_no, 0, 3, 3, "S2", 0, 1);
             const part km = c.place(lib::contactor_230, 0, 3, 5, "KM1", 0, 1);
             c.wire(q, 14, s1, c.point(s1, "X1"));
             c.link(s1, "X2", s2, "X3");
             c.link(s2, "X4", km, "A1");
             c.wire(km, c.point(km, "A2"), q, 7);
         }},
        {"a row of parts with the return to N",
         [](library_circuit& c) {
             const part q = c.place(lib::mains_1ph, 0, 0, 2, "AL1");
             const part s1 = c.place(lib::push_nc, 0, 2, 2, "S1");
             const part s2 = c.place(lib::push_no, 0, 4, 2, "S2");
             const part km = c.place(lib::contactor_230, 0, 6, 2, "KM1");
             const part h = c.place(lib::lamp_230, 0, 8, 2, "H1");
             c.wire(q, 14, s1, c.point(s1, "X1"));
             c.link(s1, "X2", s2, "X3");
             c.link(s2, "X4", km, "A1");
             c.link(s2, "X4", h, "X1");
             c.wire(km, c.point(km, "A2"), q, 7);
             c.wire(h, c.point(h, "X2"), q, 7);
         }},
        {"the textbook circuits",
         [](library_circuit& c) {
             // Drawn by the shared builders, conductor after conductor.
             self_holding_circuit x(self_holding_variant::correct);
             c.tables() = x.c.tables();
         }},
        {"forward and reverse, both circuits",
         [](library_circuit& c) {
             reversing x(true, true);
             c.tables() = x.c.tables();
         }},
        {"star-delta",
         [](library_circuit& c) {
             star_delta x;
             c.tables() = x.c.tables();
         }},
    };
    for (const layout& l : layouts) {
        library_circuit c;
        l.draw(c);
        expect_truthful(c.tables(), l.what);
    }
}

TEST(RoutePlanner, TheReturnWireOfAColumnGoesRoundIt) {
    // The issue a pupil met: S1, S2 and KM1 one above the other, KM1 A2 back to N at the
    // top; the return must not run up the column through S2 and S1.
    library_circuit c;
    const part q = c.place(lib::mains_1ph, 0, 3, 0, "AL1", 0, 1);
    const part s1 = c.place(lib::push_nc, 0, 3, 2, "S1", 0, 1);
    const part s2 = c.place(lib::push_no, 0, 3, 4, "S2", 0, 1);
    const part km = c.place(lib::contactor_230, 0, 3, 6, "KM1", 0, 1);
    const part hold = c.place(lib::contact_no, 0, 4, 4, "KM1", 0, 1);
    // The supply turned: its phase (14) and neutral (7) on its top and bottom sides.
    c.wire(q, vertical_position(14), s1, c.point(s1, "X1"));
    c.link(s1, "X2", s2, "X3");
    c.link(s2, "X4", km, "A1");
    c.link(s2, "X3", hold, "X3");
    c.link(hold, "X4", s2, "X4");
    c.wire(km, c.point(km, "A2"), q, vertical_position(7));
    expect_truthful(c.tables(), "column under a vertical supply");
    // With the holding contact beside S2 the way up on the right is closed. The names
    // (-S1, -S2, -KM1) stand left of the turned parts, x = 28.5 to 31: the return runs
    // up clear of them.
    const schematic& s = c.tables();
    const conductor& back = s.conductor_table[s.conductor_count];
    for (const drawn_segment& g : drawn_segments(back)) {
        if (std::abs(g.a.x - g.b.x) > 1e-6 || std::max(g.a.y, g.b.y) < 21) continue;
        EXPECT_FALSE(g.a.x > 28.25 && g.a.x < 31.25) << "up along the names at x = " << g.a.x;
    }
}

TEST(RoutePlanner, ABlockedEndGivesTheRulesRouteAndSaysSo) {
    library_circuit c;
    const part a = c.place(lib::lamp_230, 0, 2, 2, "H1");
    const part b = c.place(lib::lamp_230, 0, 8, 5, "H2");
    // B walled in by the cells of a black box (wholly taken, no lane between them); the
    // lanes between ordinary components always leave a way.
    for (int col = 7; col <= 9; ++col)
        for (int row = 4; row <= 6; ++row)
            if (col != 8 || row != 5) c.place(lib::lamp_230, 0, col, row, "", 1001);
    schematic& s = c.tables();
    const route_plan plan =
        plan_route(s, {{0, 2, 2}, c.point(a, "X2")}, {{0, 8, 5}, c.point(b, "X1")}, 0);
    EXPECT_FALSE(plan.clean);
    // Opened up on the left, a clean route goes in.
    s.at(0, 7, 5) = cell{};
    s.at(0, 7, 5).symbol = -1;
    const route_plan open =
        plan_route(s, {{0, 2, 2}, c.point(a, "X2")}, {{0, 8, 5}, c.point(b, "X1")}, 0);
    EXPECT_TRUE(open.clean);
}

TEST(RoutePlanner, AComponentPlacedOrMovedAcrossAConductorIsGoneRound) {
    library_circuit c;
    const part a = c.place(lib::lamp_230, 0, 2, 4, "H1");
    const part b = c.place(lib::lamp_230, 0, 9, 4, "H2");
    c.wire(a, c.point(a, "X2"), b, c.point(b, "X1"));
    schematic& s = c.tables();
    ASSERT_TRUE(route_faults(s, 1).empty());
    // Placed with the mouse in the middle of the straight conductor.
    armed_component armed;
    ASSERT_EQ(arm_symbol(s, c.symbols(), lib::lamp_230, 0, armed).status, edit_status::done);
    const world_point at = cell_to_world({0, 5, 4});
    ASSERT_EQ(place_armed(s, c.symbols(), armed, at.x, at.y, 0).status, edit_status::done);
    expect_truthful(s, "placed across");
    // Moved onto the new route.
    const conductor& w = s.conductor_table[1];
    const world_point bend{std::abs(w.vertices[4]), w.vertices[5]};
    const cell_ref onto = world_to_cell(bend.x, bend.y, 0);
    component_selection sel =
        select_rectangle(s, cell_to_world({0, 5, 4}), cell_to_world({0, 5, 4}), 0, {});
    ASSERT_EQ(sel.cells.size(), 1u);
    if (s.at(0, onto.column, onto.row).symbol < 0) {
        ASSERT_EQ(
            move_selection(s, c.symbols(), sel, onto.column - 5, onto.row - 4, 0, false).status,
            move_status::done);
        expect_truthful(s, "moved onto the route");
    }
    // A hand-placed conductor is the author's: left as it is.
    s.conductor_table[1].vertices[0] = -std::abs(s.conductor_table[1].vertices[0]);
    const conductor kept = s.conductor_table[1];
    armed = armed_component{};
    arm_symbol(s, c.symbols(), lib::lamp_230, 0, armed);
    const world_point on_it = {std::abs(kept.vertices[6]), kept.vertices[7]};
    const cell_ref target = world_to_cell(on_it.x, on_it.y, 0);
    if (s.at(0, target.column, target.row).symbol < 0) {
        place_armed(s, c.symbols(), armed, on_it.x, on_it.y, 0);
        EXPECT_TRUE(s.conductor_table[1] == kept);
    }
}

// Random layouts: whatever the planner calls clean is truthful.
TEST(RoutePlanner, CleanRoutesOfRandomLayoutsAreTruthful) {
    std::mt19937 random(29);
    int clean = 0, blocked = 0;
    for (int round = 0; round < 20; ++round) {
        library_circuit c;
        std::vector<part> parts;
        for (int k = 0; k < 14; ++k) {
            const int col = std::uniform_int_distribution<int>(0, 14)(random);
            const int row = std::uniform_int_distribution<int>(0, 9)(random);
            if (c.tables().at(0, col, row).symbol >= 0) continue;
            const int turned = std::uniform_int_distribution<int>(0, 1)(random);
            parts.push_back(
                c.place(lib::lamp_230, 0, col, row, "H" + std::to_string(k), 0, turned));
        }
        for (int k = 0; k + 1 < static_cast<int>(parts.size()); ++k) {
            const part& x = parts[k];
            const part& y = parts[(k * 5 + 3) % parts.size()];
            if (x.instance == y.instance) continue;
            schematic& s = c.tables();
            c.wire(x, c.point(x, "X2"), y, c.point(y, "X1"));
            const int row = s.conductor_count;
            const auto a = find_instance(s, x.instance), b = find_instance(s, y.instance);
            const route_plan p = plan_route(s, {*a, c.point(x, "X2")}, {*b, c.point(y, "X1")}, row);
            if (!p.clean) {
                ++blocked;
                continue;
            }
            ++clean;
            for (const drawn_segment& g : drawn_segments(s.conductor_table[row]))
                EXPECT_TRUE(std::abs(g.a.x - g.b.x) < 1e-6 || std::abs(g.a.y - g.b.y) < 1e-6);
            const route_fault f = route_faults(s, row);
            EXPECT_TRUE(f.crossed_cells.empty()) << "round " << round << ", conductor " << row;
            EXPECT_TRUE(f.overlapped_rows.empty()) << "round " << round << ", conductor " << row;
        }
    }
    EXPECT_GT(clean, 150) << "most conductors find their way (" << blocked << " blocked)";
}

} // namespace
} // namespace pelor::test
