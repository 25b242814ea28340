#include "common/rotated_text.h"

#include <cmath>

namespace pelor {

namespace {
// Below this size the old surfaces printed nothing legible; the routine prints nothing.
constexpr double smallest_points = 2.0;
} // namespace

void rotated_text(Surface& surface, double x, double y, int angle, double points,
                  double world_per_point, std::string_view text, const std::string& face,
                  rgb_colour colour) {
    if (text.empty() || !(points >= smallest_points) || !(world_per_point > 0)) return;
    const font_spec own = surface.font();
    if (!(own.size / world_per_point >= smallest_points)) return;
    font_spec turned = own;
    turned.face = face;
    turned.size = points * world_per_point;
    turned.bold = turned.italic = turned.underline = false;
    surface.set_font(turned);
    surface.text(x, y, text, colour, angle == 90 ? 90 : 0);
    surface.set_font(own);
}

} // namespace pelor
