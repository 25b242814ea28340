#include "ui/editor/canvas_painter.h"

#include "editor/routing.h"
#include "editor/schematic_drawing.h"
#include "symbols/symbole.h"

#include "ui/common/qt_surface.h"
#include <algorithm>

#include <QPainter>
#include <cmath>
#include <cstring>

namespace pelor {

namespace {

// The dotted grid: vertical lines across the visible columns (gaps included), and the
// horizontal lines of each folio.
void paint_grid(QtSurface& surface, const canvas_view& view) {
    surface.set_line_style(line_style::dot);
    const rgb_colour grey = rgb(100, 100, 100);
    // Every tenth unit across the visible width, gaps between folios included.
    const int first = static_cast<int>(std::floor(view.left() / cell_size));
    const int last = static_cast<int>(std::ceil((view.left() + view.width()) / cell_size));
    for (int g = std::max(first, 0); g <= std::min(last, 47); ++g)
        surface.line(cell_size * g, 0, cell_size * g, 100, grey);
    for (int f = 0; f < 3; ++f) {
        const double o = folio_pitch * f;
        if (o > view.left() + view.width() || o + 150 < view.left()) continue;
        for (int y = 0; y <= 100; y += cell_size)
            surface.line(o, y, o + 150, y, grey);
    }
    surface.set_line_style(line_style::solid);
}

// A canvas font of `points` at a zoom: "Arial" from 8 points, "Small Fonts" below, sized in
// world units.
font_spec zoom_font(double points, int zoom) {
    return font_spec{points >= 8 ? "Arial" : "Small Fonts",
                     points * millimetres_per_point * 100.0 / zoom};
}

// The equipotential number beside a conductor's longest segment, in the symbol font of
// the zoom; black conductors show it in magenta.
void equipotential_label(QtSurface& surface, const conductor& c, rgb_colour colour,
                         const canvas_view& view, const canvas_options& options) {
    if (!options.equipotentials || options.zoom == 100 || c.equipotential == 0) return;
    const auto sizes = font_sizes_for_zoom(options.zoom);
    if (!sizes) return;
    const world_rect area{view.left(), view.top(), view.left() + view.width(),
                          view.top() + view.height()};
    draw_equipotential_label(surface, c, zoom_font(sizes->symbol, options.zoom),
                             colour == colour_black ? rgb(255, 0, 255) : colour, area);
}

void paint_conductors(QtSurface& surface, const schematic& s, const canvas_view& view,
                      const canvas_options& options) {
    for (int i = 1; i <= s.conductor_count && i <= max_conductor; ++i) {
        const conductor& c = s.conductor_table[i];
        if (c.start_instance == 0) continue;
        const auto colour = static_cast<rgb_colour>(std::clamp(c.colour, 0.0f, 16777215.0f));
        const route_xy xy = conductor_route(c);
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (int k = 0; k < 6; ++k) {
            x0 = std::min(x0, xy[2 * k]);
            x1 = std::max(x1, xy[2 * k]);
            y0 = std::min(y0, xy[2 * k + 1]);
            y1 = std::max(y1, xy[2 * k + 1]);
        }
        // Only what can be seen is drawn.
        if (x1 < view.left() || x0 > view.left() + view.width() || y1 < view.top() ||
            y0 > view.top() + view.height())
            continue;
        surface.polyline(xy.data(), 6, colour);
        equipotential_label(surface, c, colour, view, options);
    }
}

// The dots depend on the conductors only; finding them compares every pair, so they are
// kept from one paint to the next while the conductor table stays the same.
const std::vector<world_point>& cached_junction_dots(const schematic& s) {
    thread_local std::uint64_t last_hash = 0;
    thread_local bool valid = false;
    thread_local std::vector<world_point> dots;
    std::uint64_t h = 1469598103934665603ull;
    const int count = std::clamp(s.conductor_count, 0, max_conductor);
    for (int i = 0; i <= count; ++i)
        for (int k = 0; k < 20; ++k) {
            std::uint32_t bits;
            const float v = s.conductor_table[i].column(k);
            std::memcpy(&bits, &v, 4);
            h = (h ^ bits) * 1099511628211ull;
        }
    h ^= static_cast<std::uint64_t>(count);
    if (!valid || h != last_hash) {
        dots = junction_dots(s);
        last_hash = h;
        valid = true;
    }
    return dots;
}

} // namespace

void paint_schematic(QPainter& painter, const schematic& s,
                     std::span<const symbol_definition> table, const canvas_view& view,
                     const canvas_options& options, double pixels_per_mm) {
    painter.save();
    const double ppu = pixels_per_mm * view.scale();
    painter.setTransform(QtSurface::world_transform(view.left(), view.top(), ppu));
    painter.setRenderHint(QPainter::Antialiasing, options.antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(view.left(), view.top(), view.width() + 1, view.height() + 1),
                     options.background);

    QtSurface surface(painter);
    if (options.grid) paint_grid(surface, view);

    symbole_view sv = symbole_view::canvas(options.zoom, options.terminal_numbers);
    sv.visible_left = view.left();
    sv.visible_width = view.width();
    const auto range = view.visible();
    // The terminal font of the zoom, for the numbers of terminal strips and terminal
    // components; none at 100 %.
    const auto sizes = font_sizes_for_zoom(options.zoom);
    const bool terminal_font = options.terminal_numbers && sizes.has_value() && options.zoom != 100;
    font_spec terminal_spec;
    if (terminal_font) terminal_spec = zoom_font(sizes->terminal, options.zoom);
    for (int f = range.first_folio; f <= range.last_folio; ++f)
        for (int col = range.first_column[f]; col < range.end_column[f]; ++col)
            for (int row = range.first_row; row <= range.last_row; ++row) {
                const cell& c = s.cell_grid[f][col][row];
                if (c.symbol < 0) continue;
                const int state = c.instance >= 0 && c.instance <= max_instance
                                      ? s.instance_table[c.instance][0]
                                      : 0;
                // Centre within the folio; symbole adds the folio offset on the canvas.
                symbole(surface, sv, table, c.symbol, cell_size * col + 5.0, cell_size * row + 5.0,
                        colour_black, c.orientation, c.functional_name, state, c.rank, f);
                if (terminal_font)
                    draw_terminal_numbers(surface, s, {f, col, row}, terminal_spec, colour_black);
            }
    paint_conductors(surface, s, view, options);
    // Junction dots where conductors of one equipotential divide.
    draw_junction_dots(
        surface, cached_junction_dots(s),
        {view.left(), view.top(), view.left() + view.width(), view.top() + view.height()},
        colour_black);
    painter.restore();
}

} // namespace pelor
