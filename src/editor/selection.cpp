/*
 * Selecting components with the rubber band, then moving, copying or deleting them.
 * select_rectangle builds a component_selection of occupied cells (whole black-box blocks) plus
 * overlapping texts and frames; move_selection then writes the block back at an offset or as
 * copies, and delete_selection removes it. Every destructive path ends with compact_conductors and
 * then renumber_after_delete, fed the equipotential numbers gathered before the conductors were
 * removed. Selecting, and moving a block, also reset every conductor's colour to 0.
 */
#include "editor/selection.h"

#include "common/numerics.h"
#include "document/session.h"
#include "editor/naming.h"
#include "editor/nets.h"

#include <algorithm>
#include <cmath>

namespace pelor {

bool component_selection::contains(const cell_ref& c) const {
    return std::find(cells.begin(), cells.end(), c) != cells.end();
}

world_point rubber_band_corner(double x, double y) {
    return {vb_int(std::clamp(x, 0.0, 469.0)), vb_int(std::clamp(y, 0.0, 99.0))};
}

component_selection select_rectangle(schematic& s, world_point press, world_point release,
                                     int current_folio, const selection_filters& filters) {
    component_selection sel;
    const world_point a = rubber_band_corner(press.x, press.y);
    const world_point b = rubber_band_corner(release.x, release.y);
    // The press folio decides; the release is mapped against that folio so both corners share one
    // folio.
    const cell_ref ca = world_to_cell(a.x, a.y, current_folio);
    cell_ref cb = world_to_cell(b.x, b.y, ca.folio);
    // The band selects on the folio where it started.
    if (cb.folio > ca.folio) cb.column = edit_columns - 1;
    if (cb.folio < ca.folio) cb.column = 0;
    sel.folio = ca.folio;
    sel.column_from = std::clamp(std::min(ca.column, cb.column), 0, edit_columns - 1);
    sel.column_to = std::clamp(std::max(ca.column, cb.column), 0, edit_columns - 1);
    sel.row_from = std::min(ca.row, cb.row);
    sel.row_to = std::max(ca.row, cb.row);
    // Every conductor row, row 0 included, has its colour reset to 0, whatever the filters.
    for (int k = 0; k <= max_conductor; ++k)
        s.conductor_table[k].colour = 0;
    if (filters.components)
        for (int col = sel.column_from; col <= sel.column_to; ++col)
            for (int row = sel.row_from; row <= sel.row_to; ++row)
                if (s.at(sel.folio, col, row).symbol >= 0)
                    sel.cells.push_back({sel.folio, col, row});
    // A cell of a black box brings every cell of its block.
    for (std::size_t i = 0; i < sel.cells.size(); ++i)
        if (const auto block = find_block(s, sel.cells[i]))
            for (const cell_ref& c : block->cells)
                if (!sel.contains(c)) sel.cells.push_back(c);
    // Texts and frames are matched in cell units of the press folio, whatever the component filter
    // says.
    sel.items =
        select_items(s, band_in_cells(a, b, sel.folio), sel.folio, filters.texts, filters.frames);
    return sel;
}

// Only the pressed cell's folio is ignored: the offset lands on the current folio, so a drag can
// change folios.
drag_offset offset_between(const cell_ref& pressed, const cell_ref& current) {
    return {current.column - pressed.column, current.row - pressed.row, current.folio};
}

bool block_fits(const component_selection& sel, const drag_offset& d) {
    return std::all_of(sel.cells.begin(), sel.cells.end(), [&](const cell_ref& c) {
        return in_edit_area({d.folio, c.column + d.columns, c.row + d.rows});
    });
}

move_result move_selection(schematic& s, const symbol_list& symbols, component_selection& sel,
                           int columns, int rows, int folio, bool duplicate) {
    move_result r;
    if (sel.empty()) {
        r.status = move_status::nothing_selected;
        return r;
    }
    // Every target is checked before anything is written, so a refusal leaves the schematic as it
    // was.
    std::vector<cell_ref> targets;
    for (const cell_ref& c : sel.cells) {
        const cell_ref t{folio, c.column + columns, c.row + rows};
        if (!in_edit_area(t)) {
            r.status = move_status::outside;
            return r;
        }
        // A cell the block itself leaves is free for it (black boxes reach beyond the
        // rubber band, so the selection decides, not the rectangle).
        const bool freed = !duplicate && sel.contains(t);
        if (!freed && s.at(t.folio, t.column, t.row).symbol >= 0) {
            r.status = move_status::occupied;
            return r;
        }
        targets.push_back(t);
    }

    if (duplicate) {
        for (std::size_t i = 0; i < sel.cells.size(); ++i) {
            const cell_ref& from = sel.cells[i];
            const cell_ref& to = targets[i];
            const cell source = s.at(from.folio, from.column, from.row);
            // One new instance per copied cell; if several calls report a message, only the last
            // is kept.
            const new_instance_result inst = new_instance(s);
            if (inst.message) r.message = inst.message;
            cell& c = s.at(to.folio, to.column, to.row);
            c = source;
            c.instance = inst.instance;
            // Cleared first so the naming call does not see the source's name already at the
            // destination.
            c.functional_name.clear();
            s.black_box_grid[to.folio][to.column][to.row] =
                s.black_box_grid[from.folio][from.column][from.row];
            // Black boxes are named once per block, below.
            c.functional_name = is_black_box(source)
                                    ? source.functional_name
                                    : assign_functional_name(s, symbols, source.functional_name,
                                                             source.symbol, naming_mode::copy, to)
                                          .name;
            r.placed.push_back(to);
        }
        // Copied black-box cells keep the source name until here, where each copied block gets a
        // name of its own.
        name_copied_blocks(s, symbols, r.placed);
        verif_nomf_zelio(s, symbols);
        return r;
    }

    // Move: lift the block into a buffer, then write it at its place.
    struct lifted {
        cell c;
        black_box b;
    };
    std::vector<lifted> buffer;
    std::vector<int> instances;
    for (const cell_ref& c : sel.cells) {
        buffer.push_back(
            {s.at(c.folio, c.column, c.row), s.black_box_grid[c.folio][c.column][c.row]});
        instances.push_back(buffer.back().c.instance);
        s.at(c.folio, c.column, c.row) = cell{};
        s.black_box_grid[c.folio][c.column][c.row] = black_box{};
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const cell_ref& t = targets[i];
        s.at(t.folio, t.column, t.row) = buffer[i].c;
        s.black_box_grid[t.folio][t.column][t.row] = buffer[i].b;
    }
    // Hand-placed conductors lying wholly in the block move with it.
    auto in_block = [&](float inst) {
        return std::find(instances.begin(), instances.end(), static_cast<int>(inst)) !=
               instances.end();
    };
    for (int k = 1; k <= max_conductor; ++k) {
        conductor& w = s.conductor_table[k];
        // Row 0 is not scanned; a start instance of 0 marks an empty row.
        if (w.start_instance == 0 || !hand_placed(w)) continue;
        if (!in_block(w.start_instance) || !in_block(w.end_instance)) continue;
        // The shift in world units: columns times the cell size plus one folio pitch for each
        // folio crossed from the conductor's start folio.
        const float dx = static_cast<float>(
            cell_size * columns + folio_pitch * (folio - static_cast<int>(w.start_folio)));
        const float dy = static_cast<float>(cell_size * rows);
        // The first x carries the hand-placed sign, so the shift goes onto its magnitude and the
        // sign is put back.
        w.vertices[0] = -(std::abs(w.vertices[0]) + dx);
        w.vertices[1] += dy;
        for (int v = 1; v < 6; ++v) {
            w.vertices[2 * v] += dx;
            w.vertices[2 * v + 1] += dy;
        }
    }
    // Conductors of the moved instances are rerouted after the hand-placed ones have been shifted.
    reroute_instances(s, instances);
    for (int k = 0; k <= max_conductor; ++k)
        s.conductor_table[k].colour = 0;
    r.placed = targets;
    sel = component_selection{};
    return r;
}

int delete_selection(schematic& s, const symbol_list& symbols, component_selection& sel) {
    delete_texts(s, sel.items.texts);
    delete_frames(s, sel.items.frames);
    refresh_item_backups(s);
    int deleted = 0;
    std::vector<int> former;
    for (const cell_ref& c : sel.cells) {
        cell& x = s.at(c.folio, c.column, c.row);
        if (x.symbol < 0) continue;
        // The numbers are gathered before the conductors go, so renumbering knows which
        // equipotentials were freed.
        for (int n : equipotentials_of(s, x.instance))
            former.push_back(n);
        remove_conductors_of(s, x.instance);
        clear_component_cell(s, c);
        ++deleted;
    }
    sel = component_selection{};
    // Compacting comes before renumbering, which works on the compacted table.
    compact_conductors(s);
    renumber_after_delete(s, symbols, former);
    return deleted;
}

bool delete_carried(schematic& s, const symbol_list& symbols, armed_component& armed) {
    if (!armed.carried()) return false;
    // A carried block brings all of its instances; a single component brings only its own.
    const std::vector<int> instances =
        armed.block ? armed.block->instances() : std::vector<int>{armed.instance};
    std::vector<int> former;
    for (int instance : instances) {
        for (int n : equipotentials_of(s, instance))
            former.push_back(n);
        remove_conductors_of(s, instance);
    }
    armed = armed_component{};
    compact_conductors(s);
    renumber_after_delete(s, symbols, former);
    return true;
}

bool delete_conductor(schematic& s, const symbol_list& symbols, conductor_selection& sel) {
    // Row 0 and rows past max_conductor are refused without touching the table.
    if (sel.row < 1 || sel.row > max_conductor) return false;
    conductor& w = s.conductor_table[sel.row];
    // Read before the row's columns 0..17 are zeroed below, which would lose it.
    const int former = static_cast<int>(w.equipotential);
    for (int c = 0; c <= 17; ++c)
        w.set_column(c, 0);
    sel = conductor_selection{};
    compact_conductors(s);
    renumber_after_delete(s, symbols, {former});
    return true;
}

bool erase_whole_schematic(schematic& s, user_prompt& prompt, const message_table& messages,
                           bool ask) {
    // Declining the question returns false and leaves the document untouched.
    if (ask && !prompt.ask_yes_no(messages.message(message_erase_schematic), prompt_icon::question,
                                  application_title))
        return false;
    s.clear();
    return true;
}

} // namespace pelor
