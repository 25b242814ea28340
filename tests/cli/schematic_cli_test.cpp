// trazel-cli on real schematic files, as a script would use it.

#include "document/schematic_file.h"
#include "test_support.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>

using namespace pelor;
using pelor::test::run_cli;
using pelor::test::run_result;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

namespace {

schematic sample() {
    schematic s;
    s.title.title = "Télérupteur";
    cell& c = s.at(1, 2, 3);
    c.symbol = 4;
    c.orientation = 0;
    c.cell_values = {0, 5, 6, 0, 0, 0, 0, 0, 0};
    c.instance = 1;
    c.functional_name = "KM001";
    for (int i = 1; i <= 101; ++i) {
        conductor& w = s.conductor_table[i];
        w.start_instance = 1;
        w.start_point = 1;
        w.end_instance = 2;
        w.end_point = 2;
        w.vertices[0] = static_cast<float>(i);
    }
    s.conductor_count = 101;
    s.functional_names[101] = "Nom cent un";
    return s;
}

} // namespace

TEST(SchematicCli, DumpShowsTheSchematicFieldByField) {
    temp_dir dir;
    schematic s = sample();
    save_schematic(dir / "plan.sch", s);
    const auto r = run_cli("dump " + (dir / "plan.sch").string());
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* expected :
         {"\"title\": \"Télérupteur\"", "\"folio\": 1", "\"symbol_description\": \"",
          "\"functional_name\": \"KM001\"", "\"cell_values\": [5, 6, 0, 0, 0, 0, 0, 0]",
          "\"conductor_count\": 101", "\"number\": 101", "\"name\": \"Nom cent un\""})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected;
}

TEST(SchematicCli, ConvertWritesTheOtherFamilyThroughTheSave) {
    temp_dir dir;
    schematic s = sample();
    save_schematic(dir / "plan.sch", s);
    ASSERT_EQ(
        run_cli("convert " + (dir / "plan.sch").string() + " " + (dir / "ex.exo").string()).status,
        0);
    EXPECT_TRUE(fs::exists(dir / "ex.LIX"));
    EXPECT_TRUE(fs::exists(dir / "ex.NOX"));
    EXPECT_EQ(test::read_bytes(dir / "ex.exo"), test::read_bytes(dir / "plan.sch"));
    EXPECT_EQ(test::read_bytes(dir / "ex.LIX"), test::read_bytes(dir / "plan.LIG"));
}

TEST(SchematicCli, BadInputGivesAMessageAndAStatus) {
    temp_dir dir;
    const auto missing = run_cli("dump " + (dir / "absent.sch").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("fichier introuvable"), std::string::npos) << missing.out;
    test::write_bytes(dir / "vide.sch", "");
    const auto empty = run_cli("dump " + (dir / "vide.sch").string());
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.out.find("vide"), std::string::npos) << empty.out;
    EXPECT_EQ(run_cli("dump").status, 2);
    EXPECT_EQ(run_cli("convert a.sch").status, 2);
}
