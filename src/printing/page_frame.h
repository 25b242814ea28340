#pragma once
// The frame every printed page has: a border with column and row numbers around the
// drawing area and a title strip at the bottom (author, date, page label, the schematic's
// caption). Drawn in page units through any Surface.

#include "common/message_table.h"
#include "common/surface.h"

#include <string>
#include <string_view>

namespace pelor {

// How a page's texts are sized on the device it goes to.
struct page_style {
    // Em height, in page units, of a one-point font: the device's millimetres per point
    // divided by its millimetres per page unit (down the page). The preview, whose sheet
    // and fonts both grow with its zoom, gives the same value as the printer.
    double world_per_point = millimetres_per_point * 118.5 / 210.0;
    // Free texts are printed at their size times this, in percent (161 on paper).
    double text_scale_percent = 161;

    font_spec font(double points, std::string face = "Arial") const {
        font_spec f;
        f.face = std::move(face);
        f.size = points * world_per_point;
        return f;
    }
};

// The texts of the title strip.
struct title_strip {
    std::string name;       // the title block's name (author or pupil)
    std::string first_name; // the title block's first name
    std::string date;       // today, dd/mm/yyyy
    std::string caption;    // the schematic window's caption
};

// Today's date as dd/mm/yyyy, local time.
std::string today_ddmmyyyy();

// Draws the frame with its title strip and the page label. A field that does not fit its
// box of the strip is cut at the box's end.
void draw_page_frame(Surface& s, const message_table& messages, const title_strip& strip,
                     std::string_view label, const page_style& style);

// The longest start of `text` (whole characters) narrower than `width` in the surface's
// current font.
std::string fit_to_width(const Surface& s, std::string_view text, double width);

} // namespace pelor
