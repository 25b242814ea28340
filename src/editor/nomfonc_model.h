#pragma once
// The model of the functional-name dialog `nomfonc`: which panels show for a component,
// their values, the validity of OK and what OK writes back. The window only shows the
// model's fields, passes the user's changes through the setters and calls apply on OK.

#include "document/schematic.h"
#include "editor/instances.h"
#include "editor/naming.h"
#include "editor/view.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

inline constexpr int message_ranks_exhausted = 432;
inline constexpr int message_strip_number_unknown = 454;
inline constexpr int message_strip_number_taken = 455;

enum class sensor_panel { none, temperature, pressure, level };

// Set-points of a sensor, and their preset encoding (stored negative):
// temperature -(zone * 10000 + (set-point 2 + 20) * 100 + (set-point 1 + 20)),
// pressure -(set-point 2 * 100 + set-point 1).
struct sensor_settings {
    int zone = 0;       // 0..2 (temperature)
    int set_point1 = 0; // -20..60 (temperature), 0..99 (pressure)
    int set_point2 = 0; // not below set-point 1
};
int encode_sensor_preset(sensor_panel kind, const sensor_settings& v);
sensor_settings decode_sensor_preset(sensor_panel kind, int preset);

struct nomfonc_model {
    cell_ref where;
    int symbol = -1;
    int instance = 0;
    int orientation = 0;

    // Name panel (`Liste1`, `DéfilementH1`, `Etiquette1`) and nomenclature box `nomencla`;
    // both hidden for symbols of behaviour 5 or 51.
    bool name_panels = true;
    std::vector<std::string> prefixes; // two characters each, as listed
    bool prefix_list_enabled = false;
    int prefix_index = 0;
    int number = 1;           // 1..400
    std::string nomenclature; // 30 characters, the first five are the padded name

    // Rank panel (`DéfilementH2`).
    bool rank_panel = false;
    bool rank_enabled = true; // off for timers, whose rank is fixed
    int rank = 0;             // 1..9
    int rank_message = 0;     // 432 when every rank of the name is taken
    int own_rank = 0;         // the component's rank when it already carries the name

    // Delay panel (`DéfilementH3`) of timers: 1..3600 seconds.
    bool delay_panel = false;
    int delay = 1;
    // The delay panel sets a pulse counter's preset (a number of pulses) instead.
    bool counter = false;

    // Temperature (`Option1`, `DéfilementH4`, `DéfilementH5`) or pressure
    // (`DéfilementH6`, `DéfilementH7`) panel.
    sensor_panel sensor = sensor_panel::none;
    sensor_settings settings;

    // Terminal numbers: boxes `Texte1(1..4)` of terminal components ("De"), or the strip
    // panel (`ListeModifiable2`) of terminal strips ("X"). terminals[k - 1] is stored text k.
    bool terminal_boxes = false;
    bool strip_panel = false;
    std::array<bool, 4> terminal_present{}; // by stored text 1..4
    std::array<std::string, 4> terminals;
    std::vector<int> strip_list; // the numbers used on the strip
    int selected_terminal = 0;   // 1..4, 0 none
    int strip_message = 0;       // 454 or 455 shown in the dialog

    // "Ext. de l'armoire" (`Coche1`) and the cable combo `ListeModifiable1`.
    bool outside = false;
    std::string cable_name; // at most 5 characters
    std::vector<std::string> cable_names;

    // How the name is checked: single-prefix symbols own it, "S" symbols may share it,
    // symbols with several other prefixes are not checked.
    enum class rule { unique, shared, unchecked };
    rule name_rule = rule::unchecked;

    naming_tables tables; // derived from the cells when the dialog opened

    // The name shown in `Etiquette1`: the chosen prefix followed by the number.
    std::string name() const;
    // The two terminal numbers shown by the rank panel: the rank followed by the second
    // character of terminal labels 1 and 2 (rank 1 with X3 and X4 gives 13 and 14).
    std::array<std::string, 2> rank_terminals() const;
    std::array<std::string, 2> rank_suffixes; // second characters of terminal labels 1, 2
};

// A double click on a component (not on a connection point).
enum class rename_action {
    none,             // an empty cell
    open_dialog,      // open_nomfonc with the cell's name
    keep_name,        // programmable-relay cells ("Ze" names) keep their name
    black_box_dialog, // black-box cells open their own dialog
};
rename_action double_click_action(const schematic& s, const symbol_list& symbols,
                                  const cell_ref& where);

// Opens the dialog for the component in a cell, starting from a name (the carried name or
// the cell's own; empty: the symbol's first prefix).
nomfonc_model open_nomfonc(const schematic& s, const symbol_list& symbols, const cell_ref& where,
                           std::string_view starting_name);

// The user picks a prefix or a number: the name changes, the rank and the strip follow.
void set_name(nomfonc_model& m, const schematic& s, const symbol_list& symbols, int prefix_index,
              int number);
// The rank bar.
void set_rank(nomfonc_model& m, int rank);
// The set-point bars keep set-point 2 not below set-point 1.
void set_sensor(nomfonc_model& m, const sensor_settings& v);
// The nomenclature box: its first five characters stay the padded name.
void set_nomenclature(nomfonc_model& m, std::string_view text);
// A click on a strip terminal (1..4): message 454 when its number is not in the list.
int select_strip_terminal(nomfonc_model& m, int k);
// A number typed for the selected strip terminal: message 455 when already on the strip;
// otherwise the terminal takes it (four digits packed).
int set_strip_number(nomfonc_model& m, int number);
// A terminal component's box (1..4) typed text, at most 3 characters.
void set_terminal_box(nomfonc_model& m, int box, std::string_view text);

struct nomfonc_check {
    bool ok_enabled = true;
    bool name_taken = false;
    bool rank_taken = false;
};
// OK is disabled while the name is owned by another component (single-prefix symbols; for
// sharing symbols, another component that may not share it) or the chosen rank is used by
// another contact.
nomfonc_check validate_nomfonc(const nomfonc_model& m);

// OK: writes the name, rank, preset, nomenclature line, terminal texts, outside flag and
// cable name back to the schematic; a new cable name is appended to cable_table. Renaming a
// component of library section 21 renumbers the equipotentials (its name links nets).
void apply_nomfonc(schematic& s, const symbol_list& symbols, const nomfonc_model& m);

} // namespace pelor
