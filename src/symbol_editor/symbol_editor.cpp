#include "symbol_editor/symbol_editor.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/numerics.h"
#include "common/record_file.h"
#include "symbol_editor/custom_library.h"
#include "symbol_editor/glyphor_messages.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"

#include <algorithm>

namespace pelor {

namespace fs = std::filesystem;

namespace {

// Older states kept for "Annuler"; the oldest go first.
constexpr std::size_t history_limit = 200;

int step_message(element_kind kind) {
    switch (kind) {
    case element_kind::rectangle:
        return glyphor_msg::rectangles_step;
    case element_kind::arc:
        return glyphor_msg::arcs_step;
    case element_kind::line:
        break;
    }
    return glyphor_msg::lines_step;
}

tool_button button_of(element_kind kind) {
    switch (kind) {
    case element_kind::rectangle:
        return tool_button::rectangles;
    case element_kind::arc:
        return tool_button::arcs;
    case element_kind::line:
        break;
    }
    return tool_button::lines;
}

} // namespace

symbol_editor::symbol_editor(fs::path folder, const message_table& messages, user_prompt& prompt,
                             text_input& input)
    : folder_(std::move(folder)), messages_(messages), prompt_(prompt), input_(input),
      table_(glyphor_table_size) {
    library_path_ = resolve_nocase(folder_, "bibliop.sym");
    table_[1] = blank_symbol();
}

void symbol_editor::start() {
    selected_ = -1;
    try {
        last_ = find_end_record(record_file::load_or_empty(library_path_, symbol_record_length));
    } catch (const file_error& e) {
        last_ = 1;
        tell_error(glyphor_msg::library_unreadable, file_failure_text(e.code()));
    }
    show_record(1);
}

const symbol_definition& symbol_editor::record() const {
    return table_[static_cast<std::size_t>(current_)];
}

symbol_definition& symbol_editor::rec() {
    return table_[static_cast<std::size_t>(current_)];
}

void symbol_editor::set_area_side(double twips) {
    if (!(twips > 0)) return;
    side_twips_ = twips;
    text_font_size_ = cint16(twips / 250.0);
    name_font_size_ = cint16(twips / 160.0);
}

area_fonts symbol_editor::fonts() const {
    // A point is 20 twips; the side of the area is 10 units.
    const double units_per_point = 20.0 * 10.0 / side_twips_;
    return {text_font_size_ * units_per_point, name_font_size_ * units_per_point, units_per_point};
}

int symbol_editor::item_left_out() const {
    if (dialog_item_ != 0) return dialog_item_;
    if (tool_mode_ == tool_texts || tool_mode_ == tool_vertical) return click_phase_;
    return 0;
}

bool symbol_editor::item_highlighted() const {
    return dialog_item_ == 0 && click_phase_ > 0 &&
           (tool_mode_ == tool_texts || tool_mode_ == tool_vertical);
}

std::string symbol_editor::record_line() const {
    return message(glyphor_msg::record_number) + std::to_string(current_);
}

std::string symbol_editor::comment_line() const {
    return message(glyphor_msg::comment_label) + trim(record().description);
}

std::string symbol_editor::text_menu_caption(int i) const {
    if (i < 0 || i > 3) return {};
    const std::string t = trim(record().texts[static_cast<std::size_t>(i)]);
    return t.empty() ? message(glyphor_msg::text_number) + std::to_string(i + 1) : t;
}

// ---- records ------------------------------------------------------------------------------

void symbol_editor::show_record(int n) {
    n = std::clamp(n, 1, std::max(1, last_));
    controls_.delete_enabled = false;
    reset_tool();
    current_ = n;
    selected_ = -1;
    click_phase_ = 0;
    label_editing_ = 0;
    dialog_item_ = 0;
    try {
        rec() = read_editable_symbol(
            record_file::load_or_empty(library_path_, symbol_record_length), n);
    } catch (const file_error& e) {
        rec() = blank_symbol();
        tell_error(glyphor_msg::library_unreadable, file_failure_text(e.code()));
    }
    // The end slot is shown as a new, empty symbol; the file keeps "FIN" until a save.
    if (is_end_record(rec())) rec().description = std::string(30, ' ');
    pack();
    undo_.clear();
    redo_.clear();
    changing_ = false;
}

// ---- the tools' common states -------------------------------------------------------------

bool symbol_editor::drawing_tool() const {
    return tool_mode_ == tool_lines || tool_mode_ == tool_rectangles || tool_mode_ == tool_arcs;
}

void symbol_editor::reset_tool() {
    controls_.connections_checked = false;
    controls_.labels_checked = false;
    controls_.move_texts_checked = false;
    if (controls_.pressed == tool_button::connections) controls_.pressed = tool_button::none;
    if (tool_mode_ == tool_connections || tool_mode_ == tool_labels || tool_mode_ == tool_texts)
        tool_mode_ = tool_off;
}

void symbol_editor::refresh_add_entries(const element_counts& counts) {
    controls_.add_line = !counts.full(element_kind::line);
    controls_.add_rectangle = !counts.full(element_kind::rectangle);
    controls_.add_arc = !counts.full(element_kind::arc);
    if (drawing_tool()) controls_.add_button = !counts.full(current_kind());
}

void symbol_editor::pack() {
    refresh_add_entries(pack_elements(rec().sets[0]));
}

// ---- drawing tools ------------------------------------------------------------------------

void symbol_editor::modify_elements(element_kind kind) {
    reset_tool();
    selected_ = -1;
    click_phase_ = 0;
    controls_.pressed = button_of(kind);
    tool_mode_ = static_cast<int>(kind);
    pack();
    selected_ = 0;
    controls_.delete_enabled = true;
    set_instruction(step_message(kind));
}

void symbol_editor::add_element(element_kind kind) {
    reset_tool();
    click_phase_ = 0;
    controls_.pressed = button_of(kind);
    tool_mode_ = static_cast<int>(kind);
    pack();
    const drawing_set& set = record().sets[0];
    selected_ = first_free_slot(set, kind).value_or(-1);
    if (!free_slot_exists(set, kind, selected_)) {
        if (kind == element_kind::line) controls_.add_line = false;
        if (kind == element_kind::rectangle) controls_.add_rectangle = false;
        if (kind == element_kind::arc) controls_.add_arc = false;
        controls_.add_button = false;
    }
    set_instruction(step_message(kind));
    controls_.delete_enabled = selected_ >= 0;
}

void symbol_editor::toolbar_clicked() {
    if (!controls_.vertical) controls_.add_button = false;
}

void symbol_editor::add_button() {
    if (drawing_tool()) add_element(current_kind());
}

void symbol_editor::delete_selection() {
    if (drawing_tool() && selected_ >= 0) {
        begin_change();
        clear_element(rec().sets[0], current_kind(), selected_);
        pack();
        end_change();
    }
    selected_ = -1;
    controls_.delete_enabled = false;
}

// ---- the mouse ----------------------------------------------------------------------------

void symbol_editor::pointer_down(double x, double y) {
    drawing_set& set = rec().sets[0];
    switch (tool_mode_) {
    case tool_lines:
    case tool_rectangles:
    case tool_arcs: {
        begin_change();
        click_phase_ = selected_ >= 0 ? hit_handle(set, current_kind(), selected_, x, y) : 0;
        if (click_phase_ == 0) {
            reset_tool();
            const int previous = selected_;
            selected_ = pick_element(set, current_kind(), previous, x, y).value_or(-1);
            controls_.delete_enabled = selected_ >= 0;
        }
        break;
    }
    case tool_connections: {
        const int p = pick_side_position(x, y);
        if (p == 0) break;
        begin_change();
        toggle_connection(rec().connection_list, p);
        end_change();
        break;
    }
    case tool_labels: {
        const int p = pick_side_position(x, y);
        if (p == 0) break;
        label_editing_ = p;
        const std::string answer =
            input_.ask({prompt_lines(glyphor_msg::type_text, glyphor_msg::label_prompt),
                        message(glyphor_msg::label_title),
                        record().terminal_labels[static_cast<std::size_t>(p)], 2});
        label_editing_ = 0;
        if (!answer.empty()) {
            begin_change();
            rec().terminal_labels[static_cast<std::size_t>(p)] = fit_fixed(answer, 2);
            end_change();
        }
        break;
    }
    case tool_texts:
        begin_change();
        click_phase_ = grab_text(record(), x, y, fonts(), *measure_);
        break;
    case tool_vertical:
        begin_change();
        click_phase_ = grab_name_vertical(record(), x, y, fonts(), *measure_);
        break;
    default:
        break;
    }
}

void symbol_editor::pointer_move(double x, double y, bool left_held) {
    x = snap_to_tenth(x);
    y = snap_to_tenth(y);
    if (!left_held || click_phase_ == 0) return;
    switch (tool_mode_) {
    case tool_lines:
    case tool_rectangles:
    case tool_arcs:
        if (selected_ >= 0)
            drag_handle(rec().sets[0], current_kind(), selected_, click_phase_, x, y);
        break;
    case tool_texts:
        drag_text(rec(), click_phase_, x, y);
        break;
    case tool_vertical:
        if (click_phase_ == 1) drag_name_vertical(rec(), x, y);
        break;
    default:
        break;
    }
}

void symbol_editor::pointer_up() {
    click_phase_ = 0;
    pack();
    controls_.delete_enabled = selected_ >= 0 && drawing_tool();
    end_change();
}

// ---- views --------------------------------------------------------------------------------

void symbol_editor::vertical_view() {
    controls_.delete_enabled = false;
    controls_.add_button = false;
    reset_tool();
    controls_.pressed = tool_button::none;
    selected_ = -1;
    click_phase_ = 0;
    tool_mode_ = tool_vertical;
    controls_.vertical = true;
    set_instruction(glyphor_msg::vertical_view);
}

void symbol_editor::horizontal_view() {
    set_instruction(glyphor_msg::horizontal_view);
    controls_.vertical = false;
    click_phase_ = 0;
    tool_mode_ = tool_idle;
    pack();
}

// ---- history ------------------------------------------------------------------------------

void symbol_editor::begin_change() {
    before_ = record();
    changing_ = true;
}

void symbol_editor::end_change() {
    if (!changing_) return;
    changing_ = false;
    if (record() == before_) return;
    undo_.push_back(std::move(before_));
    if (undo_.size() > history_limit) undo_.erase(undo_.begin());
    redo_.clear();
}

void symbol_editor::after_replacement() {
    selected_ = -1;
    click_phase_ = 0;
    controls_.delete_enabled = false;
    refresh_add_entries(count_elements(record().sets[0]));
}

void symbol_editor::undo() {
    if (undo_.empty()) return;
    redo_.push_back(record());
    rec() = std::move(undo_.back());
    undo_.pop_back();
    after_replacement();
}

void symbol_editor::redo() {
    if (redo_.empty()) return;
    undo_.push_back(record());
    rec() = std::move(redo_.back());
    redo_.pop_back();
    after_replacement();
}

} // namespace pelor
