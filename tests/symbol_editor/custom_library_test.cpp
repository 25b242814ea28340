// The custom library as glyphor reads and writes it, the field copy of copy / paste / import,
// the export name test and the checks before a save.

#include "common/codepage.h"
#include "common/file_error.h"
#include "symbol_editor/behaviour_kinds.h"
#include "symbol_editor/custom_library.h"
#include "symbol_editor/glyphor_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

TEST(GlyphorLibrary, EndSlotOfALibrary) {
    temp_dir dir;
    const fs::path f = dir / "bibliop.sym";
    EXPECT_EQ(find_end_record(record_file::load_or_empty(f, symbol_record_length)), 1)
        << "a missing library is empty";
    write_library(f, {"Pressostat", "Thermostat"});
    EXPECT_EQ(find_end_record(record_file::load(f, symbol_record_length)), 3);
    write_library(f, {"A", "B", "C"}, false);
    EXPECT_EQ(find_end_record(record_file::load(f, symbol_record_length)), 4)
        << "without an end record: the slot after the last record";
    // A "FIN" that only begins the description does not end the library.
    record_file lib(symbol_record_length);
    lib.write(1, encode_symbol(named_symbol("FINAL")));
    lib.write(2, encode_symbol(make_end_record()));
    EXPECT_EQ(find_end_record(lib), 2);
}

TEST(GlyphorLibrary, ShortAndDamagedRecordsReadAsEditableSymbols) {
    record_file lib(symbol_record_length);
    bytes rec = encode_symbol(named_symbol("Pressostat"));
    // Damage: a position outside 1..16 and a coordinate that is not a number.
    rec[2514] = 99;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(rec.data() + 140, &nan, 4);
    lib.write(1, rec);
    const symbol_definition d = read_editable_symbol(lib, 1);
    EXPECT_EQ(trim(d.description), "Pressostat");
    EXPECT_EQ(d.connection_list[0], 0);
    EXPECT_EQ(d.sets[0].lines[0][0], 0.0f);
    const symbol_definition past = read_editable_symbol(lib, 7);
    EXPECT_EQ(trim(past.description), "");
    EXPECT_EQ(past.texts[0], std::string(10, ' ')) << "past the end: blanks, not zero bytes";

    // A file cut inside its first record.
    temp_dir dir;
    const bytes whole = encode_symbol(named_symbol("Pressostat"));
    write_bytes(dir / "bibliop.sym", std::string(whole.begin(), whole.begin() + 200));
    const symbol_definition cut =
        read_editable_symbol(record_file::load(dir / "bibliop.sym", symbol_record_length), 1);
    EXPECT_EQ(trim(cut.description), "Pressostat");
    EXPECT_EQ(cut.terminal_labels[3], "  ");
    EXPECT_EQ(cut.sets[0].lines[0][2], 0.0f);
}

TEST(GlyphorLibrary, SavingOnTheEndSlotAppendsTheEndRecord) {
    record_file lib(symbol_record_length);
    for (int k = 1; k <= 3; ++k)
        lib.write(k, encode_symbol(named_symbol("S" + std::to_string(k))));
    lib.write(4, encode_symbol(make_end_record()));

    symbol_definition d = named_symbol("Pressostat");
    d.params[param_library_section] = 0;
    EXPECT_EQ(store_in_library(lib, 4, 4, d), 5);
    EXPECT_EQ(lib.record_count(), 5);
    const symbol_definition stored = read_symbol(lib, 4);
    EXPECT_EQ(trim(stored.description), "Pressostat");
    EXPECT_EQ(stored.library_section(), custom_library_section);
    EXPECT_EQ(read_symbol(lib, 5), make_end_record());

    EXPECT_EQ(store_in_library(lib, 2, 5, named_symbol("Autre")), 5) << "an earlier record";
    EXPECT_EQ(lib.record_count(), 5);
    EXPECT_EQ(trim(read_symbol(lib, 2).description), "Autre");
    EXPECT_TRUE(is_end_record(read_symbol(lib, 5)));
}

TEST(GlyphorLibrary, FieldCopyKeepsOnlyColumnZeroOfTheTextPlaces) {
    symbol_definition from = named_symbol("Pressostat");
    from.texts = {"P>", "a", "b", "c"};
    from.name_prefixes[0] = "SP";
    from.name_prefixes[4] = "BP";
    for (int s = 0; s < 3; ++s)
        from.sets[static_cast<std::size_t>(s)].arcs[2] = {1, 2, 3, 0.5f, static_cast<float>(s)};
    from.terminal_labels[1] = "13";
    from.connection_list = {1, 2};
    from.behaviour_mode = 19;
    from.sub_kind = 5;
    from.default_preset = 7;
    from.params = {230, 1, -4, 200, 2, 3, 1, 0, 4, 9, 10};
    for (std::size_t i = 0; i < 4; ++i)
        from.text_places[i] = {90.0f + i, 1.0f + i, -1.0f - i};

    symbol_definition to = named_symbol("Ancien");
    for (std::size_t i = 0; i < 4; ++i)
        to.text_places[i] = {float(i), 8, 8};
    copy_symbol_fields(from, to);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(to.text_places[i][0], float(i)) << "column 0 kept";
        to.text_places[i][0] = from.text_places[i][0];
    }
    EXPECT_EQ(to, from) << "every other field copied";
}

TEST(GlyphorLibrary, ExportNameTest) {
    const struct {
        const char* text;
        export_name expected;
    } cases[] = {
        {".syp", export_name::missing_name},
        {"pressostat.syp", export_name::ok},
        {"pressostat.SYP", export_name::missing_extension}, // letter case counts
        {"pressostat", export_name::missing_extension},
        {"syp", export_name::missing_extension},
        {"", export_name::missing_extension},
        {" .syp", export_name::ok}, // not exactly ".syp"
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_export_name(c.text), c.expected) << c.text;
    EXPECT_EQ(export_file_path("/x/y", " p.syp "), fs::path("/x/y/p.syp"));
    EXPECT_EQ(export_file_path("/x/y", "/tmp/p.syp"), fs::path("/tmp/p.syp"));
}

TEST(GlyphorLibrary, ImportReadsWhatTheFileHolds) {
    temp_dir dir;
    symbol_definition d = named_symbol("Pressostat");
    d.sub_kind = 5;
    write_syp(dir / "P.syp", d);
    write_bytes(dir / "court.SYP", "");
    const bytes head = encode_symbol(d);
    write_bytes(dir / "moitie.syp", std::string(head.begin(), head.begin() + 1300));
    write_bytes(dir / "notes.txt", "x");

    EXPECT_EQ(list_syp_files(dir.path()),
              (std::vector<std::string>{"P.syp", "court.SYP", "moitie.syp"}));
    const imported_symbol full = read_import_file(dir / "P.syp");
    EXPECT_FALSE(full.short_file);
    EXPECT_EQ(full.def, d);
    const imported_symbol half = read_import_file(dir / "moitie.syp");
    EXPECT_TRUE(half.short_file);
    EXPECT_EQ(trim(half.def.description), "Pressostat");
    EXPECT_EQ(half.def.sub_kind, 0) << "the missing part is blank";
    EXPECT_EQ(half.def.terminal_labels[1], "  ");
    const imported_symbol empty = read_import_file(dir / "court.SYP");
    EXPECT_TRUE(empty.short_file);
    EXPECT_EQ(empty.def, blank_symbol());
    EXPECT_THROW(read_import_file(dir / "absent.syp"), file_error);
}

TEST(GlyphorLibrary, ChecksBeforeSaving) {
    symbol_definition d = blank_symbol();
    d.connection_list = {1, 2, 13};
    d.sets[0].lines[0] = {-3, -1, -1, -1, 0};    // reaches position 1 (-3, -1)
    d.sets[0].rectangles[0] = {-1, -2, 3, 0, 0}; // its right side passes position 2 (3, -1)
    save_warnings w = check_before_save(d);
    EXPECT_EQ(w.unreached_positions, std::vector<int>{13});
    EXPECT_FALSE(w.outside_cell);

    d.sets[0].arcs[0] = {-2, 1, 1, 0, 0}; // a circle through (-3, 1): position 13
    // Every point reached, nothing outside; no behaviour chosen yet: trazel would never
    // operate it.
    EXPECT_TRUE(check_before_save(d).no_behaviour);
    EXPECT_FALSE(check_before_save(d).empty());
    choose_behaviour(d, 1); // a make contact operated by hand
    EXPECT_TRUE(check_before_save(d).empty());

    const struct {
        element_values arc;
        bool outside;
    } arcs[] = {
        {{3, 0, 2.5f, 0, 0}, true},        // full circle past x = 5
        {{3, 0, 2.5f, 1.6f, 4.7f}, false}, // the left half only
        {{0, 4, 1.5f, 0.1f, 3.0f}, false}, // upper half of a low circle
        {{0, 4, 1.5f, 3.2f, 6.2f}, true},  // its lower half
        {{0, 0, 0, 0, 0}, false},          // unused
    };
    for (const auto& a : arcs) {
        symbol_definition e = blank_symbol();
        e.sets[0].arcs[0] = a.arc;
        EXPECT_EQ(check_before_save(e).outside_cell, a.outside) << a.arc[0] << " " << a.arc[3];
    }
    symbol_definition l = blank_symbol();
    l.sets[0].lines[3] = {-5, 0, 5.2f, 0, 0};
    EXPECT_TRUE(check_before_save(l).outside_cell);
    l.sets[0].lines[3] = {-5, -5, 5, 5, 0};
    EXPECT_FALSE(check_before_save(l).outside_cell) << "the edge itself is inside";
}

} // namespace
} // namespace pelor::test
