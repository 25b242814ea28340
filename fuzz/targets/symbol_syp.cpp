// A single-symbol .syp file read from memory, both ways the programs read one: glyphor's
// import preview, and trazel opening a schematic that uses a custom symbol, which matches
// the symbol against the custom entries or adds it before the end record. The symbol
// adopted is the one read made safe, the table keeps one end record after its last custom
// symbol, and the entries before it are untouched.
//
// Input: the number of custom symbols already loaded (one byte, 0..15), then the file.

#include "../fuzz_support.h"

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
    std::vector<symbol_definition> table = custom_table(loaded);
    const std::vector<symbol_definition> before = table;
    symbol_definition read = read_symbol(file, 1);
    symbol_definition safe = read;
    sanitize_symbol(safe);
    const adopted_symbol a = adopt_custom_symbol(table, read);
    const int end = custom_first_entry + loaded;
    if (a.entry == 0) {
        FUZZ_CHECK(!a.added);
    } else if (!a.added) {
        // An equal symbol already loaded; nothing changes.
        FUZZ_CHECK(a.entry >= custom_first_entry && a.entry < end);
        FUZZ_CHECK(table == before);
        FUZZ_CHECK(encode_symbol(table[static_cast<std::size_t>(a.entry)]) == encode_symbol(safe));
    } else {
        FUZZ_CHECK(a.entry == end);
        FUZZ_CHECK(encode_symbol(table[static_cast<std::size_t>(end)]) == encode_symbol(safe));
        FUZZ_CHECK(!is_end_record(table[static_cast<std::size_t>(end)]));
        FUZZ_CHECK(is_end_record(table[static_cast<std::size_t>(end + 1)]));
        for (int k = 0; k < end; ++k)
            FUZZ_CHECK(encode_symbol(table[static_cast<std::size_t>(k)]) ==
                       encode_symbol(before[static_cast<std::size_t>(k)]));
    }
    if (a.entry > 0) {
        checking_surface s;
        for (int etat = 0; etat <= 4; ++etat)
            symbole(s, symbole_view::canvas(200), table, a.entry, 215, 55, colour_black, etat & 1,
                    "KM1", etat, 0, 1);
    }
    return 0;
}
