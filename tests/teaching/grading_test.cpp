// Grading a class folder by behaviour: the right solution, the same drawn elsewhere, and
// the mistakes pupils make, each marked and explained as a teacher would.

#include "document/schematic_file.h"
#include "document/schematic_json.h"
#include "simulator/textbook_circuits.h"
#include "teaching/grading.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

const char* const self_holding_scenario = R"(# Marche-arrêt d'un contacteur avec auto-maintien
expect KM1 off
expect H1 off
press S2
expect KM1 on
expect no_event
release S2
expect KM1 on   # l'auto-maintien
expect H1 on
press S1
expect KM1 off
release S1
expect KM1 off
expect H1 off
)";

struct pupil {
    const char* file;
    self_holding_variant variant;
    const char* name;
    const char* first_name;
};

const pupil class_list[] = {
    {"01-dupont.sch", self_holding_variant::correct, "DUPONT", "Marie"},
    {"02-martin.sch", self_holding_variant::drawn_elsewhere, "MARTIN", "Lucas"},
    {"03-bernard.sch", self_holding_variant::stop_as_no, "BERNARD", "Emma"},
    {"04-petit.sch", self_holding_variant::no_hold, "PETIT", "Hugo"},
    {"05-durand.sch", self_holding_variant::swapped_names, "DURAND", "Léa"},
    {"06-moreau.sch", self_holding_variant::short_circuit, "MOREAU", "Jules"},
};

// The class folder: one file per pupil, and one that cannot be read.
struct class_folder {
    temp_dir dir;
    class_folder() {
        for (const pupil& p : class_list) {
            self_holding_circuit x(p.variant);
            x.c.tables().title.name = p.name;
            x.c.tables().title.first_name = p.first_name;
            number_equipotentials(x.c.tables(), x.c.symbols());
            save_schematic(dir / p.file, x.c.tables());
        }
        std::ofstream(dir / "scenario.txt") << self_holding_scenario;
    }
    void add_unreadable() { write_bytes(dir / "07-abime.sch", ""); }
};

struct verdict {
    const char* file;
    const char* pupil;
    int met, total;
    const char* first_problem; // empty when passed
};

const verdict expected_verdicts[] = {
    {"01-dupont.sch", "DUPONT Marie", 9, 9, ""},
    {"02-martin.sch", "MARTIN Lucas", 9, 9, ""},
    {"03-bernard.sch", "BERNARD Emma", 6, 9,
     "Après « appui sur S2 » : KM1 devrait être attiré, il est au repos."},
    {"04-petit.sch", "PETIT Hugo", 7, 9,
     "Après « relâchement de S2 » : KM1 devrait être attiré, il est au repos."},
    // S2 is the stop button: it never starts, and S1 starts what nothing stops.
    {"05-durand.sch", "DURAND Léa", 3, 9,
     "Après « appui sur S2 » : KM1 devrait être attiré, il est au repos."},
    // The short circuit is reported, and the lamp it shorts stays dark.
    {"06-moreau.sch", "MOREAU Jules", 7, 9,
     "Après « appui sur S2 » : rien ne devait être signalé, mais il y a un court-circuit."},
};

TEST(Grading, EachPupilMarkedAndExplained) {
    class_folder k;
    const auto steps = parse_scenario(self_holding_scenario);
    message_table messages;
    messages.read_messages(fs::path(PELOR_TEST_HOME) / "texte.rst", 1, last_trazel_message);
    const auto files = schematic_files({k.dir.path()});
    ASSERT_EQ(files.size(), std::size(expected_verdicts));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const verdict& v = expected_verdicts[i];
        EXPECT_EQ(files[i].filename(), v.file);
        const graded_file g = grade_file(files[i], steps, shipped_symbols(), messages);
        ASSERT_TRUE(g.readable) << v.file;
        EXPECT_EQ(g.pupil, v.pupil);
        EXPECT_EQ(g.outcome.met, v.met) << v.file;
        EXPECT_EQ(g.outcome.total, v.total) << v.file;
        const expectation_result* first = g.outcome.first_problem();
        EXPECT_EQ(first ? first->message : std::string(), v.first_problem) << v.file;

        // The same schematic kept as JSON text, given by name, is marked the same.
        read_report report;
        const fs::path as_json = k.dir / (files[i].stem().string() + ".json");
        write_bytes(as_json, schematic_json(read_schematic(files[i], report)));
        const graded_file j = grade_file(as_json, steps, shipped_symbols(), messages);
        ASSERT_TRUE(j.readable) << j.error;
        EXPECT_EQ(j.pupil, v.pupil);
        EXPECT_EQ(j.outcome.met, v.met) << as_json;
    }
}

TEST(Grading, MissingComponentsAreThePupilsMistake) {
    self_holding_circuit x(self_holding_variant::correct);
    const auto steps = parse_scenario("press S3\nexpect KM1 on\nexpect H9 off\n");
    message_table messages;
    messages.read_messages(fs::path(PELOR_TEST_HOME) / "texte.rst", 1, last_trazel_message);
    scenario_runner run(x.c.tables(), x.c.symbols(), messages);
    const scenario_outcome o = run.run(steps);
    EXPECT_EQ(o.total, 2);
    EXPECT_EQ(o.met, 0);
    ASSERT_EQ(o.results.size(), 3u);
    EXPECT_FALSE(o.results[0].counted);
    EXPECT_EQ(o.first_problem()->message,
              "« appui sur S3 » n'a pas pu être fait : S3 n'existe pas dans le schéma.");
    EXPECT_EQ(o.results[2].message, "Après « appui sur S3 » : H9 n'existe pas dans le schéma.");
    EXPECT_EQ(o.results[1].places.size(), 3u) << "KM1: the coil and its two contacts";
}

TEST(GradingCli, MarksTheClassAndWritesTheSpreadsheet) {
    class_folder k;
    const std::string scenario = (k.dir / "scenario.txt").string();
    const std::string home = std::string(" --home ") + PELOR_TEST_HOME;
    {
        const run_result r =
            run_cli("grade " + scenario + " " + (k.dir / "01-dupont.sch").string() + " " +
                    (k.dir / "02-martin.sch").string() + home);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("DUPONT Marie  9/9  réussi"), std::string::npos) << r.out;
    }
    {
        const std::string csv = (k.dir / "notes.csv").string();
        const run_result r =
            run_cli("grade " + scenario + " " + k.dir.path().string() + home + " --csv " + csv);
        EXPECT_EQ(r.status, 1) << "a pupil fails\n" << r.out;
        for (const verdict& v : expected_verdicts)
            EXPECT_NE(r.out.find(std::string(v.pupil) + "  " + std::to_string(v.met) + "/9"),
                      std::string::npos)
                << v.pupil << "\n"
                << r.out;
        const std::string sheet = read_bytes(csv);
        EXPECT_EQ(sheet.rfind("\xEF\xBB\xBF"
                              "fichier;élève;réussi",
                              0),
                  0u)
            << sheet;
        EXPECT_NE(sheet.find(";PETIT Hugo;non;7;9;Après « relâchement de S2 »"), std::string::npos)
            << sheet;
    }
    {
        k.add_unreadable();
        const run_result r =
            run_cli("grade " + scenario + " " + k.dir.path().string() + home + " --json");
        EXPECT_EQ(r.status, 2) << "an unreadable file is named\n" << r.out;
        EXPECT_NE(r.out.find("07-abime.sch"), std::string::npos);
        EXPECT_NE(r.out.find("\"error\""), std::string::npos);
        EXPECT_NE(r.out.find("\"pupil\": \"MOREAU Jules\""), std::string::npos)
            << "the others graded";
        EXPECT_NE(r.out.find("\"step\": \"release S2\""), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\"expected\": \"expect KM1 on\""), std::string::npos) << r.out;
    }
    {
        std::ofstream(k.dir / "bad.txt") << "press S2\nexpect KM1 maybe\n";
        const run_result r =
            run_cli("grade " + (k.dir / "bad.txt").string() + " " + k.dir.path().string() + home);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("ligne 2"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("DUPONT"), std::string::npos) << "nothing graded";
    }
}

} // namespace
} // namespace pelor::test
