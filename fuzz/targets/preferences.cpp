// The preferences file pelor.ini read from memory: every setting stays within its values
// (the zoom within what a screen can show, a photo type 0..2, the margin flag 0 or
// 1), the name defaults fit their fields, and the lines written from what was read read
// back to the same settings.
//
// Input: one byte (bit 0: the title block already holds a name), then the file.

#include "../fuzz_support.h"

#include "common/codepage.h"
#include "document/preferences.h"

using namespace pelor;
using namespace pelor::fuzz;

namespace {

bool same(const preferences& a, const preferences& b) {
    return a.white_page == b.white_page && a.grid == b.grid && a.sound == b.sound &&
           a.nomenclature == b.nomenclature && a.equipotentials == b.equipotentials &&
           a.connection_points == b.connection_points && a.terminal_numbers == b.terminal_numbers &&
           a.margins == b.margins && a.zoom == b.zoom && a.chronogram == b.chronogram &&
           a.photo_type == b.photo_type && a.photos == b.photos &&
           a.name_default == b.name_default && a.first_name_default == b.first_name_default;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const bool named = in.byte() & 1;
    const std::string_view contents = in.rest_text();

    preferences p;
    std::string name = named ? "Durand" : "", first_name;
    read_preferences_text(contents, p, name, first_name);
    FUZZ_CHECK(p.zoom >= min_preference_zoom && p.zoom <= max_preference_zoom);
    FUZZ_CHECK(p.photo_type >= 0 && p.photo_type <= 2);
    FUZZ_CHECK(p.margins == 0 || p.margins == 1);
    FUZZ_CHECK(utf8_length(p.name_default) <= 30 && utf8_length(p.first_name_default) <= 20);
    FUZZ_CHECK(utf8_length(name) <= 30 && utf8_length(first_name) <= 20);
    if (named) FUZZ_CHECK(name == "Durand");

    // Written as the program writes it, then read again.
    std::string written;
    for (const std::string& line : preference_lines(p))
        written += utf8_to_cp1252(line) + "\r\n";
    preferences back;
    std::string back_name, back_first_name;
    read_preferences_text(written, back, back_name, back_first_name);
    FUZZ_CHECK(same(back, p));
    return 0;
}
