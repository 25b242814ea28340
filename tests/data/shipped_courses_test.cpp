// The courses shipped with the program: their sources in data/courses, the collections the
// build made from them, and the teacher's solutions simulated against each statement.

#include "common/codepage.h"
#include "common/message_table.h"
#include "document/course.h"
#include "document/exercise_collection.h"
#include "document/schematic_json.h"
#include "document/start_choices.h"
#include "symbols/library.h"
#include "teaching/scenario.h"
#include "teaching/scenario_run.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace pelor;
namespace fs = std::filesystem;

namespace {

const fs::path home = PELOR_TEST_HOME;
const fs::path sources = fs::path(PELOR_SOURCE_DIR) / "data" / "courses";

struct exercise_source {
    std::string course; // folder of the course
    int number = 0;
    fs::path folder;
};

std::vector<exercise_source> exercise_sources() {
    std::vector<exercise_source> out;
    for (const auto& c : fs::directory_iterator(sources)) {
        if (!fs::is_directory(c.path() / "exercices")) continue;
        std::vector<fs::path> folders;
        for (const auto& e : fs::directory_iterator(c.path() / "exercices"))
            folders.push_back(e.path());
        std::sort(folders.begin(), folders.end());
        for (std::size_t i = 0; i < folders.size(); ++i)
            out.push_back({c.path().filename().string(), static_cast<int>(i + 1), folders[i]});
    }
    return out;
}

std::string text_of(const fs::path& p) {
    return test::read_bytes(p);
}

scenario_outcome run(schematic s, const std::string& scenario,
                     const std::vector<symbol_definition>& table, const message_table& m) {
    scenario_runner r(s, table, m);
    return r.run(parse_scenario(scenario));
}

} // namespace

TEST(ShippedCourses, InitiationForFreeWorkAndExercisesAndASecondKind) {
    message_table m;
    m.read_messages(home / "texte.rst", 1, 700);
    const auto courses = list_courses(home);
    const auto free = free_work_courses(courses, m);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0].directory.filename(), "Initiation");

    const auto tree = exercise_tree(courses, m);
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].course.directory.filename(), "Evaluation");
    EXPECT_NE(tree[0].course.description.kind, tree[1].course.description.kind);
    EXPECT_TRUE(tree[0].offers_exercises);
    EXPECT_GE(tree[1].exercises.size(), 11u) << "ten exercises and the new-exercise entry";
    for (const auto& course : tree)
        for (const auto& e : course.exercises) {
            EXPECT_FALSE(e.text.empty());
            if (!e.new_entry) EXPECT_GT(e.header.statement.size(), 80u) << e.text;
        }
}

// Every exercise: the collection holds its starting schematic, title and statement as the
// source gives them, and its scenario; the teacher's solution behaves as the statement
// says, the starting schematic does not (there is work to do).
TEST(ShippedCourses, EverySolutionBehavesAsItsStatementSays) {
    message_table m;
    m.read_messages(home / "texte.rst", 1, 700);
    const auto sources_found = exercise_sources();
    ASSERT_GE(sources_found.size(), 12u);
    for (const auto& src : sources_found) {
        SCOPED_TRACE(src.folder.string());
        const fs::path course = home / src.course;
        const std::vector<symbol_definition> table = load_trazel_library(home, course).table;
        const std::string scenario = text_of(src.folder / "scenario.txt");

        const schematic start = read_schematic_json(text_of(src.folder / "depart.json"));
        read_report report;
        const schematic opened = open_exercise(course, src.number, report);
        EXPECT_TRUE(report.errors.empty() && report.dropped.empty());
        // Everything the source says, title and statement included, is what the pupil gets.
        EXPECT_TRUE(schematic_json(opened) == schematic_json(start));
        EXPECT_EQ(text_of(exercise_scenario_path(course, src.number)), scenario);

        const schematic solution = read_schematic_json(text_of(src.folder / "solution.json"));
        const scenario_outcome good = run(solution, scenario, table, m);
        EXPECT_TRUE(good.passed()) << (good.first_problem() ? good.first_problem()->message : "");
        EXPECT_GE(good.total, 3);
        EXPECT_FALSE(run(opened, scenario, table, m).passed()) << "nothing left to do";
    }
}
