#include "printing/dossier.h"

#include "common/codepage.h"
#include "editor/routing.h"
#include "printing/folio_page.h"
#include "printing/nomenclature.h"
#include "printing/nomenclature_page.h"
#include "printing/terminal_block_sheet.h"

#include <algorithm>

namespace pelor {

dossier prepare_dossier(const schematic& s, const std::vector<symbol_definition>& table,
                        const message_table& messages, title_strip strip,
                        std::vector<std::string> items, bool margins, bool equipotentials) {
    dossier d{page_context{s, table, messages, std::move(strip),
                           sheet_style(sheet_height_mm, margins), equipotentials, true,
                           junction_dots(s)},
              margins, std::move(items), build_terminal_blocks(s, table, true)};
    return d;
}

std::vector<std::string> fresh_nomenclature(schematic& s, std::span<const symbol_definition> table,
                                            const message_table& messages, bool simulating) {
    complete_nomenclature(s);
    nomenclature_list list;
    list.refresh(s, table, messages, true, simulating);
    return list.items();
}

page_style sheet_style(double height_mm, bool margins) {
    page_style style;
    const page_system page = page_coordinates(margins);
    if (height_mm > 0) style.world_per_point = millimetres_per_point * page.height / height_mm;
    return style;
}

void draw_dossier_page(Surface& s, const dossier& d, const dossier_page& page) {
    switch (page.what) {
    case dossier_page::kind::folio:
        draw_folio_page(s, d.ctx, page.index, page.label);
        break;
    case dossier_page::kind::nomenclature: {
        const int n =
            std::max(1, nomenclature_page_count(static_cast<int>(d.nomenclature_items.size())));
        draw_nomenclature_page(s, d.ctx, d.nomenclature_items, page.index, n);
        break;
    }
    case dossier_page::kind::terminal_block:
        if (page.index >= 0 && page.index < static_cast<int>(d.blocks.strips.size()))
            draw_terminal_block_page(s, d.ctx,
                                     d.blocks.strips[static_cast<std::size_t>(page.index)],
                                     page_coordinates(d.margins).width);
        break;
    }
}

std::string strip_caption(const schematic& s, const terminal_strip& strip) {
    const std::string line = strip_nomenclature_line(s, strip);
    return line.empty() ? std::to_string(strip.number) + " " : line;
}

} // namespace pelor
