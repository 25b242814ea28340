#pragma once
// The elements glyphor draws and edits: the lines, rectangles and arcs of drawing set 1 of a
// symbol. Pure rules over one drawing set: which slots are free, packing, handles, hit tests
// and the pointer arithmetic of dragging.
//
// Two coordinate frames meet here. Record values are symbol units around the cell centre
// (-5 .. 5); the drawing area runs from 0 to 10 on both axes, a record value plus 5. Pointer
// positions are always given in drawing-area units.

#include "symbols/symbol_definition.h"

#include <array>
#include <optional>
#include <vector>

namespace pelor {

// The three drawing tools, numbered as the editor's tool modes.
enum class element_kind : int { line = 1, rectangle = 2, arc = 3 };

// Slots of each list: 26 lines, 4 rectangles, 9 arcs.
int slot_count(element_kind kind);

// One element's five stored values, whatever its kind.
using element_values = std::array<float, 5>;
element_values& element_at(drawing_set& set, element_kind kind, int slot);
const element_values& element_at(const drawing_set& set, element_kind kind, int slot);

// A slot is free when its first four values are all 0 (for an arc: centre, radius and start
// angle). When adding a line, a slot also counts as free when x1, y1 and x2 are 0 and y2
// rounds to 0.
bool slot_is_free(const drawing_set& set, element_kind kind, int slot);
bool slot_free_for_adding(const drawing_set& set, element_kind kind, int slot);
// The first slot free for adding, scanning from 0; nothing when every slot is used.
std::optional<int> first_free_slot(const drawing_set& set, element_kind kind);
// True when a slot of that kind other than `except` is free (for adding).
bool free_slot_exists(const drawing_set& set, element_kind kind, int except);

// Moves the used elements of the three lists to the front, in slot order, and clears the
// first four values (all five for arcs) of the slots after them; the spare fifth value of a
// line or rectangle stays in its slot. Returns the number of used lines, rectangles, arcs.
struct element_counts {
    int lines = 0;
    int rectangles = 0;
    int arcs = 0;
    int of(element_kind kind) const;
    bool full(element_kind kind) const { return of(kind) >= slot_count(kind); }
};
element_counts pack_elements(drawing_set& set);
// The same counts without moving anything.
element_counts count_elements(const drawing_set& set);

// Clears the selected slot: the four coordinates of a line or rectangle, all five values
// of an arc. A slot outside the list does nothing.
void clear_element(drawing_set& set, element_kind kind, int slot);

// The handles of an element, in record units, by phase number (index 0 = phase 1).
// Lines and rectangles have 2, arcs 4: centre, radius (left end of the horizontal
// diameter), start angle (2 units out), end angle (4/3 unit out).
struct handle_point {
    double x = 0, y = 0;
};
std::vector<handle_point> element_handles(const drawing_set& set, element_kind kind, int slot);

// The handle under the pointer: handles are tested in phase order and every hit one wins
// over the earlier, so the last of coinciding handles is taken. 0 when none is hit. A handle
// is hit when the pointer lies strictly within 0.2 of it on both axes.
int hit_handle(const drawing_set& set, element_kind kind, int slot, double x, double y);

// True when the element in `slot` lies under the pointer (drawing-area units, bounds
// inclusive): rectangles and arcs anywhere in their box (an arc's box is that of its whole
// circle) enlarged by 0.2; lines in that box and within 0.2 of the line across or along.
// An element whose box is the single point (5, 5) is never hit.
bool element_hit(const drawing_set& set, element_kind kind, int slot, double x, double y);

// The element a click selects: the slots after `previous` first, then all slots from 0; so a
// repeated click on overlapping elements steps through them. Nothing when none is hit.
std::optional<int> pick_element(const drawing_set& set, element_kind kind, int previous, double x,
                                double y);

// A pointer position as the editor uses it while dragging: clamped to 0 .. 10, then cut to
// a tenth towards zero (3.27 gives 3.2).
double snap_to_tenth(double v);

// Applies a drag of handle `phase` to the element, the pointer (x, y) already snapped.
// Lines and rectangles: phase 1 moves the first point, 2 the second. Arcs: 1 the centre;
// 2 the radius, only while the pointer is left of the centre; 3 and 4 the start and end
// angle, unchanged straight above or below the centre and straight left of it.
void drag_handle(drawing_set& set, element_kind kind, int slot, int phase, double x, double y);

// The angle a pointer at (dx, dy) from an arc's centre gives (screen y downwards),
// nothing where the angle is left unchanged.
std::optional<double> drag_angle(double dx, double dy);

} // namespace pelor
