// Placing, picking up, the hover feedback, the rubber band, moving, duplicating and deleting.
#include "editor/placing.h"
#include "editor/selection.h"
#include "symbols/symbol_file.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace pelor;

namespace {

enum : int { coil = 1, lamp = 2, contact = 3, hidden = 4, black_box_symbol = 5 };

symbol_list make_symbols() {
    symbol_list t(401, blank_symbol());
    auto def = [&](int i, std::string p0, std::string p1, int section) -> symbol_definition& {
        symbol_definition& d = t[i];
        d.name_prefixes[0] = p0;
        d.name_prefixes[1] = p1;
        d.params[param_library_section] = section;
        d.connection_list[0] = 1;
        d.connection_list[1] = 2;
        return d;
    };
    def(coil, "KA", "  ", 1);
    def(lamp, "H ", "  ", 1).default_preset = 7;
    def(contact, "KA", "KM", 1);
    def(hidden, "  ", "  ", 19);
    def(black_box_symbol, "BB", "  ", 1).params[param_macro_index] = 3;
    return t;
}

// The centre of a cell in world units.
world_point at(int folio, int column, int row) {
    return cell_to_world({folio, column, row});
}

struct PlacingRules : testing::Test {
    symbol_list symbols = make_symbols();
    schematic s;
    armed_component armed;

    cell_ref place(int symbol, int folio, int column, int row, int orientation = 0) {
        arm_symbol(s, symbols, symbol, orientation, armed);
        const world_point p = at(folio, column, row);
        const place_result r = place_armed(s, symbols, armed, p.x, p.y, folio);
        EXPECT_EQ(r.status, edit_status::done);
        return r.where;
    }
    const cell& cell_at(const cell_ref& c) const { return s.at(c.folio, c.column, c.row); }
    // A conductor between point `pa` of one cell and `pb` of another.
    int connect(cell_ref a, int pa, cell_ref b, int pb) {
        const world_point wa = connection_world_point(a, pa), wb = connection_world_point(b, pb);
        auto hit_a = connection_point_at(s, wa.x + 0.5, wa.y + 0.5, a.folio);
        EXPECT_TRUE(hit_a.has_value());
        auto d = start_conductor(s, *hit_a);
        EXPECT_TRUE(d.has_value());
        const auto r =
            end_conductor(s, symbols, *d, connection_point_at(s, wb.x + 0.5, wb.y + 0.5, b.folio));
        EXPECT_EQ(r.status, conductor_end_status::routed);
        return r.row;
    }
};

} // namespace

TEST(NewInstance, LowestFreeAndHighest) {
    struct Case {
        std::vector<int> used;
        int expected, highest, message;
    };
    const Case cases[] = {
        {{}, 1, 1, 0},
        {{1, 2, 4}, 3, 4, 0},
        {{2, 350}, 1, 350, 0},
    };
    for (const auto& c : cases) {
        schematic s;
        int n = 0;
        for (int inst : c.used) {
            cell& x = s.at(0, n % 15, n / 15);
            x.symbol = 1;
            x.instance = inst;
            ++n;
        }
        const new_instance_result r = new_instance(s);
        EXPECT_EQ(r.instance, c.expected);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(s.highest_instance, c.highest);
    }
}

TEST(NewInstance, AllInUseGivesMessage297And399) {
    schematic s;
    int inst = 1;
    for (int f = 0; f < 3 && inst <= 399; ++f)
        for (int col = 0; col < 15 && inst <= 399; ++col)
            for (int row = 0; row < 10 && inst <= 399; ++row) {
                s.at(f, col, row).symbol = 1;
                s.at(f, col, row).instance = inst++;
            }
    const new_instance_result r = new_instance(s);
    EXPECT_EQ(r.instance, 399);
    EXPECT_EQ(r.message, 297);
    EXPECT_EQ(s.highest_instance, 399);
    // An empty cell's leftover instance does not count as used.
    s.at(0, 0, 0).symbol = -1;
    EXPECT_EQ(new_instance(s).instance, 1);
}

TEST_F(PlacingRules, ArmingTakesANewInstanceThePointsAndTheDefaultPreset) {
    place(coil, 0, 0, 0);
    const arm_result r = arm_symbol(s, symbols, lamp, 1, armed);
    EXPECT_EQ(r.status, edit_status::done);
    EXPECT_EQ(armed.symbol, lamp);
    EXPECT_EQ(armed.instance, 2);
    EXPECT_EQ(armed.orientation, 1);
    EXPECT_EQ(armed.points[0], 3); // position 1 turned
    EXPECT_EQ(armed.points[1], 4);
    EXPECT_EQ(armed.preset, 7);
    EXPECT_EQ(arm_symbol(s, symbols, -1, 0, armed).status, edit_status::no_symbol);
    EXPECT_FALSE(armed.armed());
}

TEST_F(PlacingRules, PlacingStoresTheComponent) {
    const cell_ref where = place(lamp, 1, 3, 4, 1);
    EXPECT_EQ(where, (cell_ref{1, 3, 4}));
    const cell& c = cell_at(where);
    EXPECT_EQ(c.symbol, lamp);
    EXPECT_EQ(c.orientation, 1);
    EXPECT_EQ(c.cell_values[1], 3);
    EXPECT_EQ(c.cell_values[2], 4);
    EXPECT_EQ(c.cell_values[3], 0);
    EXPECT_EQ(c.instance, 1);
    EXPECT_EQ(c.preset, 7);
    EXPECT_EQ(c.functional_name, "H 1");
    EXPECT_FALSE(armed.armed());
}

TEST_F(PlacingRules, PlacingRefusalsChangeNothing) {
    place(coil, 0, 5, 5);
    struct Case {
        const char* what;
        int symbol;
        double x, y;
        edit_status expected;
        bool stays_armed;
    };
    const world_point occupied = at(0, 5, 5);
    const Case cases[] = {
        {"left of the folios", lamp, 0.05, 50, edit_status::outside, true},
        {"above", lamp, 50, 0.05, edit_status::outside, true},
        {"right of the last folio", lamp, 469.5, 50, edit_status::outside, true},
        {"below", lamp, 50, 99.5, edit_status::outside, true},
        {"occupied cell", lamp, occupied.x, occupied.y, edit_status::occupied, true},
        {"black-box symbol", black_box_symbol, 20, 20, edit_status::unknown_model, true},
        {"section never placed", hidden, 20, 20, edit_status::not_placeable, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cell_grid_t before = s.cell_grid;
        arm_symbol(s, symbols, c.symbol, 0, armed);
        const place_result r = place_armed(s, symbols, armed, c.x, c.y, 0);
        EXPECT_EQ(r.status, c.expected);
        EXPECT_EQ(armed.armed(), c.stays_armed);
        EXPECT_TRUE(s.cell_grid == before);
    }
    armed = armed_component{};
    EXPECT_EQ(place_armed(s, symbols, armed, 20, 20, 0).status, edit_status::nothing_armed);
}

TEST_F(PlacingRules, PickingUpAndPuttingBackKeepsTheComponentAndItsConductors) {
    const cell_ref a = place(coil, 0, 2, 2);
    const cell_ref b = place(lamp, 0, 6, 2);
    s.black_box_grid[0][2][2].pin_label[1] = "12";
    connect(a, 2, b, 1);
    const cell before = cell_at(a);
    const conductor wire = s.conductor_table[1];

    const world_point p = at(0, 2, 2);
    EXPECT_EQ(pick_up(s, armed, p.x, p.y, 0).status, edit_status::done);
    EXPECT_TRUE(armed.carried());
    EXPECT_EQ(cell_at(a).symbol, -1);
    EXPECT_EQ(cell_at(a).functional_name, "");
    EXPECT_EQ(s.black_box_grid[0][2][2].pin_label[1], "");
    EXPECT_EQ(s.conductor_count, 1); // conductors stay in the table while carried

    // A palette click puts it back unchanged.
    arm_symbol(s, symbols, lamp, 0, armed);
    EXPECT_TRUE(cell_at(a) == before);
    EXPECT_EQ(s.black_box_grid[0][2][2].pin_label[1], "12");
    EXPECT_TRUE(s.conductor_table[1] == wire);

    // Carried to another cell it keeps its name, instance and terminal numbers, and its
    // conductor follows.
    armed = armed_component{};
    pick_up(s, armed, p.x, p.y, 0);
    const world_point q = at(0, 2, 6);
    EXPECT_EQ(place_armed(s, symbols, armed, q.x, q.y, 0).status, edit_status::done);
    EXPECT_EQ(s.at(0, 2, 6).functional_name, before.functional_name);
    EXPECT_EQ(s.at(0, 2, 6).instance, before.instance);
    EXPECT_EQ(s.black_box_grid[0][2][6].pin_label[1], "12");
    EXPECT_FLOAT_EQ(s.conductor_table[1].vertices[1], 64); // V1 at y 60 + 4

    EXPECT_EQ(pick_up(s, armed, 100, 50, 0).status, edit_status::empty_cell);
    EXPECT_EQ(pick_up(s, armed, 470, 50, 0).status, edit_status::outside);
}

TEST(HoverFeedback, StatusLineAndConnectionPoints) {
    std::istringstream file("ID_250\nFolio\nID_251\n, ligne\nID_252\n, colonne\n");
    message_table m;
    m.read_messages(file, 1, 700);
    EXPECT_EQ(hover_status_text(hover_status_at(155, 37, 0), m), "Folio 1, ligne 4, colonne 15");
    EXPECT_EQ(hover_status_text(hover_status_at(325, 5, 0), m), "Folio 3, ligne 1, colonne 1");

    struct Case {
        int mx, my, orientation, expected;
    };
    const Case grid[] = {
        {1, 1, 0, 5},  {2, 2, 1, 9},  {1, 3, 0, 1},  {2, 6, 0, 13}, {1, 8, 0, 8},
        {1, 8, 1, 11}, {3, 1, 0, 15}, {4, 8, 0, 16}, {5, 2, 0, 3},  {6, 7, 0, 4},
        {7, 1, 0, 6},  {8, 2, 1, 10}, {8, 4, 0, 2},  {7, 5, 0, 14}, {8, 8, 0, 7},
        {7, 7, 1, 12}, {4, 4, 0, 0},  {0, 4, 0, 0},  {9, 4, 0, 0},  {4, 9, 0, 0},
    };
    for (const auto& c : grid) {
        SCOPED_TRACE(testing::Message() << c.mx << "," << c.my);
        EXPECT_EQ(position_at_offset(c.mx, c.my, c.orientation), c.expected);
    }
}

TEST_F(PlacingRules, ConnectionPointHitNeedsAComponentAndOneOfItsPoints) {
    place(coil, 1, 4, 3); // points 1 and 2
    EXPECT_EQ(connection_point_at(s, 160 + 41.5, 33.5, 1)->position, 1);
    EXPECT_EQ(connection_point_at(s, 160 + 48.5, 34.9, 1)->position, 2);
    EXPECT_FALSE(connection_point_at(s, 160 + 41.5, 31.5, 1)); // position 5: not its point
    EXPECT_FALSE(connection_point_at(s, 160 + 45, 35, 1));     // the centre
    EXPECT_FALSE(connection_point_at(s, 160 + 51.5, 33.5, 1)); // an empty cell
}

TEST_F(PlacingRules, RubberBandSelectsOnThePressFolio) {
    place(coil, 0, 3, 3);
    place(lamp, 0, 13, 4);
    place(lamp, 1, 1, 4);
    s.conductor_table[1].colour = 255;
    // From folio 1 column 2 to folio 2: up to column 14 of folio 1 only.
    component_selection sel = select_rectangle(s, {25, 25}, {175, 48}, 0, {});
    EXPECT_EQ(sel.folio, 0);
    EXPECT_EQ(sel.cells, (std::vector<cell_ref>{{0, 3, 3}, {0, 13, 4}}));
    EXPECT_EQ(s.conductor_table[1].colour, 0);
    // Corners in either order; the component filter off selects no component.
    EXPECT_EQ(select_rectangle(s, {48, 48}, {25, 25}, 0, {}).cells.size(), 1u);
    selection_filters no_components;
    no_components.components = false;
    EXPECT_TRUE(select_rectangle(s, {25, 25}, {175, 48}, 0, no_components).empty());
}

TEST_F(PlacingRules, MovingTheSelection) {
    const cell_ref a = place(coil, 0, 3, 3);
    const cell_ref b = place(lamp, 0, 4, 3);
    const cell_ref far = place(lamp, 0, 10, 8);
    connect(a, 2, far, 1);
    const int inst_a = cell_at(a).instance;
    struct Case {
        const char* what;
        int columns, rows, folio;
        move_status expected;
    };
    const Case refused[] = {
        {"past column 14", 11, 0, 0, move_status::outside},
        {"past row 9", 0, 7, 0, move_status::outside},
        {"left of column 0", -4, 0, 0, move_status::outside},
        {"onto a component", 6, 5, 0, move_status::occupied},
    };
    component_selection sel = select_rectangle(s, {31, 31}, {49, 39}, 0, {});
    ASSERT_EQ(sel.cells.size(), 2u);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const cell_grid_t before = s.cell_grid;
        EXPECT_EQ(move_selection(s, symbols, sel, c.columns, c.rows, c.folio, false).status,
                  c.expected);
        EXPECT_TRUE(s.cell_grid == before);
        EXPECT_EQ(sel.cells.size(), 2u);
    }
    // Overlapping its own place is allowed.
    EXPECT_EQ(move_selection(s, symbols, sel, 1, 0, 0, false).status, move_status::done);
    EXPECT_TRUE(sel.empty());
    EXPECT_EQ(s.at(0, 3, 3).symbol, -1);
    EXPECT_EQ(s.at(0, 4, 3).instance, inst_a);
    EXPECT_EQ(s.at(0, 5, 3).symbol, lamp);
    // The conductor was rerouted from the new cell.
    EXPECT_FLOAT_EQ(s.conductor_table[1].vertices[0], 48);

    // To another folio.
    sel = select_rectangle(s, {41, 31}, {59, 39}, 0, {});
    EXPECT_EQ(move_selection(s, symbols, sel, -4, 2, 2, false).status, move_status::done);
    EXPECT_EQ(s.at(2, 0, 5).instance, inst_a);
    EXPECT_EQ(s.at(2, 1, 5).symbol, lamp);
    EXPECT_FLOAT_EQ(s.conductor_table[1].start_folio, 2);
    EXPECT_FLOAT_EQ(s.conductor_table[1].vertices[0], 320 + 8);
    (void)b;
}

TEST_F(PlacingRules, DuplicatingGivesNewInstancesAndNames) {
    place(coil, 0, 3, 3); // KA1
    place(lamp, 0, 4, 3); // H 1
    component_selection sel = select_rectangle(s, {31, 31}, {49, 39}, 0, {});
    // A duplicate may not overlap the originals.
    EXPECT_EQ(move_selection(s, symbols, sel, 1, 0, 0, true).status, move_status::occupied);
    const move_result r = move_selection(s, symbols, sel, 0, 2, 1, true);
    ASSERT_EQ(r.status, move_status::done);
    EXPECT_EQ(s.at(0, 3, 3).functional_name, "KA1");
    EXPECT_EQ(s.at(1, 3, 5).functional_name, "KA2");
    EXPECT_EQ(s.at(1, 4, 5).functional_name, "H 2");
    EXPECT_EQ(s.at(1, 3, 5).instance, 3);
    EXPECT_EQ(s.at(1, 4, 5).instance, 4);
    EXPECT_FALSE(sel.empty()); // the originals stay selected
}

TEST_F(PlacingRules, DeletingComponentsConductorsAndEverything) {
    const cell_ref a = place(coil, 0, 2, 2);
    const cell_ref b = place(lamp, 0, 6, 2);
    const cell_ref c = place(lamp, 0, 6, 6);
    connect(a, 2, b, 1);
    connect(b, 2, c, 2);
    connect(a, 1, c, 1);
    ASSERT_EQ(s.conductor_count, 3);

    // Deleting B removes its two conductors; the table closes up.
    component_selection sel = select_rectangle(s, {61, 21}, {61, 21}, 0, {});
    EXPECT_EQ(delete_selection(s, symbols, sel), 1);
    EXPECT_EQ(cell_at(b).symbol, -1);
    EXPECT_EQ(s.conductor_count, 1);
    EXPECT_FLOAT_EQ(s.conductor_table[1].end_instance, static_cast<float>(cell_at(c).instance));
    // Its name is free again.
    place(lamp, 0, 9, 9);
    EXPECT_EQ(s.at(0, 9, 9).functional_name, "H 1");

    // A selected conductor.
    const world_point v = {std::abs(s.conductor_table[1].vertices[0]),
                           s.conductor_table[1].vertices[1]};
    conductor_selection wire = select_conductor(s, v.x, v.y);
    EXPECT_EQ(wire.row, 1);
    EXPECT_TRUE(delete_conductor(s, symbols, wire));
    EXPECT_EQ(s.conductor_count, -1);

    // A carried component goes with its conductors.
    connect(a, 2, c, 1);
    const world_point p = at(0, 2, 2);
    pick_up(s, armed, p.x, p.y, 0);
    EXPECT_TRUE(delete_carried(s, symbols, armed));
    EXPECT_FALSE(armed.armed());
    EXPECT_EQ(s.conductor_count, -1);
    EXPECT_EQ(cell_at(a).symbol, -1);

    // Everything, after the question.
    std::istringstream file("ID_224\nEffacer tout ?\n");
    message_table m;
    m.read_messages(file, 1, 700);
    scripted_prompt no;
    no.answers = {false};
    EXPECT_FALSE(erase_whole_schematic(s, no, m, true));
    EXPECT_EQ(cell_at(c).symbol, lamp);
    EXPECT_EQ(no.log.at(0).text, "Effacer tout ?");
    scripted_prompt yes;
    yes.answers = {true};
    EXPECT_TRUE(erase_whole_schematic(s, yes, m, true));
    EXPECT_EQ(cell_at(c).symbol, -1);
}

TEST_F(PlacingRules, OrientationOfTheArmedSymbolAndDragOffsets) {
    arm_symbol(s, symbols, coil, 0, armed);
    set_armed_orientation(armed, 1);
    EXPECT_EQ(armed.points[0], 3);
    EXPECT_EQ(armed.points[1], 4);
    set_armed_orientation(armed, 0);
    EXPECT_EQ(armed.points[0], 1);
    armed = armed_component{};

    place(coil, 0, 13, 3);
    place(lamp, 0, 14, 4);
    const component_selection sel = select_rectangle(s, {131, 31}, {149, 49}, 0, {});
    struct Case {
        cell_ref pressed, current;
        drag_offset expected;
        bool fits;
    };
    const Case cases[] = {
        {{0, 13, 3}, {0, 12, 5}, {-1, 2, 0}, true},
        {{0, 13, 3}, {0, 14, 3}, {1, 0, 0}, false}, // column 15 is the gap
        {{0, 13, 3}, {1, 2, 3}, {-11, 0, 1}, true},
        {{0, 13, 3}, {0, 13, 9}, {0, 6, 0}, false},
    };
    for (const auto& c : cases) {
        const drag_offset d = offset_between(c.pressed, c.current);
        EXPECT_EQ(d.columns, c.expected.columns);
        EXPECT_EQ(d.rows, c.expected.rows);
        EXPECT_EQ(d.folio, c.expected.folio);
        EXPECT_EQ(block_fits(sel, d), c.fits);
    }
}

TEST_F(PlacingRules, BlackBoxFootprintStaysOnTheFolio) {
    place(coil, 0, 6, 2);
    struct Case {
        cell_ref where;
        int columns, rows, orientation;
        std::optional<cell_ref> expected;
    };
    const Case cases[] = {
        {{0, 3, 9}, 3, 2, 0, cell_ref{0, 3, 8}},   // anchor moved up to row 8
        {{1, 14, 0}, 3, 2, 0, cell_ref{1, 12, 0}}, // and left to column 12
        {{1, 14, 9}, 3, 2, 1, cell_ref{1, 13, 7}}, // vertical: 2 columns by 3 rows
        {{0, 5, 1}, 3, 2, 0, std::nullopt},        // covers the coil at (6, 2)
    };
    for (const auto& c : cases)
        EXPECT_EQ(black_box_anchor(s, c.where, c.columns, c.rows, c.orientation), c.expected);
}
