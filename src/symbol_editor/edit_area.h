#pragma once
// The drawing area of glyphor, drawn on any surface whose world is the area's 10 x 10 square
// (record values plus 5): the side connection candidates, the record in the horizontal or
// the vertical view, and over it what the running tool shows: the selected element in red
// with its handles, or the held text at the pointer.

#include "common/surface.h"
#include "symbol_editor/primitives.h"
#include "symbol_editor/symbol_texts.h"
#include "symbols/symbol_definition.h"

namespace pelor {

class symbol_editor;

inline constexpr rgb_colour colour_magenta = rgb(255, 0, 255);
inline constexpr rgb_colour colour_blue = rgb(0, 0, 255);

// What the record drawing leaves out because a tool draws it itself.
struct left_out {
    int element_kind = 0; // tool mode 1..3 of the element left out, 0 none
    int element_slot = -1;
    int label = 0; // terminal position whose label is being edited
    int item = 0;  // 1 the functional name, 2..5 text 1..4
};

// The white area with a faint unit grid, and the eight side connection candidates (magenta
// circles with stubs).
void draw_background(Surface& s, bool candidates);
// The record in the horizontal view: name, terminal labels, connection markers, texts,
// then the lines, arcs and rectangles of drawing set 1, in black.
void redraw_horizontal(Surface& s, const symbol_definition& def, const area_fonts& fonts,
                       const left_out& out = {});
// The same turned a quarter: a record point (X, Y) is drawn at (5 - Y, X + 5); the name by
// its vertical place; terminal labels turned; no connection markers.
void redraw_vertical(Surface& s, const symbol_definition& def, const area_fonts& fonts,
                     const left_out& out = {});
// The element being edited in red, its handles as small squares (blue for the one dragged).
void draw_selected_element(Surface& s, const drawing_set& set, element_kind kind, int slot,
                           int dragged_phase);
// The held item (1 the name, 2..5 text 1..4) in red at its place.
void draw_held_item(Surface& s, const symbol_definition& def, const area_fonts& fonts, int item,
                    bool vertical);

// The whole area as the editor's state shows it.
void draw_edit_area(Surface& s, const symbol_editor& editor);

} // namespace pelor
