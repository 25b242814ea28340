#include "common/codepage.h"
#include "common/file_error.h"
#include "common/message_table.h"
#include "document/schematic_file.h"
#include "test_support.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace pelor;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

namespace {

conductor wire(int from, int to, float folio = 0) {
    conductor c;
    c.equipotential = static_cast<float>(from);
    c.start_instance = static_cast<float>(from);
    c.start_point = 1;
    c.end_instance = static_cast<float>(to);
    c.end_point = 2;
    c.start_folio = c.end_folio = folio;
    for (int i = 0; i < 12; ++i)
        c.vertices[i] = static_cast<float>(from * 10 + i) + 0.5f;
    c.colour = 255;
    return c;
}

// A schematic using every table.
schematic full_schematic(int conductors) {
    schematic s;
    s.title = {"Dupont", "Démarrage étoile-triangle", "Commentaire : 24 V ~, ça marche", "Élodie"};
    cell& km = s.at(0, 3, 4);
    km.symbol = 12;
    km.orientation = 1;
    km.cell_values = {0, 1, 2, 5, 6, 0, 0, 0, 0};
    km.instance = 7;
    km.functional_name = "KM001";
    km.rank = 1;
    km.preset = 0;
    cell& kt = s.at(2, 14, 9);
    kt.symbol = 203;
    kt.orientation = 0;
    kt.instance = 8;
    kt.functional_name = "KT002";
    kt.preset = 30;
    s.at(1, 15, 10).rank = 4; // stored cells beyond the edited area are kept too
    black_box& b = s.black_box_grid[1][2][3];
    b.side = 2;
    b.pin_used = {1, 0, 1, 0, 0};
    b.pin_label = {"L1 ", "   ", "N  ", "   ", "   "};
    b.title = "Variateur de vitesse     "; // 25 characters
    b.outside = -1;
    b.cable_name[0] = "W1   ";
    for (int i = 1; i <= conductors; ++i)
        s.conductor_table[i] = wire(i, i + 1, static_cast<float>(i % 3));
    s.conductor_count = conductors;
    s.functional_names[1] = "Contacteur de ligne";
    s.functional_names[100] = "Cent";
    s.functional_names[101] = "Cent un";
    s.functional_names[103] = "Cent trois (perdu : 102 est vide)";
    text_item t;
    t.text = "Schéma de puissance";
    t.x = 12.5;
    t.y = 3.25;
    t.width = 1.5;
    t.height = 0.5;
    t.size = 90;
    t.font = "Arial";
    t.bold = -1;
    s.text_table.push_back(t);
    rectangle_item q;
    q.x = 1;
    q.y = 2;
    q.width = 3.5;
    q.height = 4;
    q.longs = {255, -1};
    q.ints = {1, 2, 3, 4, 5, 6, -7};
    s.rectangle_table.push_back(q);
    s.cable_table.push_back({"W1", "1,5", -1, "H07RN-F"});
    s.author_word = 3;
    s.reserved[5] = 0x42;
    s.reserved_tail = -2;
    return s;
}

std::string family_bytes(const fs::path& main) {
    std::string all = test::read_bytes(main);
    for (int i = 0; i < side_file_count; ++i) {
        const fs::path p = side_file_path(main, static_cast<side_file>(i), family_of(main));
        all += "|" + (fs::exists(p) ? test::read_bytes(p) : std::string("absent"));
    }
    return all;
}

} // namespace

TEST(SchematicFile, RoundTripIsByteExact) {
    temp_dir dir;
    schematic s = full_schematic(101);
    save_schematic(dir / "plan.sch", s);
    EXPECT_EQ(fs::file_size(dir / "plan.sch"), document_record_length);

    read_report report;
    schematic back = read_schematic(dir / "plan.sch", report);
    EXPECT_TRUE(report.errors.empty());
    EXPECT_TRUE(report.dropped.empty()) << report.dropped.front().message;
    save_schematic(dir / "copie.sch", back);
    EXPECT_EQ(family_bytes(dir / "plan.sch"), family_bytes(dir / "copie.sch"));

    // What came back, field by field.
    EXPECT_EQ(back.title.title, "Démarrage étoile-triangle" + std::string(25, ' '));
    EXPECT_EQ(back.at(0, 3, 4).functional_name, "KM001");
    EXPECT_EQ(back.at(0, 3, 4).cell_values, s.at(0, 3, 4).cell_values);
    EXPECT_EQ(back.at(2, 14, 9).symbol, 203);
    EXPECT_EQ(back.at(1, 15, 10).rank, 4);
    const black_box& bb = back.black_box_grid[1][2][3];
    EXPECT_EQ(bb.side, 2);
    EXPECT_EQ(bb.pin_used, s.black_box_grid[1][2][3].pin_used);
    EXPECT_EQ(bb.pin_label, s.black_box_grid[1][2][3].pin_label);
    EXPECT_EQ(bb.title, "Variateur de vitesse     ");
    EXPECT_EQ(bb.outside, -1);
    EXPECT_EQ(bb.cable_name[0], "W1   ");
    EXPECT_EQ(bb.cable_name[8], "     ");
    EXPECT_EQ(back.conductor_count, 101);
    EXPECT_EQ(back.conductor_table[101].start_instance, 101);
    EXPECT_EQ(back.conductor_table[50].colour, 0);    // reset in the record
    EXPECT_EQ(back.conductor_table[101].colour, 255); // kept in the side file
    EXPECT_EQ(back.functional_names[1], "Contacteur de ligne");
    EXPECT_EQ(back.functional_names[101], "Cent un");
    EXPECT_EQ(back.functional_names[103], "");
    EXPECT_EQ(back.text_table.size(), 2u);
    EXPECT_EQ(back.text_table[1].size, 90);
    EXPECT_EQ(trim(back.text_table[1].text), "Schéma de puissance");
    EXPECT_EQ(back.rectangle_table.size(), 3u);
    EXPECT_EQ(back.rectangle_table[2].ints[6], -7);
    EXPECT_EQ(trim(back.cable_table[1].type), "H07RN-F");
    EXPECT_EQ(back.author_word, 3);
    EXPECT_EQ(back.reserved[5], 0x42);
    EXPECT_EQ(back.reserved_tail, -2);
}

TEST(SchematicFile, SideFilesHoldOnlyWhatIsBeyondTheRecord) {
    temp_dir dir;
    schematic s = full_schematic(101);
    save_schematic(dir / "a.sch", s);
    // 101 conductors: conductors 100 and 101 in the LIG file; names: only 101 (102 is blank).
    EXPECT_EQ(fs::file_size(dir / "a.LIG"), 2u * 80);
    EXPECT_EQ(fs::file_size(dir / "a.NOM"), 30u);
    EXPECT_EQ(fs::file_size(dir / "a.BNO"), 105u);
    EXPECT_EQ(fs::file_size(dir / "a.CAB"), 2u * 31);
    EXPECT_EQ(fs::file_size(dir / "a.TET"), 2u * 331);
    EXPECT_EQ(fs::file_size(dir / "a.REC"), 3u * 54);

    // 100 conductors and no texts: no LIG and no TET, even where they existed before.
    schematic t = full_schematic(100);
    t.text_table.resize(1);
    save_schematic(dir / "a.sch", t);
    EXPECT_FALSE(fs::exists(dir / "a.LIG"));
    EXPECT_FALSE(fs::exists(dir / "a.TET"));
    EXPECT_TRUE(fs::exists(dir / "a.NOM"));
}

TEST(SchematicFile, ConductorOneHundredFromTheSideFileWins) {
    temp_dir dir;
    schematic s = full_schematic(101);
    save_schematic(dir / "a.sch", s);
    // Change conductor 100 in the side file only (record 1).
    record_file lig = record_file::load(dir / "a.LIG", 80);
    record_writer w(80);
    conductor c = wire(100, 300);
    for (int k = 0; k < 20; ++k)
        w.f32(c.column(k));
    lig.write(1, w.record());
    lig.save(dir / "a.LIG");
    read_report report;
    const schematic back = read_schematic(dir / "a.sch", report);
    EXPECT_EQ(back.conductor_table[100].end_instance, 300);
}

TEST(SchematicFile, ExerciseFamilyUsesItsOwnSuffixes) {
    temp_dir dir;
    schematic s = full_schematic(101);
    save_schematic(dir / "ex1.exo", s);
    for (const char* suffix : {"BNX", "CAX", "TEX", "REX", "LIX", "NOX"})
        EXPECT_TRUE(fs::exists(dir / (std::string("ex1.") + suffix))) << suffix;
    EXPECT_FALSE(fs::exists(dir / "ex1.BNO"));
    read_report report;
    EXPECT_EQ(read_schematic(dir / "ex1.exo", report).conductor_count, 101);
}

TEST(SchematicFile, MissingAndOddSizedSideFiles) {
    temp_dir dir;
    schematic s = full_schematic(101);
    save_schematic(dir / "a.sch", s);
    fs::remove(dir / "a.BNO");
    fs::remove(dir / "a.LIG");
    // 1.5 text records round to 2 (the second read past the end: a blank text);
    // 2.4 rectangle records round to 2.
    fs::resize_file(dir / "a.TET", 331 + 331 / 2 + 1);
    fs::resize_file(dir / "a.REC", 54 * 2 + 20);
    read_report report;
    const schematic back = read_schematic(dir / "a.sch", report);
    EXPECT_TRUE(report.errors.empty());
    EXPECT_TRUE(back.black_box_grid[1][2][3].empty());
    EXPECT_EQ(back.conductor_count, 100); // 101 lived only in the LIG file; 100 is in both
    EXPECT_EQ(back.text_table.size(), 2u);
    EXPECT_EQ(back.rectangle_table.size(), 2u);
}

TEST(SchematicFile, SideFilesAreFoundWhateverTheirCase) {
    temp_dir dir;
    schematic s = full_schematic(101);
    save_schematic(dir / "PLAN.SCH", s);
    fs::rename(dir / "PLAN.TET", dir / "PLAN.tet");
    read_report report;
    const schematic back = read_schematic(dir / "PLAN.SCH", report);
    EXPECT_EQ(back.text_table.size(), 2u);
    // Saving again writes the suffix as given and leaves no second copy.
    schematic again = back;
    save_schematic(dir / "PLAN.SCH", again);
    EXPECT_TRUE(fs::exists(dir / "PLAN.TET"));
    EXPECT_FALSE(fs::exists(dir / "PLAN.tet"));
}

TEST(SchematicFile, DamagedValuesAreDroppedNotStored) {
    temp_dir dir;
    schematic s = full_schematic(3);
    save_schematic(dir / "a.sch", s);
    record_file main = record_file::load(dir / "a.sch", document_record_length);
    bytes rec = main.read(1);
    auto put16 = [&](std::size_t off, std::int16_t v) {
        rec[off] = static_cast<std::uint8_t>(v);
        rec[off + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
    };
    auto putf = [&](std::size_t off, float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        for (int i = 0; i < 4; ++i)
            rec[off + i] = static_cast<std::uint8_t>(u >> (8 * i));
    };
    const std::size_t cell_km = 1148 + 33 * (0 + 3 * 3 + 48 * 4);
    put16(cell_km, 9999); // symbol out of range
    const std::size_t cell_kt = 1148 + 33 * (2 + 3 * 14 + 48 * 9);
    put16(cell_kt + 2, 7);          // orientation 7
    put16(cell_kt + 4 + 2 * 3, 40); // connection position 40
    putf(18572 + 4 * (2 + 101 * 5), std::numeric_limits<float>::quiet_NaN()); // conductor 2 vertex
    putf(18572 + 4 * (3 + 101 * 1), 5000); // conductor 3 start instance
    main.write(1, rec);
    main.save(dir / "a.sch");
    // A black box outside the grid.
    record_file bno = record_file::load(dir / "a.BNO", 105);
    bytes box = bno.read(1);
    box[4] = 9; // folio 9
    bno.write(2, box);
    bno.save(dir / "a.BNO");

    read_report report;
    const schematic back = read_schematic(dir / "a.sch", report);
    EXPECT_EQ(back.at(0, 3, 4).symbol, -1);
    EXPECT_EQ(back.at(2, 14, 9).orientation, 0);
    EXPECT_EQ(back.at(2, 14, 9).cell_values[3], 0);
    EXPECT_EQ(back.conductor_count, 1); // conductors 2 and 3 dropped
    EXPECT_EQ(back.conductor_table[1].start_instance, 1);
    EXPECT_FALSE(back.black_box_grid[1][2][3].empty());
    // Each value dropped is told with its place, in the program's words.
    const std::vector<dropped_value> expected = {
        {message_dropped_symbol, {"1", "5", "4", "9999"}},
        {message_dropped_orientation, {"3", "10", "15", "7"}},
        {message_dropped_point, {"3", "10", "15", "40"}},
        {message_dropped_conductor, {"2"}},
        {message_dropped_conductor, {"3"}},
        {message_dropped_black_box, {"2"}},
    };
    EXPECT_EQ(report.dropped, expected);
    message_table m;
    m.read_messages(fs::path(PELOR_TEST_HOME) / "texte.rst", 1, 700);
    EXPECT_EQ(describe(expected[0], m),
              "Folio 1, ligne 5, colonne 4 : symbole n° 9999 inconnu, retiré.");
    EXPECT_EQ(describe({message_dropped_conductor, {"2"}}, message_table{}), "(495) 2");
}

// A box record whose texts are zero-filled (as a cut copy leaves them) holds nothing: it is no
// box, as a save gives it back, and the boxes read the same after a save.
TEST(SchematicFile, ABoxRecordHoldingNothingIsNoBox) {
    temp_dir dir;
    schematic s = full_schematic(3);
    save_schematic(dir / "a.sch", s);
    record_file bno = record_file::load(dir / "a.BNO", 105);
    bytes box(105, 0);
    box[0] = 4; // column 4, row 5, folio 0
    box[2] = 5;
    bno.write(2, box);
    bno.save(dir / "a.BNO");

    read_report report;
    schematic back = read_schematic(dir / "a.sch", report);
    EXPECT_EQ(back.black_box_grid[0][4][5], black_box{});
    EXPECT_FALSE(back.black_box_grid[1][2][3].empty()) << "the real box is kept";
    save_schematic(dir / "b.sch", back);
    read_report again;
    EXPECT_EQ(read_schematic(dir / "b.sch", again).black_box_grid, back.black_box_grid);
}

TEST(SchematicFile, CutEmptyAndMissingMainFiles) {
    temp_dir dir;
    schematic s = full_schematic(3);
    save_schematic(dir / "a.sch", s);
    // Cut inside the cells: the cells past the end are empty, not symbol 0.
    fs::resize_file(dir / "a.sch", 1148 + 33 * 100);
    read_report report;
    const schematic back = read_schematic(dir / "a.sch", report);
    EXPECT_EQ(back.at(2, 14, 9).symbol, -1);
    EXPECT_EQ(back.at(0, 0, 1).symbol, -1);
    EXPECT_EQ(back.conductor_count, -1);
    EXPECT_FALSE(report.dropped.empty());

    fs::resize_file(dir / "a.sch", 0);
    EXPECT_THROW(read_schematic(dir / "a.sch", report), file_error);
    try {
        read_schematic(dir / "absent.sch", report);
        FAIL();
    } catch (const file_error& e) {
        EXPECT_EQ(e.code(), err_file_not_found);
    }
}

TEST(SchematicFile, FailedSaveLeavesThePreviousFamily) {
    temp_dir dir;
    schematic s = full_schematic(101);
    save_schematic(dir / "a.sch", s);
    const std::string before = family_bytes(dir / "a.sch");
    // The texts' side file cannot be replaced: a folder with something in it sits there.
    fs::remove(dir / "a.TET");
    fs::create_directory(dir / "a.TET");
    test::write_bytes(dir / "a.TET" / "x", "x");
    schematic changed = full_schematic(5);
    changed.title.title = "Autre";
    EXPECT_THROW(save_schematic(dir / "a.sch", changed), file_error);
    fs::remove_all(dir / "a.TET");
    // Everything else is as it was, and nothing was left beside it.
    std::string after = family_bytes(dir / "a.sch");
    EXPECT_EQ(after.substr(0, document_record_length), before.substr(0, document_record_length));
    EXPECT_EQ(fs::file_size(dir / "a.LIG"), 160u);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 6); // a.sch and BNO CAB REC LIG NOM
}

// A damaged file may hold a row with nothing but a colour and a -0: a save resets the colour,
// and the row it writes must be the free row the next read gives back, so that a second save
// writes the same bytes.
TEST(SchematicFile, RowLeftWithNothingButAColourSavesAsAFreeRow) {
    struct place {
        int row;
        int column; // 0 the equipotential, 15 a route vertex
    };
    for (const place p : {place{4, 0}, place{75, 15}}) {
        schematic s = full_schematic(3);
        conductor c;
        c.colour = 7;
        c.set_column(p.column, -0.0f);
        s.conductor_table[p.row] = c;
        const family_image saved = encode_family(s);
        read_report report;
        schematic back = decode_family(saved, report);
        EXPECT_TRUE(report.dropped.empty() && report.errors.empty());
        EXPECT_TRUE(encode_family(back) == saved) << "row " << p.row;
        EXPECT_FALSE(std::signbit(s.conductor_table[p.row].column(p.column))) << "row " << p.row;
    }
}
