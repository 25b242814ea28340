#pragma once
// Text turned a quarter, as the terminal labels of turned symbols are printed: the font is
// made for the one print and the surface's own font comes back afterwards.

#include "common/surface.h"

#include <string>
#include <string_view>

namespace pelor {

// Prints `text` in `face` at `points` points (`world_per_point` world units each), turned
// `angle` degrees counter-clockwise (0 or 90; any other angle prints unturned), the top-left
// corner of its unturned box at (x, y). Nothing is printed when the text is empty, when the
// size is below 2 points, or when the surface's own font is below 2 points.
void rotated_text(Surface& surface, double x, double y, int angle, double points,
                  double world_per_point, std::string_view text, const std::string& face,
                  rgb_colour colour);

} // namespace pelor
