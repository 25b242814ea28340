/*
 * Turns the conductor table into drawable geometry and draws its annotations. A conductor whose
 * ends lie on one folio is drawn as its six-vertex route. One whose ends lie on different folios
 * is drawn as two short leads, each with an arrow and a "→ folio.column" reference to the other
 * end, and leads of several conductors leaving one point are merged. Equipotential numbers go on
 * each conductor's longest segment, and the file also draws terminal numbers and junction dots.
 * The geometry functions only compute; the draw_ functions set the Surface font before measuring
 * text and shift every x, never y, by dx.
 */
#include "editor/schematic_drawing.h"

#include "editor/routing.h"
#include "editor/terminals.h"

#include <algorithm>

#include <cmath>

namespace pelor {

// Copies the twelve stored coordinates as six (x, y) pairs, reading each x by its magnitude so
// that a negative stored x still gives a point on the sheet; y is copied unchanged.
route_xy conductor_route(const conductor& c) {
    route_xy xy{};
    for (int k = 0; k < 6; ++k) {
        xy[2 * k] = std::fabs(c.vertices[2 * k]);
        xy[2 * k + 1] = c.vertices[2 * k + 1];
    }
    return xy;
}

bool joins_folios(const conductor& c) {
    // Both folios are compared as ints, so stored folio values that truncate to the same whole
    // number count as one folio.
    return static_cast<int>(c.start_folio) != static_cast<int>(c.end_folio);
}

std::vector<conductor_lead> conductor_leads(const conductor& c) {
    std::vector<conductor_lead> out;
    // A conductor on a single folio has no leads, and the result is empty.
    if (!joins_folios(c)) return out;
    const route_xy xy = conductor_route(c);
    const world_point ends[2] = {{xy[0], xy[1]}, {xy[10], xy[11]}};
    const int positions[2] = {static_cast<int>(c.start_point), static_cast<int>(c.end_point)};
    for (int k = 0; k < 2; ++k) {
        conductor_lead lead;
        lead.from = ends[k];
        lead.direction = stub_direction(positions[k]);
        // Out of the cell and three units on, the same for every point of a side, so that
        // the arrows and references of neighbouring leads line up.
        const double length = 5;
        lead.to = {lead.from.x + lead.direction.x * length,
                   lead.from.y + lead.direction.y * length};
        // The folio the lead starts on, clamped into 0..folio_count-1 so that an x beyond the last
        // folio still names a real one.
        lead.folio =
            std::clamp(static_cast<int>(std::floor(lead.from.x / folio_pitch)), 0, folio_count - 1);
        const world_point there = ends[1 - k];
        const int folio =
            std::clamp(static_cast<int>(std::floor(there.x / folio_pitch)), 0, folio_count - 1);
        // The column of the far end within its own folio, clamped into 0..edit_columns-1. For
        // example, a far end in the third folio, fourth cell from its left edge, gives folio 2,
        // column 3 and the reference "→ 3.4".
        const int column =
            std::clamp(static_cast<int>(std::floor((there.x - folio_pitch * folio) / cell_size)), 0,
                       edit_columns - 1);
        lead.reference = "\u2192 " + std::to_string(folio + 1) + "." + std::to_string(column + 1);
        out.push_back(lead);
    }
    return out;
}

// Merges leads that leave the same point in the same direction, whatever conductors they belong
// to. Each merged lead keeps the row of the first conductor that gave it and lists every distinct
// place its conductors lead to.
std::vector<shared_lead> folio_leads(const schematic& s) {
    std::vector<shared_lead> out;
    std::vector<std::vector<std::string>> places; // the references of each, in order
    const int count = std::clamp(s.conductor_count, 0, max_conductor);
    for (int k = 1; k <= count; ++k) {
        const conductor& c = s.conductor_table[k];
        // Rows with no start instance and conductors on a single folio give no leads.
        if (c.start_instance == 0 || !joins_folios(c)) continue;
        for (const conductor_lead& l : conductor_leads(c)) {
            // The place is the text after the first space, for example "3.4" from "→ 3.4".
            const std::string place = l.reference.substr(l.reference.find(' ') + 1);
            auto same = std::find_if(out.begin(), out.end(), [&](const shared_lead& x) {
                return std::abs(x.lead.from.x - l.from.x) < 1e-6 &&
                       std::abs(x.lead.from.y - l.from.y) < 1e-6 &&
                       x.lead.direction.x == l.direction.x && x.lead.direction.y == l.direction.y;
            });
            if (same == out.end()) {
                out.push_back({l, k});
                places.push_back({place});
                continue;
            }
            // places runs parallel to out, so the offset of the match in out also indexes its list
            // of places.
            auto& mine = places[static_cast<std::size_t>(same - out.begin())];
            // A second conductor to the same folio and column adds nothing to the text.
            if (std::find(mine.begin(), mine.end(), place) != mine.end()) continue;
            mine.push_back(place);
            // The longest stub wins: the lead reaches past every stub.
            const double length = std::hypot(l.to.x - l.from.x, l.to.y - l.from.y);
            const double has = std::hypot(same->lead.to.x - same->lead.from.x,
                                          same->lead.to.y - same->lead.from.y);
            if (length > has) same->lead.to = l.to;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        // In the order of the folios and columns.
        std::sort(places[i].begin(), places[i].end(),
                  [](const std::string& a, const std::string& b) {
                      // Sorts numerically by folio, then by column, so "2.5" comes before "10.1",
                      // which a string comparison would reverse.
                      const auto key = [](const std::string& p) {
                          const auto dot = p.find('.');
                          return std::pair{std::atoi(p.substr(0, dot).c_str()),
                                           std::atoi(p.substr(dot + 1).c_str())};
                      };
                      return key(a) < key(b);
                  });
        std::string text = "\u2192 ";
        for (std::size_t j = 0; j < places[i].size(); ++j)
            text += (j ? ", " : "") + places[i][j];
        out[i].lead.reference = text;
    }
    return out;
}

std::vector<std::vector<world_point>> conductor_lines(const conductor& c) {
    std::vector<std::vector<world_point>> out;
    // A conductor between folios is drawn only as its two leads, not as its route across the
    // sheet.
    if (joins_folios(c)) {
        for (const conductor_lead& l : conductor_leads(c))
            out.push_back({l.from, l.to});
        return out;
    }
    const route_xy xy = conductor_route(c);
    std::vector<world_point> line;
    for (int k = 0; k < 6; ++k)
        line.push_back({xy[2 * k], xy[2 * k + 1]});
    out.push_back(std::move(line));
    return out;
}

void draw_folio_reference(Surface& s, const conductor_lead& lead, const font_spec& font,
                          rgb_colour colour, double dx) {
    // The arrow: two short strokes back from the lead's end.
    const world_point d = lead.direction, n{-d.y, d.x};
    // Only the arrow and the text are drawn here; the lead's line itself comes from
    // conductor_lines.
    const world_point tip{lead.to.x + dx, lead.to.y};
    for (int side : {-1, 1})
        s.line(tip.x, tip.y, tip.x - 0.8 * d.x + 0.5 * side * n.x,
               tip.y - 0.8 * d.y + 0.5 * side * n.y, colour);
    // The reference beside the arrow, upright, away from the component.
    s.set_font(font);
    const double w = s.text_width(lead.reference), h = s.text_height(lead.reference);
    double x = tip.x, y = tip.y;
    // A lead pointing right puts the text 0.4 after the tip, centred on it vertically; a lead
    // pointing left ends the text 0.4 before the tip.
    if (d.x > 0) {
        x += 0.4;
        y -= h / 2;
    } else if (d.x < 0) {
        x -= 0.4 + w;
        y -= h / 2;
    } else {
        // After a vertical lead, turned, left of its line: the references of neighbouring
        // leads stay apart, and where another conductor of the point goes on the same way
        // the text does not sit on it.
        x -= 0.3 + h;
        y = d.y < 0 ? y - 0.3 : y + 0.3 + w;
        s.text(x, y, lead.reference, colour, 90);
        return;
    }
    s.text(x, y, lead.reference, colour);
}

void draw_terminal_numbers(Surface& s, const schematic& doc, const cell_ref& where,
                           const font_spec& font, rgb_colour colour, double dx) {
    // The cell is read without a bounds check, so where must lie inside the grid.
    const cell& c = doc.cell_grid[where.folio][where.column][where.row];
    // rfind with position 0 tests for a prefix: names beginning with "X" or "De" carry terminal
    // numbers.
    const bool terminals =
        c.functional_name.rfind("X", 0) == 0 || c.functional_name.rfind("De", 0) == 0;
    if (c.symbol < 0 || !terminals) return;
    s.set_font(font);
    const double m_height = s.text_height("M");
    for (const terminal_label& t : terminal_labels_of(doc, where, m_height)) {
        const double w = s.text_width(t.text);
        if (t.vertical) {
            // A vertical label centred on its cell starts half its width lower, since the text is
            // drawn rotated by 90.
            const double y = t.centred_on_cell ? t.at.y + w / 2 : t.at.y;
            s.text(t.at.x + dx, y, t.text, colour, 90);
        } else {
            s.text(t.at.x + dx - w / 2, t.at.y, t.text, colour);
        }
    }
}

std::optional<equipotential_label_place> place_equipotential_label(const conductor& c, double h,
                                                                   double w) {
    // No label for equipotential 0 or for a stored value that is not finite.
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
        // A segment with equal x at both ends is measured along y, and any other along x; a
        // zero-length segment counts as vertical.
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
        // A horizontal segment longer than 5 units puts the label at its midpoint, just above the
        // line. For a segment from x 10 to x 22 at y 40, that gives x 16 and y 40 - h + 0.15. A
        // shorter segment puts the label a third of the way from the leftmost end point of the
        // whole conductor.
        p.x = length > 5 ? std::min(x1, x2) + length / 2
                         : std::min(vx[0], vx[5]) + std::fabs(vx[0] - vx[5]) / 3 - w / 2;
    } else if (x1 == x2) {
        p.rotation = 90;
        p.x = x1 - h + 0.1;
        p.y = length > 5 ? h + (y1 + y2) / 2
                         : std::min(vy[0], vy[5]) + std::fabs(vy[0] - vy[5]) / 1.8 - h / 2;
    } else {
        // A segment that is neither horizontal nor vertical gets its label at its midpoint.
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
    // The heights and widths of "I" in the current font give the offsets used to place the label.
    const auto p = place_equipotential_label(c, s.text_height("I"), s.text_width("I"));
    // A label whose shifted position is not strictly inside the area is not drawn at all.
    if (!p || !area.strictly_inside(p->x + dx, p->y)) return;
    s.text(p->x + dx, p->y, p->text, colour, p->rotation);
}

void draw_junction_dots(Surface& s, const std::vector<world_point>& dots, const world_rect& area,
                        rgb_colour colour, double dx) {
    // Each dot is drawn filled in its outline colour; dots on or outside the area's border are
    // skipped.
    for (const world_point& d : dots)
        if (area.strictly_inside(d.x + dx, d.y))
            s.circle(d.x + dx, d.y, junction_dot_radius, colour, colour);
}

} // namespace pelor
