#pragma once
// A folio page: the frame, then folio f's drawing shifted to the page (x - 160 f): the
// symbols through symbole as printed, terminal numbers, conductors and their equipotential
// numbers, free texts, frames and junction dots.

#include "common/surface.h"
#include "printing/page_context.h"

#include <string_view>

namespace pelor {

void draw_folio_page(Surface& s, const page_context& ctx, int folio, std::string_view label);

// Free text i of the text table as printed: its own font at its size times the print scale,
// one line under the other from (10 x, 10 y), centred lines about x for alignment 1.
void print_text_item(Surface& s, const text_item& t, const page_style& style);

} // namespace pelor
