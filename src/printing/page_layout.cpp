#include "printing/page_layout.h"

#include "common/codepage.h"

#include <cmath>

namespace pelor {

page_system page_coordinates(bool margins) {
    const double m = margins ? 5.0 : 0.0;
    return {-6 - m, -6 - m, 162.5 + 2 * m, 118.5 + 2 * m};
}

page_mapping::page_mapping(const page_system& page, double width, double height) : page_(page) {
    if (std::isfinite(width) && width > 0) sx_ = width / page.width;
    if (std::isfinite(height) && height > 0) sy_ = height / page.height;
}

world_point page_mapping::to_device(double x, double y) const {
    return {(x - page_.left) * sx_, (y - page_.top) * sy_};
}

world_point page_mapping::to_page(double x, double y) const {
    return {page_.left + x / sx_, page_.top + y / sy_};
}

bool folio_present(const schematic& s, int folio) {
    if (folio < 0 || folio >= folio_count) return false;
    for (const auto& column : s.cell_grid[folio])
        for (const cell& c : column)
            if (c.symbol >= 0) return true;
    for (std::size_t i = 1; i < s.text_table.size(); ++i)
        if (s.text_table[i].folio == folio && !trim(s.text_table[i].text).empty()) return true;
    return false;
}

page_presence compute_page_presence(const schematic& s, bool has_terminal_strips) {
    page_presence p;
    for (int f = 0; f < folio_count; ++f)
        p.folios[f] = folio_present(s, f);
    p.nomenclature = p.any_folio();
    p.terminal_blocks = has_terminal_strips;
    return p;
}

int nomenclature_page_count(int items) {
    if (items <= 0) return 0;
    return (items + nomenclature_lines_per_page - 1) / nomenclature_lines_per_page;
}

std::string folio_page_label(int folio_number, int page, int count) {
    return std::to_string(folio_number) + "  Page " + std::to_string(page) + "/" +
           std::to_string(count);
}

std::vector<dossier_page> dossier_pages(const page_selection& selection, int nomenclature_items,
                                        int strip_count) {
    std::vector<dossier_page> pages;
    int folios = 0;
    for (bool f : selection.folios)
        folios += f ? 1 : 0;
    int running = 0;
    for (int f = 0; f < folio_count; ++f)
        if (selection.folios[f])
            pages.push_back(
                {dossier_page::kind::folio, f, folio_page_label(f + 1, ++running, folios)});
    if (selection.nomenclature) {
        const int n = std::max(1, nomenclature_page_count(nomenclature_items));
        for (int k = 1; k <= n; ++k)
            pages.push_back({dossier_page::kind::nomenclature, k, {}});
    }
    if (selection.terminal_blocks)
        for (int k = 0; k < strip_count; ++k)
            if (k < static_cast<int>(selection.strips.size()) && selection.strips[k])
                pages.push_back({dossier_page::kind::terminal_block, k, {}});
    return pages;
}

} // namespace pelor
