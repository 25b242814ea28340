#pragma once
// The terminal-block sheet of one strip: a row per terminal (and per protective conductor of
// a cable) with the components reached on each side, the cables drawn beside the rows. The
// same rows are drawn on a printed page and, larger, in the "folio-bornier" window; only the
// geometry differs.

#include "common/message_table.h"
#include "common/surface.h"
#include "document/schematic.h"
#include "printing/page_context.h"
#include "printing/terminal_blocks.h"

#include <string>
#include <vector>

namespace pelor {

// A row of the sheet: a terminal, or the protective conductor (PE) of a cable.
struct terminal_row {
    const terminal_record* terminal = nullptr; // null for a PE row
    int cable = 0;                             // the cable_table entry carried, 0 none
    bool pe() const { return terminal == nullptr; }
};
inline constexpr int terminal_sheet_rows = 100;

// One row per used terminal in ascending numbers, each carrying the cable named by its
// reference; a PE row just below the last row of every cable with a protective conductor.
std::vector<terminal_row> terminal_rows(const schematic& s, const terminal_strip& strip);

// A destination as written: "KM1-A1", the name alone when it has no label, the label alone
// without a name; packed terminal numbers are written as numbers. Empty when the entry is
// skipped.
std::string destination_text(const terminal_destination& d);
// The components inside the cabinet, each followed by two blanks while the text stays
// narrower than `limit` in the surface's font.
std::string inside_destinations(const Surface& s, const terminal_record& t, double limit);
// The components outside, each followed by its description from the nomenclature.
std::string outside_destinations(const Surface& s, const schematic& doc, const terminal_record& t,
                                 double limit);
// The label of a cable as written beside its rows.
std::string cable_label(const cable_item& c, int rows);

// Where things go, relative to the centre column c.
struct terminal_sheet_layout {
    double centre = 54;
    double header_y = 5, caption_y = 9;
    double header_points = 5.5, body_points = 4;
    std::array<double, 7> header_x{-40, -18, 0, 17, 30, 50, 60}; // the "Bornes" one is centred
    std::array<int, 7> header_messages{268, 269, 270, 271, 272, 271, 273};
    double first_row_top = 10, row_height = 1.5;
    double box_half_width = 10, stub = 5;
    double name_x = -5, name_dy = 0.2;
    double equipotential_end = -16, inside_end = -20;
    double outside_x = 17, outside_x_with_cable = 55;
    double inside_limit = 70, outside_limit = 170;
    double cable_from = 20, cable_to = 48, cable_left = 24, cable_right = 44, cable_step = 0.4;
    double number_right = 50, number_left = 17, cable_label_x = 30;
    rgb_colour equipotential_colour = colour_black, number_colour = colour_black;
    bool coloured_pe = false; // the window fills PE boxes green over yellow
    double right_edge = 1e9;  // texts are cut here
    double bottom_edge = 1e9; // rows reaching below are not drawn

    static terminal_sheet_layout page(double page_width);
    static terminal_sheet_layout window(double scale_width);
};

// Draws the headers and the rows of a strip; `caption` is centred above the rows.
void draw_terminal_sheet(Surface& s, const schematic& doc, const message_table& messages,
                         const terminal_strip& strip, std::string_view caption,
                         const terminal_sheet_layout& layout, double world_per_point);

// The printed page of a strip: the frame labelled with message 267 and the strip's
// nomenclature line, then the sheet.
void draw_terminal_block_page(Surface& s, const page_context& ctx, const terminal_strip& strip,
                              double page_width);

} // namespace pelor
