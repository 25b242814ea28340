#pragma once
// The canvas view: world coordinates, folios and cells, zoom steps and scroll positions.
//
// World units are millimetres at 100 % zoom, x to the right and y downwards. Folio f
// spans x = 160 f .. 160 f + 150 and y = 0 .. 100, in cells of 10 x 10 (15 columns, 10
// rows); the world shown runs from -5 to 480 across and -5 to 110 down.

#include <optional>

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

// The zoom steps and their font sizes (points).
inline constexpr int zoom_steps[] = {100, 150, 200, 250, 300, 350};
int zoom_index(int zoom);               // -1 when not a step
int next_zoom(int zoom, int direction); // the neighbouring step; the same zoom at the ends

// Scroll state of the canvas. The viewport size is given in screen millimetres.
class canvas_view {
  public:
    int zoom() const { return zoom_; }
    double scale() const { return zoom_ / 100.0; }
    int h_value() const { return h_; }
    int v_value() const { return v_; }
    int h_max() const { return h_max_; }
    int v_max() const { return v_max_; }
    // The world rectangle shown (ScaleLeft/Top, ScaleWidth/Height).
    double left() const { return h_ - 5.0; }
    double top() const { return v_ - 5.0; }
    double width() const { return width_mm_ / scale(); }
    double height() const { return height_mm_ / scale(); }

    // Sets the viewport (millimetres) and zoom, keeping the same fraction of each scroll
    // range in view. Zoom 0 reads as 100.
    void set_geometry(double width_mm, double height_mm, int zoom);
    // Moves a scroll bar; the value is snapped down to a multiple of 10 and kept within
    // 0..max. Returns true when the position really changed.
    bool set_h(int value);
    bool set_v(int value);

    // "Atteindre le folio": 0, 165, or 320 (at most the maximum) for folios 1..3.
    int folio_scroll_value(int folio) const;

    // The visible cells, as ranges of folios and of their columns and rows.
    struct visible_range {
        int first_folio = 0, last_folio = 2;
        int first_row = 0, last_row = 9;
        // Columns of folio f within the range: [first_column(f), end_column(f)).
        int first_column[3] = {0, 0, 0};
        int end_column[3] = {15, 15, 15};
    };
    visible_range visible() const;

  private:
    int zoom_ = 150;
    double width_mm_ = 300, height_mm_ = 200;
    int h_ = 0, v_ = 0;
    int h_max_ = 0, v_max_ = 0;
};

} // namespace pelor
