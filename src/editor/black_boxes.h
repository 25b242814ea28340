#pragma once
// Black boxes: components spanning a block of cells, placed from a model of the macro
// table (Macrocop.mac). The block is two model columns wide; the pins of the left column
// face left, those of the right column face right. A vertical block is the model turned a
// quarter clockwise, as its cell symbols are: the left column becomes the top row and the
// model's bottom row the block's left column.
//
// Every cell of a block has its own instance, the rank of the block's name and the preset
// 1000 + the model index; that pair is how the editor tells the cells of one block from
// their neighbours. The side record of each cell holds its side (0 left/top, 2
// right/bottom), which of its four pins are labelled, their labels and cables, the outside
// flag of the block, and in the block's top-left cell the block's title. Only labelled pins
// are connection points (the cell's connection positions), except for the models whose
// cells keep their symbols' own points.

#include "common/surface.h"
#include "document/macro_table.h"
#include "document/schematic.h"
#include "document/schematic_file.h"
#include "editor/instances.h"
#include "editor/view.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace pelor {

inline constexpr int black_box_preset_base = 1000;
inline constexpr int black_box_pin_count = 4; // pins per cell
inline constexpr std::size_t black_box_label_length = 3;
inline constexpr std::size_t black_box_title_length = 25;
inline constexpr int black_box_max_rows = 13; // a model's 26 cell entries, two columns

// A cell of a black box (preset above 1000), and its model index.
bool is_black_box(const cell& c);
int black_box_model(const cell& c);

// The connection position of pin k (0..3, top to bottom, left to right when vertical) of a
// cell on `side` (0 left or top, anything else right or bottom).
int black_box_pin_position(int side, int orientation, int pin);
// The pin (0..3) at a position on a side, -1 for none.
int black_box_pin_at(int side, int orientation, int position);
// The connection positions 1..8 of a cell from its labelled pins: all 0, then entry k takes
// the position of pin k when pin k is used.
std::array<int, 8> labelled_pin_points(const black_box& b, int orientation);

// Model 1 and the programmable-relay models keep their cell symbols' connection points;
// they, and models 6 and 7, carry the block's name on every cell (the others on the
// block's top-left cell only). A programmable-relay cell is one whose symbol is named "Ze".
bool keeps_symbol_points(int model, const symbol_definition* cell_symbol);
bool names_every_cell(int model, const symbol_definition* cell_symbol);

// A model usable for placing: two columns at most, 1..13 rows, each cell naming a symbol
// of the table. Null otherwise.
const macro_model* usable_model(const macro_table& macros, int model, const symbol_list& symbols);
// The block's size on the folio: the model's, swapped when vertical.
struct block_size {
    int columns = 0, rows = 0;
};
block_size footprint(const macro_model& m, int orientation);
// The model cell (column, row) drawn at a block cell, and back.
cell_ref block_cell_of(const macro_model& m, int orientation, int model_column, int model_row);

// A placed block, as found from one of its cells.
struct black_box_block {
    cell_ref first; // the top-left cell
    int columns = 0, rows = 0;
    int orientation = 0;
    int model = 0;
    std::vector<cell_ref> cells; // row by row from the top-left cell
    // False when the cells found do not fill the model's footprint (a damaged file).
    bool complete = true;
    bool contains(const cell_ref& c) const;
};

// The block of a black-box cell: the first cell is found by walking up the column, then
// left along the row, over cells of the same rank and preset; the block extends over the
// model's footprint from there when every cell of it belongs, else over the cells of that
// rank and preset found right and down (a damaged file). Without the macro table the second
// way is used. None for a cell that is not a black box.
std::optional<black_box_block> find_block(const schematic& s, const cell_ref& any,
                                          const macro_table* macros = nullptr);
// The block's name: the first non-blank name among its cells, top-left first.
std::string block_name(const schematic& s, const black_box_block& b);
// The block's title: the top-left cell's, else the first non-blank one.
std::string block_title(const schematic& s, const black_box_block& b);

// Placing a model from its palette symbol at the cell clicked: the block is moved up and
// left so that it ends at row 9 and column 14 at most; every cell of it must be empty. The
// name is made once with the palette symbol's prefix; each cell gets a new instance, the
// name's number as rank, the preset 1000 + model, its side, and its symbol's connection
// points.
enum class black_box_status {
    done,
    occupied,      // a cell of the block holds a component, or the block does not fit
    unknown_model, // the palette symbol names no usable model
};
struct black_box_place_result {
    black_box_status status = black_box_status::done;
    black_box_block block;
    std::string name;
    int message = 0; // 297 when instances ran out; 612 for an unknown model
};
inline constexpr int message_unknown_model = 612; // model number
black_box_place_result place_black_box(schematic& s, const symbol_list& symbols,
                                       const macro_table& macros, int palette_symbol,
                                       int orientation, const cell_ref& where);

// A block lifted from the folio: its cells and side records in the order of block.cells,
// relative to its top-left cell.
struct carried_block {
    black_box_block block;
    std::vector<cell> cells;
    std::vector<black_box> boxes;
    std::vector<int> instances() const;
};
// Lifts the block of a cell: every cell of it is cleared; its conductors stay in the table.
std::optional<carried_block> lift_block(schematic& s, const cell_ref& any,
                                        const macro_table* macros = nullptr);
// Writes a carried block back with its top-left cell at `first` (its own place to put it
// back), connection points recomputed from the labelled pins, conductors rerouted.
void write_block(schematic& s, const symbol_list& symbols, const carried_block& b,
                 const cell_ref& first);
// Drops a carried block at the cell clicked, checked like a new one; refused, nothing
// changes.
black_box_status drop_block(schematic& s, const symbol_list& symbols, const carried_block& b,
                            const cell_ref& where, cell_ref* placed_at = nullptr);

// Writes the side records of a block after its dialog (parallel to block.cells): the title
// goes to the top-left cell, the connection points follow the labelled pins, conductors
// ending on a pin that is no longer labelled are removed, the cables named are added to
// the table and, when pins changed, the equipotentials are numbered again (pins of one
// label join nets).
struct block_edit_result {
    bool pins_changed = false;
    int conductors_removed = 0;
};
block_edit_result write_block_records(schematic& s, const symbol_list& symbols,
                                      const black_box_block& b, const std::vector<black_box>& boxes,
                                      const std::string& title);

// Names for copied blocks: the copies, written with their sources' names, ranks and
// presets, are grouped by block (folio, rank, preset); each group gets one new name with
// its prefix, on the copies of the cells that carried the name, and the name's number as
// the rank of every copied cell.
void name_copied_blocks(schematic& s, const symbol_list& symbols,
                        const std::vector<cell_ref>& copies);

// What a loaded schematic holds that no black box may: cells whose model is unknown (613)
// or whose block is cut short (614), black-box cells outside the edited area (615),
// connection points that are no labelled pins (616). Connection points are set back to
// the rule (conductors on points that go are removed), cells outside the edited area are
// cleared with their conductors; each finding is reported once per block with the folio,
// row and column of its top-left cell counted from 1 (and the model for 613). A sound
// schematic is left exactly as it was.
inline constexpr int message_black_box_unknown_model = 613;
inline constexpr int message_black_box_cut = 614;
inline constexpr int message_black_box_outside = 615;
inline constexpr int message_black_box_points = 616;
std::vector<dropped_value> check_black_boxes(schematic& s, const symbol_list& symbols,
                                             const macro_table& macros);

// The functional name a cell shows: a black box shows its name once, on its top-left cell,
// whichever of its cells carry it (programmable relays show theirs as their symbols say).
// Any other cell shows its own.
const std::string& shown_name(const schematic& s, const cell_ref& where);

// Drawing the pins of a black-box cell over its symbol: a short stroke from each labelled
// pin to the block's edge, and its label beside it (when `labels`). The title is written
// along the middle of the block from its top-left cell. `dx` shifts across (0 on the
// canvas, -160 f on a folio page).
struct black_box_fonts {
    font_spec label;
    font_spec title;
    bool labels = true;
};
void draw_black_box(Surface& s, const schematic& doc, const cell_ref& where,
                    const black_box_fonts& fonts, rgb_colour colour, double dx = 0);

} // namespace pelor
