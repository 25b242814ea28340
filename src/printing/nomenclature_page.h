#pragma once
// A nomenclature page: the frame, the title "Nomenclature - page k/N", the title block's
// comments, then up to 35 items of the list in columns, and the F-L-C legend.

#include "common/surface.h"
#include "printing/page_context.h"

#include <string>
#include <vector>

namespace pelor {

// The comments as the page prints them: from the end backwards, blanks are passed over and
// line breaks become blanks until the first other character. The title block keeps them so.
void clean_comment_end(std::string& comments);

// The comments broken into the lines printed: at their own line breaks, and at blanks where
// a line would reach `wrap_width` in the surface's current font.
std::vector<std::string> comment_lines(const Surface& s, std::string_view comments,
                                       double wrap_width);

// Page k of n with items [first, last] of the list (0-based, last included).
void draw_nomenclature_page(Surface& s, const page_context& ctx,
                            const std::vector<std::string>& items, int k, int n);

} // namespace pelor
