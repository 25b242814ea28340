#pragma once
// A folio page: the frame, then folio f's drawing shifted to the page (x - 160 f): the
// symbols through symbole as printed, terminal numbers, conductors and their equipotential
// numbers, free texts and frames (drawn as the canvas draws them, editor/texts.h and
// editor/frames.h), and junction dots.

#include "common/surface.h"
#include "printing/page_context.h"

#include <string_view>

namespace pelor {

void draw_folio_page(Surface& s, const page_context& ctx, int folio, std::string_view label);

} // namespace pelor
