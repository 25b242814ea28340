// A symbol library (biblio.sym, or the custom library perso/bibliop.sym) read from memory
// as trazel reads it at start: every record decodes and encodes back to its own bytes,
// every entry loaded is safe (positions 0..16, finite coordinates within the cell's
// reach, a macro index 0..100), and drawing it on the canvas, the palette and printed pages,
// in every state and both orientations, gives only finite coordinates. The library pages and
// the description panel's demonstration are built from it.
//
// Input: one byte (bit 0: the custom library, loaded from entry 200), then the file.

#include "../fuzz_support.h"

#include "editor/palette.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "symbols/symbole.h"

#include <cmath>

using namespace pelor;
using namespace pelor::fuzz;

namespace {

void check_safe(const symbol_definition& d) {
    for (int c : d.connection_list)
        FUZZ_CHECK(c >= 0 && c <= 16);
    auto within = [](float v) {
        return std::isfinite(v) && std::fabs(v) <= symbol_coordinate_limit;
    };
    for (const auto& row : d.text_places)
        for (float v : row)
            FUZZ_CHECK(within(v));
    for (const drawing_set& set : d.sets) {
        for (const auto& row : set.lines)
            for (float v : row)
                FUZZ_CHECK(within(v));
        for (const auto& row : set.arcs)
            for (float v : row)
                FUZZ_CHECK(within(v));
        for (const auto& row : set.rectangles)
            for (float v : row)
                FUZZ_CHECK(within(v));
    }
    FUZZ_CHECK(d.macro_index() >= 0 && d.macro_index() <= 100);
}

void draw_everywhere(const std::vector<symbol_definition>& table, int k) {
    checking_surface s;
    const symbol_definition& d = table[static_cast<std::size_t>(k)];
    for (int orien = 0; orien <= 1; ++orien)
        for (int etat = 0; etat <= 4; ++etat)
            symbole(s, symbole_view::canvas(150), table, k, 55, 45, colour_black, orien, "KM12",
                    etat, 3, 0);
    symbole(s, symbole_view::palette(), table, k, 5, 5, colour_black, 0, "", 0, 100, 0);
    symbole(s, symbole_view::printer(1.0), table, k, 55, 45, colour_black, 1, "X1", 0, 7, 0);
    functional_name_box(s, symbole_view::canvas(150), table, k, 55, 45, 1, "KA1", 0);

    // The description panel's demonstration, through every state it reaches.
    (void)demo_button_for(d);
    int state = 0;
    for (int step = 0; step < 6; ++step) {
        const demo_step st = demonstration_step(d, state);
        FUZZ_CHECK(st.sound >= 0 && st.sound <= 6);
        if (st.draws)
            symbole(s, symbole_view::preview(1.0), table, k, 5, 5, colour_black, 0, "", st.etat, 0,
                    0);
        state = st.state_after;
    }
    for (const bool left : {true, false})
        if (const auto p = preview_press(d, 0, left)) (void)preview_release(d, p->state);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const bool custom = in.byte() & 1;
    const record_file file = record_file::from_bytes(in.rest(), symbol_record_length);

    // Decoding keeps every byte: damaged values are made harmless only by the loader.
    for (std::int64_t k = 1; k <= file.record_count(); ++k) {
        const bytes record = file.read(k);
        FUZZ_CHECK(encode_symbol(decode_symbol(record)) == record);
    }

    // One table for every input, emptied again at the end (building a fresh one for each
    // input took most of the time).
    static std::vector<symbol_definition> table(trazel_table_size);
    const int first = custom ? custom_first_entry : 0;
    const int read = load_library_records(file, table, first, library_max_records);
    FUZZ_CHECK(read >= 0 && read <= library_max_records && read <= file.record_count());
    for (int k = first; k < first + read && k < trazel_table_size; ++k) {
        check_safe(table[static_cast<std::size_t>(k)]);
        // Only the last record read may be the end record.
        if (k < first + read - 1) FUZZ_CHECK(!is_end_record(table[static_cast<std::size_t>(k)]));
        draw_everywhere(table, k);
    }

    const library_menu_file menu{};
    for (const library_page& page : build_library_pages(table, menu, custom, "Perso"))
        for (int k : page.symbols) {
            FUZZ_CHECK(k >= 0 && k < trazel_table_size);
            FUZZ_CHECK(!is_end_record(table[static_cast<std::size_t>(k)]));
        }

    for (int k = first; k < first + read; ++k)
        table[static_cast<std::size_t>(k)] = symbol_definition{};
    return 0;
}
