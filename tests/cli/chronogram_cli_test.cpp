// trazel-cli simulate --chronogram: the traces recorded along a script and written as a
// table or a drawing, on textbook circuits drawn with the shipped library.

#include "document/schematic_file.h"
#include "simulator/textbook_circuits.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sstream>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

fs::path save(library_circuit& c, const temp_dir& dir) {
    number_equipotentials(c.tables(), c.symbols());
    const fs::path file = dir / "plan.sch";
    save_schematic(file, c.tables());
    return file;
}

run_result simulate(const fs::path& file, const std::string& steps, const std::string& extra) {
    return run_cli("simulate \"" + file.string() + "\" --home " + PELOR_TEST_HOME + " --do \"" +
                   steps + "\" " + extra);
}

std::vector<std::vector<std::string>> csv(const fs::path& f) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(read_bytes(f));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> row;
        std::istringstream l(line);
        for (std::string cell; std::getline(l, cell, ',');)
            row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

TEST(ChronogramCli, StarThenDeltaThreeSecondsLater) {
    temp_dir dir;
    star_delta x;
    const fs::path file = save(x.c, dir);
    const fs::path out = dir / "chrono.csv";
    const run_result r = simulate(file, "click S2; tick 5; click S1",
                                  "--chronogram " + out.string() + " --trace KM1,KM3,KM2,KT1");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto rows = csv(out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"temps (s)", "KM1(A1-A2)", "KM3(A1-A2)",
                                                 "KM2(A1-A2)", "KT1(A1-A2)"}));
    // Start, the press and release of S2, five seconds, the press and release of S1.
    const std::vector<std::vector<std::string>> expected = {
        {"0", "0", "0", "0", "0"}, // at rest
        {"0", "1", "1", "0", "1"}, // S2 pressed: line and star, the timer runs
        {"0", "1", "1", "0", "1"}, // S2 released: held
        {"1", "1", "1", "0", "1"}, {"2", "1", "1", "0", "1"},
        {"3", "1", "0", "1", "1"}, // 3 s later: star out, delta in
        {"4", "1", "0", "1", "1"}, {"5", "1", "0", "1", "1"},
        {"5", "0", "0", "0", "0"}, // S1 pressed: everything drops
        {"5", "0", "0", "0", "0"},
    };
    EXPECT_EQ(std::vector<std::vector<std::string>>(rows.begin() + 1, rows.end()), expected);
}

TEST(ChronogramCli, TracesThePanelWouldChooseAndDrawings) {
    temp_dir dir;
    star_delta x;
    const fs::path file = save(x.c, dir);
    // Without --trace: the first nine candidates in name order, contacts included.
    const fs::path table = dir / "auto.CSV";
    ASSERT_EQ(simulate(file, "click S2; tick 4", "--chronogram " + table.string()).status, 0);
    const auto rows = csv(table);
    ASSERT_EQ(rows[0].size(), 10u);
    EXPECT_EQ(rows[0][1], "AL1");
    EXPECT_EQ(rows[0][2], "KM1(3-4)"); // power contacts before the coil
    EXPECT_EQ(rows[0][3], "KM1(A1-A2)");

    for (const char* ext : {"svg", "png", "pdf"}) {
        const fs::path out = dir / (std::string("chrono.") + ext);
        const run_result r =
            simulate(file, "click S2; tick 4", "--chronogram " + out.string() + " --trace KM1,S2");
        ASSERT_EQ(r.status, 0) << ext << r.out;
        const std::string bytes = read_bytes(out);
        ASSERT_GT(bytes.size(), 100u) << ext;
        const std::string kind = ext;
        if (kind == "svg") {
            EXPECT_NE(bytes.find("<svg"), std::string::npos);
            EXPECT_NE(bytes.find("KM1(A1-A2) :"), std::string::npos);
        } else {
            EXPECT_EQ(bytes.substr(0, 5), kind == "png" ? std::string("\x89PNG\r", 5) : "%PDF-");
        }
    }
}

TEST(ChronogramCli, ClearMessagesForWhatCannotBeDone) {
    temp_dir dir;
    star_delta x;
    const fs::path file = save(x.c, dir);
    struct row {
        std::string extra;
        std::string says;
    };
    const std::vector<row> rows = {
        {"--chronogram " + (dir / "c.txt").string(), "extension inconnue"},
        {"--chronogram " + (dir / "c.csv").string() + " --trace KM1,KM9", "KM9"},
        {"--chronogram " + (dir / "c.csv").string() + " --trace A,B,C,D,E,F,G,H,I,J",
         "neuf traces"},
        {"--trace KM1", "Utilisation"},
        {"--chronogram " + (dir / "no" / "such" / "c.csv").string(), "impossible d'écrire"},
    };
    for (const row& r : rows) {
        const run_result res = simulate(file, "click S2", r.extra);
        EXPECT_NE(res.status, 0) << r.extra;
        EXPECT_NE(res.out.find(r.says), std::string::npos) << r.extra << "\n" << res.out;
    }
    // Nothing traceable: said, and no file.
    library_circuit only_terminals;
    only_terminals.place(110, 0, 0, 0, "X 1");
    const fs::path bare = save(only_terminals, dir);
    const run_result res = simulate(bare, "show", "--chronogram " + (dir / "e.csv").string());
    EXPECT_EQ(res.status, 2);
    EXPECT_NE(res.out.find("aucun composant"), std::string::npos) << res.out;
    EXPECT_FALSE(fs::exists(dir / "e.csv"));
}

} // namespace
} // namespace pelor::test
