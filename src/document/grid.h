#pragma once
// The grid of the folios in world coordinates: folios, cells and the mapping between a
// world point and a cell, shared by the editing rules, the simulator and the windows.
//
// World units are millimetres at 100 % zoom, x to the right and y downwards. Folio f
// spans x = 160 f .. 160 f + 150 and y = 0 .. 100, in cells of 10 x 10 (15 columns, 10
// rows); the world shown runs from -5 to 480 across and -5 to 110 down.

namespace pelor {

inline constexpr double world_left = -5, world_right = 480, world_top = -5, world_bottom = 110;
inline constexpr int folio_pitch = 160;
inline constexpr int cell_size = 10;
inline constexpr int edit_columns = 15; // columns 0..14
inline constexpr int edit_rows = 10;    // rows 0..9

struct cell_ref {
    int folio = 0;
    int column = 0;
    int row = 0;
    bool operator==(const cell_ref&) const = default;
};

struct world_point {
    double x = 0, y = 0;
};

// The centre of a cell.
world_point cell_to_world(const cell_ref& c);
// The cell under a world point. Gap columns belong to the folio on their left; x between
// -10 and 0 is column 0 of the first folio; beyond the folios the current folio stays and
// the column is the global one. The row is clamped to 0..9. With `dragging`, x is first
// rounded and a gap column gives column 15 (the gap itself) of the folio on its left.
cell_ref world_to_cell(double x, double y, int current_folio, bool dragging = false);

} // namespace pelor
