// A circuit through a black box: its labelled pins carry potentials in simulation, and the
// schematic survives the files (save, working copy, the command line) byte for byte.

#include "common/codepage.h"
#include "document/exercise_collection.h"
#include "document/open_schematics.h"
#include "document/schematic_file.h"
#include "editor/black_box_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace pelor;
using namespace pelor::test;
namespace fs = std::filesystem;

namespace {

TEST(BlackBoxCircuit, PinsOfOneLabelCarryThePhaseThroughTheBlock) {
    controller_circuit k;
    // The conductor into pin L and the one out of the other pin L are one equipotential.
    schematic& s = k.c.tables();
    int in = 0, out = 0;
    for (int i = 1; i <= s.conductor_count; ++i) {
        const conductor& w = s.conductor_table[i];
        if (static_cast<int>(w.end_instance) == k.left.instance) in = i;
        if (static_cast<int>(w.start_instance) == k.right.instance) out = i;
    }
    ASSERT_TRUE(in && out);
    k.c.start();
    EXPECT_NE(s.conductor_table[in].equipotential, 0);
    EXPECT_EQ(s.conductor_table[in].equipotential, s.conductor_table[out].equipotential);
    EXPECT_EQ(k.c.state(k.h1), 0);
    EXPECT_EQ(k.c.code(k.right, black_box_pin_position(2, 0, 0)), 231) << "phase on the far pin";
    k.c.press(k.s1);
    EXPECT_EQ(k.c.state(k.h1), 1) << "the lamp lights through the controller";
    k.c.release(k.s1);
    EXPECT_EQ(k.c.state(k.h1), 0);
}

TEST(BlackBoxCircuit, PinsOfDifferentLabelsPassNothing) {
    controller_circuit k("N1");
    k.c.start();
    EXPECT_EQ(k.c.code(k.right, black_box_pin_position(2, 0, 0)), 0);
    k.c.press(k.s1);
    EXPECT_EQ(k.c.state(k.h1), 0);
}

TEST(BlackBoxCircuit, RelabellingAPinJoinsTheNetsAtOnce) {
    controller_circuit k("N1");
    schematic& s = k.c.tables();
    auto number_at = [&](int instance) {
        for (int i = 1; i <= s.conductor_count; ++i) {
            const conductor& w = s.conductor_table[i];
            if (static_cast<int>(w.start_instance) == instance ||
                static_cast<int>(w.end_instance) == instance)
                return static_cast<int>(w.equipotential);
        }
        return -1;
    };
    number_equipotentials(s, k.c.symbols());
    EXPECT_NE(number_at(k.left.instance), number_at(k.right.instance));
    const block_edit_result r = label_pin(s, k.c.symbols(), k.controller, 1, 0, 0, "L", "W1");
    EXPECT_TRUE(r.pins_changed);
    EXPECT_EQ(number_at(k.left.instance), number_at(k.right.instance));
}

// The families written for a schematic, file by file.
std::map<std::string, std::string> family_files(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out[e.path().filename().string()] = read_bytes(e.path());
    return out;
}

TEST(BlackBoxCircuit, TheSchematicSurvivesSavingWorkingCopiesAndTheCommandLine) {
    controller_circuit k;
    schematic& s = k.c.tables();
    bornenoire_model m = open_bornenoire(s, k.controller);
    set_title(m, "Automate é");
    close_bornenoire(s, k.c.symbols(), m);
    propcable_model p = open_propcable(s, k.c.symbols(), "W1");
    p.section = 4;
    p.pe = true;
    set_designation(p, "H07 RN-F");
    apply_propcable(s, p);
    compact_conductors(s);
    // Numbered as the editor keeps it (the command line works them out from JSON).
    number_equipotentials(s, k.c.symbols());

    temp_dir dir;
    fs::create_directories(dir / "a");
    save_schematic(dir / "a" / "plan.sch", s);
    const auto saved = family_files(dir / "a");
    EXPECT_TRUE(saved.count("plan.BNO"));
    EXPECT_TRUE(saved.count("plan.CAB"));

    // Read back: the same tables, and written again the same bytes.
    read_report report;
    schematic back = read_schematic(dir / "a" / "plan.sch", report);
    EXPECT_TRUE(report.dropped.empty());
    const family_image image = encode_family(s);
    EXPECT_TRUE(encode_family(back) == image);
    EXPECT_EQ(trim(back.cable_table[1].type), "H07 RN-F");
    EXPECT_EQ(trim(back.black_box_grid[0][4][1].cable_name[0]), "W1");
    const auto found = find_block(back, {0, 4, 3}, &k.macros);
    ASSERT_TRUE(found);
    EXPECT_EQ(block_title(back, *found), "Automate é");
    EXPECT_EQ(check_black_boxes(back, k.c.symbols(), k.macros).size(), 0u);
    fs::create_directories(dir / "b");
    save_schematic(dir / "b" / "plan.sch", back);
    EXPECT_EQ(family_files(dir / "b"), saved);

    // Parked in a working copy and brought back.
    fs::create_directories(dir / "home" / "Temp");
    {
        open_schematics docs(dir / "home");
        schematic live = s;
        docs.opened(live);
        ASSERT_TRUE(docs.new_schematic(live));
        ASSERT_TRUE(docs.switch_to(1, live, report));
        EXPECT_TRUE(encode_family(live) == image);
        docs.close_all();
    }

    // The command line, through the same family and through JSON.
    fs::create_directories(dir / "c");
    const auto r = run_cli("convert " + (dir / "a" / "plan.sch").string() + " " +
                           (dir / "c" / "plan.sch").string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(family_files(dir / "c"), saved);
    ASSERT_EQ(
        run_cli("convert " + (dir / "a" / "plan.sch").string() + " " + (dir / "plan.json").string())
            .status,
        0);
    fs::create_directories(dir / "d");
    const auto j = run_cli("convert " + (dir / "plan.json").string() + " " +
                           (dir / "d" / "plan.sch").string());
    ASSERT_EQ(j.status, 0) << j.out;
    EXPECT_EQ(family_files(dir / "d"), saved);
}

} // namespace

// The shipped exercise of the programmable relay: its block is whole and sound as the
// editor reads it, and the lamp outside the cabinet is listed by its cable.
TEST(BlackBoxCircuit, TheShippedRelayExerciseHoldsASoundBlockAndACabledLamp) {
    const fs::path course = fs::path(PELOR_TEST_HOME) / "Initiation";
    int number = 0;
    for (const exercise_header& h : list_exercises(course))
        if (h.title == "Relais programmable et voyant déporté") number = h.number;
    ASSERT_NE(number, 0);
    read_report report;
    schematic s = open_exercise(course, number, report);
    const std::vector<symbol_definition> symbols =
        load_trazel_library(PELOR_TEST_HOME, course).table;
    const macro_table macros = shipped_macros();
    EXPECT_TRUE(check_black_boxes(s, symbols, macros).empty());

    std::optional<black_box_block> relay;
    for (int col = 0; col < edit_columns && !relay; ++col)
        for (int row = 0; row < edit_rows && !relay; ++row)
            if (s.at(0, col, row).functional_name.rfind("Ze", 0) == 0)
                relay = find_block(s, {0, col, row}, &macros);
    ASSERT_TRUE(relay);
    EXPECT_TRUE(relay->complete);
    EXPECT_EQ(relay->cells.size(), 8u);

    ASSERT_EQ(cable_names(s), std::vector<std::string>{"W1"});
    const propcable_model p = open_propcable(s, symbols, "W1");
    ASSERT_EQ(p.users.size(), 1u);
    EXPECT_EQ(trim(p.users[0].substr(0, 5)), "H 1");
}
