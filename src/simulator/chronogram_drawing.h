#pragma once
// Drawing the chronogram, once for the panel, the printer and image files.

#include "common/surface.h"
#include "simulator/chronogram.h"

#include <optional>

namespace pelor {

// The panel's background and the font of the names (7 points).
inline constexpr rgb_colour chrono_background = rgb(192, 192, 192);
font_spec chrono_name_font();

struct chrono_look {
    double width = 120;    // the panel's width W, millimetres
    bool on_paper = false; // black tick and baseline instead of white, no white segments
    int red_slot = 0;      // the name printed in red (selected or under the mouse), 0 none
    std::optional<rgb_colour> background; // filled over the whole panel first
};

// Names with their labels and " :" at (1, 6i + 1), the tick at x = 19.5 and the baseline of
// each trace, then every mark: a red transition where the level changed, a red segment
// 0.4 mm long on the high line (the low line cleared under it) or on the low line. Marks
// are cut at x = 20, where the trace area begins.
void draw_chronogram(Surface& s, const chronogram& c, const chrono_look& look);

} // namespace pelor
