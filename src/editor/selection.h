#pragma once
// The rubber-band selection of components, moving or duplicating it, deleting it (or a
// carried component, or a selected conductor) and erasing the whole schematic.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/schematic.h"
#include "editor/frames.h"
#include "editor/instances.h"
#include "editor/placing.h"
#include "editor/routing.h"

#include <vector>

namespace pelor {

// The three filters of the `sélec` menu.
struct selection_filters {
    bool texts = true;      // item 0 "Sélection du texte"
    bool components = true; // item 1 "Sélection des composants"
    bool frames = true;     // item 2 "Sélection des cadres"
};

struct component_selection {
    int folio = -1; // the folio of the rubber band's press; -1 when empty
    int column_from = 0, column_to = 0, row_from = 0, row_to = 0;
    std::vector<cell_ref> cells; // the occupied cells selected
    item_selection items;        // the texts and frames selected with them
    // No component selected (texts and frames may be).
    bool empty() const { return cells.empty(); }
    bool contains(const cell_ref& c) const;
};

// The press point of the rubber band, clamped to 0..469 by 0..99 and cut to whole units.
world_point rubber_band_corner(double x, double y);

// The release of the rubber band from `press` to `release` (world points). Cells are taken
// on the press folio: a release on a later folio reaches column 14, on an earlier one
// column 0. With the component filter on, every occupied cell inside joins the selection (a
// black box with its whole block); every conductor's colour goes back to black. Texts and
// frames of the press folio that overlap the band join `items` when their filters are on.
component_selection select_rectangle(schematic& s, world_point press, world_point release,
                                     int current_folio, const selection_filters& filters);

// The offset of a dragged selection: from the cell pressed to the cell under the pointer
// (mapped with the dragging variant of world_to_cell), onto the pointer's folio.
struct drag_offset {
    int columns = 0, rows = 0, folio = 0;
};
drag_offset offset_between(const cell_ref& pressed, const cell_ref& current);
// True when every cell of the selection moved by the offset stays in columns 0..14 and rows
// 0..9 (the pointer is pushed back otherwise).
bool block_fits(const component_selection& sel, const drag_offset& d);

enum class move_status {
    done,
    nothing_selected,
    outside,  // the block would leave columns 0..14 or rows 0..9
    occupied, // a destination cell outside the starting block holds a component
};

struct move_result {
    move_status status = move_status::done;
    std::vector<cell_ref> placed; // the cells written (moved block or copies)
    int message = 0;              // 297 when instances ran out while copying
};

// Drops the dragged selection with its top-left cell moved by (columns, rows) onto folio
// `folio`. Moving clears the starting cells and writes the block at its place (side records
// go along), shifts hand-placed conductors lying wholly inside the block, reroutes the
// conductors of the moved components and empties the selection. Duplicating writes copies
// with new instances and new names (programmable-relay blocks get one name each); every
// destination cell must then be empty. A refusal changes nothing.
move_result move_selection(schematic& s, const symbol_list& symbols, component_selection& sel,
                           int columns, int rows, int folio, bool duplicate);

// "Effacer la sélection": the selected texts and frames go first; then each selected
// component loses its conductors, name and cell; the conductor table is compacted and the
// equipotentials renumbered. Returns the number of components deleted; the selection is
// emptied.
int delete_selection(schematic& s, const symbol_list& symbols, component_selection& sel);
// The same for a carried component (no multiple selection): it is discarded with its
// conductors. Returns false when nothing was carried.
bool delete_carried(schematic& s, const symbol_list& symbols, armed_component& armed);
// The same for a selected conductor (nothing armed, no multiple selection).
bool delete_conductor(schematic& s, const symbol_list& symbols, conductor_selection& sel);

// "Effacer tout le schéma": asks message 224 (Yes/No) when `ask` (a click on the canvas
// since the last question), then empties the document. Returns true when erased.
inline constexpr int message_erase_schematic = 224;
bool erase_whole_schematic(schematic& s, user_prompt& prompt, const message_table& messages,
                           bool ask);

} // namespace pelor
