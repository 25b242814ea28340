// The courses shipped with the program: their sources in data/courses, the collections the
// build made from them, and the teacher's solutions simulated against each statement.

#include "common/codepage.h"
#include "common/message_table.h"
#include "document/course.h"
#include "document/exercise_collection.h"
#include "document/schematic_json.h"
#include "document/start_choices.h"
#include "symbols/library.h"
#include "symbols/symbole.h"
#include "teaching/scenario.h"
#include "teaching/scenario_run.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace pelor;
namespace fs = std::filesystem;

namespace {

// The program home, holding the collections the build produced. Both paths come from macros.
const fs::path home = PELOR_TEST_HOME;
// The course sources, each course a folder whose exercices subfolder holds one folder per
// exercise.
const fs::path sources = fs::path(PELOR_SOURCE_DIR) / "data" / "courses";

// One exercise's source folder, with the number it has in its course's built collection.
struct exercise_source {
    std::string course; // folder of the course
    int number = 0;
    fs::path folder;
};

// Numbers the exercise folders of each course 1, 2, 3… in sorted path order, so the nth folder
// must be the build's exercise n. The order of the courses themselves is whatever the directory
// listing gives.
std::vector<exercise_source> exercise_sources() {
    std::vector<exercise_source> out;
    for (const auto& c : fs::directory_iterator(sources)) {
        // Courses without exercises, and plain files among the sources, are passed over.
        if (!fs::is_directory(c.path() / "exercices")) continue;
        std::vector<fs::path> folders;
        for (const auto& e : fs::directory_iterator(c.path() / "exercices"))
            folders.push_back(e.path());
        // Directory listings come in no fixed order. Sorting compares names character by
        // character, so "ex10" would come before "ex2" and take the lower number.
        std::sort(folders.begin(), folders.end());
        // Exercise numbers start at 1, hence i + 1.
        for (std::size_t i = 0; i < folders.size(); ++i)
            out.push_back({c.path().filename().string(), static_cast<int>(i + 1), folders[i]});
    }
    return out;
}

// Raw bytes, so the scenario comparison below is byte for byte.
std::string text_of(const fs::path& p) {
    return test::read_bytes(p);
}

// The schematic is taken by value, so nothing the runner does reaches the caller's copy.
scenario_outcome run(schematic s, const std::string& scenario,
                     const std::vector<symbol_definition>& table, const message_table& m) {
    scenario_runner r(s, table, m);
    return r.run(parse_scenario(scenario));
}

} // namespace

TEST(ShippedCourses, FreeWorkExercisesAndAnEvaluationCourse) {
    message_table m;
    // Messages 1 to 700 are loaded first because free_work_courses and exercise_tree both need the
    // table.
    m.read_messages(home / "texte.rst", 1, 700);
    const auto courses = list_courses(home);
    std::set<std::string> free;
    for (const auto& c : free_work_courses(courses, m))
        free.insert(c.directory.filename().string());
    EXPECT_EQ(free, (std::set<std::string>{"Automatismes", "Initiation"}));

    // Keyed by folder name so the lookups below do not depend on listing order. Note that
    // operator[] on a missing name would insert an empty node.
    std::map<std::string, course_node> tree;
    for (const auto& node : exercise_tree(courses, m))
        tree[node.course.directory.filename().string()] = node;
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_NE(tree["Evaluation"].course.description.kind,
              tree["Initiation"].course.description.kind);
    EXPECT_TRUE(tree["Evaluation"].offers_exercises);
    EXPECT_GE(tree["Initiation"].exercises.size(), 12u) << "eleven exercises and the new entry";
    EXPECT_GE(tree["Automatismes"].exercises.size(), 13u) << "twelve exercises and the new entry";
    // Index 3 is the fourth entry; its text is the number, a dash, then the title.
    EXPECT_EQ(tree["Initiation"].exercises[3].text,
              "4 - Démarrage direct d'un moteur avec auto-maintien");
    for (const auto& [dir, course] : tree)
        for (const auto& e : course.exercises) {
            EXPECT_FALSE(e.text.empty());
            // The new entry is skipped because it is not a written exercise with a statement.
            if (!e.new_entry) {
                // size() counts bytes, so accented letters count once each in the code page.
                EXPECT_GT(e.header.statement.size(), 80u) << e.text;
            }
        }
}

// Every exercise: the collection holds its starting schematic, title and statement as the
// source gives them, its scenario and its solution; the teacher's solution behaves as the statement
// says, the starting schematic does not (there is work to do).
TEST(ShippedCourses, EverySolutionBehavesAsItsStatementSays) {
    message_table m;
    m.read_messages(home / "texte.rst", 1, 700);
    const auto sources_found = exercise_sources();
    // Guards against an empty walk, which would let the loop below pass without checking anything.
    ASSERT_GE(sources_found.size(), 12u);
    for (const auto& src : sources_found) {
        SCOPED_TRACE(src.folder.string());
        const fs::path course = home / src.course;
        // Loaded per course, since the library comes from the course folder.
        const std::vector<symbol_definition> table = load_trazel_library(home, course).table;
        const std::string scenario = text_of(src.folder / "scenario.txt");

        const schematic start = read_schematic_json(text_of(src.folder / "depart.json"));
        read_report report;
        // Read from the built collection under home, while start comes from the source, so the
        // comparison below checks what the build produced.
        const schematic opened = open_exercise(course, src.number, report);
        EXPECT_TRUE(report.errors.empty() && report.dropped.empty());
        // Everything the source says, title and statement included, is what the pupil gets.
        EXPECT_TRUE(schematic_json(opened) == schematic_json(start));
        EXPECT_EQ(text_of(exercise_scenario_path(course, src.number)), scenario);

        // The teacher's solution ships with the course, as its source gives it.
        const std::optional<schematic> solution = open_solution(course, src.number);
        ASSERT_TRUE(solution.has_value());
        EXPECT_TRUE(schematic_json(*solution) ==
                    schematic_json(read_schematic_json(text_of(src.folder / "solution.json"))));
        // The solution must pass the whole scenario, and the scenario must count at least three
        // checks.
        const scenario_outcome good = run(*solution, scenario, table, m);
        EXPECT_TRUE(good.passed()) << (good.first_problem() ? good.first_problem()->message : "");
        EXPECT_GE(good.total, 3);
        // If the starting schematic already passed, the pupil would have nothing to do.
        EXPECT_FALSE(run(opened, scenario, table, m).passed()) << "nothing left to do";
    }
}

// What an electrician signs: every named part on the bill of materials with what it is,
// contact numbers that tell two contacts of one device apart, and motors protected against
// short circuits and overloads (the thermal relay breaking the control circuit).
TEST(ShippedCourses, DrawingsAnElectricianWouldSign) {
    // These are behaviour_mode values, tested on each cell's definition. The protection sets below
    // are symbol numbers, tested against the symbols placed.
    const std::set<int> motor_modes = {6, 7, 10, 14, 16, 17, 25, 26};
    // Fuses (those that blow too), switch-fuse, breakers.
    const std::set<int> short_circuit_protection = {16, 17, 19, 20, 35};
    const std::set<int> overload_protection = {20, 21};              // motor breaker, thermal relay
    const int thermal_relay = 21, thermal_break_contact = 22;
    for (const auto& src : exercise_sources()) {
        const std::vector<symbol_definition> table =
            load_trazel_library(home, home / src.course).table;
        // Both the pupil's start and the teacher's solution must meet the rules.
        for (const char* which : {"depart.json", "solution.json"}) {
            SCOPED_TRACE((src.folder / which).string());
            const schematic s = read_schematic_json(text_of(src.folder / which));
            // Labels are gathered across every cell sharing a name, so two contacts of one device
            // that carry the same number are caught below.
            std::map<std::string, std::vector<std::string>> terminals; // name -> labels
            std::set<int> symbols;
            bool motor = false;
            for (const auto& folio : s.cell_grid)
                for (const auto& column : folio)
                    for (const cell& c : column) {
                        // Empty cells and numbers outside the loaded table are skipped before
                        // indexing.
                        if (c.symbol < 0 || c.symbol >= static_cast<int>(table.size())) continue;
                        const symbol_definition& d = table[static_cast<std::size_t>(c.symbol)];
                        symbols.insert(c.symbol);
                        // Once any cell has a motor mode, motor stays true for the whole drawing.
                        motor = motor || motor_modes.count(d.behaviour_mode) > 0;
                        const std::string name = trim(c.functional_name);
                        // Unnamed cells still count toward symbols and motor, but skip the
                        // nomenclature and terminal checks.
                        if (name.empty()) continue;
                        const int line = find_nomenclature_line(s, name);
                        EXPECT_GE(line, 0) << name << " is missing from the nomenclature";
                        if (line >= 0) {
                            const std::string& text =
                                s.functional_names[static_cast<std::size_t>(line)];
                            // The first five characters hold the name; a description must follow
                            // them. For example, "KM1" alone fails, and so do five characters
                            // followed only by blanks.
                            EXPECT_FALSE(text.size() <= 5 || trim(text.substr(5)).empty())
                                << name << " has no description";
                        }
                        // Label 0 is skipped. Only labels made entirely of digits count: "13" is
                        // kept, "A1" is not, and an empty label is excluded explicitly.
                        for (std::size_t k = 1; k < d.terminal_labels.size(); ++k)
                            if (const std::string label =
                                    terminal_label_text(trim(d.terminal_labels[k]), c.rank);
                                !label.empty() &&
                                std::all_of(label.begin(), label.end(),
                                            [](char ch) { return ch >= '0' && ch <= '9'; }))
                                terminals[name].push_back(label); // contact numbers
                    }
            // After sorting, equal labels sit side by side, so adjacent_find returns the first
            // duplicate, for example the second "13" in {"13", "13", "14"}.
            for (auto& [name, labels] : terminals) {
                std::sort(labels.begin(), labels.end());
                const auto twice = std::adjacent_find(labels.begin(), labels.end());
                EXPECT_EQ(twice, labels.end())
                    << name << ": two terminals numbered " << (twice == labels.end() ? "" : *twice);
            }
            // Protection is required only in drawings that hold a motor.
            if (!motor) continue;
            auto holds_one_of = [&](const std::set<int>& wanted) {
                return std::any_of(wanted.begin(), wanted.end(),
                                   [&](int k) { return symbols.count(k) > 0; });
            };
            EXPECT_TRUE(holds_one_of(short_circuit_protection)) << "motor without fuses or breaker";
            EXPECT_TRUE(holds_one_of(overload_protection)) << "motor without overload protection";
            // Only the solution is held to this, since a start may leave the control circuit
            // unfinished.
            if (std::string(which) == "solution.json" && symbols.count(thermal_relay)) {
                EXPECT_TRUE(symbols.count(thermal_break_contact))
                    << "the thermal relay's 95-96 does not break the control circuit";
            }
        }
    }
}
