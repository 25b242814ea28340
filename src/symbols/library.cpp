#include "symbols/library.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/numerics.h"
#include "symbols/symbol_file.h"

#include <algorithm>

namespace pelor {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t caption_length = 20;
constexpr std::size_t code_length = 3;

record_file load_quietly(const fs::path& file, std::size_t length) {
    try {
        return record_file::load_or_empty(file, length);
    } catch (const file_error&) {
        return record_file(length);
    }
}

} // namespace

int library_menu_file::code_value(int s, int j) const {
    if (s < 0 || s >= menu_section_slots || j < 0 || j >= menu_code_slots) return 0;
    const double v = vb_val(codes[s][j]);
    if (!(v > -32768.0 && v < 32768.0)) return 0;
    return static_cast<int>(v);
}

bool library_menu_file::section_takes(int s, int library_section) const {
    for (int j = 0; j < menu_matching_codes; ++j)
        if (code_value(s, j) == library_section) return true;
    return false;
}

library_menu_file decode_menu(std::span<const std::uint8_t> record) {
    record_reader in(record);
    library_menu_file m;
    m.section_count = in.i16();
    for (auto& c : m.captions)
        c = in.text(caption_length);
    // codes (0..20, 0..5), first index fastest
    for (int j = 0; j < menu_code_slots; ++j)
        for (int s = 0; s < menu_section_slots; ++s)
            m.codes[s][j] = in.text(code_length);
    for (auto& f : m.enable_flags)
        f = in.i16();
    return m;
}

bytes encode_menu(const library_menu_file& m) {
    record_writer out(menu_record_length);
    out.i16(static_cast<std::int16_t>(m.section_count));
    for (const auto& c : m.captions)
        out.text(c, caption_length);
    for (int j = 0; j < menu_code_slots; ++j)
        for (int s = 0; s < menu_section_slots; ++s)
            out.text(m.codes[s][j], code_length);
    for (int f : m.enable_flags)
        out.i16(static_cast<std::int16_t>(f));
    return out.record();
}

library_menu_file read_menu(const fs::path& course_dir) {
    return read_menu(load_quietly(resolve_nocase(course_dir, "bibli.su"), menu_record_length));
}

library_menu_file read_menu(const record_file& file) {
    return decode_menu(file.read(1));
}

void write_menu(const fs::path& file, const library_menu_file& menu) {
    write_file_atomic(file, encode_menu(menu));
}

namespace {
// Blanks and the zero bytes of a record never written are trimmed alike.
std::string trim_help(std::string s) {
    std::replace(s.begin(), s.end(), '\0', ' ');
    return trim(s);
}
} // namespace

symbol_help decode_help(std::span<const std::uint8_t> record) {
    record_reader in(record);
    symbol_help h;
    h.description = trim_help(in.text(help_text_length));
    h.behaviour = trim_help(in.text(help_text_length));
    return h;
}

bytes encode_help(const symbol_help& help) {
    record_writer out(help_record_length);
    out.text(help.description, help_text_length);
    out.text(help.behaviour, help_text_length);
    return out.record();
}

symbol_help read_help(const fs::path& home, int k) {
    if (k < 0) return {};
    return read_help(load_quietly(resolve_nocase(home, "biblio1.aid"), help_record_length), k);
}

symbol_help read_help(const record_file& file, int k) {
    if (k < 0 || static_cast<std::int64_t>(k) >= file.record_count()) return {};
    return decode_help(file.read(k + 1));
}

int load_library_file(const fs::path& file, std::vector<symbol_definition>& table, int first,
                      int max_records) {
    return load_library_records(record_file::load_or_empty(file, symbol_record_length), table,
                                first, max_records);
}

int load_library_records(const record_file& f, std::vector<symbol_definition>& table, int first,
                         int max_records, library_file_status* status) {
    const std::int64_t available = f.record_count();
    int read = 0;
    bool ended = false;
    for (int k = 1; k <= max_records; ++k) {
        if (k > available) break;
        const int entry = first + k - 1;
        if (entry < 0 || entry >= static_cast<int>(table.size())) break;
        symbol_definition def = read_symbol(f, k);
        if (sanitize_symbol(def) && status) status->repaired.push_back(k);
        ended = is_end_record(def);
        table[entry] = std::move(def);
        ++read;
        if (ended) break;
    }
    // An empty file is an empty library; anything else ends with its end record.
    if (status)
        status->cut =
            f.size_in_bytes() > 0 && (!ended || (static_cast<std::int64_t>(read) == available &&
                                                 f.size_in_bytes() % symbol_record_length != 0));
    return read;
}

namespace {

// Reads one library file into the table from entry `first`; `required` files are an error
// when they are not there.
int load_with_status(const fs::path& file, std::vector<symbol_definition>& table, int first,
                     bool required, library_file_status& status) {
    status.file = file;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (required) status.error = err_file_not_found;
        return 0;
    }
    try {
        return load_library_records(record_file::load(file, symbol_record_length), table, first,
                                    library_max_records, &status);
    } catch (const file_error& e) {
        status.error = e.code();
        return 0;
    }
}

} // namespace

trazel_library load_trazel_library(const fs::path& home, const fs::path& course_dir,
                                   const fs::path& custom_home) {
    trazel_library lib;
    lib.table.resize(trazel_table_size);

    // The menu: what can be read of it, zeros for the rest.
    lib.menu_status.file = resolve_nocase(course_dir, "bibli.su");
    std::error_code ec;
    if (!fs::exists(lib.menu_status.file, ec)) {
        lib.menu_status.error = err_file_not_found;
    } else {
        try {
            const record_file menu = record_file::load(lib.menu_status.file, menu_record_length);
            lib.menu = read_menu(menu);
            lib.menu_status.cut = menu.size_in_bytes() < menu_record_length ||
                                  lib.menu.section_count < 0 ||
                                  lib.menu.section_count > menu_section_slots;
        } catch (const file_error& e) {
            lib.menu_status.error = e.code();
        }
    }

    // Errors leave the library with what was read (nothing); they are only reported.
    lib.library_count = load_with_status(resolve_nocase(home, "biblio.sym"), lib.table, 0, true,
                                         lib.library_status);
    const fs::path perso = resolve_nocase(custom_home.empty() ? home : custom_home, "perso");
    lib.custom_count = load_with_status(resolve_nocase(perso, "bibliop.sym"), lib.table,
                                        custom_first_entry, false, lib.custom_status);
    lib.custom_ok = lib.custom_status.error == 0;
    return lib;
}

glyphor_library load_glyphor_library(const fs::path& folder) {
    glyphor_library lib;
    lib.table.resize(glyphor_table_size);
    try {
        const int n = load_library_file(resolve_nocase(folder, "bibliop.sym"), lib.table, 1,
                                        glyphor_max_records);
        if (n > 0 && is_end_record(lib.table[n])) lib.end_record = n;
        lib.ok = true;
    } catch (const file_error&) {
        lib.ok = false;
    }
    return lib;
}

} // namespace pelor
