#pragma once
// The model of the black-box dialog `Bornenoire`: the block as a picture of one unit per
// cell, its title, and the pin being labelled. The window shows the model, passes the
// user's clicks and typing through these functions and writes the model back when it
// closes ("Retour").
//
// Picture units: the block's cells as they lie on the folio, x across and y down, one unit
// per cell. Horizontal blocks have their pins on the left edge of the left column and the
// right edge of the right column; vertical blocks on the top edge of the top row and the
// bottom edge of the bottom row.

#include "document/schematic.h"
#include "editor/black_boxes.h"

#include <optional>
#include <string>
#include <vector>

namespace pelor {

struct bornenoire_model {
    black_box_block block;
    std::vector<black_box> work;                      // the side records, parallel to block.cells
    std::string title;                                // `Texte2`
    std::size_t title_limit = black_box_title_length; // model rows x 6, at most 25

    // The pin being labelled: `Texte1` shows beside it; OK and the outside box are
    // enabled and "Retour" disabled meanwhile.
    int cell = -1;     // index into block.cells; -1 when no pin is selected
    int pin = -1;      // 0..3
    std::string label; // `Texte1`, at most 3 characters

    bool outside = false; // `Coche1` "Ext. de l'armoire": the cable panel shows
    std::string cable;    // `ListeModifiable1`, at most 5 characters
    std::vector<std::string> cable_names;

    bool editing() const { return cell >= 0; }
    // The side (0 or 2) of a cell of the picture.
    int side_of(int cell_index) const;
};

bornenoire_model open_bornenoire(const schematic& s, const black_box_block& block);

// Where pin k of a cell sits in the picture: its circle, the end of its stroke outside the
// block, and where its label goes (for a left or top pin the label starts there, for a
// right or bottom pin it ends there).
struct pin_place {
    double x = 0, y = 0;               // the circle, radius 0.05
    double stroke_x = 0, stroke_y = 0; // the outer end of the stroke
    double label_x = 0, label_y = 0;
    double box_x = 0, box_y = 0; // the centre of `Texte1` while the pin is labelled
};
pin_place pin_place_of(const bornenoire_model& m, int cell_index, int pin);
// The block's outline in the picture.
struct picture_box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
picture_box outline_of(const bornenoire_model& m);

// A click in the picture: the pin hit, if any. The cell is the whole unit under the point;
// across the pins the tenth of the cell 2 or 3 hits a left or top pin, 6 or 7 a right or
// bottom one; along them the tenths 1-2, 3-4, 5-6, 7-8 select pins 0 to 3.
struct pin_hit {
    int cell = -1;
    int pin = -1;
};
std::optional<pin_hit> pin_at(const bornenoire_model& m, double x, double y);

// Selects a pin: `Texte1` takes its label, the cable combo its cable.
void select_pin(bornenoire_model& m, const pin_hit& hit);
// The title as typed, cut to the limit.
void set_title(bornenoire_model& m, std::string_view text);
// OK: the label is stored (trimmed, at most 3 characters; the pin is used when it is not
// empty); the pin takes the cable name when the block is outside the cabinet, and every
// cell the outside flag; the pin is no longer selected.
void commit_pin(bornenoire_model& m);

// "Retour": writes the model back to the schematic (write_block_records).
block_edit_result close_bornenoire(schematic& s, const symbol_list& symbols,
                                   const bornenoire_model& m);

} // namespace pelor
