// Black boxes: placing the shipped models and their refusals, the pins that become
// connection points, the dialog's model, the drawing of pins and titles, and what a damaged
// file may hold.

#include "common/codepage.h"
#include "common/recording_surface.h"
#include "editor/black_box_fixture.h"
#include "editor/naming.h"
#include "editor/placing.h"
#include "editor/routing.h"
#include "symbols/symbole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace pelor;
using namespace pelor::test;

namespace {

// Each test starts from the shipped symbols and macros and an empty schematic. Tests that loop
// over cases reset s themselves, so names restart at Bn1 and no earlier block occupies cells.
struct BlackBoxes : testing::Test {
    symbol_list symbols = shipped_symbols();
    macro_table macros = shipped_macros();
    schematic s;

    const cell& at(const cell_ref& r) const { return s.at(r.folio, r.column, r.row); }
    // Returns a mutable reference into black_box_grid, the side record kept for each cell beside
    // cell_grid and indexed the same way (folio, column, row).
    black_box& box(const cell_ref& r) { return s.black_box_grid[r.folio][r.column][r.row]; }
    // Goes through place_model, which throws std::logic_error unless placement is done. A refused
    // placement therefore aborts the test instead of handing back an empty block.
    black_box_block place(int model, cell_ref where, int orientation = 0) {
        return place_model(s, symbols, macros, model, where, orientation);
    }
};

// The segments drawn along one edge of a rectangle cover it from end to end.
bool edge_covered(const std::vector<draw_call>& lines, bool horizontal, double at, double from,
                  double to) {
    // Collects the segments whose two ends both lie on the fixed coordinate `at`, within 1e-6.
    // Each is stored as a [min, max] run along the other axis, so the direction a segment was
    // drawn in does not matter.
    std::vector<std::pair<double, double>> runs;
    for (const draw_call& l : lines) {
        // A draw_call's v holds x1, y1, x2, y2. For a horizontal edge the fixed coordinate is y
        // (v[1], v[3]); for a vertical edge it is x.
        const double a1 = horizontal ? l.v[1] : l.v[0], a2 = horizontal ? l.v[3] : l.v[2];
        if (std::abs(a1 - at) > 1e-6 || std::abs(a2 - at) > 1e-6) continue;
        const double b1 = horizontal ? l.v[0] : l.v[1], b2 = horizontal ? l.v[2] : l.v[3];
        runs.emplace_back(std::min(b1, b2), std::max(b1, b2));
    }
    // The sweep below is a single pass, so the runs must be sorted by start. Unsorted, a run that
    // begins early but comes late would be skipped and a covered edge reported open.
    std::sort(runs.begin(), runs.end());
    // Example from 0 to 10 with runs [0,4], [3,9], [9.5,10]: reached goes to 4, then 9. The third
    // run starts past 9 + 1e-6, so reached stays 9 < 10 and the edge counts as open.
    double reached = from;
    for (const auto& [a, b] : runs)
        if (a <= reached + 1e-6) reached = std::max(reached, b);
    // The tolerance on both ends lets segments that meet at the frame's corners within rounding
    // still close the edge.
    return reached >= to - 1e-6;
}

// Checks, for models 1 to 7 in both orientations, where the block lands, what each cell holds, and
// that the cells drawn together close one frame.
TEST_F(BlackBoxes, EachShippedModelIsPlacedOverItsBlockAndDrawnAsOneFrame) {
    // models is indexed directly by model number, so at least seven loaded models must be present
    // for indices 1..7.
    ASSERT_GE(macros.loaded, shipped_model_count);
    for (int model = 1; model <= shipped_model_count; ++model)
        for (int orientation : {0, 1}) {
            SCOPED_TRACE("model " + std::to_string(model) + " orientation " +
                         std::to_string(orientation));
            s = schematic{};
            const macro_model& m = macros.models[static_cast<std::size_t>(model)];
            // footprint gives the placed block's columns and rows for the orientation. The cell
            // count stays m.columns * m.rows whether or not the block is turned.
            const block_size size = footprint(m, orientation);
            const black_box_block b = place(model, {1, 2, 1}, orientation);
            EXPECT_EQ(b.first, (cell_ref{1, 2, 1}));
            EXPECT_EQ(b.columns, size.columns);
            EXPECT_EQ(b.rows, size.rows);
            ASSERT_EQ(b.cells.size(), static_cast<std::size_t>(m.columns * m.rows));
            const std::string name = trim(at(b.first).functional_name);
            EXPECT_EQ(name, "Bn1");
            std::set<int> instances;
            for (int mr = 0; mr < m.rows; ++mr)
                for (int mc = 0; mc < m.columns; ++mc) {
                    // block_cell_of maps a model coordinate (mc, mr) to the offset of that cell
                    // from the block's first cell in the given orientation. Adding it to (2, 1) on
                    // folio 1 gives the schematic cell.
                    const cell_ref o = block_cell_of(m, orientation, mc, mr);
                    const cell_ref r{1, 2 + o.column, 1 + o.row};
                    const cell& c = at(r);
                    // The model stores two symbol entries per model row at index mr * 2 + mc,
                    // numbered from 1, hence the -1.
                    EXPECT_EQ(c.symbol, m.cells[static_cast<std::size_t>(mr * 2 + mc)] - 1);
                    EXPECT_EQ(c.orientation, orientation);
                    // The preset 1000 + model is what marks a cell as belonging to that black-box
                    // model. Rank 1 matches the block being the schematic's first, named Bn1.
                    EXPECT_EQ(c.preset, 1000 + model);
                    EXPECT_EQ(c.rank, 1);
                    // side is 0 for cells of the model's first column and 2 for cells of its
                    // second, whatever the orientation.
                    EXPECT_EQ(box(r).side, mc == 0 ? 0 : 2);
                    instances.insert(c.instance);
                    // Only the top-left cell carries the name, except for models 1, 6 and 7, whose
                    // every cell carries it.
                    const bool named = r == b.first || model == 1 || model == 6 || model == 7;
                    EXPECT_EQ(trim(c.functional_name), named ? name : "");
                    // Model 1 keeps its cells' own points; the others have none until pins
                    // are labelled.
                    const auto own = placed_connection_points(
                        symbols[static_cast<std::size_t>(c.symbol)], orientation);
                    // Slot 0 of cell_values is not compared. Slots 1..8 hold one connection point
                    // per pin slot.
                    for (int k = 0; k < 8; ++k)
                        EXPECT_EQ(c.cell_values[static_cast<std::size_t>(k) + 1],
                                  model == 1 ? own[static_cast<std::size_t>(k)] : 0);
                }
            // Every cell gets its own instance and none uses 0, so the set's size equals the cell
            // count.
            EXPECT_EQ(instances.size(), b.cells.size());
            EXPECT_FALSE(instances.count(0));
            EXPECT_NE(find_nomenclature_line(s, name), -1);

            // Its cells drawn by symbole close one rectangle around the block.
            recording_surface r;
            // Cells are drawn 10 units apart, centred at 10 * column + 5, at printer scale 1.0. A
            // block of n columns therefore spans 10 * n units.
            const symbole_view view = symbole_view::printer(1.0);
            for (const cell_ref& c : b.cells)
                symbole(r, view, symbols, at(c).symbol, 10.0 * c.column + 5, 10.0 * c.row + 5,
                        colour_black, at(c).orientation, "", 0, 100, 0);
            const auto lines = r.of_kind(draw_kind::line);
            const double x0 = 10.0 * b.first.column, y0 = 10.0 * b.first.row;
            const double x1 = x0 + 10.0 * b.columns, y1 = y0 + 10.0 * b.rows;
            // The frame lies 3 units inside the pin sides and half a unit inside the others.
            const double l = x0 + (orientation == 0 ? 3 : 0.5),
                         rr = x1 - (orientation == 0 ? 3 : 0.5);
            const double t = y0 + (orientation == 0 ? 0.5 : 3),
                         bt = y1 - (orientation == 0 ? 0.5 : 3);
            EXPECT_TRUE(edge_covered(lines, true, t, l, rr)) << "top";
            EXPECT_TRUE(edge_covered(lines, true, bt, l, rr)) << "bottom";
            EXPECT_TRUE(edge_covered(lines, false, l, t, bt)) << "left";
            EXPECT_TRUE(edge_covered(lines, false, rr, t, bt)) << "right";
        }
}

// A click too near the folio's end shifts the block's first cell up and left until the whole
// footprint fits.
TEST_F(BlackBoxes, TheBlockMovesUpAndLeftToFitItsFolio) {
    struct Case {
        const char* what;
        int model, orientation;
        cell_ref clicked, first;
    };
    // Example: the 2 x 3 block clicked at (14, 9) would need columns 14-15 and rows 9-11. It
    // starts at (13, 7) instead, so it ends at column 14 and row 9. A turned 2 x 6 is 6 wide, so
    // from column 12 it moves back to 9.
    const Case cases[] = {
        {"2 x 3 at the bottom corner", 3, 0, {0, 14, 9}, {0, 13, 7}},
        {"3 x 2 turned, at row 9", 3, 1, {0, 4, 9}, {0, 4, 8}},
        {"last column of folio 2 stays on folio 2", 2, 0, {1, 14, 0}, {1, 13, 0}},
        {"2 x 6 turned across the last columns", 5, 1, {2, 12, 3}, {2, 9, 3}},
        {"room enough: where clicked", 4, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s = schematic{};
        const black_box_block b = place(c.model, c.clicked, c.orientation);
        EXPECT_EQ(b.first, c.first);
        for (const cell_ref& r : b.cells) {
            // The shift keeps every cell in the edit area and on the folio clicked, never spilling
            // onto the next folio.
            EXPECT_TRUE(in_edit_area(r));
            EXPECT_EQ(r.folio, c.clicked.folio);
        }
    }
}

TEST_F(BlackBoxes, RefusalsChangeNothingAndKeepTheSymbolArmed) {
    armed_component armed;
    // Arms the palette symbol, then clicks at the cell's world point with the macro table, as the
    // editor does.
    auto try_place = [&](const symbol_list& table, int symbol, cell_ref where, int orientation) {
        arm_symbol(s, table, symbol, orientation, armed);
        const world_point p = cell_to_world(where);
        return place_armed(s, table, armed, p.x, p.y, where.folio, &macros);
    };
    // An occupant where the 2 x 3 block would go (columns 4-5, rows 1-3).
    s.at(0, 5, 3).symbol = 40;
    // The occupant at column 5, row 3 lies inside model 3's 2 x 3 footprint when placed at (4, 1).
    s.at(0, 5, 3).instance = 1;
    symbol_list no_model = symbols;
    // Only this copy's entry for model 3 is redirected to macro record 50. Looking the model up
    // through that record yields unknown_model.
    no_model[first_black_box_symbol + 2].params[param_macro_index] = 50; // a zero record
    struct Case {
        const char* what;
        const symbol_list* table;
        int model, orientation;
        cell_ref where;
        edit_status expected;
        int message;
    };
    // The turned case from (3, 3) is three columns by two rows, covering columns 3-5 and rows 3-4,
    // so it reaches the occupant at (5, 3).
    const Case cases[] = {
        {"a cell of the block occupied", &symbols, 3, 0, {0, 4, 1}, edit_status::occupied, 0},
        {"the cell clicked occupied", &symbols, 3, 0, {0, 5, 3}, edit_status::occupied, 0},
        {"turned, reaching the occupant", &symbols, 3, 1, {0, 3, 3}, edit_status::occupied, 0},
        {"a model missing from the file",
         &no_model,
         3,
         0,
         {0, 9, 1},
         edit_status::unknown_model,
         message_unknown_model},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case: the grids and the name list must come back equal, not just
        // the cells the block would cover.
        const schematic before = s;
        const place_result r =
            try_place(*c.table, first_black_box_symbol + c.model - 1, c.where, c.orientation);
        EXPECT_EQ(r.status, c.expected);
        EXPECT_EQ(r.message, c.message);
        // A refused click leaves the symbol armed, so the next click can try another cell.
        EXPECT_TRUE(armed.armed());
        EXPECT_TRUE(s.cell_grid == before.cell_grid);
        EXPECT_TRUE(s.black_box_grid == before.black_box_grid);
        EXPECT_EQ(s.functional_names, before.functional_names);
    }
    // No macro table at all: refused the same way.
    arm_symbol(s, symbols, first_black_box_symbol, 0, armed);
    const world_point p = cell_to_world({0, 9, 5});
    // Passing no macro table gives the same unknown_model status as a missing model.
    EXPECT_EQ(place_armed(s, symbols, armed, p.x, p.y, 0).status, edit_status::unknown_model);
    // A footprint taller than a folio never fits.
    EXPECT_FALSE(black_box_anchor(s, {0, 0, 0}, 2, 11, 0));
    EXPECT_FALSE(black_box_anchor(s, {0, 0, 0}, 2, 16, 1));
}

TEST_F(BlackBoxes, OnlyLabelledPinsAreConnectionPoints) {
    struct Case {
        const char* what;
        // position is the connection point that the labelled pin takes. It is stored in the cell's
        // cell_values slot pin + 1.
        int orientation, column, row, pin; // the pin of a block cell (from its top-left)
        int position;
    };
    // Example: the left column's pin 0 becomes position 5 and the right column's pin 2 becomes
    // position 14. Turned, the same pins sit on the top and bottom rows.
    const Case cases[] = {
        {"left column, pin 0", 0, 0, 1, 0, 5},  {"right column, pin 2", 0, 1, 0, 2, 14},
        {"right column, pin 3", 0, 1, 2, 3, 7}, {"top row, pin 1", 1, 2, 0, 1, 15},
        {"bottom row, pin 0", 1, 0, 1, 0, 11},  {"bottom row, pin 2", 1, 1, 1, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s = schematic{};
        const black_box_block b = place(3, {0, 2, 2}, c.orientation);
        const cell_ref r = b.cells[static_cast<std::size_t>(block_index(b, c.column, c.row))];
        const world_point w = connection_world_point(r, c.position);
        // The probe sits half a unit off the point's world position, so the hit test must accept a
        // nearby click.
        EXPECT_FALSE(connection_point_at(s, w.x + 0.5, w.y + 0.5, 0)) << "before labelling";
        // A label of blanks only leaves pin_used at 0 and adds no point.
        label_pin(s, symbols, b, c.column, c.row, c.pin, "   "); // blanks label nothing
        EXPECT_FALSE(connection_point_at(s, w.x + 0.5, w.y + 0.5, 0)) << "blank label";
        EXPECT_EQ(box(r).pin_used[static_cast<std::size_t>(c.pin)], 0);
        label_pin(s, symbols, b, c.column, c.row, c.pin, "A1");
        const auto hit = connection_point_at(s, w.x + 0.5, w.y + 0.5, 0);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->position, c.position);
        EXPECT_EQ(at(r).cell_values[static_cast<std::size_t>(c.pin) + 1], c.position);
        // The labelled pin's point is accepted as the start of a new conductor.
        EXPECT_TRUE(start_conductor(s, *hit));
        // No other cell of the block has a point.
        for (const cell_ref& o : b.cells) {
            if (o == r) continue;
            for (int k = 1; k <= 8; ++k)
                EXPECT_EQ(at(o).cell_values[static_cast<std::size_t>(k)], 0);
        }
    }
}

TEST_F(BlackBoxes, APinThatLosesItsLabelLosesItsConductors) {
    const black_box_block b = place(2, {0, 2, 2});
    label_pin(s, symbols, b, 0, 0, 1, "E1");
    label_pin(s, symbols, b, 1, 1, 3, "S1");
    const cell_ref l = b.cells[static_cast<std::size_t>(block_index(b, 0, 0))];
    const cell_ref r = b.cells[static_cast<std::size_t>(block_index(b, 1, 1))];
    // Builds conductor 1 by hand between the two labelled cells' instances, which the table stores
    // as float. reroute then lays its path.
    conductor& w = s.conductor_table[1];
    w.start_instance = static_cast<float>(at(l).instance);
    w.start_point = 1;
    w.end_instance = static_cast<float>(at(r).instance);
    w.end_point = 7;
    s.conductor_count = 1;
    reroute(s, 1);
    // Another label on the same pin keeps the conductor; no label removes it.
    EXPECT_EQ(label_pin(s, symbols, b, 0, 0, 1, "E2").conductors_removed, 0);
    EXPECT_EQ(s.conductor_count, 1);
    const block_edit_result e = label_pin(s, symbols, b, 1, 1, 3, "");
    EXPECT_TRUE(e.pins_changed);
    EXPECT_EQ(e.conductors_removed, 1);
    // Removing the only conductor leaves conductor_count at -1 rather than 0. The fixture's loops
    // therefore clamp it with std::max(0, ...).
    EXPECT_EQ(s.conductor_count, -1);
    // Slot 4 is pin 3's slot (pin + 1), cleared along with the label.
    EXPECT_EQ(at(r).cell_values[4], 0);
}

// pin_at takes coordinates in the dialog's picture, one unit per block cell, and returns the block
// cell index and the pin hit, if any.
TEST_F(BlackBoxes, TheDialogModelHitsPinsInBothOrientations) {
    struct Case {
        const char* what;
        int orientation;
        double x, y;
        int column, row, pin; // -1: nothing hit
    };
    const Case cases[] = {
        {"left edge, pin 0", 0, 0.25, 0.15, 0, 0, 0},
        {"left edge, pin 3 of row 2", 0, 0.35, 2.85, 0, 2, 3},
        {"right edge, pin 1", 0, 1.65, 0.45, 1, 0, 1},
        {"right edge, row 1, pin 2", 0, 1.75, 1.55, 1, 1, 2},
        {"inside the block", 0, 0.5, 0.5, -1, -1, -1},
        {"between two pins' bands", 0, 0.25, 0.95, -1, -1, -1},
        {"outside the picture", 0, 2.5, 0.5, -1, -1, -1},
        {"top edge, pin 2 of the middle cell", 1, 1.55, 0.25, 1, 0, 2},
        {"bottom edge, pin 0", 1, 0.15, 1.65, 0, 1, 0},
        {"turned, left tenth is no pin", 1, 0.25, 0.5, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s = schematic{};
        const black_box_block b = place(3, {0, 2, 2}, c.orientation);
        const bornenoire_model m = open_bornenoire(s, b);
        const auto hit = pin_at(m, c.x, c.y);
        // A pin of -1 marks a point expected to hit nothing.
        if (c.pin < 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->cell, block_index(b, c.column, c.row));
        EXPECT_EQ(hit->pin, c.pin);
        // The pin's own circle is where a click hits it.
        const pin_place p = pin_place_of(m, hit->cell, hit->pin);
        const auto again = pin_at(m, p.x, p.y);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->cell, hit->cell);
        EXPECT_EQ(again->pin, hit->pin);
    }
}

TEST_F(BlackBoxes, TheDialogStoresTitleLabelsCablesAndTheOutsideFlag) {
    // Model 1 is one row high, which limits the title to six characters.
    const black_box_block b = place(1, {0, 4, 4}); // one row: six title characters
    bornenoire_model m = open_bornenoire(s, b);
    EXPECT_EQ(m.title_limit, 6u);
    set_title(m, "Variateur");
    // set_title cuts the text to title_limit, so "Variateur" is kept as "Variat".
    EXPECT_EQ(m.title, "Variat");
    // A pin is given as {cell index in block.cells, pin}. The model stays in editing state until
    // commit_pin.
    select_pin(m, {1, 2});
    EXPECT_TRUE(m.editing());
    // The label is trimmed and cut to three characters, so "LONG" below is stored as "LON".
    m.label = "  U2 "; // blanks around are not kept; three characters at most
    m.outside = true;
    m.cable = "W12";
    commit_pin(m);
    EXPECT_FALSE(m.editing());
    select_pin(m, {0, 0});
    m.label = "LONG";
    commit_pin(m);
    // Nothing reaches the schematic before close_bornenoire writes the model into the side
    // records.
    close_bornenoire(s, symbols, m);

    const black_box& first = box(b.cells[0]);
    const black_box& second = box(b.cells[1]);
    // The title is stored on the first cell only. The outside flag, stored as -1, is written to
    // every cell of the block.
    EXPECT_EQ(first.title, "Variat");
    EXPECT_EQ(second.title, "");
    EXPECT_EQ(second.pin_label[2], "U2");
    EXPECT_EQ(second.pin_used[2], 1);
    EXPECT_EQ(second.cable_name[2], "W12");
    EXPECT_EQ(first.pin_label[0], "LON");
    EXPECT_EQ(first.outside, -1);
    EXPECT_EQ(second.outside, -1);
    // Naming a cable in the dialog registers it, here as the first cable.
    EXPECT_EQ(find_cable(s, "W12"), 1);
    // Opened again, the dialog shows what was stored.
    bornenoire_model again = open_bornenoire(s, b);
    EXPECT_EQ(again.title, "Variat");
    EXPECT_TRUE(again.outside);
    select_pin(again, {1, 2});
    EXPECT_EQ(again.label, "U2");
    EXPECT_EQ(again.cable, "W12");
    EXPECT_EQ(again.cable_names, (std::vector<std::string>{"W12"}));
}

TEST_F(BlackBoxes, PinsLabelsAndTitleAreDrawnOnTheirSide) {
    struct Case {
        const char* what;
        int orientation, column, row, pin;
        // Example, left pin 1: a horizontal stroke from x 2 to x 3 at y 4 inside its 10-unit cell.
        // Turned pins give vertical strokes.
        double x1, y1, x2, y2; // the stroke, from the cell's top-left corner
    };
    const Case cases[] = {
        {"left pin 1", 0, 0, 0, 1, 2, 4, 3, 4},
        {"right pin 3", 0, 1, 1, 3, 7, 8, 8, 8},
        {"top pin 2", 1, 1, 0, 2, 6, 2, 6, 3},
        {"bottom pin 0", 1, 0, 1, 0, 2, 7, 2, 8},
    };
    // The fields are the label font, the title font, and whether labels are written.
    const black_box_fonts fonts{font_spec{"Arial", 1.5}, font_spec{"Arial", 2.4}, true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s = schematic{};
        const black_box_block b = place(3, {1, 3, 2}, c.orientation);
        label_pin(s, symbols, b, c.column, c.row, c.pin, "Q9");
        const cell_ref r = b.cells[static_cast<std::size_t>(block_index(b, c.column, c.row))];
        recording_surface out;
        draw_black_box(out, s, r, fonts, colour_black, -160);
        const double x0 = 10.0 * r.column, y0 = 10.0 * r.row;
        const auto lines = out.of_kind(draw_kind::line);
        // Only the labelled pin draws a stroke; unlabelled pins draw nothing.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].v[0], x0 + c.x1, 1e-9);
        EXPECT_NEAR(lines[0].v[1], y0 + c.y1, 1e-9);
        EXPECT_NEAR(lines[0].v[2], x0 + c.x2, 1e-9);
        EXPECT_NEAR(lines[0].v[3], y0 + c.y2, 1e-9);
        const auto texts = out.of_kind(draw_kind::text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Q9");
        // Labels of a turned block are written at 90 degrees.
        EXPECT_EQ(texts[0].rotation, c.orientation == 1 ? 90 : 0);
        // The label lies inside its cell, on the pin's line.
        EXPECT_GT(texts[0].v[0], x0);
        EXPECT_LT(texts[0].v[0], x0 + 10);
        // Without labels only the stroke remains.
        recording_surface bare;
        // With the third field false, the stroke is still drawn but no text is.
        draw_black_box(bare, s, r, {fonts.label, fonts.title, false}, colour_black, -160);
        EXPECT_TRUE(bare.of_kind(draw_kind::text).empty());
    }
    // The title, written once from the top-left cell, along the middle of the block.
    s = schematic{};
    const black_box_block b = place(4, {0, 2, 2});
    bornenoire_model m = open_bornenoire(s, b);
    set_title(m, "Automate");
    close_bornenoire(s, symbols, m);
    int titles = 0;
    for (const cell_ref& r : b.cells) {
        recording_surface out;
        draw_black_box(out, s, r, fonts, colour_black);
        for (const draw_call& t : out.of_kind(draw_kind::text)) {
            ++titles;
            EXPECT_EQ(t.text, "Automate");
            EXPECT_EQ(t.rotation, 90);
            // The title text is turned 90 degrees and centred on x 30 and y 40, the middle of the
            // block placed at (2, 2).
            EXPECT_NEAR(t.v[0] + t.font.size / 2, 30, 1e-9); // centred across the block
            EXPECT_NEAR(t.v[1] - out.text_width("Automate") / 2, 40, 1e-9);
        }
    }
    // Each cell is drawn separately, but only the top-left cell writes the title, so it appears
    // exactly once.
    EXPECT_EQ(titles, 1);
}

// check_black_boxes repairs damaged black-box cells in place and returns one dropped_value, with a
// message, for each finding.
TEST_F(BlackBoxes, ADamagedFileLeavesNoStrayPointAndSaysWhatItFound) {
    const black_box_block good = place(3, {0, 0, 0});
    label_pin(s, symbols, good, 0, 1, 2, "X");
    const black_box_block one = place(1, {0, 6, 0});
    const schematic sound = s;
    // A sound schematic gives no finding and its cells are left as they were.
    EXPECT_TRUE(check_black_boxes(s, symbols, macros).empty());
    EXPECT_TRUE(s.cell_grid == sound.cell_grid) << "a sound schematic is left as it was";

    // A cell with points of no labelled pin, a model out of range, a block cut short, a
    // black-box cell in the row the editor never shows.
    const cell_ref stray = good.cells[static_cast<std::size_t>(block_index(good, 1, 0))];
    // Gives a cell points although none of its pins is labelled.
    s.at(stray.folio, stray.column, stray.row).cell_values = {0, 6, 2, 14, 7, 0, 0, 0, 0};
    for (const cell_ref& r : one.cells)
        s.at(r.folio, r.column, r.row).preset = 1000 + 150;
    const black_box_block cut = place(4, {0, 10, 4});
    // Clearing one cell of model 4's block leaves the block cut short.
    s.at(0, 11, 7) = cell{};
    // Row 10 of folio 1 is the row past the last one the editor shows.
    cell& below = s.at(1, 3, 10);
    below.symbol = 128;
    below.orientation = 0;
    below.instance = 300;
    below.preset = 1002;
    below.cell_values = {0, 5, 0, 0, 0, 0, 0, 0, 0};

    const auto found = check_black_boxes(s, symbols, macros);
    std::vector<int> messages;
    for (const dropped_value& d : found)
        messages.push_back(d.message);
    // Sorted because the test does not depend on the order of the findings.
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<int>{message_black_box_unknown_model, message_black_box_cut,
                                          message_black_box_outside, message_black_box_points,
                                          message_black_box_points}));
    // The stray points are gone; labelled pins keep theirs.
    EXPECT_EQ(at(stray).cell_values, (std::array<int, 9>{}));
    // The labelled pin 2 of the cell at (0, 1) keeps its point, 13, in slot 3.
    EXPECT_EQ(at(good.cells[static_cast<std::size_t>(block_index(good, 0, 1))]).cell_values[3], 13);
    // A model out of range keeps no point of its symbols: only labelled pins would count.
    for (const cell_ref& r : one.cells)
        EXPECT_EQ(at(r).cell_values, (std::array<int, 9>{}));
    // The black-box cell in row 10 is removed entirely, its symbol set back to -1.
    EXPECT_EQ(s.at(1, 3, 10).symbol, -1);
    for (const dropped_value& d : found)
        if (d.message == message_black_box_unknown_model)
            EXPECT_EQ(d.values, (std::vector<std::string>{"1", "1", "7", "150"}));
    // Checked again, nothing is left to say.
    EXPECT_EQ(check_black_boxes(s, symbols, macros).size(), 2u); // the unknown model, the cut
    (void)cut;
}

} // namespace
