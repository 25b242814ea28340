#pragma once
// Frames: dash-dotted rectangles drawn on a folio to group parts of a schematic. They are
// added at the current cell, selected with the rubber band together with components and
// texts, moved, duplicated, deleted and resized by one of their four edges.
//
// A frame keeps its corner and size in cell units (world x = 10 x + 160 folio, world
// y = 10 y); its folio is the last of the record's seven small integers. Elements 0 and 1 of
// the rectangle table are not frames.
//
// The selection of texts and frames moves as one: item_selection and the item_drag below.

#include "common/surface.h"
#include "document/schematic.h"
#include "editor/texts.h"
#include "editor/view.h"

#include <limits>
#include <optional>
#include <vector>

namespace pelor {

inline constexpr std::size_t first_frame = 2;
// The rectangle table holds at most this many entries (elements 0 and 1 included).
inline constexpr std::size_t max_frame_entries = 1000;
// A new frame: 0.1 cell inside the current cell's corner, 0.51 cell square.
inline constexpr double new_frame_inset = 0.1, new_frame_size = 0.51;
// How near an edge (world units) the pointer names it.
inline constexpr double edge_reach = 0.3;

int frame_folio(const rectangle_item& r);
void set_frame_folio(rectangle_item& r, int folio);
// The box a frame covers; a negative width or height (a damaged file) counts from the
// other side.
item_box box_of(const rectangle_item& r);
// True for an element that is a frame: from index 2, on a folio, with a finite box.
bool is_frame(const schematic& s, std::size_t index);

// The toolbar's frame button: a frame at (column + 0.1, row + 0.1) of the current cell, 0.51
// by 0.51 on its folio. Returns its index, 0 when the table is full.
std::size_t add_frame(schematic& s, const cell_ref& current);

struct frame_selection {
    std::vector<std::size_t> frames;
    item_box box;
    int folio = -1;
    bool empty() const { return frames.empty(); }
};
// The frames of `folio` whose box overlaps `band`.
frame_selection select_frames(const schematic& s, const item_box& band, int folio);
// A selection of one frame (a new one, to be resized at once).
frame_selection only_frame(const schematic& s, std::size_t index);
void update_box(const schematic& s, frame_selection& sel);
// Appends a copy of each selected frame; the selection becomes the copies.
std::size_t duplicate_frames(schematic& s, frame_selection& sel);
// Removes the selected frames from the table and empties the selection.
void delete_frames(schematic& s, frame_selection& sel);
// Keeps every frame inside its folio (as texts are), its size made positive first.
void keep_frames_inside_folios(schematic& s);

// Resizing by an edge.
enum class frame_edge { none, left, right, top, bottom };
// The edge of a frame under the pointer (world units): within `reach` across the edge and
// strictly between the two others along it; the last edge that holds wins (left, right,
// top, bottom).
frame_edge frame_edge_at(const rectangle_item& r, double x, double y, double reach = edge_reach);
// Moves an edge by (dx, dy) cell units: the left and top edges move the corner and keep the
// opposite edge in place; the right and bottom edges change the size.
void resize_frame(rectangle_item& r, frame_edge edge, double dx, double dy);
// After a resize: a frame dragged past its opposite edge is turned the right way round.
void normalise_frame(rectangle_item& r);

// How a surface shows frames.
struct frame_drawing {
    bool canvas = true; // folio offset and visibility test
    double visible_left = -std::numeric_limits<double>::infinity();
    double visible_width = std::numeric_limits<double>::infinity();
    static frame_drawing on_canvas(double visible_left, double visible_width);
    static frame_drawing on_page();
};
// A frame as four dash-dotted lines of width 1 in a colour; the line style comes back solid.
// `solid` draws it unbroken (a selected frame being resized).
void draw_frame(Surface& s, const rectangle_item& r, rgb_colour colour, const frame_drawing& d,
                bool solid = false);
// Every frame of the table; on a page only those of `folio` (-1: every folio).
void draw_frames(Surface& s, const schematic& doc, rgb_colour colour, const frame_drawing& d,
                 int folio = -1);
// One edge of a frame as a solid line (the edge under the pointer, in red).
void draw_frame_edge(Surface& s, const rectangle_item& r, frame_edge edge, rgb_colour colour);

// --- texts and frames together -----------------------------------------------------------------

struct item_selection {
    text_selection texts;
    frame_selection frames;
    bool empty() const { return texts.empty() && frames.empty(); }
    // The press point (cell units of the selection's folio) lies in a selected box.
    bool grabs(double x, double y) const;
};

// The texts and frames of a rubber band on `folio`, each kind when its filter is on.
item_selection select_items(const schematic& s, const item_box& band, int folio, bool texts,
                            bool frames);

// A drag of the selected texts and frames: where each was when the press came.
struct item_drag {
    struct origin {
        double x = 0, y = 0;
        int folio = 0;
    };
    std::vector<origin> texts, frames;
};
// Starts a drag; with `duplicate` the selected items are copied first and the copies move.
item_drag start_item_drag(schematic& s, item_selection& sel, bool duplicate);
// The offset, in cells, of items dragged with the pointer from `press` to `now` (world
// units) and from folio `from` onto folio `to`: the world displacement, less 16 cells for
// each folio crossed, so that the items stay under the pointer.
world_point item_offset(world_point press, world_point now, int from, int to);
// Puts each selected item at its origin moved by (dx, dy) cell units onto `folio`.
void drag_items(schematic& s, item_selection& sel, const item_drag& drag, double dx, double dy,
                int folio);
// What a press on the selected texts and frames started: a drag (the tables as they were
// kept, to go back to when the move is refused or comes to nothing) or the resizing of the
// one selected frame by an edge.
struct item_gesture {
    std::optional<item_drag> drag;
    world_point press{}; // world units
    int press_folio = 0;
    bool moved = false;
    std::vector<text_item> texts_before;
    std::vector<rectangle_item> frames_before;
    frame_edge edge = frame_edge::none; // under the pointer, or being dragged
    bool resizing = false;
    world_point last{}; // the pointer at the last step of a resize
    bool active() const { return drag.has_value() || resizing; }
};
// Starts dragging the selection from `press`, keeping the tables as they were first.
void begin_item_drag(schematic& s, item_selection& sel, item_gesture& g, world_point press,
                     int folio, bool duplicate);
// Puts the tables back as they were when the drag began, and ends it.
void cancel_item_drag(schematic& s, item_gesture& g);

// The end of a move: every text and frame is kept inside its folio.
void finish_item_move(schematic& s);

// The copies of the text and frame tables kept with the live ones follow them.
void refresh_item_backups(schematic& s);

} // namespace pelor
