#pragma once
// Arming a symbol from the palette, placing it in a cell, picking a placed component up and
// putting it back; the hover status line and the connection-point hit test.
//
// The widgets keep one `armed_component` beside the schematic and call these rules from
// their mouse handlers; every rule reports what it did so that the caller repaints.

#include "document/macro_table.h"
#include "document/schematic.h"
#include "editor/black_boxes.h"
#include "editor/instances.h"
#include "editor/naming.h"
#include "editor/view.h"

#include <array>
#include <optional>
#include <string>

namespace pelor {

// What a palette click arms, or what a pick-up carries.
struct armed_component {
    int symbol = -1; // symbol table index; -1 nothing armed
    int orientation = 0;
    std::array<int, 8> points{}; // connection positions in the armed orientation
    int rank = 0;
    int instance = 0;
    std::string functional_name; // carried name; empty for a new component
    int preset = 0;
    // Where a carried component came from, and its records before it was lifted.
    std::optional<cell_ref> picked_from;
    cell backup;
    black_box backup_box; // its side record: terminal numbers, outside flag, cables
    // A whole black box being carried (preset above 1000): its cells and side records.
    std::optional<carried_block> block;

    bool armed() const { return symbol >= 0; }
    bool carried() const { return picked_from.has_value(); }
};

enum class edit_status {
    done,
    outside,       // the click is outside the drawing area
    occupied,      // the cell already holds a component
    empty_cell,    // nothing to pick up
    nothing_armed, // no symbol armed
    not_placeable, // a symbol of a library section that is never placed
    unknown_model, // a black-box symbol whose model is missing or unusable
    no_symbol,     // the index is no symbol of the table
};

// Puts a carried component back in its former cell (its conductors never left it) and
// disarms; a carried black box goes back whole. Nothing happens when nothing is carried.
// Returns true when a cell was restored.
bool put_back(schematic& s, armed_component& armed);

// A palette click (left or right button) on a slot holding `symbol` (-1 for an empty
// slot): a carried component goes back first, then the symbol is armed with a new
// instance, rank 0, the symbol's default preset and the current orientation. `message`
// is 297 when every instance was in use.
struct arm_result {
    edit_status status = edit_status::done;
    int message = 0;
    bool put_back = false; // a carried component was restored (repaint its cell)
};
arm_result arm_symbol(schematic& s, const symbol_list& symbols, int symbol, int orientation,
                      armed_component& armed);

// The `Orienta` menu while a symbol is armed: the armed points follow the new orientation.
void set_armed_orientation(armed_component& armed, int orientation);

// True for a click inside the drawing area: 0.1 <= x <= 469 and 0.1 <= y <= 99.
bool inside_drawing_area(double x, double y);

// A left click with a symbol armed (not on a connection point). Refusals keep the symbol
// armed and change nothing. On success the cell holds the component and nothing is armed.
// `open_naming_dialog` tells that the component still has no name: the nomfonc dialog opens
// for the new cell with `proposed_name` (the first free number of its prefix) and stores the
// name when accepted; when it is cancelled the caller takes the component away again. A
// carried component's conductors are rerouted to its new cell.
// A black-box symbol places its model's block over the cells from the one clicked (moved
// up and left to fit); a carried black box is dropped the same way. Both need the macro
// table (without it a black-box symbol is refused as unknown_model); `where` is then the
// block's top-left cell and `message` 297 when instances ran out.
struct place_result {
    edit_status status = edit_status::done;
    cell_ref where;
    bool open_naming_dialog = false;
    std::string proposed_name;
    int message = 0;
};
place_result place_armed(schematic& s, const symbol_list& symbols, armed_component& armed, double x,
                         double y, int current_folio, const macro_table* macros = nullptr);

// The top-left cell of a black-box footprint of columns x rows cells (swapped when
// vertical) clicked at `where`: moved up and left so that the block ends at row 9 and
// column 14 at most. None when a cell of the block is occupied.
std::optional<cell_ref> black_box_anchor(const schematic& s, const cell_ref& where, int columns,
                                         int rows, int orientation);

// A left click with nothing armed on an occupied cell (not on a connection point): the
// component is lifted and carried; its cell is cleared, its conductors stay in the table.
// A cell of a black box lifts the whole block (its extent taken from the macro table when
// given).
struct pick_result {
    edit_status status = edit_status::done;
    cell_ref where;
};
pick_result pick_up(schematic& s, armed_component& armed, double x, double y, int current_folio,
                    const macro_table* macros = nullptr);

// The hover status line: message 250, the folio (1..3), message 251, the row (1..10),
// message 252 and the column (1..15), numbers with a leading blank.
struct hover_status {
    cell_ref cell;
    int folio_message = 250, row_message = 251, column_message = 252;
    int folio_number = 1, row_number = 1, column_number = 1;
};
hover_status hover_status_at(double x, double y, int current_folio);
std::string hover_status_text(const hover_status& h, const class message_table& messages);
// The terminal under the pointer as the pupil reads it on the drawing, message 811 ("KM1
// borne A2"); the component's name alone for a point without a label; empty off any point.
std::string terminal_under_pointer(const schematic& s, const symbol_list& symbols, double x,
                                   double y, int current_folio,
                                   const class message_table& messages);

// The position (1..16) found at a point of a cell by the hit-test grid, for a component of
// the given orientation; 0 for none (centre, border and the offsets 0 and 9).
int position_at_offset(int mx, int my, int orientation);

// The connection point under the mouse: the cell must hold a component and the position
// found must be one of its eight connection points.
struct connection_hit {
    cell_ref cell;
    int position = 0;
    int instance = 0;
};
std::optional<connection_hit> connection_point_at(const schematic& s, double x, double y,
                                                  int current_folio);

// The place of a connection position inside its cell, from the cell's top-left corner, in
// world units (the table of positions: 1 is (2, 4), 5 and 9 are (2, 2), ...).
world_point position_in_cell(int position);
// The connection point in world units.
world_point connection_world_point(const cell_ref& c, int position);

} // namespace pelor
