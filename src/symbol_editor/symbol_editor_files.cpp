// Saving the record into the custom library, the clipboard, clearing, export and import.

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/record_file.h"
#include "symbol_editor/custom_library.h"
#include "symbol_editor/glyphor_messages.h"
#include "symbol_editor/symbol_editor.h"
#include "symbols/symbol_file.h"

namespace pelor {

namespace fs = std::filesystem;

std::string symbol_editor::file_failure_text(int code) const {
    switch (code) {
    case err_permission_denied:
        return message(glyphor_msg::err_permission);
    case err_disk_not_ready:
        return message(glyphor_msg::err_not_ready);
    case err_device_unavailable:
        return message(glyphor_msg::err_device);
    case err_bad_file_name:
        return message(glyphor_msg::err_bad_name);
    case err_file_not_found:
    case err_path_not_found:
        return message(glyphor_msg::err_not_found);
    default:
        return message(glyphor_msg::err_other) + std::to_string(code);
    }
}

void symbol_editor::tell_error(int heading, const std::string& detail) {
    prompt_.inform(message(heading) + detail, prompt_icon::critical, glyphor_box_title);
}

bool symbol_editor::save() {
    if (is_end_record(record())) {
        prompt_.inform(message(glyphor_msg::reserved_comment), prompt_icon::warning,
                       glyphor_box_title);
        return false;
    }
    if (current_ == last_ && last_ >= custom_record_limit) {
        prompt_.inform(message(glyphor_msg::library_full), prompt_icon::warning, glyphor_box_title);
        return false;
    }
    const save_warnings warnings = check_before_save(record());
    if (!warnings.empty()) {
        std::string text = message(glyphor_msg::warn_heading);
        for (int p : warnings.unreached_positions)
            text += "\n- " + message(glyphor_msg::warn_unreached) + std::to_string(p);
        if (warnings.outside_cell) text += "\n- " + message(glyphor_msg::warn_outside);
        if (warnings.no_behaviour) text += "\n- " + message(glyphor_msg::warn_no_behaviour);
        text += "\n\n" + message(glyphor_msg::warn_save_anyway);
        if (!prompt_.ask_yes_no(text, prompt_icon::warning, glyphor_box_title)) return false;
    }

    record_file library(symbol_record_length);
    int new_last = last_;
    try {
        refuse_write_protected(library_path_);
        library = record_file::load_or_empty(library_path_, symbol_record_length);
        new_last = store_in_library(library, current_, last_, record());
        library.save(library_path_);
    } catch (const file_error& e) {
        tell_error(glyphor_msg::save_failed, file_failure_text(e.code()));
        return false;
    }
    if (new_last != last_) {
        // The end slot was used: the symbol table is cleared and holds the new end record.
        for (auto& entry : table_)
            entry = symbol_definition{};
        table_[static_cast<std::size_t>(new_last)] = read_editable_symbol(library, new_last);
        last_ = new_last;
    }
    // The record in memory is what the file holds.
    rec() = read_editable_symbol(library, current_);
    return true;
}

void symbol_editor::copy() {
    copy_symbol_fields(record(), clipboard_);
    controls_.paste_enabled = true;
}

void symbol_editor::coller2() {
    begin_change();
    copy_symbol_fields(clipboard_, rec());
    end_change();
    after_replacement();
}

void symbol_editor::clear_symbol() {
    begin_change();
    const symbol_definition before = record();
    for (auto& entry : table_)
        entry = symbol_definition{};
    rec() = blank_symbol();
    // The history compares with the record as it was, not with the cleared table.
    before_ = before;
    end_change();
    after_replacement();
}

const symbol_definition& symbol_editor::take_for_export() {
    copy_symbol_fields(record(), clipboard_);
    return clipboard_;
}

symbol_editor::export_result symbol_editor::export_symbol(const fs::path& folder,
                                                          const std::string& name,
                                                          const symbol_definition& preview) {
    switch (check_export_name(name)) {
    case export_name::missing_name:
        prompt_.inform("Compléter le nom du composant.", prompt_icon::none, "Erreur");
        return export_result::missing_name;
    case export_name::missing_extension:
        prompt_.inform("Compléter le nom du composant avec l'extension '.syp'.", prompt_icon::none,
                       "Erreur");
        return export_result::missing_extension;
    case export_name::ok:
        break;
    }
    const fs::path file = export_file_path(folder, name);
    std::error_code ec;
    if (fs::exists(file, ec) && !prompt_.ask_yes_no("Ce fichier existe, voulez-vous le remplacer?",
                                                    prompt_icon::warning, "Attention!"))
        return export_result::declined;
    try {
        refuse_write_protected(file);
        write_syp(file, preview);
    } catch (const file_error& e) {
        tell_error(glyphor_msg::export_failed, file_failure_text(e.code()));
        return export_result::failed;
    }
    return export_result::written;
}

void symbol_editor::import_symbol(const symbol_definition& def) {
    copy_symbol_fields(def, clipboard_);
    coller2();
}

} // namespace pelor
