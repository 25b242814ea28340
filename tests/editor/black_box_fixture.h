#pragma once
// Black boxes over the shipped library and the shipped Macrocop.mac: placing a model from
// its palette symbol, labelling pins through the dialog's model, and a textbook circuit that
// runs a lamp through a programmable controller drawn as a black box, its push button
// outside the cabinet on a cable.

#include "document/macro_table.h"
#include "editor/black_box_form.h"
#include "editor/black_boxes.h"
#include "editor/cables.h"
#include "simulator/library_circuit.h"

#include <filesystem>
#include <stdexcept>

namespace pelor::test {

// The palette symbols of the shipped models 1..7 are entries 120..126.
inline constexpr int first_black_box_symbol = 120;
inline constexpr int shipped_model_count = 7;
inline constexpr int controller_model = 7; // "Automate 2 x 5"

inline macro_table shipped_macros() {
    return read_macro_table(std::filesystem::path(PELOR_TEST_HOME) / "Macrocop.mac");
}

// Places model `model` with its palette symbol, clicked at a cell.
inline black_box_block place_model(schematic& s, const symbol_list& symbols,
                                   const macro_table& macros, int model, const cell_ref& at,
                                   int orientation = 0) {
    const auto r =
        place_black_box(s, symbols, macros, first_black_box_symbol + model - 1, orientation, at);
    if (r.status != black_box_status::done) throw std::logic_error("black box not placed");
    return r.block;
}

// The index in block.cells of the cell at (column, row) from the block's top-left cell.
inline int block_index(const black_box_block& b, int column, int row) {
    for (std::size_t i = 0; i < b.cells.size(); ++i)
        if (b.cells[i].column == b.first.column + column && b.cells[i].row == b.first.row + row)
            return static_cast<int>(i);
    throw std::logic_error("no such cell in the block");
}

// Labels one pin as the dialog does (click, type, OK, "Retour").
inline block_edit_result label_pin(schematic& s, const symbol_list& symbols,
                                   const black_box_block& b, int column, int row, int pin,
                                   const std::string& label, const std::string& cable = {}) {
    bornenoire_model m = open_bornenoire(s, b);
    select_pin(m, {block_index(b, column, row), pin});
    m.label = label;
    if (!cable.empty()) {
        m.outside = true;
        m.cable = cable;
    }
    commit_pin(m);
    return close_bornenoire(s, symbols, m);
}

// The part of a block cell, for wiring it like any component.
inline part block_part(const schematic& s, const black_box_block& b, int column, int row) {
    const cell_ref& r = b.cells[static_cast<std::size_t>(block_index(b, column, row))];
    return {s.at(r.folio, r.column, r.row).instance, r.folio, r.column, r.row};
}

// Mains L -> controller pin "L" (left, first cell) ... pin "L" (right, first cell) -> push
// button S1 outside the cabinet on cable W1 -> lamp H1 -> mains N. The controller passes
// the phase from one side to the other only through its two pins labelled alike.
struct controller_circuit {
    library_circuit c;
    macro_table macros = shipped_macros();
    part q, s1, h1, left, right;
    black_box_block controller;
    explicit controller_circuit(const std::string& right_label = "L") {
        q = c.place(lib::mains_1ph, 0, 0, 0, "AL");
        s1 = c.place(lib::push_no, 0, 8, 1, "S1");
        h1 = c.place(lib::lamp_230, 0, 10, 1, "H1");
        schematic& s = c.tables();
        // The push button is outside the cabinet, on its cable.
        black_box& outside = s.black_box_grid[0][8][1];
        outside.outside = -1;
        outside.cable_name[0] = "W1";
        add_cable(s, "W1");
        controller = place_model(s, c.symbols(), macros, controller_model, {0, 3, 1});
        label_pin(s, c.symbols(), controller, 0, 0, 0, "L");
        label_pin(s, c.symbols(), controller, 1, 0, 0, right_label, "W1");
        left = block_part(s, controller, 0, 0);
        right = block_part(s, controller, 1, 0);
        c.wire(q, 14, left, black_box_pin_position(0, 0, 0));
        c.wire(right, black_box_pin_position(2, 0, 0), s1, c.point(s1, "X3"));
        c.link(s1, "X4", h1, "X1");
        c.wire(h1, c.point(h1, "X2"), q, 7);
    }
};

} // namespace pelor::test
