/*
 * Copies a selection of components, the conductors between them, texts and frames into a
 * schematic_clipboard, and pastes it at the first free place. copy_selection stores the cells
 * relative to their bounding box. It keeps only conductors whose two ends are copied instances,
 * and marks those with the pasted_mark colour. block_of merges the cell span and the text and
 * frame extents into one block of cells. find_paste_place scans for an empty, uncovered block of
 * that size. paste_clipboard puts the conductors into free rows and gives the cells new instances
 * and names. It then reconnects conductor ends through a map from source to new instance, and
 * routes and numbers the marked conductors. Texts and frames follow at the same offset.
 */
#include "editor/clipboard.h"

#include "common/codepage.h"
#include "editor/naming.h"
#include "editor/nets.h"
#include "editor/routing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace pelor {

namespace {

// Pasted conductors are known by this colour until they are routed and numbered.
constexpr float pasted_mark = static_cast<float>(rgb(0, 254, 0));
// Black-box cells carry 1000 + their model; exactly 1000 keeps the name as copied.
constexpr int black_box_preset = 1000;

// The columns (rows) an item's extent [from, to] covers: a cell v is covered when
// v + 0.5 > from and v < to.
std::pair<int, int> covered_span(double from, double to) {
    // For the extent 2.3..5.0: floor(1.8)+1 = 2 and ceil(5.0)-1 = 4, so columns 2..4 are covered.
    // An extent thinner than a cell can give an end below its start, which block_of widens back to
    // one cell.
    return {static_cast<int>(std::floor(from - 0.5)) + 1, static_cast<int>(std::ceil(to)) - 1};
}

bool covers(const item_box& b, int column, int row) {
    // The same half-cell rule as covered_span, applied in both directions.
    return column + 0.5 > b.left && column < b.right && row + 0.5 > b.top && row < b.bottom;
}

// The description of a name's nomenclature line: what follows its first five characters.
std::string description_of(const schematic& s, const std::string& name) {
    if (trim(name).empty()) return {};
    const int line = find_nomenclature_line(s, name);
    if (line < 0) return {};
    const std::string& text = s.functional_names[static_cast<std::size_t>(line)];
    std::size_t at = 0;
    // Five characters are skipped by counting UTF-8 continuation bytes (10xxxxxx) with the byte
    // they follow, so a two-byte letter counts once.
    for (int n = 0; n < 5 && at < text.size(); ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return trim(text.substr(at));
}

// The lowest number 1..400 of a prefix that no component carries and nobody owns.
std::string next_free_name(const schematic& s, const symbol_list& symbols,
                           std::string_view prefix) {
    // The naming tables are rebuilt on each call. A number is free only when no owner holds it and
    // no occupied cell of the whole grid, edited area or not, carries the name.
    const naming_tables t = rebuild_naming_tables(s, symbols);
    for (int n = 1; n <= max_name_number; ++n) {
        const std::string name = make_name(prefix, n);
        if (t.owner(name) != 0) continue;
        bool used = false;
        for (int f = 0; f < folio_count && !used; ++f)
            for (int col = 0; col < grid_columns && !used; ++col)
                for (int row = 0; row < grid_rows && !used; ++row) {
                    const cell& c = s.at(f, col, row);
                    used = c.symbol >= 0 && trim(c.functional_name) == trim(name);
                }
        if (!used) return name;
    }
    // When every number up to max_name_number is taken, the last one is returned even though it is
    // in use.
    return make_name(prefix, max_name_number);
}

// The name's nomenclature line carries the description copied with the component.
void give_description(schematic& s, const std::string& name, const std::string& description) {
    if (trim(name).empty() || description.empty()) return;
    const int line = register_nomenclature_line(s, name);
    if (line < 0) return;
    // The line is the name fitted to five characters followed by the description, cut to 30
    // characters and right-trimmed.
    s.functional_names[static_cast<std::size_t>(line)] =
        trim_right(fit_fixed(fit_fixed(trim(name), 5) + description, 30));
}

} // namespace

schematic_clipboard copy_selection(const schematic& s, const component_selection& cells,
                                   const item_selection& items) {
    schematic_clipboard c;
    if (!cells.empty()) {
        c.folio = cells.folio;
        // The box spans every selected cell, including those skipped below, so slots of skipped
        // cells are left as default-constructed copied_cell values.
        c.first_column = c.last_column = cells.cells.front().column;
        c.first_row = c.last_row = cells.cells.front().row;
        for (const cell_ref& r : cells.cells) {
            c.first_column = std::min(c.first_column, r.column);
            c.last_column = std::max(c.last_column, r.column);
            c.first_row = std::min(c.first_row, r.row);
            c.last_row = std::max(c.last_row, r.row);
        }
        // The slots are indexed [column - first_column][row - first_row].
        c.cells.assign(static_cast<std::size_t>(c.last_column - c.first_column + 1),
                       std::vector<schematic_clipboard::copied_cell>(
                           static_cast<std::size_t>(c.last_row - c.first_row + 1)));
        std::vector<int> instances;
        for (const cell_ref& r : cells.cells) {
            if (!in_edit_area(r) || r.folio != cells.folio) continue;
            const cell& x = s.at(r.folio, r.column, r.row);
            if (x.symbol < 0) continue;
            auto& slot = c.cells[static_cast<std::size_t>(r.column - c.first_column)]
                                [static_cast<std::size_t>(r.row - c.first_row)];
            slot.c = x;
            slot.box = s.black_box_grid[r.folio][r.column][r.row];
            slot.description = description_of(s, x.functional_name);
            instances.push_back(x.instance);
        }
        // Conductor ends store instances as floats; 0 means no instance.
        const auto copied = [&](float inst) {
            return inst != 0 && std::find(instances.begin(), instances.end(),
                                          static_cast<int>(inst)) != instances.end();
        };
        // A conductor is copied only when both its ends lie on copied components. Its net number
        // and folios are cleared because paste_clipboard assigns them again.
        for (int k = 1; k <= max_conductor; ++k) {
            const conductor& w = s.conductor_table[k];
            if (w.start_instance == 0 || !copied(w.start_instance) || !copied(w.end_instance))
                continue;
            conductor copy = w;
            copy.equipotential = 0;
            copy.start_folio = copy.end_folio = 0;
            copy.colour = pasted_mark;
            c.conductors.push_back(copy);
        }
    }
    // Text 0 is never copied, and neither is any index outside the table.
    for (std::size_t i : items.texts.texts)
        if (i >= 1 && i < s.text_table.size() && !text_unused(s.text_table[i]))
            c.texts.push_back(s.text_table[i]);
    for (std::size_t i : items.frames.frames)
        if (is_frame(s, i)) c.frames.push_back(s.rectangle_table[i]);
    if (!c.texts.empty()) {
        c.text_box = box_of(c.texts.front());
        for (const text_item& t : c.texts)
            c.text_box = united(*c.text_box, box_of(t));
        // The folio comes from the cells when there are any, else from the first text, else from
        // the first frame.
        if (c.folio < 0) c.folio = c.texts.front().folio;
    }
    if (!c.frames.empty()) {
        c.frame_box = box_of(c.frames.front());
        for (const rectangle_item& r : c.frames)
            c.frame_box = united(*c.frame_box, box_of(r));
        if (c.folio < 0) c.folio = frame_folio(c.frames.front());
    }
    return c;
}

clipboard_block block_of(const schematic_clipboard& c) {
    clipboard_block b;
    bool first = true;
    const auto take = [&](int left, int right, int top, int bottom) {
        if (right < left) right = left; // an item thinner than a cell still takes one
        if (bottom < top) bottom = top;
        if (first) {
            b = {left, right, top, bottom};
            first = false;
            return;
        }
        b.left = std::min(b.left, left);
        b.right = std::max(b.right, right);
        b.top = std::min(b.top, top);
        b.bottom = std::max(b.bottom, bottom);
    };
    if (c.has_cells()) take(c.first_column, c.last_column, c.first_row, c.last_row);
    for (const auto& box : {c.text_box, c.frame_box}) {
        if (!box) continue;
        const auto [l, r] = covered_span(box->left, box->right);
        const auto [t, bt] = covered_span(box->top, box->bottom);
        take(l, r, t, bt);
    }
    return b;
}

bool cell_covered(const schematic& s, int folio, int column, int row) {
    for (std::size_t i = 1; i < s.text_table.size(); ++i) {
        const text_item& t = s.text_table[i];
        if (t.folio == folio && !text_unused(t) && covers(box_of(t), column, row)) return true;
    }
    for (std::size_t i = first_frame; i < s.rectangle_table.size(); ++i)
        if (is_frame(s, i) && frame_folio(s.rectangle_table[i]) == folio &&
            covers(box_of(s.rectangle_table[i]), column, row))
            return true;
    return false;
}

std::optional<cell_ref> find_paste_place(const schematic& s, const schematic_clipboard& c) {
    if (c.empty()) return std::nullopt;
    const clipboard_block b = block_of(c);
    // A block larger than the edited area can never fit.
    if (b.columns() > edit_columns || b.rows() > edit_rows) return std::nullopt;
    // The search goes folio by folio, then column by column, then row by row. The first top-left
    // cell whose whole block holds no component and lies under no text or frame of that folio
    // wins.
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col + b.columns() <= edit_columns; ++col)
            for (int row = 0; row + b.rows() <= edit_rows; ++row) {
                bool free = true;
                for (int v = col; v < col + b.columns() && free; ++v)
                    for (int o = row; o < row + b.rows() && free; ++o)
                        free = s.at(f, v, o).symbol < 0 && !cell_covered(s, f, v, o);
                if (free) return cell_ref{f, col, row};
            }
    return std::nullopt;
}

paste_result paste_clipboard(schematic& s, const symbol_list& symbols,
                             const schematic_clipboard& c) {
    paste_result r;
    const auto place = find_paste_place(s, c);
    if (!place) return r;
    r.pasted = true;
    r.place = *place;
    const clipboard_block b = block_of(c);
    // The offset moves the block's top-left cell onto the place found. A clipboard with no folio
    // (-1) is treated as coming from folio 0.
    const int dx = place->column - b.left, dy = place->row - b.top;
    const int df = place->folio - std::max(c.folio, 0);
    // Conductor vertices are in drawing units, with folios side by side horizontally. One column
    // to the right and one folio on therefore add cell_size + folio_pitch to every x.
    const float shift_x = static_cast<float>(cell_size * dx + folio_pitch * df);
    const float shift_y = static_cast<float>(cell_size * dy);

    // Conductors, each in the first free row; their ends still name the source's instances.
    struct pasted_conductor {
        int row;
        float start_instance, end_instance;
    };
    std::vector<pasted_conductor> rows;
    std::array<bool, max_conductor + 1> taken{};
    for (const conductor& copy : c.conductors) {
        int row = 0;
        // Rows filled by this paste also still have start_instance 0, so `taken` keeps one row
        // from being handed out twice.
        for (int k = 1; k <= max_conductor && row == 0; ++k)
            if (s.conductor_table[k].start_instance == 0 && !taken[static_cast<std::size_t>(k)])
                row = k;
        if (row == 0) {
            ++r.conductors_left_out;
            continue;
        }
        conductor w = copy;
        // The first x may be stored negative. Its magnitude is shifted, so the sign survives the
        // move.
        w.vertices[0] = w.vertices[0] < 0 ? w.vertices[0] - shift_x : w.vertices[0] + shift_x;
        for (int v = 1; v < 6; ++v)
            w.vertices[2 * v] += shift_x;
        for (int v = 0; v < 6; ++v)
            w.vertices[2 * v + 1] += shift_y;
        w.colour = pasted_mark;
        w.end_folio = static_cast<float>(place->folio);
        w.start_folio = static_cast<float>(place->folio);
        // Held as a free row until its ends name the new instances.
        w.start_instance = w.end_instance = 0;
        s.conductor_table[row] = w;
        taken[static_cast<std::size_t>(row)] = true;
        // The source instances are kept from the copy, since the row's own ends were just zeroed.
        rows.push_back({row, copy.start_instance, copy.end_instance});
    }

    // Components: new instances, then their names.
    std::map<int, int> instance_of;                    // source instance -> new instance
    std::map<std::string, std::string> black_box_name; // source name -> new name
    for (std::size_t i = 0; i < c.cells.size(); ++i)
        for (std::size_t j = 0; j < c.cells[i].size(); ++j) {
            const auto& slot = c.cells[i][j];
            if (slot.c.symbol < 0) continue;
            const cell_ref to{place->folio, c.first_column + static_cast<int>(i) + dx,
                              c.first_row + static_cast<int>(j) + dy};
            if (!in_edit_area(to)) continue;
            // Any message from new_instance is kept in the result, and the cell is still written
            // with the instance it returned.
            const new_instance_result inst = new_instance(s);
            if (inst.message) r.message = inst.message;
            cell& x = s.at(to.folio, to.column, to.row);
            x = slot.c;
            x.instance = inst.instance;
            // Cleared first, so that the copied name on this cell does not count as taken while a
            // new one is chosen.
            x.functional_name.clear();
            s.black_box_grid[to.folio][to.column][to.row] = slot.box;
            instance_of[slot.c.instance] = inst.instance;
            const std::string source = trim(slot.c.functional_name);
            // An ordinary component (preset below 1000) loses its rank and preset and is named in
            // copy mode. A named black-box cell gets the one new name chosen for its source name.
            // A cell with preset exactly 1000, or a black-box cell without a name, keeps its
            // source name.
            if (slot.c.preset < black_box_preset) {
                x.rank = 0;
                x.preset = 0;
                x.functional_name =
                    assign_functional_name(s, symbols, source, x.symbol, naming_mode::copy, to)
                        .name;
            } else if (slot.c.preset > black_box_preset && !source.empty()) {
                // The cells of one black box keep one name between them.
                auto it = black_box_name.find(source);
                // The first cell of a source name that is met chooses the name, and later cells
                // with that name reuse it. Black-box cells keep their copied rank and preset.
                if (it == black_box_name.end())
                    it = black_box_name
                             .emplace(source, next_free_name(s, symbols, name_prefix(source)))
                             .first;
                x.functional_name = it->second;
            } else {
                x.functional_name = source;
            }
            // The description copied with the component is written onto the nomenclature line of
            // its new name.
            give_description(s, x.functional_name, slot.description);
            r.cells.push_back(to);
        }
    for (const pasted_conductor& p : rows) {
        conductor& w = s.conductor_table[p.row];
        const auto a = instance_of.find(static_cast<int>(p.start_instance));
        const auto e = instance_of.find(static_cast<int>(p.end_instance));
        // A conductor is cleared when either end's component was not written, for instance because
        // its cell fell outside the edited area.
        if (a == instance_of.end() || e == instance_of.end()) {
            w = conductor{}; // its component found no cell
            continue;
        }
        w.start_instance = static_cast<float>(a->second);
        w.end_instance = static_cast<float>(e->second);
    }
    verif_nomf_zelio(s, symbols);
    // Pasted conductors are found again afterwards by their mark colour, not by the rows recorded
    // above.
    compact_conductors(s);
    // The conductor count is clamped so the loop stays inside the table.
    for (int k = 1; k <= std::clamp(s.conductor_count, 0, max_conductor); ++k) {
        conductor& w = s.conductor_table[k];
        if (w.start_instance == 0 || w.colour != pasted_mark) continue;
        reroute(s, k);
        number_new_conductor(s, symbols, k);
        ++r.conductors;
    }
    // Every conductor's colour is reset to 0, not only the pasted ones, so the mark never stays in
    // the table.
    for (auto& w : s.conductor_table)
        w.colour = 0;
    // What was pasted may stand on conductors already there.
    reroute_across_components(s);

    // Texts and frames at the same offset, both kept inside the folio: the block's edges are
    // rounded to whole cells, so an item may land partly off the folio otherwise.
    for (text_item t : c.texts) {
        // Items beyond the table limit are counted as left out, and the paste still goes on.
        if (s.text_table.size() >= max_text_entries) {
            ++r.items_left_out;
            continue;
        }
        // Texts and frames are placed in cell units, so the cell offset applies directly; the
        // folio is set rather than shifted.
        t.x += dx;
        t.y += dy;
        t.folio = place->folio;
        keep_inside_folio(t.x, t.y, t.width, t.height);
        s.text_table.push_back(t);
        ++r.texts;
    }
    // Frames live from first_frame on, so the table is padded to make the first appended frame
    // land at or after that index.
    if (s.rectangle_table.size() < first_frame) s.rectangle_table.resize(first_frame);
    for (rectangle_item q : c.frames) {
        if (s.rectangle_table.size() >= max_frame_entries) {
            ++r.items_left_out;
            continue;
        }
        q.x += dx;
        q.y += dy;
        // The frame is normalised before it is kept inside the folio, so the bounds check sees its
        // final extent.
        normalise_frame(q);
        keep_inside_folio(q.x, q.y, q.width, q.height);
        set_frame_folio(q, place->folio);
        s.rectangle_table.push_back(q);
        ++r.frames;
    }
    refresh_item_backups(s);
    return r;
}

} // namespace pelor
