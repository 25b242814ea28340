#include "ui/editor/canvas_painter.h"

#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"

#include <QPainter>
#include <cmath>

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
        for (int y = 0; y <= 100; y += cell_size) surface.line(o, y, o + 150, y, grey);
    }
    surface.set_line_style(line_style::solid);
}

void paint_conductors(QtSurface& surface, const schematic& s) {
    for (int i = 1; i <= s.conductor_count && i <= max_conductor; ++i) {
        const conductor& c = s.conductor_table[i];
        if (c.start_instance == 0) continue;
        const auto colour = static_cast<rgb_colour>(std::clamp(c.colour, 0.0f, 16777215.0f));
        for (int k = 0; k < 5; ++k) {
            // A hand-placed route keeps its mark in the sign of the first x.
            const double x1 = std::fabs(c.vertices[2 * k]), y1 = c.vertices[2 * k + 1];
            const double x2 = std::fabs(c.vertices[2 * k + 2]), y2 = c.vertices[2 * k + 3];
            surface.line(x1, y1, x2, y2, colour);
        }
    }
}

} // namespace

void paint_schematic(QPainter& painter, const schematic& s, std::span<const symbol_definition> table,
                     const canvas_view& view, const canvas_options& options, double pixels_per_mm) {
    painter.save();
    const double ppu = pixels_per_mm * view.scale();
    painter.setTransform(QtSurface::world_transform(view.left(), view.top(), ppu));
    painter.setRenderHint(QPainter::Antialiasing, options.antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(view.left(), view.top(), view.width() + 1, view.height() + 1), options.background);

    QtSurface surface(painter);
    if (options.grid) paint_grid(surface, view);

    symbole_view sv = symbole_view::canvas(options.zoom, options.terminal_numbers);
    sv.visible_left = view.left();
    sv.visible_width = view.width();
    const auto range = view.visible();
    for (int f = range.first_folio; f <= range.last_folio; ++f)
        for (int col = range.first_column[f]; col < range.end_column[f]; ++col)
            for (int row = range.first_row; row <= range.last_row; ++row) {
                const cell& c = s.cell_grid[f][col][row];
                if (c.symbol < 0) continue;
                const int state = c.instance >= 0 && c.instance <= max_instance ? s.instance_table[c.instance][0] : 0;
                // Centre within the folio; symbole adds the folio offset on the canvas.
                symbole(surface, sv, table, c.symbol, cell_size * col + 5.0, cell_size * row + 5.0,
                        colour_black, c.orientation, c.functional_name, state, c.rank, f);
            }
    paint_conductors(surface, s);
    painter.restore();
}

} // namespace pelor
