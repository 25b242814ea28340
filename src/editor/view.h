#pragma once
// The canvas view: zoom steps and scroll positions over the grid of the folios.

#include "document/grid.h"

#include <optional>

namespace pelor {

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
