#include "editor/schematic_drawing.h"

#include "editor/terminals.h"

#include <cmath>

namespace pelor {

route_xy conductor_route(const conductor& c) {
    route_xy xy{};
    for (int k = 0; k < 6; ++k) {
        xy[2 * k] = std::fabs(c.vertices[2 * k]);
        xy[2 * k + 1] = c.vertices[2 * k + 1];
    }
    return xy;
}

void draw_terminal_numbers(Surface& s, const schematic& doc, const cell_ref& where,
                           const font_spec& font, rgb_colour colour, double dx) {
    const cell& c = doc.cell_grid[where.folio][where.column][where.row];
    const bool terminals =
        c.functional_name.rfind("X", 0) == 0 || c.functional_name.rfind("De", 0) == 0;
    if (c.symbol < 0 || !terminals) return;
    s.set_font(font);
    const double m_height = s.text_height("M");
    for (const terminal_label& t : terminal_labels_of(doc, where, m_height)) {
        const double w = s.text_width(t.text);
        if (t.vertical) {
            const double y = t.centred_on_cell ? t.at.y + w / 2 : t.at.y;
            s.text(t.at.x + dx, y, t.text, colour, 90);
        } else {
            s.text(t.at.x + dx - w / 2, t.at.y, t.text, colour);
        }
    }
}

std::optional<equipotential_label_place> place_equipotential_label(const conductor& c, double h,
                                                                   double w) {
    if (c.equipotential == 0 || !std::isfinite(c.equipotential)) return std::nullopt;
    const route_xy xy = conductor_route(c);
    double vx[6], vy[6];
    for (int k = 0; k < 6; ++k) {
        vx[k] = xy[2 * k];
        vy[k] = xy[2 * k + 1];
    }
    // Segments are visited from the end whose x is smaller; a later one of equal length wins.
    const bool forward = vx[4] > vx[0];
    int best = -1;
    double best_length = -1;
    for (int i = 0; i < 5; ++i) {
        const int k = forward ? i : 4 - i;
        const double len =
            vx[k] == vx[k + 1] ? std::fabs(vy[k + 1] - vy[k]) : std::fabs(vx[k + 1] - vx[k]);
        if (len >= best_length) {
            best_length = len;
            best = k;
        }
    }
    if (best < 0) return std::nullopt;
    const double x1 = vx[best], y1 = vy[best], x2 = vx[best + 1], y2 = vy[best + 1];
    const double length = best_length;
    equipotential_label_place p;
    if (y1 == y2) {
        p.y = y1 - h + 0.15;
        p.x = length > 5 ? std::min(x1, x2) + length / 2
                         : std::min(vx[0], vx[5]) + std::fabs(vx[0] - vx[5]) / 3 - w / 2;
    } else if (x1 == x2) {
        p.rotation = 90;
        p.x = x1 - h + 0.1;
        p.y = length > 5 ? h + (y1 + y2) / 2
                         : std::min(vy[0], vy[5]) + std::fabs(vy[0] - vy[5]) / 1.8 - h / 2;
    } else {
        p.x = (x1 + x2) / 2;
        p.y = (y1 + y2) / 2 - h / 2;
    }
    // Stored as a Single; written as a whole number, a blank standing in the sign's place.
    const long long number = static_cast<long long>(c.equipotential);
    p.text = (number < 0 ? "" : " ") + std::to_string(number);
    return p;
}

void draw_equipotential_label(Surface& s, const conductor& c, const font_spec& font,
                              rgb_colour colour, const world_rect& area, double dx) {
    if (c.equipotential == 0) return;
    s.set_font(font);
    const auto p = place_equipotential_label(c, s.text_height("I"), s.text_width("I"));
    if (!p || !area.strictly_inside(p->x + dx, p->y)) return;
    s.text(p->x + dx, p->y, p->text, colour, p->rotation);
}

void draw_junction_dots(Surface& s, const std::vector<world_point>& dots, const world_rect& area,
                        rgb_colour colour, double dx) {
    for (const world_point& d : dots)
        if (area.strictly_inside(d.x + dx, d.y))
            s.circle(d.x + dx, d.y, junction_dot_radius, colour, colour);
}

} // namespace pelor
