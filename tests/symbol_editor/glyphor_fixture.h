#pragma once
// A glyphor folder for the tests: its messages, a custom library written by the test, a
// scripted text dialog and scripted message boxes.

#include "common/message_table.h"
#include "common/record_file.h"
#include "common/user_prompt.h"
#include "symbol_editor/glyphor_messages.h"
#include "symbol_editor/symbol_editor.h"
#include "symbols/symbol_file.h"
#include "test_support.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace pelor::test {

// Answers the text dialog from a script; an empty script cancels (gives the text back).
class scripted_text_input : public text_input {
  public:
    std::deque<std::string> answers;
    std::vector<text_request> asked;
    std::string ask(const text_request& r) override {
        asked.push_back(r);
        if (answers.empty()) return r.text;
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A symbol with a description and one line, as a library holds it.
inline symbol_definition named_symbol(const std::string& description) {
    symbol_definition d = blank_symbol();
    d.description = fit_fixed(description, 30);
    d.params[param_library_section] = custom_library_section;
    d.sets[0].lines[0] = {-3, -1, 3, -1, 0};
    return d;
}

// Writes a library of the named symbols followed by its end record.
inline void write_library(const std::filesystem::path& file,
                          const std::vector<std::string>& descriptions, bool end = true) {
    record_file lib(symbol_record_length);
    int k = 1;
    for (const auto& d : descriptions)
        lib.write(k++, encode_symbol(named_symbol(d)));
    if (end) lib.write(k, encode_symbol(make_end_record()));
    lib.save(file);
}

struct glyphor_folder {
    temp_dir dir;
    message_table messages;
    scripted_prompt prompt;
    scripted_text_input input;
    std::unique_ptr<symbol_editor> editor;

    glyphor_folder() {
        messages.read_messages(std::filesystem::path(PELOR_TEST_HOME) / "perso" / "texte.rst",
                               glyphor_msg::first, glyphor_msg::last);
    }
    std::filesystem::path library() const { return dir / "bibliop.sym"; }
    symbol_editor& start() {
        editor = std::make_unique<symbol_editor>(dir.path(), messages, prompt, input);
        editor->start();
        return *editor;
    }
    symbol_definition on_disk(int k) const {
        return read_symbol(record_file::load(library(), symbol_record_length), k);
    }
    std::int64_t records_on_disk() const {
        return record_file::load(library(), symbol_record_length).record_count();
    }
};

} // namespace pelor::test
