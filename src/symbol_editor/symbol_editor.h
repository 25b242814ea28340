#pragma once
// glyphor's editor: the custom library browsed record by record, the record being edited,
// the tools that change it, the enabled and checked states of the window's controls, and the
// history of changes for "Annuler" / "Rétablir".
//
// The window forwards its commands and its mouse (in drawing-area units, 0 .. 10 on both
// axes) here and repaints from the state afterwards; nothing of this depends on Qt.
// Dialogs and message boxes go through text_input and user_prompt.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "symbol_editor/primitives.h"
#include "symbol_editor/symbol_texts.h"
#include "symbol_editor/text_measure.h"
#include "symbols/symbol_definition.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pelor {

// The editor's tool modes.
enum tool_mode_value : int {
    tool_off = -1, // a tool was ended
    tool_idle = 0,
    tool_lines = 1,
    tool_rectangles = 2,
    tool_arcs = 3,
    tool_connections = 4,
    tool_labels = 5,
    tool_texts = 6,
    tool_vertical = 10,
};

// The toolbar buttons that show pressed.
enum class tool_button { none, lines, rectangles, arcs, connections, horizontal, vertical };

// The text-input dialog `boitetexte`.
struct text_request {
    std::string prompt; // may hold a line break
    std::string title;
    std::string text; // what the box starts with (trimmed by the dialog)
    int max_length = 0;
};
class text_input {
  public:
    virtual ~text_input() = default;
    // The typed text on OK; `request.text` as it was on cancel.
    virtual std::string ask(const text_request& request) = 0;
};

// The states of the window's controls, kept by the rules.
struct editor_controls {
    bool delete_enabled = false;      // eff_sélection and "bpoubelle"
    bool add_line = true;             // Ajouterligne
    bool add_rectangle = true;        // ajouterrectangle
    bool add_arc = true;              // ajoutcercle
    bool add_button = false;          // "bajout"
    bool paste_enabled = false;       // coller
    bool connections_checked = false; // sélec_connec
    bool labels_checked = false;      // texte_connect
    bool move_texts_checked = false;  // DéplacerT
    // vuev checked (vueh unchecked): the menus dess, co and te hidden, the first toolbar
    // buttons disabled.
    bool vertical = false;
    tool_button pressed = tool_button::none;
    int instruction = 1; // message number shown in Etiquette1
};

class symbol_editor {
  public:
    symbol_editor(std::filesystem::path folder, const message_table& messages, user_prompt& prompt,
                  text_input& input);

    // Start-up: finds the library's end slot and shows record 1. A library that cannot be
    // read is said so; the editor then shows an empty symbol.
    void start();
    // The text metrics of the drawing area (plain metrics until the window gives its own).
    void set_measure(const text_measure& measure) { measure_ = &measure; }
    // The drawing area's side in twips: the font sizes are side / 250 and side / 160.
    void set_area_side(double twips);

    const std::filesystem::path& library_path() const { return library_path_; }
    const symbol_definition& record() const;
    int current_record() const { return current_; }
    // The number of the end record: the maximum of the record scroll bar.
    int last_record() const { return last_; }
    int tool_mode() const { return tool_mode_; }
    int selected_item() const { return selected_; }
    int click_phase() const { return click_phase_; }
    const editor_controls& controls() const { return controls_; }
    const symbol_definition& clipboard() const { return clipboard_; }
    const std::vector<symbol_definition>& table() const { return table_; }
    int text_font_size() const { return text_font_size_; }
    int name_font_size() const { return name_font_size_; }
    // The em heights of the drawing area's texts, in drawing-area units.
    area_fonts fonts() const;

    // What the drawing leaves out because a tool or a dialog shows it itself: the terminal
    // label of a position (0 none) and the held or edited item (1 the name, 2..5 text 1..4,
    // 0 none).
    int label_left_out() const { return label_editing_; }
    int item_left_out() const;
    // True while the held item is shown highlighted at the pointer (not during a dialog).
    bool item_highlighted() const;

    // The texts of the window.
    std::string record_line() const;            // Etiquette2
    std::string comment_line() const;           // Commentaire
    std::string text_menu_caption(int i) const; // textesup(i), i = 0..3
    std::string message(int n) const { return messages_.message(n); }
    // Why a file operation failed, in the user's words (the error numbers of file_error).
    std::string file_failure_text(int code) const;

    // ---- records
    void show_record(int n);

    // ---- drawing tools
    void modify_elements(element_kind kind); // editligne, modifrectangle, modifcercle
    void add_element(element_kind kind);     // Ajouterligne, ajouterrectangle, ajoutcercle
    // A toolbar click, before its action: "bajout" is disabled outside the vertical view.
    void toolbar_clicked();
    void add_button(); // "bajout": adds an element of the current drawing tool
    void delete_selection();

    // ---- the mouse on the drawing area, in drawing-area units
    void pointer_down(double x, double y);
    void pointer_move(double x, double y, bool left_held);
    void pointer_up();

    // ---- connection points and texts
    void connection_tool();  // sélec_connec (a toggle)
    void label_tool();       // texte_connect
    void move_texts_tool();  // DéplacerT
    void edit_text(int i);   // textesup(i)
    void edit_name();        // nomfonctionnel
    void edit_comment();     // Commentaires, a click on the comment label
    void text_menu_opened(); // the te menu opened

    // ---- views
    void vertical_view();   // vuev, "bver"
    void horizontal_view(); // vueh, "bhor"

    // ---- the symbol as a whole
    // Saves the current record into the library; false when nothing was written (refused,
    // declined at a warning, or failed: the user was told why).
    bool save();
    void copy();
    // Paste: the current record becomes the clipboard (all but column 0 of the text places).
    void coller2();
    void clear_symbol();
    // Export takes the current record as the clipboard; import replaces the current
    // record by a symbol read from a file (as a paste).
    const symbol_definition& take_for_export();
    void import_symbol(const symbol_definition& def);
    // "Enregistrer" of the export dialog: checks the typed name (a box says what is
    // missing), asks before replacing a file, and writes `preview` as a .syp file in
    // `folder`. A file that cannot be written is said so.
    enum class export_result { written, missing_name, missing_extension, declined, failed };
    export_result export_symbol(const std::filesystem::path& folder, const std::string& name,
                                const symbol_definition& preview);

    // ---- behaviour in trazel's simulation: entry k of behaviour_kinds() (0 none)
    int behaviour() const;
    void set_behaviour(int k);

    // ---- history of the current record
    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    void undo();
    void redo();

  private:
    symbol_definition& rec();
    element_kind current_kind() const { return static_cast<element_kind>(tool_mode_); }
    bool drawing_tool() const;
    void reset_tool();
    void refresh_add_entries(const element_counts& counts);
    void pack();
    void set_instruction(int message) { controls_.instruction = message; }
    // Changes are recorded for the history between these two calls.
    void begin_change();
    void end_change();
    void after_replacement();
    std::string prompt_lines(int first, int second) const;
    void tell_error(int heading, const std::string& detail);

    std::filesystem::path folder_;
    std::filesystem::path library_path_;
    const message_table& messages_;
    user_prompt& prompt_;
    text_input& input_;
    simple_text_measure plain_measure_;
    const text_measure* measure_ = &plain_measure_;

    std::vector<symbol_definition> table_; // entries 0..200, record k in entry k
    symbol_definition clipboard_;
    int current_ = 1;
    int last_ = 1;
    int tool_mode_ = tool_idle;
    int selected_ = -1;
    int click_phase_ = 0;
    int label_editing_ = 0; // terminal position whose label dialog is open
    int dialog_item_ = 0;   // 1 name, 2..5 text 1..4 while its dialog is open
    double side_twips_ = 3000;
    int text_font_size_ = 12;
    int name_font_size_ = 14;
    editor_controls controls_;

    std::vector<symbol_definition> undo_;
    std::vector<symbol_definition> redo_;
    symbol_definition before_; // the record when the change in progress began
    bool changing_ = false;
};

} // namespace pelor
