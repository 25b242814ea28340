#include "printing/folio_page.h"

#include "common/codepage.h"
#include "editor/black_boxes.h"
#include "editor/frames.h"
#include "editor/schematic_drawing.h"
#include "editor/texts.h"
#include "symbols/symbole.h"

#include <algorithm>
#include <cmath>

namespace pelor {

namespace {

constexpr double terminal_points = 4.5;
constexpr double title_points = 6.75;
// Conductors are kept within the frame: x beyond 155 is drawn at 151, below -5 at -1.
constexpr double conductor_right_limit = 155, conductor_right_at = 151;
constexpr double conductor_left_limit = -5, conductor_left_at = -1;
// The drawing area of a page, for the tests of what is written on it.
constexpr world_rect drawing_area{-3, -3, 153, 103};

bool on_folio(const conductor& c, int folio) {
    return static_cast<int>(c.start_folio) == folio || static_cast<int>(c.end_folio) == folio;
}

void draw_cells(Surface& s, const page_context& ctx, int folio) {
    // The printer view: rest drawing, fixed point sizes, every terminal label.
    symbole_view view = symbole_view::printer(1.0);
    view.world_per_point = ctx.style.world_per_point;
    const font_spec terminal_font = ctx.style.font(terminal_points);
    // Pin labels at 4.5 points whatever the view option, titles at 6.75 points.
    const black_box_fonts box_fonts{terminal_font, ctx.style.font(title_points), true};
    for (int col = 0; col < grid_columns; ++col)
        for (int row = 0; row < grid_rows; ++row) {
            const cell& c = ctx.doc.cell_grid[folio][col][row];
            if (c.symbol < 0) continue;
            symbole(s, view, ctx.table, c.symbol, cell_size * col + 5.0, cell_size * row + 5.0,
                    colour_black, c.orientation, shown_name(ctx.doc, {folio, col, row}), 0, c.rank,
                    folio);
            draw_black_box(s, ctx.doc, {folio, col, row}, box_fonts, colour_black,
                           -folio_pitch * folio);
            draw_terminal_numbers(s, ctx.doc, {folio, col, row}, terminal_font, colour_black,
                                  -folio_pitch * folio);
        }
}

void draw_conductors(Surface& s, const page_context& ctx, int folio) {
    const double dx = -folio_pitch * folio;
    const schematic& doc = ctx.doc;
    const int last = std::min(doc.conductor_count, max_conductor);
    s.set_line_width(1);
    // References are read as terminal numbers are: at their size.
    font_spec font = ctx.style.font(terminal_points);
    font.size = canvas_text_ems(default_zoom).small;
    for (int i = 1; i <= last; ++i) {
        const conductor& c = doc.conductor_table[i];
        if (c.start_instance == 0 || !on_folio(c, folio)) continue;
        if (joins_folios(c)) continue; // by its lead, below
        route_xy xy = conductor_route(c);
        for (int k = 0; k < 6; ++k) {
            double& x = xy[2 * k];
            x += dx;
            if (x > conductor_right_limit) x = conductor_right_at;
            if (x < conductor_left_limit) x = conductor_left_at;
        }
        s.polyline(xy.data(), 6, colour_black);
    }
    // Conductors to another folio: their lead on this folio and where they continue; no
    // line along the frame.
    for (const shared_lead& shared : folio_leads(doc)) {
        const conductor_lead& l = shared.lead;
        if (l.folio != folio) continue;
        s.line(l.from.x + dx, l.from.y, l.to.x + dx, l.to.y, colour_black);
        draw_folio_reference(s, l, font, colour_black, dx);
    }
    if (!ctx.equipotentials) return;
    for (int i = 1; i <= last; ++i) {
        const conductor& c = doc.conductor_table[i];
        if (c.start_instance == 0 || !on_folio(c, folio)) continue;
        if (joins_folios(c)) {
            // Numbered along its lead on each folio.
            for (const conductor_lead& l : conductor_leads(c)) {
                if (l.folio != folio) continue;
                conductor along = c;
                along.start_folio = along.end_folio = static_cast<float>(folio);
                for (int k = 0; k < 6; ++k) {
                    const world_point v = k == 0 ? l.from : l.to;
                    along.vertices[2 * k] = static_cast<float>(v.x);
                    along.vertices[2 * k + 1] = static_cast<float>(v.y);
                }
                draw_equipotential_label(s, along, font, colour_black, drawing_area, dx);
            }
            continue;
        }
        draw_equipotential_label(s, c, font, colour_black, drawing_area, dx);
    }
}

void draw_texts(Surface& s, const page_context& ctx, int folio) {
    pelor::draw_texts(
        s, ctx.doc, colour_black,
        text_drawing::on_page(ctx.style.world_per_point, ctx.style.text_scale_percent), folio);
}

void draw_frames(Surface& s, const page_context& ctx, int folio) {
    pelor::draw_frames(s, ctx.doc, colour_black, frame_drawing::on_page(), folio);
}

} // namespace

void draw_folio_page(Surface& s, const page_context& ctx, int folio, std::string_view label) {
    draw_page_frame(s, ctx.messages, ctx.strip, label, ctx.style);
    if (folio < 0 || folio >= folio_count) return;
    draw_cells(s, ctx, folio);
    draw_conductors(s, ctx, folio);
    draw_texts(s, ctx, folio);
    draw_frames(s, ctx, folio);
    if (ctx.junction_dots)
        draw_junction_dots(s, ctx.junctions, drawing_area, colour_black, -folio_pitch * folio);
}

} // namespace pelor
