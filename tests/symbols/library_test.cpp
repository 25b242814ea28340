// The symbol tables of both programs and the library's companion files bibli.su and
// biblio1.aid: placement, end of loading, failures and damaged input.

#include "common/codepage.h"
#include "common/record_file.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

namespace pelor {
namespace {

namespace fs = std::filesystem;

symbol_definition named(const std::string& description, int section = 1) {
    symbol_definition d = blank_symbol();
    d.description = description;
    d.params[param_library_section] = section;
    return d;
}

// Writes records 1.. of a library file.
void write_library(const fs::path& file, const std::vector<symbol_definition>& defs) {
    record_file f(symbol_record_length);
    for (std::size_t i = 0; i < defs.size(); ++i)
        write_symbol(f, static_cast<std::int64_t>(i + 1), defs[i]);
    fs::create_directories(file.parent_path());
    f.save(file);
}

struct LibraryTables : ::testing::Test {
    test::temp_dir dir;
    fs::path home() const { return dir.path(); }
    fs::path course() const { return dir.path() / "Cours"; }
    void SetUp() override { fs::create_directories(course()); }
};

TEST_F(LibraryTables, LibraryAndCustomLibraryLandInTheirEntries) {
    write_library(home() / "biblio.sym", {named("A"), named("B"), named("FIN"), named("après")});
    write_library(home() / "perso" / "bibliop.sym",
                  {named("Perso 1", 200), named("Perso 2", 200), make_end_record()});
    const trazel_library lib = load_trazel_library(home(), course());
    ASSERT_EQ(lib.table.size(), 401u);
    EXPECT_EQ(lib.library_count, 3);
    EXPECT_EQ(trim(lib.table[0].description), "A");
    EXPECT_EQ(trim(lib.table[1].description), "B");
    EXPECT_TRUE(is_end_record(lib.table[2]));
    EXPECT_EQ(trim(lib.table[3].description), ""); // after the end mark: not read
    EXPECT_EQ(lib.custom_count, 3);
    EXPECT_TRUE(lib.custom_ok);
    EXPECT_EQ(trim(lib.table[200].description), "Perso 1");
    EXPECT_EQ(trim(lib.table[201].description), "Perso 2");
    EXPECT_TRUE(is_end_record(lib.table[202]));

    write_library(home() / "bibliop.sym", {named("Perso 1", 200), make_end_record()});
    const glyphor_library g = load_glyphor_library(home());
    ASSERT_EQ(g.table.size(), 201u);
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(trim(g.table[1].description), "Perso 1");
    EXPECT_EQ(g.end_record, 2);
}

TEST_F(LibraryTables, LibraryWithoutEndMarkIsReadUpTo201Records) {
    std::vector<symbol_definition> many;
    for (int i = 1; i <= 205; ++i)
        many.push_back(named("S" + std::to_string(i)));
    write_library(home() / "biblio.sym", many);
    const trazel_library lib = load_trazel_library(home(), course());
    EXPECT_EQ(lib.library_count, 201);
    EXPECT_EQ(trim(lib.table[200].description), "S201"); // no custom library to overwrite it
    EXPECT_EQ(trim(lib.table[201].description), "");

    write_library(home() / "bibliop.sym", many);
    const glyphor_library g = load_glyphor_library(home());
    EXPECT_EQ(trim(g.table[200].description), "S200");
    EXPECT_EQ(g.end_record, 0);
}

TEST_F(LibraryTables, MissingShortAndUnreadableFiles) {
    {
        const trazel_library lib = load_trazel_library(home(), course());
        EXPECT_EQ(lib.library_count, 0);
        EXPECT_EQ(lib.custom_count, 0);
        EXPECT_TRUE(lib.custom_ok); // a missing custom library reads as an empty one
        EXPECT_EQ(lib.menu.section_count, 0);
        EXPECT_EQ(lib.menu.enable_flags, library_menu_file{}.enable_flags);
        // What the window is told: the library and its menu are missing, the custom
        // library is not needed.
        EXPECT_EQ(lib.library_status.error, 53);
        EXPECT_EQ(lib.library_status.file, home() / "biblio.sym");
        EXPECT_EQ(lib.menu_status.error, 53);
        EXPECT_EQ(lib.custom_status.error, 0);
        EXPECT_FALSE(lib.custom_status.damaged());
    }
    // One record and a half: the partial record reads with zeros after its bytes.
    const bytes one = encode_symbol(named("Entier"));
    const bytes two = encode_symbol(named("Moitié"));
    std::string data(one.begin(), one.end());
    data.append(two.begin(), two.begin() + 1000);
    test::write_bytes(home() / "biblio.sym", data);
    // The custom library cannot be read: a folder stands where the file should be.
    fs::create_directories(home() / "perso" / "bibliop.sym");
    const trazel_library lib = load_trazel_library(home(), course());
    EXPECT_EQ(lib.library_count, 2);
    EXPECT_EQ(trim(lib.table[1].description), "Moitié");
    EXPECT_EQ(lib.table[1].params[param_library_section], 0);
    EXPECT_FALSE(lib.custom_ok);
    EXPECT_EQ(lib.custom_count, 0);
    EXPECT_TRUE(lib.library_status.cut); // no end record, half a record
    EXPECT_EQ(lib.library_status.error, 0);
    EXPECT_NE(lib.custom_status.error, 0);
}

TEST_F(LibraryTables, StatusTellsWhatIsWrongWithEachFile) {
    write_library(home() / "biblio.sym", {named("A"), named("B"), named("FIN")});
    write_library(home() / "perso" / "bibliop.sym", {make_end_record()});
    library_menu_file menu;
    menu.section_count = 2;
    write_menu(course() / "bibli.su", menu);
    const trazel_library sound = load_trazel_library(home(), course());
    for (const auto* st : {&sound.library_status, &sound.custom_status, &sound.menu_status}) {
        EXPECT_EQ(st->error, 0);
        EXPECT_FALSE(st->damaged());
    }

    // A record with impossible values among sound ones; a menu cut short; a menu counting
    // more sections than it has.
    symbol_definition bad = named("B");
    bad.connection_list[0] = 99;
    bad.params[param_macro_index] = 500;
    write_library(home() / "biblio.sym", {named("A"), bad, named("C"), named("FIN")});
    test::write_bytes(course() / "bibli.su", std::string(600, '\x01'));
    const trazel_library repaired = load_trazel_library(home(), course());
    EXPECT_EQ(repaired.library_status.repaired, std::vector<int>{2});
    EXPECT_FALSE(repaired.library_status.cut);
    EXPECT_TRUE(repaired.menu_status.cut);
    menu.section_count = 40;
    write_menu(course() / "bibli.su", menu);
    EXPECT_TRUE(load_trazel_library(home(), course()).menu_status.cut);
}

TEST_F(LibraryTables, HostileRecordsLoadClampedWithoutHarm) {
    bytes b(symbol_record_length);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // NaN in the first line of set 1, a huge value in the second, positions out of range.
    const std::uint32_t nan_bits = 0x7fc00001u;
    for (int k = 0; k < 4; ++k)
        b[140 + k] = static_cast<std::uint8_t>(nan_bits >> (8 * k));
    const std::uint32_t huge = std::bit_cast<std::uint32_t>(3e38f);
    for (int k = 0; k < 4; ++k)
        b[144 + k] = static_cast<std::uint8_t>(huge >> (8 * k));
    b[2514] = 0x34;
    b[2515] = 0x12; // position 0x1234
    b[2516] = 0xff;
    b[2517] = 0xff; // position -1
    record_file f(symbol_record_length);
    f.write(1, b);
    f.write(2, encode_symbol(named("FIN")));
    f.save(home() / "biblio.sym");

    const trazel_library lib = load_trazel_library(home(), course());
    ASSERT_EQ(lib.library_count, 2);
    const symbol_definition& d = lib.table[0];
    EXPECT_EQ(d.sets[0].lines[0][0], 0.0f);
    EXPECT_EQ(d.sets[0].lines[1][0], symbol_coordinate_limit);
    for (int c : d.connection_list) {
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 16);
    }
    for (const auto& s : d.sets)
        for (const auto& l : s.lines)
            for (float v : l)
                EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= symbol_coordinate_limit);
    EXPECT_EQ(d.description.size() >= 30, true); // every byte decodes to a character
}

TEST(LibraryMenu, RecordLayoutAndSectionCodes) {
    library_menu_file m;
    m.section_count = 3;
    m.captions[0] = "Sources";
    m.captions[20] = "Dernière";
    m.codes[0][0] = "1";
    m.codes[1][0] = " 18";
    m.codes[1][4] = "19";
    m.codes[1][5] = "7"; // the sixth code selects nothing
    m.codes[20][5] = "999";
    m.enable_flags[0] = 1;
    m.enable_flags[200] = -1;
    const bytes b = encode_menu(m);
    ASSERT_EQ(b.size(), menu_record_length);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 9), "Sources");
    EXPECT_EQ(std::string(b.begin() + 2 + 20 * 20, b.begin() + 2 + 20 * 20 + 8), "Derni\xe8re");
    // codes (s, j) at 422 + 3 * (s + 21 j)
    EXPECT_EQ(std::string(b.begin() + 422, b.begin() + 425), "1  ");
    EXPECT_EQ(
        std::string(b.begin() + 422 + 3 * (1 + 21 * 4), b.begin() + 422 + 3 * (1 + 21 * 4) + 3),
        "19 ");
    EXPECT_EQ(std::string(b.begin() + 422 + 3 * (20 + 21 * 5), b.begin() + 800), "999");
    EXPECT_EQ(b[800], 1);
    EXPECT_EQ(b[800 + 400], 0xff);
    EXPECT_EQ(b[801 + 400], 0xff);
    EXPECT_EQ(decode_menu(b), decode_menu(encode_menu(decode_menu(b))));
    EXPECT_EQ(trim(decode_menu(b).captions[0]), "Sources");

    const library_menu_file back = decode_menu(b);
    EXPECT_TRUE(back.section_takes(0, 1));
    EXPECT_TRUE(back.section_takes(1, 18));
    EXPECT_TRUE(back.section_takes(1, 19));
    EXPECT_FALSE(back.section_takes(1, 7));
    EXPECT_FALSE(back.section_takes(0, 18));
    EXPECT_EQ(back.code_value(1, 0), 18);
    EXPECT_EQ(back.code_value(99, 0), 0);
}

TEST(LibraryMenu, ReadFindsTheFileWhateverItsCase) {
    test::temp_dir dir;
    library_menu_file m;
    m.section_count = 1;
    m.captions[0] = "Contacts";
    write_menu(dir / "BIBLI.SU", m);
    EXPECT_EQ(trim(read_menu(dir.path()).captions[0]), "Contacts");
    EXPECT_EQ(read_menu(dir.path() / "absent").section_count, 0);
}

TEST(LibraryHelp, RecordKPlusOneHoldsEntryK) {
    test::temp_dir dir;
    record_file f(help_record_length);
    f.write(1, encode_help({"Entrée zéro", "Comportement zéro"}));
    f.write(3, encode_help({"  Deux  ", std::string(600, 'b')}));
    f.save(dir / "Biblio1.aid");
    EXPECT_EQ(std::filesystem::file_size(dir / "Biblio1.aid"), 3 * help_record_length);

    EXPECT_EQ(read_help(dir.path(), 0), (symbol_help{"Entrée zéro", "Comportement zéro"}));
    EXPECT_EQ(read_help(dir.path(), 1), symbol_help{});
    const symbol_help two = read_help(dir.path(), 2);
    EXPECT_EQ(two.description, "Deux");
    EXPECT_EQ(two.behaviour, std::string(512, 'b'));
    EXPECT_EQ(read_help(dir.path(), 3), symbol_help{});
    EXPECT_EQ(read_help(dir.path(), -1), symbol_help{});
    EXPECT_EQ(read_help(dir.path() / "absent", 0), symbol_help{});

    const bytes b = encode_help({"a", "b"});
    ASSERT_EQ(b.size(), help_record_length);
    EXPECT_EQ(b[0], 'a');
    EXPECT_EQ(b[512], 'b');
}

} // namespace
} // namespace pelor
