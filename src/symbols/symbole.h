#pragma once
// `symbole`: the one routine that draws a symbol definition at a cell centre, on any
// surface: the canvas, the palette, the description preview, the photo panel and printed
// pages. The targets differ only in what they show and in their fonts (symbole_view).

#include "common/surface.h"
#include "symbols/symbol_definition.h"

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace pelor {

// The eight connection positions of a drawn symbol, in the orientation drawn (0 = none).
using connection_points = std::array<int, 8>;

enum class symbole_target {
    canvas,  // Image2: folio offset and visibility test; functional name and terminal labels
    palette, // Image1: palette label; symbol texts in a small font
    preview, // Image7 of the description panel: Arial 8.25
    photo,   // the photo panel: Arial 8.25
    printer, // folio pages and their preview: rest drawing, fixed point sizes
};

// The canvas repaints in two passes: graphics first, then the slow texts.
enum class symbole_half { all, graphics, texts };

struct zoom_font_sizes {
    double symbol = 5.25;   // points: texts, functional names, symbol labels
    double terminal = 3.75; // points: terminal numbers
};
// The font sizes of a canvas zoom (100 .. 350 by 50; 0 reads as 100); none for others.
std::optional<zoom_font_sizes> font_sizes_for_zoom(int zoom);

// Canvas texts never fall below a readable size on the screen. The zoom's point sizes above
// give 4 to 7 pixels at the default zoom; the sizes actually used are the larger of those and
// the readable minimum below, in pixels of a 96-dpi screen. From the default zoom up the
// minimum is held in world units, so that zooming in and printing keep every text in
// proportion to the drawing; below the default zoom it is held in pixels.
inline constexpr int default_zoom = 150;
inline constexpr double reference_pixels_per_mm = 96.0 / 25.4;
inline constexpr double readable_name_pixels = 10; // functional names, equipotential numbers
inline constexpr double readable_small_pixels = 9; // terminal numbers, symbol texts
struct text_ems {
    double name = 0;  // em height in world units: functional names, equipotential numbers
    double small = 0; // terminal numbers and symbol texts
};
text_ems canvas_text_ems(int zoom);

// How a target shows symbols.
struct symbole_view {
    symbole_target target = symbole_target::canvas;
    // Em height, in world units, of a one-point font on this surface.
    double world_per_point = millimetres_per_point * 100.0 / 150.0;
    zoom_font_sizes sizes;        // canvas only: the current zoom's sizes (they pick the face)
    text_ems ems;                 // canvas and printer: the sizes texts are drawn at
    bool terminal_numbers = true; // canvas only: "Visualiser les numéros de bornes"
    // Canvas only: the visible left edge and width (ScaleLeft, ScaleWidth).
    double visible_left = -std::numeric_limits<double>::infinity();
    double visible_width = std::numeric_limits<double>::infinity();
    symbole_half half = symbole_half::all;

    // The canvas at a zoom in percent; the world is one millimetre per unit at 100 %.
    static symbole_view canvas(int zoom, bool terminal_numbers = true);
    // The palette (10 units across 20 mm), the preview and photo panels and printed pages,
    // each given the millimetres that one world unit takes on the device.
    static symbole_view palette(double mm_per_unit = 2.0);
    static symbole_view preview(double mm_per_unit);
    static symbole_view photo(double mm_per_unit);
    static symbole_view printer(double mm_per_unit);
};

// Connection positions: the vertical renumbering (the quarter turn) and its inverse;
// anything outside 1..16 gives 0.
int vertical_position(int position);
int horizontal_position(int position);
// Offset of a position from the cell centre, horizontal orientation (the +-3 square).
std::optional<std::pair<double, double>> position_offset(int position);

// The label shown for a functional name: "-KA1", or empty when the name shows nothing.
std::string functional_name_label(std::string_view nomf, int symbo2);

// The box (world units) that the functional-name label of a canvas or printed symbol takes,
// as `symbole` would draw it with the same arguments; nothing when no label is drawn. The
// canvas clears it to its background under the drawing, so that a conductor routed
// through the name's place does not cross it out.
struct text_box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
std::optional<text_box> functional_name_box(Surface& surface, const symbole_view& view,
                                            std::span<const symbol_definition> table, int symbo2,
                                            double x, double y, int orien, std::string_view nomf,
                                            double feuil);
// A terminal label as printed: "X…" labels take the rank, a leading "0" is dropped.
std::string terminal_label_text(std::string_view label, int rangc);
// A stored symbol text as shown in a simulation state: ".", ".." and ":" are replaced
// (":" by a glyph: the result is "triangle" or "star" marked by glyph below).
enum class state_glyph { none, triangle, star };
struct state_text {
    std::string text;
    state_glyph glyph = state_glyph::none;
};
state_text symbol_text_for_state(std::string_view stored, int etat);

// Draws symbol `symbo2` of `table` with its cell centre at (x, y) (within folio `feuil`
// on the canvas). `couleur` is the colour of everything but the yellow fills and the two
// black glyphs; `orien` 1 is vertical, anything else horizontal; `etat` the simulation
// state 0..4; `rangc` the rank used by "X" terminal labels, 100 hiding every terminal label.
// Returns the eight connection positions in the orientation drawn, or nothing when nothing
// was drawn (index -1 or out of the table, a canvas cell outside the visible range): the
// caller then keeps the positions of its previous call.
std::optional<connection_points> symbole(Surface& surface, const symbole_view& view,
                                         std::span<const symbol_definition> table, int symbo2,
                                         double x, double y, rgb_colour couleur, int orien,
                                         std::string_view nomf, int etat, int rangc, double feuil);

} // namespace pelor
