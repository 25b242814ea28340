#pragma once
// Connection points and texts of a symbol as glyphor edits them: picking the side
// connection positions, the order of the connection list, the places of the terminal
// labels, and grabbing the functional name and the four texts with the mouse.
//
// Pointer positions are drawing-area units (0 .. 10, a record value plus 5).

#include "symbol_editor/text_measure.h"
#include "symbols/symbol_definition.h"

#include <array>
#include <string>

namespace pelor {

// The side position under a click: strictly within 0.2 of (2 or 8, 2 / 4 / 6 / 8) on both
// axes gives 5, 1, 13, 8 on the left and 6, 2, 14, 7 on the right; anything else 0. The top
// and bottom positions are never picked here.
int pick_side_position(double x, double y);
// True for the eight side positions 1, 2, 5, 6, 7, 8, 13, 14.
bool is_side_position(int position);
// The point of a side position in drawing-area units.
struct area_point {
    double x = 0, y = 0;
};
area_point side_position_point(int position);

// Selects or deselects position p in the connection list: a listed position is removed and
// the entries after it move up (the last becomes 0); any other is written into the first
// entry that is 0 (nothing when there is none). The list keeps the order of selection.
void toggle_connection(std::array<int, 17>& list, int position);

// Where the label of position p (1..16) is printed, in record units: its horizontal centre
// and its bottom. (0, 0) outside 1..16.
area_point terminal_label_offset(int position);

// The em heights, in drawing-area units, of the symbol texts (and terminal labels) and of
// the functional name and the comment.
struct area_fonts {
    double text = 0.8;
    double name = 1.25;
    double units_per_point = 200.0 / 3000.0; // the area's side is 10 units
};

// What a press in the text-moving tool grabs: 1 the functional name (tested first), 2 to 5
// text 1 to 4 (the lower-numbered first), 0 nothing. Bounds are strict and measured on the
// trimmed texts, so an empty text is never grabbed.
int grab_text(const symbol_definition& def, double x, double y, const area_fonts& fonts,
              const text_measure& measure);
// The vertical view: 1 when the press is on the functional name, else 0.
int grab_name_vertical(const symbol_definition& def, double x, double y, const area_fonts& fonts,
                       const text_measure& measure);

// Drags the held item (phase 1 the name, 2..5 text 1..4) to the snapped pointer: the name's
// place is rounded to whole units (halves to even), a text's place is stored as it is.
void drag_text(symbol_definition& def, int phase, double x, double y);
// The vertical view: the name's right end and vertical centre follow the pointer.
void drag_name_vertical(symbol_definition& def, double x, double y);

} // namespace pelor
