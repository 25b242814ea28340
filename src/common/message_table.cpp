#include "common/message_table.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/numerics.h"

#include <cerrno>
#include <fstream>
#include <sstream>

namespace pelor {

message_table::message_table() {
    entries_.push_back({0, {}});
    first_of_[0] = 0;
}

bool read_text_line(std::istream& in, std::string& line) {
    line.clear();
    int c = in.get();
    if (c == std::char_traits<char>::eof()) return false;
    for (; c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\n') break;
        if (c == '\r') {
            if (in.peek() == '\n') in.get();
            break;
        }
        line += static_cast<char>(c);
    }
    return true;
}

void message_table::read_messages(const std::filesystem::path& file, int first, int last) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        const bool missing = !std::filesystem::exists(file, ec);
        throw file_error(missing ? err_file_not_found : err_bad_file_name, file,
                         file.string() +
                             (missing ? " : fichier introuvable" : " : pas un fichier"));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw_file_error(file, std::error_code(errno ? errno : EACCES, std::generic_category()));
    read_messages(in, first, last);
    if (in.bad()) throw_file_error(file, std::error_code(EIO, std::generic_category()));
}

void message_table::read_messages(std::istream& in, int first, int last) {
    entries_.clear();
    entries_.push_back({0, {}});
    first_of_.clear();
    first_of_[0] = 0;
    dangling_keys_ = 0;
    binary_lines_ = 0;
    std::string line;
    while (read_text_line(in, line)) {
        if (line.find('\0') != std::string::npos) ++binary_lines_;
        if (trim(line).rfind("ID_", 0) != 0) continue;
        // The number is read from the untrimmed line less its first three characters, so a
        // key line with leading blanks has no number (and is dropped).
        const double number =
            vb_val(std::string_view(line).substr(std::min<std::size_t>(3, line.size())));
        if (!(number >= first && number <= last)) continue;
        std::string text;
        if (!read_text_line(in, text)) {
            ++dangling_keys_;
            break;
        }
        if (text.find('\0') != std::string::npos) ++binary_lines_;
        const std::int16_t id = cint16(number);
        first_of_.try_emplace(id, entries_.size());
        entries_.push_back({id, cp1252_to_utf8(text)});
    }
}

const std::string& message_table::message(int n) const {
    if (n < -32768 || n > 32767) return entries_.front().text;
    const auto it = first_of_.find(static_cast<std::int16_t>(n));
    return it == first_of_.end() ? entries_.front().text : entries_[it->second].text;
}

message_file_check check_message_file(const message_table& t, const std::filesystem::path& file) {
    const std::string name = "Le fichier des messages « " + file.string() + " »";
    if (t.entries().size() <= 1)
        return {message_file_check::verdict::unusable,
                name + " ne contient aucun message : il est vide ou endommagé."};
    if (t.dangling_keys() > 0 || t.binary_lines() > 0)
        return {message_file_check::verdict::damaged,
                name + " est endommagé : des textes de la fenêtre peuvent manquer."};
    return {};
}

std::string fill_message(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t k = static_cast<std::size_t>(text[i + 1] - '1');
            if (k < args.size()) {
                out += args[k];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace pelor
