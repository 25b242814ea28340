#pragma once
// The parts of a schematic's drawing that the canvas and the printed folios share: terminal
// numbers beside terminal strips and terminal components, conductor routes, equipotential
// numbers and junction dots. Both draw them through these functions on their own Surface;
// only the fonts, the colours and the folio shift differ.

#include "common/surface.h"
#include "document/schematic.h"
#include "editor/view.h"

#include <optional>
#include <string>
#include <vector>

namespace pelor {

// Radius of a junction dot, in world units.
inline constexpr double junction_dot_radius = 0.2;

// The six vertices of a conductor's route as drawn (x0, y0, ..., x5, y5): the sign that
// marks a hand-placed route is dropped.
using route_xy = std::array<double, 12>;
route_xy conductor_route(const conductor& c);

// A conductor joining two folios is drawn on each of them as a lead out of its connection
// point, ending in an arrow and the reference of where it continues ("→ 2.3": folio 2,
// column 3); the rest of its stored route is not drawn (it would show a wire that is not
// there).
bool joins_folios(const conductor& c);
struct conductor_lead {
    world_point from, to;    // the connection point and the end of the lead
    world_point direction;   // outward, a unit vector along x or y
    int folio = 0;
    std::string reference;   // "→ 2.3"
};
// The two leads of a conductor joining two folios (none for one on a single folio).
std::vector<conductor_lead> conductor_leads(const conductor& c);
// Every lead of the schematic's conductors joining two folios, the leads that leave one
// point the same way drawn once with their references together ("→ 2.8, 2.9"); `row` is
// the first conductor of each.
struct shared_lead {
    conductor_lead lead;
    int row = 0;
};
std::vector<shared_lead> folio_leads(const schematic& s);
// The lines a conductor is drawn as: its route on one folio, or its two leads.
std::vector<std::vector<world_point>> conductor_lines(const conductor& c);
// Draws a lead's arrow and its reference in `font`, shifted by `dx` across.
void draw_folio_reference(Surface& s, const conductor_lead& lead, const font_spec& font,
                          rgb_colour colour, double dx = 0);

// Writes the terminal numbers of the cell's strip ("X") or terminal component ("De") in
// `font`, shifted by `dx` across (0 on the canvas, -160 f on a folio page). Other cells draw
// nothing.
void draw_terminal_numbers(Surface& s, const schematic& doc, const cell_ref& where,
                           const font_spec& font, rgb_colour colour, double dx = 0);

// Where a conductor's equipotential number goes, beside its longest segment. `h` and `w` are
// the height and width of "I" in the label's font. Nothing for an unnumbered conductor.
struct equipotential_label_place {
    double x = 0, y = 0;
    int rotation = 0; // 0 or 90
    std::string text; // the number after one blank
};
std::optional<equipotential_label_place> place_equipotential_label(const conductor& c, double h,
                                                                   double w);

// A world rectangle, for the "only what lies inside is drawn" tests.
struct world_rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool strictly_inside(double x, double y) const {
        return x > left && x < right && y > top && y < bottom;
    }
};

// Writes a conductor's equipotential number in `font` when its place, shifted by `dx`, lies
// strictly inside `area`.
void draw_equipotential_label(Surface& s, const conductor& c, const font_spec& font,
                              rgb_colour colour, const world_rect& area, double dx = 0);

// Filled dots at the junctions that lie strictly inside `area` once shifted by `dx`.
void draw_junction_dots(Surface& s, const std::vector<world_point>& dots, const world_rect& area,
                        rgb_colour colour, double dx = 0);

} // namespace pelor
