// The connection points, terminal labels, functional name, comment and texts of the
// record being edited.

#include "common/codepage.h"
#include "symbol_editor/behaviour_kinds.h"
#include "symbol_editor/glyphor_messages.h"
#include "symbol_editor/symbol_editor.h"

namespace pelor {

std::string symbol_editor::prompt_lines(int first, int second) const {
    return message(first) + "\n" + message(second);
}

void symbol_editor::connection_tool() {
    const int was = tool_mode_;
    reset_tool();
    controls_.delete_enabled = false;
    selected_ = -1;
    if (was != tool_connections) {
        controls_.connections_checked = true;
        controls_.pressed = tool_button::connections;
        tool_mode_ = tool_connections;
        set_instruction(glyphor_msg::connections);
    } else {
        controls_.connections_checked = false;
        controls_.pressed = tool_button::none;
        tool_mode_ = tool_off;
        set_instruction(glyphor_msg::idle);
    }
}

void symbol_editor::label_tool() {
    reset_tool();
    controls_.delete_enabled = false;
    controls_.pressed = tool_button::none;
    selected_ = -1;
    tool_mode_ = tool_labels;
    controls_.labels_checked = true;
    set_instruction(glyphor_msg::connections);
}

void symbol_editor::move_texts_tool() {
    reset_tool();
    controls_.delete_enabled = false;
    controls_.pressed = tool_button::none;
    selected_ = -1;
    tool_mode_ = tool_texts;
    controls_.move_texts_checked = true;
    set_instruction(glyphor_msg::move_texts);
}

void symbol_editor::edit_text(int i) {
    if (i < 0 || i > 3) return;
    move_texts_tool();
    set_instruction(glyphor_msg::text_step);
    auto& text = rec().texts[static_cast<std::size_t>(i)];
    dialog_item_ = i + 2;
    const std::string answer =
        input_.ask({prompt_lines(glyphor_msg::type_short_text, glyphor_msg::short_text),
                    message(glyphor_msg::text_title), text, 10});
    dialog_item_ = 0;
    begin_change();
    text = fit_fixed(answer, 10);
    end_change();
}

void symbol_editor::edit_name() {
    reset_tool();
    controls_.delete_enabled = false;
    controls_.pressed = tool_button::none;
    selected_ = -1;
    set_instruction(glyphor_msg::name_step);
    tool_mode_ = tool_texts;
    dialog_item_ = 1;
    const std::string answer =
        input_.ask({prompt_lines(glyphor_msg::type_text, glyphor_msg::name_prompt),
                    message(glyphor_msg::name_title), record().name_prefixes[0], 2});
    dialog_item_ = 0;
    if (!answer.empty()) {
        begin_change();
        rec().name_prefixes[0] = fit_fixed(answer, 2);
        end_change();
    }
    tool_mode_ = tool_idle;
    click_phase_ = 0;
    set_instruction(glyphor_msg::idle);
}

int symbol_editor::behaviour() const {
    return chosen_behaviour(record());
}

void symbol_editor::set_behaviour(int k) {
    if (k < 0 || k >= static_cast<int>(behaviour_kinds().size()) || k == behaviour()) return;
    begin_change();
    choose_behaviour(rec(), k);
    end_change();
}

void symbol_editor::edit_comment() {
    if (controls_.vertical) return;
    reset_tool();
    set_instruction(glyphor_msg::comment_step);
    const std::string answer =
        input_.ask({prompt_lines(glyphor_msg::type_short_text, glyphor_msg::short_text),
                    message(glyphor_msg::comment_title), record().description, 10});
    if (!answer.empty()) {
        begin_change();
        rec().description = fit_fixed(answer, 30);
        end_change();
    }
    set_instruction(glyphor_msg::idle);
}

void symbol_editor::text_menu_opened() {
    reset_tool();
    if (controls_.vertical) return; // the menu is hidden in the vertical view
    controls_.delete_enabled = false;
    controls_.pressed = tool_button::none;
    selected_ = -1;
    click_phase_ = 0;
    tool_mode_ = tool_off;
    set_instruction(glyphor_msg::horizontal_view);
}

} // namespace pelor
