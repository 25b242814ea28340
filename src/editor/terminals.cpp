/*
 * Stores, reads and places the terminal numbers of terminal strips and terminal components.
 * Numbers live as short texts in a cell's side record: three digits at most as typed, four digits
 * packed behind a mark character. strip_numbers gathers a strip's numbers over every folio,
 * number_new_terminals continues them for a component's unnumbered terminals, and
 * terminal_labels_of turns the stored texts into canvas positions. The box helpers map dialog
 * boxes 1..4 onto connection positions, so a box is offered only when the symbol connects there.
 */
#include "editor/terminals.h"

#include "common/codepage.h"
#include "common/numerics.h"

#include <algorithm>

namespace pelor {

inline constexpr char packed_mark = 31;
// The most numbers one strip can hold.
inline constexpr int strip_slots = 51;

std::string pack_terminal_number(int number) {
    if (number <= 0) return {};
    // Example: 1234 gives codes 31, 12, 34. Anything above 9999 falls through to the cap below and
    // is stored as "999".
    if (number >= 1000 && number <= 9999)
        return {packed_mark, static_cast<char>(number / 100), static_cast<char>(number % 100)};
    return std::to_string(std::min(number, 999));
}

int unpack_terminal_number(std::string_view stored) {
    // Readers trim blanks: a packed number ending in 32 (a blank) may come back two long.
    if (stored.size() >= 2 && stored[0] == packed_mark)
        return static_cast<unsigned char>(stored[1]) * 100 +
               (stored.size() >= 3 ? static_cast<unsigned char>(stored[2]) : 32);
    if (terminal_text_empty(stored)) return 0;
    return static_cast<int>(vb_val(stored));
}

bool terminal_text_empty(std::string_view stored) {
    // Three code-0 characters count as empty, like a blank text.
    if (stored.size() == 3 && stored[0] == 0 && stored[1] == 0 && stored[2] == 0) return true;
    return trim(stored).empty();
}

std::string terminal_number_text(std::string_view stored) {
    // Packed texts are shown as decimal digits; anything else as trimmed and typed, even if it is
    // not a number.
    if (stored.size() >= 2 && stored[0] == packed_mark)
        return std::to_string(unpack_terminal_number(stored));
    if (terminal_text_empty(stored)) return {};
    return trim(stored);
}

std::array<std::string, 4> terminal_texts(const schematic& s, const cell_ref& c) {
    const black_box& b = s.black_box_grid[c.folio][c.column][c.row];
    return {b.pin_label[1], b.pin_label[2], b.pin_label[3], b.pin_label[4]};
}

int terminal_box_position(int box, bool right_side, int orientation) {
    static constexpr int h_left[4] = {5, 1, 13, 8}, h_right[4] = {6, 2, 14, 7};
    static constexpr int v_left[4] = {8, 13, 1, 5}, v_right[4] = {7, 14, 2, 6};
    // Boxes outside 1..4 give position 0. Orientation 1 uses the vertical tables; any other value
    // the horizontal ones.
    if (box < 1 || box > 4) return 0;
    if (orientation == 1) return right_side ? v_right[box - 1] : v_left[box - 1];
    return right_side ? h_right[box - 1] : h_left[box - 1];
}

int terminal_box_of_text(int k, int orientation) {
    // Horizontally the order runs backwards: text 1 goes to box 4, text 4 to box 1.
    return orientation == 1 ? k : 5 - k;
}

bool terminal_box_present(const symbol_definition& def, int box, int orientation) {
    const int a = terminal_box_position(box, false, orientation);
    const int b = terminal_box_position(box, true, orientation);
    // The connection list holds at most eight positions, ending at the first 0.
    for (int i = 0; i < 8; ++i) {
        const int p = def.connection_list[i];
        if (p == 0) break;
        if (p == a || p == b) return true;
    }
    return false;
}

std::vector<int> strip_numbers(const schematic& s, std::string_view strip_name) {
    const std::string wanted = trim(strip_name);
    std::vector<int> numbers;
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < edit_columns; ++col)
            for (int row = 0; row < edit_rows; ++row) {
                const cell& c = s.at(f, col, row);
                if (c.symbol < 0 || trim(c.functional_name) != wanted) continue;
                for (const std::string& t : terminal_texts(s, {f, col, row})) {
                    const int n = unpack_terminal_number(t);
                    // The cap counts numbers in scan order (folio, column, row), so later ones are
                    // dropped before sorting; duplicates are kept.
                    if (n != 0 && static_cast<int>(numbers.size()) < strip_slots)
                        numbers.push_back(n);
                }
            }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<int> number_new_terminals(const schematic& s, std::string_view strip_name,
                                      std::array<std::string, 4>& texts,
                                      const std::array<bool, 4>& present) {
    std::vector<int> numbers = strip_numbers(s, strip_name);
    for (const std::string& t : texts) {
        const int n = unpack_terminal_number(t);
        // The component's own numbers join without duplicates, since it may already sit on the
        // strip and be counted once.
        if (n != 0 && std::find(numbers.begin(), numbers.end(), n) == numbers.end())
            numbers.push_back(n);
    }
    for (int k = 0; k < 4; ++k) {
        if (!present[k] || unpack_terminal_number(texts[k]) != 0) continue;
        if (static_cast<int>(numbers.size()) >= strip_slots) break;
        // Example: strip 3, 7 and texts "", "5", "", "" with the first three present give 8 for
        // text 1 and 9 for text 3.
        const int next =
            (numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end())) + 1;
        texts[k] = pack_terminal_number(next);
        numbers.push_back(next);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<terminal_label> terminal_labels_of(const schematic& s, const cell_ref& c,
                                               double m_height) {
    std::vector<terminal_label> out;
    const cell& x = s.at(c.folio, c.column, c.row);
    // The cell's name itself decides: a leading 'X' marks a strip, a leading "De" a terminal
    // component.
    const bool strip = !x.functional_name.empty() && x.functional_name[0] == 'X';
    const bool part = x.functional_name.rfind("De", 0) == 0;
    if (x.symbol < 0 || (!strip && !part)) return out;
    const std::array<std::string, 4> texts = terminal_texts(s, c);
    const double left = folio_pitch * c.folio + cell_size * c.column;
    const double top = cell_size * c.row;
    for (int k = 1; k <= 4; ++k) {
        const std::string& stored = texts[static_cast<std::size_t>(k - 1)];
        if (terminal_text_empty(stored)) continue;
        // A strip shows numbers only; a "De" component also shows a non-numeric text as typed.
        if (strip && unpack_terminal_number(stored) == 0) continue;
        terminal_label l;
        l.k = k;
        l.text = terminal_number_text(stored);
        if (x.orientation == 1) {
            l.vertical = true;
            l.at = {left + 2.0 * k - m_height, top + 4.8};
            l.centred_on_cell = part;
            if (part) l.at.y = top + 5;
        } else {
            // Example for a strip, k = 1: y = top + 6.7, and each further text lies 2 units
            // higher.
            l.at = {left + 5, strip ? top + 8.7 - 2.0 * k : top + 9 - 2.0 * k + m_height / 2};
        }
        out.push_back(l);
    }
    return out;
}

} // namespace pelor
