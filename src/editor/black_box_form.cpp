#include "editor/black_box_form.h"

#include "common/codepage.h"
#include "common/numerics.h"
#include "editor/cables.h"

#include <algorithm>
#include <cmath>

namespace pelor {

namespace {

bool vertical(const bornenoire_model& m) {
    return m.block.orientation == 1;
}

// The cell's place in the picture.
std::pair<int, int> picture_cell(const bornenoire_model& m, int cell_index) {
    const cell_ref& r = m.block.cells[static_cast<std::size_t>(cell_index)];
    return {r.column - m.block.first.column, r.row - m.block.first.row};
}

} // namespace

int bornenoire_model::side_of(int cell_index) const {
    if (cell_index < 0 || static_cast<std::size_t>(cell_index) >= work.size()) return 0;
    return work[static_cast<std::size_t>(cell_index)].side == 2 ? 2 : 0;
}

bornenoire_model open_bornenoire(const schematic& s, const black_box_block& block) {
    bornenoire_model m;
    m.block = block;
    for (const cell_ref& r : block.cells)
        m.work.push_back(s.black_box_grid[r.folio][r.column][r.row]);
    const int long_side = vertical(m) ? block.columns : block.rows;
    m.title_limit =
        std::min<std::size_t>(black_box_title_length, static_cast<std::size_t>(long_side) * 6);
    set_title(m, block_title(s, block));
    m.outside = std::any_of(m.work.begin(), m.work.end(),
                            [](const black_box& b) { return b.outside == -1; });
    m.cable_names = cable_names(s);
    return m;
}

pin_place pin_place_of(const bornenoire_model& m, int cell_index, int pin) {
    const auto [c, r] = picture_cell(m, cell_index);
    const bool far = m.side_of(cell_index) == 2;
    const double along = 0.2 + 0.2 * pin;
    // Across the pins: the circle on the outline, the stroke outside it, the label inside.
    const double circle = far ? 0.7 : 0.3;
    const double stroke = far ? 0.8 : 0.2;
    const double label = far ? 0.6 : 0.4;
    const double box = far ? 0.4 : 0.6;
    pin_place p;
    if (!vertical(m)) {
        p.x = c + circle, p.y = r + along;
        p.stroke_x = c + stroke, p.stroke_y = p.y;
        p.label_x = c + label, p.label_y = p.y;
        p.box_x = c + box, p.box_y = p.y;
    } else {
        p.x = c + along, p.y = r + circle;
        p.stroke_x = p.x, p.stroke_y = r + stroke;
        p.label_x = p.x, p.label_y = r + label;
        p.box_x = p.x, p.box_y = r + box;
    }
    return p;
}

picture_box outline_of(const bornenoire_model& m) {
    const double w = m.block.columns, h = m.block.rows;
    if (!vertical(m)) return {0.3, 0.05, w - 0.3, h - 0.05};
    return {0.05, 0.3, w - 0.05, h - 0.3};
}

std::optional<pin_hit> pin_at(const bornenoire_model& m, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    // Across the pins and along them.
    const double across = vertical(m) ? y : x;
    const double along = vertical(m) ? x : y;
    const int column = static_cast<int>(vb_int(x)), row = static_cast<int>(vb_int(y));
    const int across_tenth = static_cast<int>(vb_int((across - vb_int(across)) * 10));
    const int along_tenth = static_cast<int>(vb_int((along - vb_int(along)) * 10));
    for (std::size_t i = 0; i < m.block.cells.size(); ++i) {
        const auto [c, r] = picture_cell(m, static_cast<int>(i));
        if (c != column || r != row) continue;
        const bool far = m.side_of(static_cast<int>(i)) == 2;
        const bool on_edge = far ? (across_tenth == 6 || across_tenth == 7)
                                 : (across_tenth == 2 || across_tenth == 3);
        if (!on_edge || along_tenth < 1 || along_tenth > 8) return std::nullopt;
        return pin_hit{static_cast<int>(i), (along_tenth - 1) / 2};
    }
    return std::nullopt;
}

void select_pin(bornenoire_model& m, const pin_hit& hit) {
    if (hit.cell < 0 || static_cast<std::size_t>(hit.cell) >= m.work.size() || hit.pin < 0 ||
        hit.pin >= black_box_pin_count)
        return;
    m.cell = hit.cell;
    m.pin = hit.pin;
    const black_box& b = m.work[static_cast<std::size_t>(hit.cell)];
    const auto k = static_cast<std::size_t>(hit.pin);
    m.label = b.pin_used[k] != 0 ? cable_key(b.pin_label[k]) : std::string();
    m.cable = cable_key(b.cable_name[k]);
}

void set_title(bornenoire_model& m, std::string_view text) {
    m.title = trim_right(fit_fixed(text, m.title_limit));
}

void commit_pin(bornenoire_model& m) {
    if (!m.editing()) return;
    black_box& b = m.work[static_cast<std::size_t>(m.cell)];
    const auto k = static_cast<std::size_t>(m.pin);
    const std::string label = trim(fit_fixed(trim(m.label), black_box_label_length));
    b.pin_label[k] = label;
    b.pin_used[k] = label.empty() ? 0 : 1;
    const std::string cable = trim(fit_fixed(trim(m.cable), cable_name_length));
    if (m.outside) {
        b.cable_name[k] = cable;
        if (!cable.empty() &&
            std::find(m.cable_names.begin(), m.cable_names.end(), cable) == m.cable_names.end())
            m.cable_names.push_back(cable);
    }
    for (black_box& w : m.work)
        w.outside = m.outside ? -1 : 0;
    m.cell = -1;
    m.pin = -1;
    m.label.clear();
}

block_edit_result close_bornenoire(schematic& s, const symbol_list& symbols,
                                   const bornenoire_model& m) {
    return write_block_records(s, symbols, m.block, m.work, m.title);
}

} // namespace pelor
