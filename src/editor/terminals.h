#pragma once
// Terminal numbers of terminal strips ("X" names) and terminal components ("De" names):
// the four 3-character texts 1..4 of a cell's side record, a four-digit number packed as
// the character of code 31 followed by the characters whose codes are its first and last
// two digits (1234 is codes 31, 12, 34).

#include "document/schematic.h"
#include "editor/instances.h"
#include "editor/view.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

// The stored text of a terminal number: up to three digits as they are, four digits packed;
// 0 or less gives an empty text.
std::string pack_terminal_number(int number);
// The number of a stored text: a packed one unpacked, others read as digits; 0 for an
// empty text, three code-0 characters, or no number.
int unpack_terminal_number(std::string_view stored);
// The text shown: the unpacked number, or the text as typed when it is no number.
std::string terminal_number_text(std::string_view stored);
// True when a stored text shows nothing (empty, blank or three code-0 characters).
bool terminal_text_empty(std::string_view stored);

// The four terminal texts (1..4) of a cell.
std::array<std::string, 4> terminal_texts(const schematic& s, const cell_ref& c);

// Connection positions of the dialog's boxes 1..4, on the left and right sides, in a
// component's orientation: horizontal 5, 1, 13, 8 and 6, 2, 14, 7; vertical 8, 13, 1, 5 and
// 7, 14, 2, 6.
int terminal_box_position(int box, bool right_side, int orientation);
// The box of terminal text k: 5 - k horizontal, k vertical.
int terminal_box_of_text(int k, int orientation);
// True when the symbol has a connection at one of the two positions of a box.
bool terminal_box_present(const symbol_definition& def, int box, int orientation);

// The terminal numbers of one strip (name X n): every non-zero number of every cell
// carrying the name, at most 51 slots, sorted.
std::vector<int> strip_numbers(const schematic& s, std::string_view strip_name);
// Numbers the component's terminals that have none (empty or code 0): the largest number
// of the strip plus 1 each, in the order of the terminals present. Returns the strip's
// numbers afterwards, sorted.
std::vector<int> number_new_terminals(const schematic& s, std::string_view strip_name,
                                      std::array<std::string, 4>& texts,
                                      const std::array<bool, 4>& present);

// The terminal numbers written beside a terminal strip ("X") or terminal component ("De")
// on the canvas (when "Visualiser les numéros de bornes" is checked, not at 100 %).
// `m_height` is the height of "M" in the terminal font, in world units.
struct terminal_label {
    int k = 0; // stored text 1..4
    std::string text;
    world_point at;        // horizontal: x is the centre; vertical: where the turned text starts
    bool vertical = false; // written at 90 degrees
    bool centred_on_cell = false; // vertical "De": centred on the cell's middle y
};
std::vector<terminal_label> terminal_labels_of(const schematic& s, const cell_ref& c,
                                               double m_height);

} // namespace pelor
