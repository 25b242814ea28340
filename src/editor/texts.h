#pragma once
// Free texts written on the folios: their place and box, the rubber-band selection, moving,
// duplicating and deleting them, the text editor's rules, and their drawing (one routine for
// the canvas and the printed folio pages).
//
// Texts keep their place in cell units: world x = 10 x + 160 folio, world y = 10 y. For a
// centred text (alignment 1) x is the centre of its lines. Entry 0 of the text table is
// never a text; an entry whose text is blank is unused and is taken by the next new text.

#include "common/surface.h"
#include "document/schematic.h"
#include "editor/view.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

// Font sizes offered by the editor, in points at 100 % zoom.
inline constexpr double smallest_text_points = 4.5;
inline constexpr double largest_text_points = 48;
inline constexpr double text_points_step = 1.5;
inline constexpr double default_text_points = 9; // the fourth size of the list
std::vector<double> text_point_sizes();
// A text holds at most this many stored characters, a line break counting two (CR LF).
inline constexpr std::size_t max_text_characters = 255;
// The text table holds at most this many entries (entry 0 included); a new text beyond it
// is refused.
inline constexpr std::size_t max_text_entries = 1000;
// A folio is 15 cells wide and 10 high.
inline constexpr double folio_width_cells = 15, folio_height_cells = 10;
// The face a new text is written in: the program's usual face, whatever the machine.
inline constexpr const char* default_text_face = "Arial";

// A box in cell units on one folio: left to right, top to bottom.
struct item_box {
    double left = 0, right = 0, top = 0, bottom = 0;
    // Overlapping in x and in y (touching counts).
    bool overlaps(const item_box& o) const {
        return left <= o.right && right >= o.left && top <= o.bottom && bottom >= o.top;
    }
    bool contains(double x, double y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};
// The smallest box holding both.
item_box united(const item_box& a, const item_box& b);

// A rubber band from `a` to `b` (world units) as a box in cell units of `folio`.
item_box band_in_cells(world_point a, world_point b, int folio);
// A world point in cell units of a folio.
world_point world_in_cells(world_point p, int folio);

// An item of width w and height h at (x, y) kept inside its folio: if (x + w) 10 >= 150 then
// x = 15 - w; if x 10 <= 0 then x = 0.1; the same downwards with 10 and y.
void keep_inside_folio(double& x, double& y, double w, double h);

// True for an unused entry: its text is blank.
bool text_unused(const text_item& t);
// The box a text covers (a centred text spreads half its width on each side of x).
item_box box_of(const text_item& t);
// The lines of a stored text, separated by CR LF (a lone CR or LF too), trailing blanks
// removed from each; the blank padding of the field makes no line of its own.
std::vector<std::string> text_lines(std::string_view text);
// The text as the editor shows it (lines joined by "\n", padding dropped), and back as stored
// (lines joined by CR LF).
std::string text_for_editing(std::string_view stored);
std::string text_for_storing(std::string_view edited);
// The number of stored characters of an edited text (a line break counts two), and the text
// cut to at most `limit` of them.
std::size_t stored_length(std::string_view edited);
std::string cut_to_stored_length(std::string_view edited, std::size_t limit);

// --- the text editor -------------------------------------------------------------------------

// Where a new text goes: the toolbar's text button takes the current cell, (10 column,
// 10 row) in world units on the current folio.
struct text_place {
    double x = 0, y = 0; // world units within the folio
    int folio = 0;
};
text_place new_text_place(const cell_ref& current);

// The entry a new text takes: the first unused entry from 1, else a new one at the end.
// None (0) when the table is full.
std::size_t new_text_entry(const schematic& s);

// What the editor starts from for entry `index` (the table's size for a new entry): a new
// entry has folio, x and y at -1, the default face and size, alignment 0; a reused entry keeps
// its alignment. The fields of an existing text are its own.
text_item text_to_edit(const schematic& s, std::size_t index);

// OK in the editor: `edited` carries the text, face, size, flags and alignment, and its width
// and height in world units as measured on the canvas. A folio, x or y still at -1 takes the
// new text's place; the size is stored in cell units; then the text is kept inside its folio.
// Returns the index written (the table grows for a new entry), 0 when the table is full.
std::size_t store_text(schematic& s, std::size_t index, text_item edited, double width_world,
                       double height_world, const text_place& place);

// --- selection, moving, duplicating, deleting -------------------------------------------------

struct text_selection {
    std::vector<std::size_t> texts; // indices into the text table
    item_box box;                   // their united boxes, cell units
    int folio = -1;
    bool empty() const { return texts.empty(); }
};

// The texts of `folio` (placed, not at x = y = 0, not blank) whose box overlaps `band`.
text_selection select_texts(const schematic& s, const item_box& band, int folio);
// The box of the selection, from the texts as they are now.
void update_box(const schematic& s, text_selection& sel);
// Appends a copy of every selected text; the selection becomes the copies. Copies beyond
// the table's limit are not made (returns how many were).
std::size_t duplicate_texts(schematic& s, text_selection& sel);
// Clears the selected texts (their entries become unused) and empties the selection.
void delete_texts(schematic& s, text_selection& sel);
// Keeps every text inside its folio.
void keep_texts_inside_folios(schematic& s);

// --- drawing ---------------------------------------------------------------------------------

// How a surface shows texts.
struct text_drawing {
    // Em height, in world units, of a one-point font on the surface.
    double world_per_point = millimetres_per_point * 100.0 / 150.0;
    // A text of size p is drawn at p * scale_percent / 100 points: the zoom on the canvas,
    // the print scale on a page.
    double scale_percent = 150;
    // The canvas adds the folio offset, skips texts outside the visible columns and shows
    // texts below 8 points in "Small Fonts"; a page does none of these.
    bool canvas = true;
    double visible_left = -std::numeric_limits<double>::infinity();
    double visible_width = std::numeric_limits<double>::infinity();

    static text_drawing on_canvas(int zoom, double visible_left, double visible_width);
    // A folio page whose one-point font is `world_per_point` page units, at `scale_percent`.
    static text_drawing on_page(double world_per_point, double scale_percent);
};

// The font a text is drawn in on a surface.
font_spec text_font(const text_item& t, const text_drawing& d);
// Draws one text in a colour. Nothing for an unused entry, an unplaced text or sizes that
// are not numbers.
void draw_text(Surface& s, const text_item& t, rgb_colour colour, const text_drawing& d);
// Draws every text of the table (entries from 1) in a colour; on a page only those of
// `folio` (-1: every folio, as the canvas does).
void draw_texts(Surface& s, const schematic& doc, rgb_colour colour, const text_drawing& d,
                int folio = -1);
// The width (the widest line) and height (the lines' heights) of a text in world units, in
// the font it is drawn in.
struct text_extent {
    double width = 0, height = 0;
};
text_extent measure_text(Surface& s, const text_item& t, const text_drawing& d);

} // namespace pelor
