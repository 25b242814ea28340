// The library menu file bibli.su read from memory: its record decodes and encodes back to
// the same bytes, its codes read as numbers without overflow, and the library pages built
// from it with the shipped library name only real, enabled symbols.
//
// Input: the file.

#include "../fuzz_support.h"

#include "editor/palette.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"

using namespace pelor;
using namespace pelor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const bytes contents = in.rest();
    const record_file file = record_file::from_bytes(contents, menu_record_length);
    const library_menu_file menu = read_menu(file);

    const bytes record = file.read(1);
    FUZZ_CHECK(encode_menu(menu) == record);
    FUZZ_CHECK(decode_menu(encode_menu(menu)) == menu);
    for (int s = -1; s <= menu_section_slots; ++s)
        for (int j = -1; j <= menu_code_slots; ++j) {
            const int v = menu.code_value(s, j);
            FUZZ_CHECK(v > -32768 && v < 32768);
        }

    const auto& table = shipped_table();
    for (const bool custom_ok : {false, true})
        for (const library_page& page : build_library_pages(table, menu, custom_ok, "Perso")) {
            (void)page_caption(page.caption);
            for (int k : page.symbols) {
                FUZZ_CHECK(k >= 0 && k < static_cast<int>(table.size()));
                const symbol_definition& d = table[static_cast<std::size_t>(k)];
                FUZZ_CHECK(!is_end_record(d));
                if (!page.custom) FUZZ_CHECK(k < library_max_records && menu.enable_flags[k] != 0);
            }
        }
    return 0;
}
