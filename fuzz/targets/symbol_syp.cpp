// A single-symbol .syp file read from memory, both ways the programs read one: glyphor's
// import preview, and trazel opening a schematic that uses a custom symbol, which matches
// the symbol against the custom entries or adds it before the end record. The symbol
// adopted is the one read made safe, the table keeps one end record after its last custom
// symbol, and the entries before it are untouched.
//
// Input: the number of custom symbols already loaded (one byte, 0..15), then the file.

#include "../fuzz_support.h"

#include <array>

#include "document/custom_symbols.h"
#include "symbol_editor/custom_library.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "symbols/symbole.h"

using namespace pelor;
using namespace pelor::fuzz;

namespace {

// A custom table: entries 200.. copies of a few shipped symbols, then the end record.
std::vector<symbol_definition> custom_table(int loaded) {
    std::vector<symbol_definition> table = shipped_table();
    for (int k = 0; k < loaded; ++k) {
        symbol_definition d = table[static_cast<std::size_t>(1 + 7 * k)];
        d.params[param_library_section] = custom_library_section;
        table[static_cast<std::size_t>(custom_first_entry + k)] = d;
    }
    table[static_cast<std::size_t>(custom_first_entry + loaded)] = make_end_record();
    return table;
}

// The sixteen starting tables, built once.
const std::vector<symbol_definition>& starting_table(int loaded) {
    static std::array<std::vector<symbol_definition>, 16> tables;
    auto& t = tables[static_cast<std::size_t>(loaded)];
    if (t.empty()) t = custom_table(loaded);
    return t;
}

// The entries an input may change: the custom symbols loaded (at most 15), the end record and
// the entry after it.
constexpr std::size_t custom_region_end = custom_first_entry + 17;

// The table an input works on: one for every input, set back to the starting table of the
// input's count before it is used. Only the custom entries differ between starting tables,
// and only they are written.
std::vector<symbol_definition>& working_table(int loaded) {
    static std::vector<symbol_definition> table = shipped_table();
    const auto& start = starting_table(loaded);
    for (std::size_t k = custom_first_entry; k < custom_region_end; ++k)
        if (!(table[k] == start[k])) table[k] = start[k];
    return table;
}

// Nothing but the entries `end` and `end + 1` changed (none for an `end` of -2) (the shipped entries compared by their
// description, enough to see one overwritten).
void check_untouched(const std::vector<symbol_definition>& table,
                     const std::vector<symbol_definition>& before, int end) {
    FUZZ_CHECK(table.size() == before.size());
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (static_cast<int>(k) == end || static_cast<int>(k) == end + 1) continue;
        if (k >= custom_first_entry && k < custom_region_end)
            FUZZ_CHECK(table[k] == before[k]);
        else
            FUZZ_CHECK(table[k].description == before[k].description);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const int loaded = in.byte() % 16;
    const bytes contents = in.rest();
    const record_file file = record_file::from_bytes(contents, symbol_record_length);

    // glyphor's import preview.
    symbol_definition preview = read_editable_symbol(file, 1);
    FUZZ_CHECK(!sanitize_symbol(preview));

    // trazel adopting the symbol of a schematic.
    std::vector<symbol_definition>& table = working_table(loaded);
    const std::vector<symbol_definition>& before = starting_table(loaded);
    symbol_definition read = read_symbol(file, 1);
    symbol_definition safe = read;
    sanitize_symbol(safe);
    const adopted_symbol a = adopt_custom_symbol(table, read);
    const int end = custom_first_entry + loaded;
    if (a.entry == 0) {
        FUZZ_CHECK(!a.added);
        check_untouched(table, before, -2);
    } else if (!a.added) {
        // An equal symbol already loaded; nothing changes.
        FUZZ_CHECK(a.entry >= custom_first_entry && a.entry < end);
        check_untouched(table, before, -2);
        FUZZ_CHECK(encode_symbol(table[static_cast<std::size_t>(a.entry)]) == encode_symbol(safe));
    } else {
        FUZZ_CHECK(a.entry == end);
        FUZZ_CHECK(encode_symbol(table[static_cast<std::size_t>(end)]) == encode_symbol(safe));
        FUZZ_CHECK(!is_end_record(table[static_cast<std::size_t>(end)]));
        FUZZ_CHECK(is_end_record(table[static_cast<std::size_t>(end + 1)]));
        check_untouched(table, before, end);
    }
    if (a.entry > 0) {
        checking_surface s;
        for (int etat = 0; etat <= 4; ++etat)
            symbole(s, symbole_view::canvas(200), table, a.entry, 215, 55, colour_black, etat & 1,
                    "KM1", etat, 0, 1);
    }
    return 0;
}
