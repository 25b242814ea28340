#include "editor/view.h"

#include "common/numerics.h"

#include <algorithm>
#include <cmath>

namespace pelor {

int zoom_index(int zoom) {
    for (int i = 0; i < 6; ++i)
        if (zoom_steps[i] == zoom) return i;
    return -1;
}

int next_zoom(int zoom, int direction) {
    const int i = zoom_index(zoom);
    if (i < 0) {
        // Between steps: the nearest step in that direction.
        for (int k = 0; k < 6; ++k) {
            const int z = zoom_steps[direction > 0 ? k : 5 - k];
            if ((direction > 0 && z > zoom) || (direction < 0 && z < zoom)) return z;
        }
        return zoom;
    }
    const int j = std::clamp(i + (direction > 0 ? 1 : -1), 0, 5);
    return zoom_steps[j];
}

void canvas_view::set_geometry(double width_mm, double height_mm, int zoom) {
    const double fh = h_max_ != 0 ? static_cast<double>(h_) / h_max_ : 0.0;
    const double fv = v_max_ != 0 ? static_cast<double>(v_) / v_max_ : 0.0;
    zoom_ = zoom <= 0 ? 100 : zoom;
    width_mm_ = std::max(1.0, width_mm);
    height_mm_ = std::max(1.0, height_mm);
    h_max_ = std::max(0, static_cast<int>(vb_cint(world_right - width())));
    v_max_ = std::max(0, static_cast<int>(vb_cint(world_bottom - height())));
    h_ = -1;
    v_ = -1;
    set_h(static_cast<int>(std::lround(fh * h_max_)));
    set_v(static_cast<int>(std::lround(fv * v_max_)));
}

namespace {
int snap(int value, int max) {
    return static_cast<int>(vb_fix(std::clamp(value, 0, std::max(0, max)) / 10.0)) * 10;
}
} // namespace

bool canvas_view::set_h(int value) {
    const int v = snap(value, h_max_);
    if (v == h_) return false;
    h_ = v;
    return true;
}

bool canvas_view::set_v(int value) {
    const int v = snap(value, v_max_);
    if (v == v_) return false;
    v_ = v;
    return true;
}

int canvas_view::folio_scroll_value(int folio) const {
    if (folio <= 0) return 0;
    if (folio == 1) return std::min(165, h_max_);
    return std::min(320, h_max_);
}

canvas_view::visible_range canvas_view::visible() const {
    visible_range r;
    // Generous by one cell on each side: nothing visible is ever left out.
    const double x0 = left() - cell_size, x1 = left() + width() + cell_size;
    const double y0 = top() - cell_size, y1 = top() + height() + cell_size;
    r.first_row = std::clamp(static_cast<int>(std::floor(y0 / cell_size)), 0, 10);
    r.last_row = std::clamp(static_cast<int>(std::floor(y1 / cell_size)), 0, 10);
    r.first_folio = 3;
    r.last_folio = -1;
    for (int f = 0; f < 3; ++f) {
        const double fx = folio_pitch * f;
        const int first = std::clamp(static_cast<int>(std::floor((x0 - fx) / cell_size)), 0, 16);
        const int end = std::clamp(static_cast<int>(std::floor((x1 - fx) / cell_size)) + 1, 0, 16);
        r.first_column[f] = first;
        r.end_column[f] = std::min(end, 16);
        if (first < end) {
            r.first_folio = std::min(r.first_folio, f);
            r.last_folio = std::max(r.last_folio, f);
        }
    }
    return r;
}

} // namespace pelor
