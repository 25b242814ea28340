#include "document/home_problems.h"

#include "common/file_error.h"

namespace pelor {

namespace {

std::string numbers(const std::vector<int>& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i == 8) return out + ", …";
        out += (i ? ", " : "") + std::to_string(v[i]);
    }
    return out;
}

// The lines for one file of the library; `consequence` follows a file that gave nothing.
void file_lines(const library_file_status& st, int consequence, const message_table& m,
                std::vector<std::string>& out) {
    const std::string name = st.file.string();
    if (st.error == err_file_not_found) {
        out.push_back(fill_message(m.message(message_home_file_missing), {name}));
    } else if (st.error != 0) {
        out.push_back(fill_message(m.message(message_home_file_unreadable),
                                   {name, file_error_text(st.error, m)}));
    }
    if (st.error != 0) {
        if (consequence) out.push_back(m.message(consequence));
        return;
    }
    if (st.cut) out.push_back(fill_message(m.message(message_home_file_cut), {name}));
    if (!st.repaired.empty())
        out.push_back(
            fill_message(m.message(message_home_file_repaired), {name, numbers(st.repaired)}));
}

} // namespace

std::vector<std::string> home_problems(const home_files& h, const message_table& m) {
    std::vector<std::string> out;
    if (h.library) {
        const trazel_library& lib = *h.library;
        file_lines(lib.menu_status, message_home_no_pages, m, out);
        file_lines(lib.library_status, message_home_no_symbols, m, out);
        // A library file that is there but holds nothing is as good as none.
        if (lib.library_status.error == 0 && lib.library_count == 0) {
            out.push_back(
                fill_message(m.message(message_home_file_cut), {lib.library_status.file.string()}));
            out.push_back(m.message(message_home_no_symbols));
        }
        file_lines(lib.custom_status, 0, m, out);
    }
    const std::string macros = h.macro_file.string();
    if (h.macro_error == err_file_not_found) {
        out.push_back(fill_message(m.message(message_home_file_missing), {macros}));
        out.push_back(m.message(message_home_no_black_boxes));
    } else if (h.macro_error != 0) {
        out.push_back(fill_message(m.message(message_home_file_unreadable),
                                   {macros, file_error_text(h.macro_error, m)}));
        out.push_back(m.message(message_home_no_black_boxes));
    } else if (h.macros) {
        if (!h.macros->ended)
            out.push_back(fill_message(m.message(message_home_file_cut), {macros}));
        if (!h.macros->damaged.empty())
            out.push_back(fill_message(m.message(message_home_models_dropped),
                                       {macros, numbers(h.macros->damaged)}));
    }
    if (h.preferences_unusable_lines > 0)
        out.push_back(fill_message(
            m.message(message_home_preferences_lines),
            {h.preferences_file.string(), std::to_string(h.preferences_unusable_lines)}));
    return out;
}

std::string home_problems_text(const std::vector<std::string>& lines, const message_table& m) {
    std::string text = m.message(message_home_starts_anyway);
    for (const std::string& l : lines)
        text += "\n" + l;
    return text;
}

} // namespace pelor
