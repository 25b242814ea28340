#pragma once
// "Copi" and "Coll": a clipboard of the main window, not of a schematic, so that a selection
// copied from one open schematic can be pasted into another.
//
// It holds the selected cells (the rectangle around them, with their side records and the
// descriptions of their nomenclature lines), the conductors joining two of them, and the
// selected texts and frames. Pasting puts the whole block at the first free place of the
// active schematic: folio by folio, column by column, row by row, where every cell of the
// block is empty and covered by no text or frame. Pasted components get new instances and
// new names; their conductors are routed and numbered.

#include "document/schematic.h"
#include "editor/frames.h"
#include "editor/instances.h"
#include "editor/selection.h"

#include <optional>
#include <vector>

namespace pelor {

// The message when no free place is left for the clipboard.
inline constexpr int message_no_room_to_paste = 630;
// The message when some conductors found no free row (the count left out follows).
inline constexpr int message_paste_conductors_left_out = 631;

struct schematic_clipboard {
    // The rectangle of copied cells and its folio; empty when last < first.
    int first_column = 0, last_column = -1, first_row = 0, last_row = -1;
    int folio = -1; // the folio everything was copied from
    std::optional<item_box> text_box, frame_box;

    struct copied_cell {
        cell c;                  // symbol -1 for a cell that was not copied
        black_box box;           // its side record
        std::string description; // its nomenclature line after the name (blank when none)
    };
    // By column offset, then row offset, from the rectangle's top-left cell.
    std::vector<std::vector<copied_cell>> cells;
    // Conductors whose two ends are on copied cells, as they were (instances of the source).
    std::vector<conductor> conductors;
    std::vector<text_item> texts;
    std::vector<rectangle_item> frames;

    bool has_cells() const { return last_column >= first_column && last_row >= first_row; }
    bool empty() const { return !has_cells() && texts.empty() && frames.empty(); }
};

// "Copi": the selected components (with the conductors between them), texts and frames.
schematic_clipboard copy_selection(const schematic& s, const component_selection& cells,
                                   const item_selection& items);

// The cells the clipboard's block spans, relative to nothing: its first and last columns and
// rows in the source folio's coordinates (items count for the cells they cover).
struct clipboard_block {
    int left = 0, right = -1, top = 0, bottom = -1;
    int columns() const { return right - left + 1; }
    int rows() const { return bottom - top + 1; }
};
clipboard_block block_of(const schematic_clipboard& c);

// True when the cell (column, row) of `folio` is covered by a text or a frame of that folio.
bool cell_covered(const schematic& s, int folio, int column, int row);

// The top-left cell of the first free place for the block, if there is one.
std::optional<cell_ref> find_paste_place(const schematic& s, const schematic_clipboard& c);

struct paste_result {
    bool pasted = false;         // false: no room, nothing changed
    cell_ref place;              // where the block's top-left cell went
    std::vector<cell_ref> cells; // the components written
    int conductors = 0;          // conductors pasted
    int conductors_left_out = 0; // no free row for them
    int texts = 0, frames = 0;   // items pasted
    int items_left_out = 0;      // texts or frames beyond their table's limit
    int message = 0;             // 297 when instances ran out
};

// "Coll": the clipboard pasted into `s` at the first free place.
paste_result paste_clipboard(schematic& s, const symbol_list& symbols,
                             const schematic_clipboard& c);

} // namespace pelor
