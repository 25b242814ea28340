#pragma once
// The main window: the working surface of trazel.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "editor/clipboard.h"
#include "document/macro_table.h"
#include "document/open_schematics.h"
#include "document/preferences.h"
#include "document/schematic.h"
#include "document/session.h"
#include "editor/palette.h"
#include "editor/placing.h"
#include "editor/routing.h"
#include "editor/selection.h"
#include "editor/texts.h"
#include "symbols/library.h"
#include "symbols/symbole.h"
#include "teaching/scenario_run.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QTimer;
class QPainter;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTabBar;
class QToolButton;

namespace pelor {

class check_window;
class class_grading_window;
class behaviour_recorder;

class simulator;
class temperature_panel;
class pressure_panel;
class level_panel;
class equipotential_panel;
class attente;
class canvas_area;
class description_panel;
class palette_widget;
class ouvrirfichier;
class sound_player;
class chronogram_panel;
class photo_panel;
class printing_desk;
class QtSurface;

// What the window needs from the program: loaded once, passed by reference.
struct trazel_context {
    const message_table& messages;
    session& state;
    user_prompt& prompt;
    attente* splash = nullptr;      // may be null (tests)
    sound_player* sounds = nullptr; // may be null (tests)
    // Called once the window has closed and the start dialog should come back.
    std::function<void()> on_closed;
};

class Commande : public QMainWindow {
    Q_OBJECT
  public:
    explicit Commande(trazel_context& ctx, QWidget* parent = nullptr);
    ~Commande() override;

    // The live tables of the active schematic.
    schematic& document() { return doc_; }
    const schematic& document() const { return doc_; }
    const macro_table& macros() const { return macros_; }
    const trazel_library& library() const { return lib_; }
    bool sound_flag() const { return sound_flag_; }
    QColor page_colour() const { return page_colour_; }
    int mode_at_load() const { return mode_at_load_; }

    // What the window works on, for the commands that depend on it: the document mode of the
    // active schematic (mode_normal, mode_exercise_by_number for a pupil's exercise of the
    // course, mode_exercise_file, mode_author), the course folder chosen in the start dialog,
    // and the number of the course's exercise the active schematic is (0 when it is none:
    // free work, a file opened beside the exercise). The author's new exercise has the number
    // it takes when written; exercise_in_collection() tells whether it has been written.
    int document_mode() const;
    const std::filesystem::path& course_directory() const;
    int exercise_number() const;
    bool exercise_in_collection() const;

    // Toolbar button at position k (1..26); null at a separator.
    QAction* tool(int k) const {
        return k >= 1 && k < static_cast<int>(tool_.size()) ? tool_[k] : nullptr;
    }
    // A menu item or sub-menu action by its objectName (null when there is none).
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // The caption as the window shows it: title, course, message 209 (210 for
    // exercises), then the file's title and name, or the untitled name.
    void rebuild_caption();

    // The open schematics; the active one is in document().
    const open_schematics& schematics() const { return docs_; }
    const preferences& prefs() const { return prefs_; }
    ouvrirfichier& file_dialog() { return *file_dialog_; }
    canvas_area& canvas() { return *canvas_; }
    palette_widget& palette_panel() { return *palette_; }
    description_panel& symbol_panel() { return *panel_; }
    const std::vector<library_page>& pages() const { return pages_; }
    int current_page() const { return current_page_; }
    // Shows library page n in the palette and checks its menu item.
    void choose_page(int n);
    // The symbol armed for placing (-1 none).
    int armed_symbol() const { return armed_.symbol; }
    const armed_component& armed() const { return armed_; }
    const component_selection& selection() const { return sel_; }

    // The canvas mouse while editing (world units); public for the widget tests.
    void canvas_pressed(double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void canvas_moved(double x, double y, Qt::MouseButtons buttons);
    void canvas_released(double x, double y, Qt::MouseButton button);
    void canvas_double_clicked(double x, double y);
    // The functional-name dialog for the component of a cell, starting from a name (empty:
    // the cell's own). True when it was accepted.
    bool open_naming_dialog(const cell_ref& where, const std::string& starting_name = {});
    // The black-box dialog for the block of a cell, and the cable dialog for a cable name.
    void open_black_box_dialog(const cell_ref& where);
    void open_cable_dialog(const std::string& cable_name);
    // "Effacer la sélection" (Del).
    void delete_selected();
    // Échap: a conductor being drawn, a rubber band, a carried or armed symbol are given up.
    void cancel_pending();

    // Texts, frames, the clipboard between schematics and renumbering (commande_items.cpp).
    // The toolbar's text button: the editor for a new text at the current cell.
    void new_text();
    // The editor for text `index` of the table (a new entry when it is the table's size).
    void edit_text(std::size_t index);
    // The toolbar's frame button: a frame at the current cell, selected alone.
    void new_frame();
    void copy_to_clipboard();    // "Copi"
    void paste_from_clipboard(); // "Coll"
    void renumber_conductors();  // "Renuméroter les conducteurs"
    const schematic_clipboard& clipboard() const { return clipboard_; }

    // "Annuler" and "Rétablir": one step of the active schematic's history.
    void undo();
    void redo();

    // "Simuler": enters or leaves the simulation.
    void toggle_simulation();
    bool simulating() const;
    simulator* sim() const { return sim_.get(); }
    // Zoom by the menu's steps (and the numeric-pad keys).
    void apply_zoom(int zoom);

    // File commands (also reached from the menus and the tab strip).
    void new_schematic();
    void open_schematic();
    // Opens a schematic file as "Ouvrir" does once the file is chosen.
    bool open_schematic_file(const std::filesystem::path& file);
    // Saves under a name; with keep_name, under the active schematic's name when it has one.
    // Returns true when the schematic was written.
    bool save_schematic_as(bool keep_name);
    void close_schematic();
    void switch_schematic(int k);
    void edit_title_block();
    // Working copies left by an earlier run come back (once, at the first activation).
    void recover_working_copies();

    // Exercises of the course (commande_exercise.cpp). "Enregistrer mode auteur": the live
    // tables become the exercise chosen in the start dialog; left without a title, an
    // exercise of the collection is withdrawn from it and the window closes.
    enum class author_save_result { saved, withdrawn, not_saved };
    author_save_result author_save();

  signals:
    // The active schematic, its mode or its exercise number may have changed: after load,
    // opening, switching or closing a schematic, and after an author save.
    void document_changed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void load();
    void build_widgets();
    void build_menus();
    void build_toolbar();
    void apply_selection_preset(int entry);
    void apply_menu_captions();
    void connect_menus();
    void apply_toolbar_rules();
    void set_page_colour(const QColor& c);
    void about_box();
    void selection_filter_toggled(QAction* changed);
    void stop_all_timers();
    void apply_preferences();
    void collect_preferences();
    void write_name_defaults_if_changed();
    void refresh_schematic_list();
    void after_document_change();
    void show_read_report(const read_report& report);
    void build_library_menu();
    void palette_pressed(int symbol, Qt::MouseButton button);
    void play_demo_sound(int sound);
    void place_panel();
    void connect_canvas();
    // After every change of the schematic by the user; see commande_editing.cpp.
    void after_edit();
    void record_change();
    void step_history(bool forward);
    void update_undo_actions();
    // Ends what is under way before a command replaces the live tables.
    void end_pending_edits();
    void sync_tool_buttons();
    void rebuild_library_pages();
    // The status line while a schematic is loaded: messages 314 and 316.
    void show_loading_status(int message, const std::string& tail = {});
    // The working copy of the active schematic could not be written: it stays (message 484).
    void tell_working_copy_failed();
    // The file dialog starts in the active schematic's folder, else in the course folder.
    void point_file_dialog();
    // True when closing the active schematic should ask to save it first.
    bool worth_saving() const;
    void paint_overlay(QPainter& p);
    void paint_black_box_outline(Surface& surface, const symbole_view& view);
    // Texts and frames on the canvas (commande_items.cpp).
    void connect_item_commands();
    bool selection_present() const;
    void update_selection_actions();
    text_drawing canvas_text_drawing() const;
    // A left press on the selected texts and frames (or on an edge of the one frame
    // selected): true when it started their drag or a resize.
    bool items_pressed(double x, double y, int folio);
    // A drag of selected components takes the selected texts and frames along.
    void items_follow_components(double x, double y, int folio);
    // The mouse moving: edge feedback, a resize step or a drag step; true to repaint.
    bool items_moved(double x, double y, Qt::MouseButtons buttons, int folio);
    // The release of a drag of texts and frames alone, or of a resize: true when handled.
    bool items_released();
    // The end of a drag that took components along: kept when they moved.
    void end_items_with_components(bool moved);
    bool items_double_clicked(double x, double y, int folio);
    void paint_items_overlay(QtSurface& surface);
    void set_orientation(int orientation);
    void erase_all();
    void enter_simulation();
    void leave_simulation();
    void after_simulation_step();
    void simulation_event(int kind);
    // Where the simulation found a fault: drawn over the canvas, flashing, brought into
    // view when it lies on another folio.
    void paint_fault_highlight(QPainter& p);
    void show_fault_highlight();
    // The checks of a pupil's schematic: the wiring check and the expected behaviour of an
    // exercise, their windows, and the places they show on the canvas.
    void build_teaching();
    void show_wiring_check();
    // Exercise by number: the exercise's expected behaviour run on a copy of the pupil's
    // schematic, the verdicts in a window.
    void check_my_schematic();
    // Author mode: the teacher's editor of the expected behaviour, kept until the author
    // save writes it beside the exercise.
    void edit_expected_behaviour();
    void update_teaching_actions();
    scenario_outcome run_scenario_on_copy(const std::vector<scenario_step>& steps) const;
    // The expected behaviour of the author's exercise: edited and not yet saved, else as
    // saved beside the exercise; none when it is not written.
    std::optional<std::string> author_scenario() const;
    // The scenario editor, starting from `text` (the author's scenario when none).
    void open_scenario_editor(std::optional<std::string> text);
    // Author mode: "Noter une classe…" and "Enregistrer le comportement".
    void grade_a_class();
    void start_recording();
    // Ends the recording; the scenario editor opens with what was written.
    void finish_recording();
    // The operator's press or release at world (x, y), for the recording.
    void record_operation(double x, double y, bool press, Qt::MouseButton button);
    void mark_places(const std::vector<grid_place>& places);
    void paint_marked_places(QPainter& p);
    void build_simulation_panels();
    void show_sensor_panels();
    void show_file_error(int code);
    bool ask_save_before_closing();
    // The exercise chosen in the start dialog, opened at load in the exercise modes.
    void open_chosen_exercise();
    void author_save_command();
    // The teacher's solution of the exercise in author mode: shown in place of the start,
    // saved apart from it (never given to pupils); back to the start.
    void open_author_solution();
    void open_author_start();
    void save_author_solution();
    bool write_shown_solution();
    // Author work closing with changes not written to the course: asks to write them.
    // False when the window must stay open.
    bool ask_author_save_before_closing();
    void show_author_save_error(const std::string& reason);
    // What the document mode allows: "Nouveau" and "Effacer tout le schéma" in an exercise.
    void apply_mode_rules();
    bool shows_statement() const;
    // The statement of the schematic shown in its strip, tall enough to read it whole when
    // it runs over one line.
    void show_statement_strip();
    void fit_statement_strip();
    bool statement_fitted_ = false; // the strip's height follows its text until clicked
    // The open schematic that is the exercise of the course chosen in the start dialog, and
    // the name it goes by in the tabs, the menu and the questions.
    bool is_course_exercise(const open_entry& e) const;
    std::string course_exercise_name() const;
    // Printing (commande_printing.cpp).
    void build_printing();
    void refresh_nomenclature(bool full);
    void drop_selections_for_printing();
    void reset_nomenclature_for_new_document();

    // The chronogram (commande_chronogram.cpp) and the component photos
    // (commande_photos.cpp).
    void build_chronogram();
    void listevisumenu();
    void chronogram_at_simulation_start();
    void chronogram_at_simulation_end();
    void clear_chronogram();
    void build_photos();
    int photo_family() const;
    void charger_photo(int type);
    void charger_photo_again();
    void show_photos(bool on);
    void open_photo_dialog();

    trazel_context& ctx_;
    schematic doc_;
    macro_table macros_;
    trazel_library lib_;
    cell editing_buffer_;
    int mode_at_load_ = mode_normal;
    bool sound_flag_ = false;
    QColor grey_page_;
    QColor page_colour_;
    open_schematics docs_;
    preferences prefs_;
    bool defaults_changed_ = false;
    bool recovered_ = false;
    // The window closes after its exercise was withdrawn: nothing more is asked.
    bool exercise_withdrawn_ = false;
    ouvrirfichier* file_dialog_ = nullptr;
    std::vector<QAction*> schem_actions_;
    std::vector<library_page> pages_;
    int current_page_ = 0;
    armed_component armed_;
    component_selection sel_;
    conductor_selection csel_;
    conductor_drawing drawing_;
    std::optional<grabbed_vertex> grabbed_;
    std::optional<grabbed_segment> grabbed_segment_;
    std::string hover_line(double x, double y, int folio) const;
    std::optional<world_point> band_press_;
    std::optional<cell_ref> drag_from_;
    world_point mouse_{};
    bool ask_before_erasing_ = true;
    std::unique_ptr<simulator> sim_;
    QTimer* tick_timer_ = nullptr;  // Minuterie2: the one-second temporisation tick
    QTimer* blink_timer_ = nullptr; // Minuterie5: flashing components
    QTimer* fault_timer_ = nullptr; // flashing of a fault's conductors and of marked places
    bool fault_flash_on_ = true;
    std::vector<grid_place> marked_places_; // shown by a check window
    check_window* wiring_window_ = nullptr;
    check_window* behaviour_window_ = nullptr;
    QAction* check_schematic_action_ = nullptr;
    QAction* behaviour_action_ = nullptr;
    // The expected behaviour edited in author mode, not yet saved with the exercise.
    std::optional<std::string> pending_scenario_;
    class_grading_window* class_window_ = nullptr;
    QAction* grade_class_action_ = nullptr;
    QAction* record_action_ = nullptr;
    QAction* open_solution_action_ = nullptr;
    QAction* open_start_action_ = nullptr;
    QAction* save_solution_action_ = nullptr;
    bool author_on_solution_ = false; // the author's window shows the exercise's solution
    std::unique_ptr<behaviour_recorder> recorder_; // while the behaviour is recorded
    QLabel* recording_label_ = nullptr;            // says so in the status bar
    int sound_playing_ = 0;
    temperature_panel* temperature_ = nullptr;      // Image3
    pressure_panel* pressure_ = nullptr;            // Image8
    // Simulation: the clock the simulator times two-hand modules with, and the hands an
    // operator laid on push buttons with Ctrl + click (world points), pressed together with
    // the next press and released with its release.
    QElapsedTimer simulation_clock_;
    std::vector<std::pair<double, double>> laid_hands_;
    std::vector<std::pair<double, double>> pressed_with_hand_;
    level_panel* level_ = nullptr;
    equipotential_panel* equipotentials_ = nullptr; // Image9
    chronogram_panel* chronogram_ = nullptr;        // Picture2
    QTimer* chrono_timer_ = nullptr;                // Timer1: chronogram sampling
    photo_panel* photos_ = nullptr;                 // Picture8

    QTabBar* tab_strip_ = nullptr;
    QToolButton* close_button_ = nullptr;
    canvas_area* canvas_ = nullptr;
    palette_widget* palette_ = nullptr;
    description_panel* panel_ = nullptr;
    QPlainTextEdit* comment_strip_ = nullptr;
    QListWidget* nomenclature_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* zoom_label_ = nullptr;
    std::array<QAction*, 27> tool_{};     // toolbar buttons by position (1..26), null at separators
    std::array<QAction*, 27> relay_{};    // the menu item each button stands for, if any
    std::array<bool, 27> rule_enabled_{}; // what the toolbar rules allow, by position
    QComboBox* presets_ = nullptr;
    std::unique_ptr<printing_desk> printing_;
    item_gesture gesture_;          // a drag or resize of texts and frames under way
    schematic_clipboard clipboard_; // "Copi": kept across open schematics
};

} // namespace pelor
