// trazel-cli for teachers: exercise lists, putting and deleting exercises, exercises as
// sources of dump, convert and simulate, JSON both ways.

#include "document/course.h"
#include "document/exercise_collection.h"
#include "document/schematic_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace pelor;
using pelor::test::run_cli;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

namespace {

const std::string home = PELOR_TEST_HOME;

// A copy of the shipped Initiation course to work on.
fs::path copy_course(const temp_dir& dir) {
    const fs::path to = dir / "Initiation";
    fs::copy(fs::path(home) / "Initiation", to, fs::copy_options::recursive);
    return to;
}

std::string q(const fs::path& p) {
    return "'" + p.string() + "'";
}

} // namespace

TEST(ExerciseCli, ListsTheShippedCourse) {
    const auto text = run_cli("exercises " + home + "/Initiation");
    ASSERT_EQ(text.status, 0) << text.out;
    EXPECT_NE(text.out.find("1. Allumer un voyant avec un bouton-poussoir"), std::string::npos);
    EXPECT_NE(text.out.find("10. Recherche d'un court-circuit"), std::string::npos);
    const auto json = run_cli("exercises " + home + "/Initiation --json");
    ASSERT_EQ(json.status, 0) << json.out;
    for (const char* s : {"\"name\": \"Initiation au schéma électrique\"", "\"number\": 10",
                          "\"statement\": \"Le voyant H1 (230 V)", "\"locked\": false"})
        EXPECT_NE(json.out.find(s), std::string::npos) << s;
}

TEST(ExerciseCli, PutDumpConvertSimulateAndDeleteAnExercise) {
    temp_dir dir;
    const fs::path course = copy_course(dir);

    // An exercise's starting schematic as JSON, then as a schematic file, then put back as
    // a new exercise with another title: the same code as the author save.
    ASSERT_EQ(run_cli("convert " + q(course) + " --exercise 4 " + q(dir / "ex4.json")).status, 0);
    ASSERT_EQ(run_cli("convert " + q(dir / "ex4.json") + " " + q(dir / "ex4.sch")).status, 0);
    const std::size_t shipped = list_exercises(course).size();
    const std::string added = std::to_string(shipped + 1);
    // Its solution comes along, taken from the shipped one.
    const auto solved = run_cli("dump " + q(course) + " --exercise 4 --solution");
    ASSERT_EQ(solved.status, 0) << solved.out;
    EXPECT_EQ(solved.out.find("\"comments\": \"Corrigé."), solved.out.find("\"comments\""));
    test::write_bytes(dir / "corrige4.json", solved.out);
    const auto put = run_cli("exercise put " + q(course) + " " + added + " " + q(dir / "ex4.sch") +
                             " --title 'Démarrage direct (bis)' --statement 'Refaire le 4.'" +
                             " --solution " + q(dir / "corrige4.json"));
    ASSERT_EQ(put.status, 0) << put.out;
    EXPECT_NE(put.out.find("Corrigé de l'exercice n° " + added + " enregistré."), std::string::npos)
        << put.out;
    EXPECT_EQ(run_cli("dump " + q(course) + " --exercise " + added + " --solution").out,
              solved.out);
    auto list = list_exercises(course);
    ASSERT_EQ(list.size(), shipped + 1);
    EXPECT_EQ(list[shipped].title, "Démarrage direct (bis)");
    EXPECT_EQ(list[shipped].statement, "Refaire le 4.");

    // Its drawing is exercise 4's: both dump to the same cells and conductors.
    const auto d4 = run_cli("dump " + q(course) + " --exercise 4");
    const auto d11 = run_cli("dump " + q(course) + " --exercise " + added);
    ASSERT_EQ(d4.status, 0);
    EXPECT_EQ(d4.out.substr(d4.out.find("\"cells\"")), d11.out.substr(d11.out.find("\"cells\"")));

    // Simulating the exercise straight from the course folder: the power circuit alone
    // does not start the motor.
    const auto sim = run_cli("simulate " + q(course) + " --exercise 4 --do 'click S2; show'");
    ASSERT_EQ(sim.status, 0) << sim.out;
    EXPECT_NE(sim.out.find("Moteur asynchrone triphasé  état 0"), std::string::npos) << sim.out;

    // Printed straight from the course folder, the exercise named in the title strip.
    const auto printed = run_cli("print " + q(course) + " --exercise 4 --pdf " + q(dir / "4.pdf"));
    ASSERT_EQ(printed.status, 0) << printed.out;
    EXPECT_NE(printed.out.find("4.pdf : 3 pages"), std::string::npos) << printed.out;

    // Deleting exercise 3: 4 becomes 3, the new one moves down one number.
    ASSERT_EQ(run_cli("exercise delete " + q(course) + " 3").status, 0);
    list = list_exercises(course);
    ASSERT_EQ(list.size(), shipped);
    EXPECT_EQ(list[2].title, "Démarrage direct d'un moteur avec auto-maintien");
    EXPECT_EQ(list[shipped - 1].title, "Démarrage direct (bis)");
    EXPECT_EQ(test::read_bytes(exercise_scenario_path(course, 3)),
              test::read_bytes(fs::path(home) / "Initiation" / "exercice.s04"));
}

TEST(ExerciseCli, JsonRoundTripsThroughTheCommandLine) {
    temp_dir dir;
    // sch -> json -> sch byte for byte, json -> sch -> json unchanged.
    ASSERT_EQ(run_cli("convert " + home + "/Initiation --exercise 7 " + q(dir / "a.sch")).status,
              0);
    ASSERT_EQ(run_cli("convert " + q(dir / "a.sch") + " " + q(dir / "a.json")).status, 0);
    ASSERT_EQ(run_cli("convert " + q(dir / "a.json") + " " + q(dir / "b.sch")).status, 0);
    ASSERT_EQ(run_cli("convert " + q(dir / "b.sch") + " " + q(dir / "b.json")).status, 0);
    EXPECT_EQ(test::read_bytes(dir / "a.sch"), test::read_bytes(dir / "b.sch"));
    EXPECT_EQ(test::read_bytes(dir / "a.json"), test::read_bytes(dir / "b.json"));
    // dump prints the JSON that convert writes.
    EXPECT_EQ(run_cli("dump " + q(dir / "a.json")).out, test::read_bytes(dir / "a.json"));
}

TEST(ExerciseCli, MistakesGiveAMessageAndAStatus) {
    temp_dir dir;
    const fs::path course = copy_course(dir);
    test::write_bytes(dir / "bad.json", "{\"cells\": [{\"folio\": 7}]}");
    schematic untitled;
    save_schematic(dir / "sans_titre.sch", untitled);
    // Numbers past the end of the shipped course, whatever its length.
    const int last = static_cast<int>(list_exercises(course).size());
    ASSERT_GE(last, 1);
    const std::string range = "de 1 à " + std::to_string(last);
    const std::string beyond = std::to_string(last + 1), far = std::to_string(last + 2);
    const std::string first_free = "prochain numéro libre de ce cours est " + beyond;
    const struct {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"exercises " + q(dir / "absent"), 1, "introuvable"},
        {"exercises", 2, "Utilisation"},
        {"dump " + q(course) + " --exercise " + far, 1, range.c_str()},
        {"dump " + q(course) + " --exercise x", 2, "numéro"},
        {"dump " + q(course) + " --solution", 2, "--solution demande --exercise"},
        {"print " + q(dir / "bad.json") + " --solution --pdf " + q(dir / "x.pdf"), 2,
         "--solution demande --exercise"},
        {"print " + q(course) + " --exercise " + far + " --pdf " + q(dir / "x.pdf"), 1,
         range.c_str()},
        {"print " + q(course) + " --exercise --pdf " + q(dir / "x.pdf"), 2, "numéro"},
        {"dump " + q(dir / "bad.json"), 1, "cells[0].folio"},
        {"exercise put " + q(course) + " " + far + " " + q(dir / "bad.json"), 1, "cells[0].folio"},
        {"exercise put " + q(course) + " 1 " + q(dir / "sans_titre.sch"), 1, "titre"},
        {"exercise put " + q(course) + " " + far + " " + q(dir / "sans_titre.sch") + " --title T",
         1, first_free.c_str()},
        {"exercise put " + q(course) + " " + beyond + " " + q(dir / "sans_titre.sch") +
             " --title T --solution " + q(dir / "bad.json"),
         1, "cells[0].folio"},
        {"exercise delete " + q(course) + " " + beyond, 1, range.c_str()},
        {"exercise delete " + q(course), 2, "Utilisation"},
        {"exercise frobnicate", 2, "Utilisation"},
    };
    const auto before = test::read_bytes(course / "exercice.tx");
    for (const auto& c : cases) {
        const auto r = run_cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_EQ(test::read_bytes(course / "exercice.tx"), before) << "nothing changed";
}
