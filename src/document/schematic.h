#pragma once
// The live tables of the open schematic.
//
// One value type holds every table of the document; the main window owns one, other open
// schematics are parked in working copies. Indices keep their documented ranges because
// every rule speaks in them: folio 0..2, column 0..15, row 0..10 (the editor uses columns
// 0..14 and rows 0..9), conductors 1..400 (row 0 unused), instances 0..400.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

inline constexpr int folio_count = 3;
inline constexpr int grid_columns = 16; // 0..15 stored, 0..14 edited
inline constexpr int grid_rows = 11;    // 0..10 stored, 0..9 edited
inline constexpr int max_conductor = 400;
inline constexpr int max_instance = 400;
inline constexpr int instance_columns = 21;
inline constexpr int functional_name_count = 401;

// Document modes.
enum document_mode_value : int {
    mode_normal = 0,
    mode_exercise_by_number = 1,
    mode_exercise_file = 2,
    mode_author = 4,
};

// One cell of the placement grid. Texts are UTF-8, at most their stored length.
struct cell {
    int symbol = -1;                  // index into the symbol table; -1 empty; 200 and above custom
    int orientation = -1;             // 0 horizontal, 1 vertical, -1 empty
    std::array<int, 9> cell_values{}; // [1..8] connection positions as drawn; [0] unused
    int instance = 0;
    std::string functional_name; // String*5: prefix (2) + number (3)
    int rank = 0;
    int preset = 0; // delay, sensor code, or 1000 + model on black-box cells

    bool operator==(const cell&) const = default;
};

// Extra data of the component in a cell (black boxes, cables, outside-cabinet flag).
struct black_box {
    int side = 0;                          // 0 left/top column, 2 right/bottom
    std::array<int, 5> pin_used{};         // 1 when pin k is labelled
    std::array<std::string, 5> pin_label;  // String*3 each
    std::string title;                     // String*25
    int outside = 0;                       // -1 outside the cabinet
    std::array<std::string, 9> cable_name; // String*5 each

    bool empty() const;
    bool operator==(const black_box&) const = default;
};

// One conductor: columns 0..19 of the conductor table, all Singles.
struct conductor {
    float equipotential = 0;  // column 0
    float start_instance = 0; // column 1; 0 = free row
    float start_point = 0;    // column 2
    float end_instance = 0;   // column 3
    float end_point = 0;      // column 4
    // Columns 5..16: six vertices (x, y) in world units from start to end. A negative x of
    // the first vertex marks inner vertices placed by hand.
    std::array<float, 12> vertices{};
    float colour = 0;      // column 17, RGB number
    float start_folio = 0; // column 18
    float end_folio = 0;   // column 19

    // Column access in the stored order (0..19).
    float column(int k) const;
    void set_column(int k, float v);
    bool operator==(const conductor&) const = default;
};

// A free text on a folio (editor/texts.h has its rules).
struct text_item {
    std::string text; // String*255; lines separated by CR LF; blank = an unused entry
    int folio = -1;   // 0..2; -1 until the text is first placed
    // Cell units: left edge (the centre of centred lines) and top; world x = 10 x + 160 folio.
    double x = 0, y = 0;
    double width = 0, height = 0; // its box in cell units, as last measured on the canvas
    float size = 0;               // points at 100 % zoom
    std::string font;             // String*30
    int bold = 0, underline = 0, italic = 0; // -1 true
    int alignment = 0;                       // 0 lines start at x, 1 lines centred on x
    bool operator==(const text_item&) const = default;
};

// A frame (editor/frames.h): ints[6] is its folio; the other integers are kept as read.
struct rectangle_item {
    double x = 0, y = 0, width = 0, height = 0; // cell units
    std::array<std::int32_t, 2> longs{};
    std::array<int, 7> ints{};
    bool operator==(const rectangle_item&) const = default;
};

struct cable_item {
    std::string name;          // String*5
    std::string cross_section; // String*4, mm²
    int flag = 0;              // -1 "G", 0 "x"
    std::string type;          // String*20
    bool operator==(const cable_item&) const = default;
};

struct title_block {
    std::string name;       // String*30
    std::string title;      // String*50
    std::string comments;   // String*1024
    std::string first_name; // String*20
    bool operator==(const title_block&) const = default;
};

using cell_grid_t = std::array<std::array<std::array<cell, grid_rows>, grid_columns>, folio_count>;
using black_box_grid_t =
    std::array<std::array<std::array<black_box, grid_rows>, grid_columns>, folio_count>;
using instance_row = std::array<int, instance_columns>;

// The live tables.
struct schematic {
    cell_grid_t cell_grid;
    black_box_grid_t black_box_grid;
    // Rebuilt from the cells, never saved: column 0 state, 1..18 equipotentials at the
    // connection points, 19 symbol (-1 free row), 20 timer counter (-1 idle).
    std::array<instance_row, max_instance + 1> instance_table{};
    std::array<conductor, max_conductor + 1> conductor_table{};
    int conductor_count = -1;
    int highest_instance = 0;
    std::array<std::string, functional_name_count> functional_names; // String*30
    std::vector<text_item> text_table{1};
    std::vector<text_item> text_backup{1};
    std::vector<rectangle_item> rectangle_table{2};
    std::vector<rectangle_item> rectangle_state{2};
    std::vector<cable_item> cable_table{1};
    title_block title;
    std::array<std::string, 21> tag_names; // String*5, derived
    // Kept as read from the main file and written back.
    std::int16_t author_word = 0;
    std::array<std::uint8_t, 22> reserved{};
    std::int16_t reserved_tail = 0;

    schematic();

    cell& at(int folio, int column, int row) { return cell_grid[folio][column][row]; }
    const cell& at(int folio, int column, int row) const { return cell_grid[folio][column][row]; }

    // Empties every table, as at start-up and for a new document.
    void clear();
};

// Sets every cell to symbol -1, orientation -1, values 1..3 to 0, instance 0 and an empty
// functional name; rank, preset and the other values keep their contents.
void clear_cell_grid(cell_grid_t& grid);

// The highest row 400..1 whose start point (column 2) is set, or -1.
int highest_conductor_row(const std::array<conductor, max_conductor + 1>& table);

// Keeps rows 1..conductor_count complete (both ends set), drops conductors joining a point
// to itself, closes the gaps keeping the order, and recomputes conductor_count.
void compact_conductors(schematic& s);

// Empties the instance table: every row free (symbol -1), timers idle.
void clear_instance_table(schematic& s);

// The nomenclature line of a name: the line whose first five characters (trimmed) equal
// it, else the first empty line receives the name padded to five characters. Returns the
// line index, -1 when every line is taken by other names.
int register_nomenclature_line(schematic& s, std::string_view name);
int find_nomenclature_line(const schematic& s, std::string_view name);

// Gives every name borne by a component its nomenclature line (description blank), so
// that the bill of materials lists every named component, whatever wrote the schematic.
// Returns how many lines were added.
int complete_nomenclature(schematic& s);

} // namespace pelor
