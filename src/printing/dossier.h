#pragma once
// A schematic's dossier: everything its pages are drawn from, and the drawing of any of
// its pages. The preview, the printer, the PDF file and the command line all go through it.

#include "common/surface.h"
#include "printing/page_context.h"
#include "printing/page_layout.h"
#include "printing/terminal_blocks.h"

#include <span>
#include <string>
#include <vector>

namespace pelor {

struct dossier {
    page_context ctx;
    bool margins = false;
    std::vector<std::string> nomenclature_items; // the list Liste1 holds
    terminal_blocks blocks;                      // built with renumbering
};

// A dossier of the live tables (which it refers to: they must outlive it). `items` is the
// nomenclature list as shown; the terminal blocks are built with renumbering and the
// junction dots found once.
dossier prepare_dossier(const schematic& s, const std::vector<symbol_definition>& table,
                        const message_table& messages, title_strip strip,
                        std::vector<std::string> items, bool margins, bool equipotentials);

// The nomenclature list a dossier prints when no list is kept on screen: a full refresh of
// a fresh list. The clean-up it may do is made on `s`.
std::vector<std::string> fresh_nomenclature(schematic& s, std::span<const symbol_definition> table,
                                            const message_table& messages, bool simulating);

// The style of a page printed on a sheet `height_mm` high (the page system mapped onto it).
page_style sheet_style(double height_mm, bool margins);

// Draws one page of the dossier in page units; the surface maps the page system of the
// dossier's margins onto the device.
void draw_dossier_page(Surface& s, const dossier& d, const dossier_page& page);

// The page label of a terminal strip as the preview's "Bornier" menu and the print dialog
// show it: its nomenclature line, else its number and a blank.
std::string strip_caption(const schematic& s, const terminal_strip& strip);

} // namespace pelor
