#include "document/schematic_json.h"

#include "document/schematic_file.h"
#include "test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace pelor;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

namespace {

// A schematic using every table and the values a careless writer would lose: floats that
// have no short decimal form, texts with leading blanks and accents, a cable flag of -1,
// conductors past 100, names past 100, the reserved bytes of the record, a text style that
// is neither 0 nor -1.
schematic rich() {
    schematic s;
    s.title = {"Dupont", "  Démarrage étoile-triangle", "Ligne 1\r\nLigne 2 « guillemets »",
               "Éloïse"};
    s.author_word = -7;
    s.reserved[3] = 200;
    s.reserved_tail = 12345;
    cell& c = s.at(2, 14, 9);
    c.symbol = 74;
    c.orientation = 1;
    c.cell_values = {3, 13, 1, 5, 14, 2, 6, 0, 0};
    c.instance = 400;
    c.functional_name = "M 1";
    c.rank = 3;
    c.preset = -4138;
    // An empty cell that still carries a rank and a stale value.
    s.at(0, 15, 10).rank = 2;
    s.at(0, 15, 10).cell_values[5] = 4;
    black_box& b = s.black_box_grid[1][0][0];
    b.side = 2;
    b.pin_used = {1, 0, 1, 0, 0};
    b.pin_label = {"A1", "", "B2", "", ""};
    b.title = "Boîte";
    b.outside = -1;
    b.cable_name[8] = "W12";
    for (int i = 1; i <= 103; ++i) {
        conductor& w = s.conductor_table[i];
        w.equipotential = static_cast<float>(i % 7);
        w.start_instance = 400;
        w.start_point = 13;
        w.end_instance = static_cast<float>(1 + i % 5);
        w.end_point = 2;
        w.start_folio = 2;
        w.end_folio = static_cast<float>(i % 3);
        for (int k = 0; k < 12; ++k)
            w.vertices[k] = 0.1f * static_cast<float>(i + k) + 1.0f / 3.0f;
        w.vertices[0] = -w.vertices[0];
        w.colour = 65535;
    }
    s.conductor_count = 103;
    text_item t;
    t.text = "  Folio de puissance \"L1\" C:\\perso\tfin";
    t.x = 1.0 / 3.0;
    t.y = 2.0e-7;
    t.width = 12.5;
    t.size = 90;
    t.font = "Arial";
    t.bold = -1;
    t.italic = 8224; // two blanks read into a style field of a damaged file: kept as it is
    t.alignment = 1;
    s.text_table.push_back(t);
    s.text_table.push_back(text_item{}); // an element left as it was made
    rectangle_item q;
    q.x = 0.1;
    q.width = 14.9;
    q.longs = {-1, 255};
    q.ints = {1, 2, 3, 4, 5, 6, -7};
    s.rectangle_table.push_back(q);
    s.cable_table.push_back({"W1", "1,5", -1, "H07RN-F"});
    s.cable_table.push_back({"", "", 0, ""});
    s.functional_names[0] = "Arrivée";
    s.functional_names[101] = "Nom 101";
    s.functional_names[102] = "Nom 102";
    return s;
}

std::map<std::string, std::string> family_files(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out[e.path().filename().string().substr(e.path().filename().string().size() - 3)] =
            test::read_bytes(e.path());
    return out;
}

} // namespace

TEST(SchematicJson, FamilyToJsonAndBackByteForByte) {
    temp_dir a, b;
    schematic s = rich();
    save_schematic(a / "plan.sch", s);
    read_report report;
    const schematic read = read_schematic(a / "plan.sch", report);
    ASSERT_TRUE(report.dropped.empty() && report.errors.empty());

    const std::string json = schematic_json(read);
    schematic back = read_schematic_json(json);
    save_schematic(b / "plan.sch", back);
    const auto before = family_files(a.path()), after = family_files(b.path());
    EXPECT_EQ(before.size(), 7u) << "main, BNO, CAB, TET, REC, LIG and NOM";
    EXPECT_EQ(after, before);

    // And the JSON of the file written from the JSON is the same text.
    read_report again;
    EXPECT_EQ(schematic_json(read_schematic(b / "plan.sch", again)), json);
}

// A file from elsewhere may hold -0 where a whole number is kept (an end, a folio): the JSON
// form writes whole numbers there, so the reader keeps 0 and the two forms give one file.
TEST(SchematicJson, MinusZeroInAWholeNumberColumnGivesTheSameFile) {
    for (int n : {3, 102}) { // a conductor of the main file, one of its side file
        temp_dir a, b, c;
        schematic s = rich();
        ASSERT_EQ(s.conductor_table[n].end_folio, 0.0f);
        s.conductor_table[n].end_folio = -0.0f;
        save_schematic(a / "plan.sch", s);
        read_report report;
        schematic read = read_schematic(a / "plan.sch", report);
        EXPECT_TRUE(report.dropped.empty() && report.errors.empty());
        EXPECT_FALSE(std::signbit(read.conductor_table[n].end_folio)) << n;
        save_schematic(b / "plan.sch", read);
        schematic back = read_schematic_json(schematic_json(read));
        save_schematic(c / "plan.sch", back);
        EXPECT_EQ(family_files(c.path()), family_files(b.path())) << n;
    }
}

// The first two frames are left out of the JSON form while they hold nothing. One whose only
// content is a -0 (kept by a file from elsewhere, written again by a save) is not nothing:
// the JSON form keeps it, and the two forms give one file.
TEST(SchematicJson, FirstFramesHoldingOnlyAMinusZeroGiveTheSameFile) {
    struct case_ {
        const char* what;
        void (*spoil)(schematic&);
    };
    const case_ cases[] = {
        {"frame 0, x", [](schematic& s) { s.rectangle_table[0].x = -0.0; }},
        {"frame 1, height", [](schematic& s) { s.rectangle_table[1].height = -0.0; }},
    };
    for (const case_& c : cases) {
        temp_dir a, b, d;
        schematic s = rich();
        c.spoil(s);
        save_schematic(a / "plan.sch", s);
        read_report report;
        schematic read = read_schematic(a / "plan.sch", report);
        EXPECT_TRUE(report.dropped.empty() && report.errors.empty()) << c.what;
        save_schematic(b / "plan.sch", read);
        schematic back = read_schematic_json(schematic_json(read));
        save_schematic(d / "plan.sch", back);
        EXPECT_TRUE(family_files(d.path()) == family_files(b.path())) << c.what;
    }
}

TEST(SchematicJson, ReadsWhatItWritesWithoutTheFile) {
    // An empty schematic and one with a single cell: the tables a reader rebuilds agree.
    for (bool with_cell : {false, true}) {
        schematic s;
        if (with_cell) {
            s.at(0, 0, 0).symbol = 0;
            s.at(0, 0, 0).orientation = 0;
        }
        const schematic back = read_schematic_json(schematic_json(s));
        EXPECT_EQ(back.cell_grid, s.cell_grid);
        EXPECT_EQ(back.conductor_count, -1);
        EXPECT_EQ(back.text_table.size(), 1u);
        EXPECT_EQ(back.rectangle_table.size(), 2u);
        EXPECT_EQ(back.cable_table.size(), 1u);
    }
}

TEST(SchematicJson, HandWrittenMistakesAreNamed) {
    const struct {
        const char* json;
        const char* says;
    } cases[] = {
        {"{\"cells\": [", "ligne 1"},
        {"{\n  \"cells\": [}\n}", "ligne 2"},
        {"[1, 2]", "objet"},
        {"{\"cells\": [{\"folio\": 0, \"column\": 0, \"row\": 0, \"symbol\": 999}]}",
         "cells[0].symbol"},
        {"{\"cells\": [{\"folio\": 3, \"column\": 0, \"row\": 0, \"symbol\": 1}]}",
         "cells[0].folio"},
        {"{\"cells\": [{\"folio\": 0, \"column\": 0, \"row\": 0, \"symbol\": \"S1\"}]}",
         "nombre entier"},
        {"{\"cells\": [{\"folio\": 0, \"column\": 0, \"row\": 0, \"symbol\": 1.5}]}", "entier"},
        {"{\"cells\": [{\"folio\": 0, \"column\": 0, \"row\": 0, \"symbol\": 25, \"orientation\": "
         "0, \"cell_values\": [1, 2]}]}",
         "8 valeurs"},
        {"{\"title_block\": {\"title\": \"Un titre beaucoup trop long pour tenir dans les "
         "cinquante caractères\"}}",
         "trop long"},
        {"{\"title_block\": {\"title\": \"Flèche →\"}}", "caractère"},
        {"{\"conductors\": [{\"number\": 1, \"end\": [0, 1, 2]}]}", "start"},
        {"{\"conductors\": [{\"number\": 401, \"start\": [0,1,1], \"end\": [0,1,2]}]}",
         "conductors[0].number"},
        {"{\"texts\": [{\"index\": 1, \"text\": \"a\", \"position\": [0, 1e999]}]}", "position[1]"},
        {"{\"cells\": 5}", "liste"},
        // Elements of the lists are named with their index.
        {"{\"cells\": [{\"folio\": 0, \"column\": 0, \"row\": 0, \"symbol\": 25, \"orientation\": "
         "0, \"cell_values\": [1, 2, 3, 17, 0, 0, 0, 0]}]}",
         "cells[0].cell_values[3] : 17 hors des limites 0 à 16"},
        {"{\"cells\": [{\"folio\": 0, \"column\": 0, \"row\": 0, \"symbol\": 25, \"orientation\": "
         "0, \"black_box\": {\"pins_used\": [0, 0, 40000, 0, 0]}}]}",
         "cells[0].black_box.pins_used[2] : 40000 hors des limites"},
        {"{\"conductors\": [{\"number\": 1, \"start\": [0,1,1], \"end\": [0,1,19]}]}",
         "conductors[0].end[2] : 19 hors des limites 0 à 18"},
        {"{\"conductors\": [{\"number\": 1, \"start\": [0,1,1], \"end\": [0,1,2], \"vertices\": "
         "[0, \"x\", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}]}",
         "conductors[0].vertices[1] : un nombre attendu"},
        {"{\"conductors\": [{\"number\": 1, \"equipotential\": 1e99, \"start\": [0,1,1], "
         "\"end\": [0,1,2]}]}",
         "conductors[0].equipotential : nombre hors limites"},
        {"{\"conductors\": [{\"number\": 1, \"start\": [0,1,1], \"end\": [0,1]}]}",
         "conductors[0].end : 3 valeurs attendues, 2 trouvées"},
    };
    for (const auto& c : cases) {
        try {
            read_schematic_json(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const json_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.json << "\n-> " << e.what();
        }
    }
    // Deep nesting is refused, not a stack overflow.
    EXPECT_THROW(read_schematic_json(std::string(100000, '[')), json_error);
}
