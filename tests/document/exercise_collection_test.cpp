#include "document/exercise_collection.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <map>

using namespace pelor;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

namespace {

// A small exercise: a component named after the exercise, a text, a cable and, when asked,
// more than 100 conductors, so that every side file but the black boxes has content.
schematic exercise_drawing(const std::string& tag, bool many_conductors = false) {
    schematic s;
    s.title.title = "Exercice " + tag;
    s.title.comments = "Énoncé " + tag;
    cell& c = s.at(0, 1, 1);
    c.symbol = 25;
    c.orientation = 0;
    c.cell_values = {0, 1, 2, 0, 0, 0, 0, 0, 0};
    c.instance = 1;
    c.functional_name = tag;
    text_item t;
    t.text = "texte " + tag;
    s.text_table.push_back(t);
    cable_item k;
    k.name = "W" + tag;
    s.cable_table.push_back(k);
    const int n = many_conductors ? 102 : 1;
    for (int i = 1; i <= n; ++i) {
        conductor& w = s.conductor_table[i];
        w.start_instance = 1;
        w.start_point = 1;
        w.end_instance = 1;
        w.end_point = 2;
    }
    s.conductor_count = n;
    return s;
}

void save_collection(const fs::path& d, int count, bool many = false) {
    for (int n = 1; n <= count; ++n) {
        schematic s = exercise_drawing(std::to_string(n), many);
        save_exercise(d, n, s, "expect H" + std::to_string(n) + " off\n");
    }
}

std::string name_at(const schematic& s) {
    return trim(s.at(0, 1, 1).functional_name);
}

} // namespace

TEST(ExerciseCollection, SideFilesEndInTwoDigitsAtLeast) {
    const fs::path d = "/cours";
    const struct {
        int n;
        side_file which;
        const char* name;
    } cases[] = {
        {5, side_black_boxes, "exercice.e05"}, {9, side_cables, "exercice.c09"},
        {10, side_texts, "exercice.t10"},      {12, side_rectangles, "exercice.R12"},
        {99, side_conductors, "exercice.l99"}, {100, side_names, "exercice.N100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exercise_side_path(d, c.n, c.which).filename(), c.name) << c.n;
    EXPECT_EQ(exercise_scenario_path(d, 7).filename(), "exercice.s07");
}

TEST(ExerciseCollection, Exercises9And10UseTheirOwnSideFiles) {
    temp_dir dir;
    save_collection(dir.path(), 10, true);
    for (const char* f : {"exercice.t09", "exercice.c09", "exercice.l09", "exercice.s09",
                          "exercice.t10", "exercice.c10", "exercice.l10", "exercice.s10"})
        EXPECT_TRUE(fs::exists(dir / f)) << f;
    EXPECT_FALSE(fs::exists(dir / "exercice.e09")) << "no black box, no file";

    for (int n : {9, 10}) {
        read_report report;
        const schematic s = open_exercise(dir.path(), n, report);
        const std::string tag = std::to_string(n);
        EXPECT_EQ(name_at(s), tag);
        EXPECT_EQ(trim(s.title.title), "Exercice " + tag) << "from the header";
        EXPECT_EQ(trim(s.title.comments), "Énoncé " + tag);
        ASSERT_EQ(s.text_table.size(), 2u);
        EXPECT_EQ(trim(s.text_table[1].text), "texte " + tag);
        EXPECT_EQ(trim(s.cable_table[1].name), "W" + tag);
        EXPECT_EQ(s.conductor_count, 102) << "conductors 100 and above from exercice.l" << tag;
        EXPECT_TRUE(report.errors.empty() && report.dropped.empty());
    }
}

TEST(ExerciseCollection, DeletingExercise3Of5MovesTheNextOnesDown) {
    temp_dir dir;
    save_collection(dir.path(), 5);
    const auto ex_before = test::read_bytes(dir / "exercice.ex");

    delete_exercise(dir.path(), 3);

    const auto list = list_exercises(dir.path());
    ASSERT_EQ(list.size(), 4u);
    const char* titles[] = {"Exercice 1", "Exercice 2", "Exercice 4", "Exercice 5"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i].title, titles[i]);
        read_report report;
        const schematic s = open_exercise(dir.path(), i + 1, report);
        EXPECT_EQ(trim(s.text_table.at(1).text), "texte " + std::string(titles[i]).substr(9));
        EXPECT_EQ(name_at(s), std::string(titles[i]).substr(9)) << "main record moved";
    }
    // Headers keep their own numbers as they were written; record 5 ends the list.
    EXPECT_EQ(read_exercise_header(dir.path(), 3).number, 4);
    EXPECT_EQ(read_exercise_header(dir.path(), 5).number, 0);
    // Side files and scenarios followed their exercise; the last set is gone.
    EXPECT_EQ(test::read_bytes(dir / "exercice.s03"), "expect H4 off\n");
    EXPECT_EQ(test::read_bytes(dir / "exercice.s04"), "expect H5 off\n");
    for (const char* gone : {"exercice.s05", "exercice.t05", "exercice.c05"})
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    // The main file keeps its length: record 5 still holds the old copy nobody reads.
    EXPECT_EQ(test::read_bytes(dir / "exercice.ex").size(), ex_before.size());

    // The last one, then the only one left.
    delete_exercise(dir.path(), 4);
    EXPECT_EQ(list_exercises(dir.path()).size(), 3u);
    EXPECT_THROW(delete_exercise(dir.path(), 4), exercise_error);
}

TEST(ExerciseCollection, SavingAtTheFreeNumberExtendsTheListAndBeyondIsRefused) {
    temp_dir dir;
    save_collection(dir.path(), 2);
    schematic s = exercise_drawing("neuf");
    EXPECT_THROW(save_exercise(dir.path(), 4, s), exercise_error) << "3 is the free number";
    EXPECT_THROW(save_exercise(dir.path(), 0, s), exercise_error);
    save_exercise(dir.path(), 3, s);
    ASSERT_EQ(list_exercises(dir.path()).size(), 3u);
    EXPECT_EQ(list_exercises(dir.path())[2].title, "Exercice neuf");
    EXPECT_FALSE(fs::exists(dir / "exercice.s03")) << "no scenario given, none written";

    // Saving over an existing exercise replaces its side files: a drawing without texts
    // leaves no text file behind, the scenario stays.
    schematic plain;
    plain.title.title = "Sans texte";
    save_exercise(dir.path(), 1, plain);
    EXPECT_FALSE(fs::exists(dir / "exercice.t01"));
    EXPECT_TRUE(fs::exists(dir / "exercice.s01"));
    EXPECT_EQ(list_exercises(dir.path())[0].title, "Sans texte");
}

TEST(ExerciseCollection, ALockedExerciseIsNotOverwritten) {
    temp_dir dir;
    save_collection(dir.path(), 2);
    record_file tx = record_file::load(dir / "exercice.tx", exercise_header_length);
    tx.write(2, encode_exercise_header({locked_exercise_number, "Énoncé", "Évaluation"}));
    tx.save(dir / "exercice.tx");
    schematic s = exercise_drawing("x");
    EXPECT_THROW(save_exercise(dir.path(), 2, s), exercise_error);
    EXPECT_EQ(list_exercises(dir.path())[1].title, "Évaluation");
    read_report report;
    EXPECT_NO_THROW(open_exercise(dir.path(), 2, report)) << "pupils still open it";
}

TEST(ExerciseCollection, BadCollectionsGiveMessagesNotCrashes) {
    temp_dir dir;
    // No collection at all: no exercises, opening says so.
    EXPECT_TRUE(list_exercises(dir.path()).empty());
    read_report report;
    EXPECT_THROW(open_exercise(dir.path(), 1, report), exercise_error);

    save_collection(dir.path(), 3, true);
    // A number beyond the end.
    try {
        open_exercise(dir.path(), 7, report);
        FAIL() << "exercise 7 opened";
    } catch (const exercise_error& e) {
        EXPECT_NE(std::string(e.what()).find("de 1 à 3"), std::string::npos) << e.what();
    }
    // A short exercice.ex: exercise 3's record is cut; what is missing is empty and said.
    {
        auto ex = test::read_bytes(dir / "exercice.ex");
        test::write_bytes(dir / "exercice.ex", ex.substr(0, 2 * 29684 + 500));
        read_report r;
        const schematic s = open_exercise(dir.path(), 3, r);
        EXPECT_FALSE(r.dropped.empty());
        EXPECT_EQ(s.at(0, 1, 1).symbol, -1) << "the cells past the end are empty";
        EXPECT_EQ(trim(s.title.title), "Exercice 3") << "the header still gives the title";
        test::write_bytes(dir / "exercice.ex", ex);
    }
    // A side file that is a folder cannot be read: reported, the rest opens.
    fs::remove(dir / "exercice.t02");
    fs::create_directory(dir / "exercice.t02");
    {
        read_report r;
        const schematic s = open_exercise(dir.path(), 2, r);
        EXPECT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(name_at(s), "2");
    }
    // A missing side file is just skipped.
    fs::remove(dir / "exercice.t02");
    {
        read_report r;
        const schematic s = open_exercise(dir.path(), 2, r);
        EXPECT_TRUE(r.errors.empty());
        EXPECT_EQ(s.text_table.size(), 1u);
    }
    // A damaged exercice.tx whose length is not a whole number of headers.
    {
        auto tx = test::read_bytes(dir / "exercice.tx");
        test::write_bytes(dir / "exercice.tx", tx.substr(0, 1076 + 300));
        const auto list = list_exercises(dir.path());
        ASSERT_EQ(list.size(), 2u) << "the partial second header still counts";
        EXPECT_EQ(list[0].title, "Exercice 1");
    }
}

TEST(ExerciseCollection, AFailedSaveOrDeletionLeavesTheCollectionAsItWas) {
    temp_dir dir;
    save_collection(dir.path(), 3);
    // A folder where exercise 2's rectangle file would be: every change touches it, and
    // it cannot be replaced (whoever runs the test, root included).
    fs::create_directory(dir / "exercice.R02");
    auto files = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.is_regular_file()) out[e.path().filename().string()] = test::read_bytes(e.path());
        return out;
    };
    const auto before = files();
    schematic s = exercise_drawing("x");
    EXPECT_THROW(save_exercise(dir.path(), 2, s), file_error);
    EXPECT_THROW(delete_exercise(dir.path(), 1), file_error);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(list_exercises(dir.path()).size(), 3u);
}

TEST(ExerciseCollection, SideFilesInAnotherLetterCaseAreFoundAndReplaced) {
    temp_dir dir;
    save_collection(dir.path(), 2);
    fs::rename(dir / "exercice.t02", dir / "EXERCICE.T02");
    fs::rename(dir / "exercice.s02", dir / "Exercice.S02");
    read_report report;
    EXPECT_EQ(trim(open_exercise(dir.path(), 2, report).text_table.at(1).text), "texte 2");
    delete_exercise(dir.path(), 1);
    EXPECT_TRUE(fs::exists(dir / "exercice.t01"));
    EXPECT_EQ(test::read_bytes(dir / "exercice.s01"), "expect H2 off\n");
    EXPECT_FALSE(fs::exists(dir / "EXERCICE.T02"));
    EXPECT_FALSE(fs::exists(dir / "Exercice.S02"));
}

// The teacher's solution lives beside its exercise: saved and opened apart from the start
// (which a pupil gets), following its exercise when another is deleted, refused where the
// exercise is locked or missing, and a damaged one said, not guessed.
TEST(ExerciseCollection, TheSolutionIsKeptBesideItsExercise) {
    temp_dir dir;
    save_collection(dir.path(), 3);
    EXPECT_FALSE(open_solution(dir.path(), 2).has_value()) << "none written yet";

    for (int n : {2, 3}) {
        schematic solved = exercise_drawing("K" + std::to_string(n));
        save_solution(dir.path(), n, solved);
    }
    // The start is left as it was; the solution reads back whole.
    read_report report;
    EXPECT_EQ(name_at(open_exercise(dir.path(), 2, report)), "2");
    const std::optional<schematic> two = open_solution(dir.path(), 2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(name_at(*two), "K2");
    EXPECT_EQ(two->title.title, "Exercice K2");
    // Saving the start again keeps the solution.
    schematic again = exercise_drawing("2");
    save_exercise(dir.path(), 2, again);
    EXPECT_EQ(name_at(*open_solution(dir.path(), 2)), "K2");

    // Deleting exercise 1 moves the solutions down with their exercises.
    delete_exercise(dir.path(), 1);
    EXPECT_EQ(name_at(*open_solution(dir.path(), 1)), "K2");
    EXPECT_EQ(name_at(*open_solution(dir.path(), 2)), "K3");
    EXPECT_FALSE(fs::exists(dir / "exercice.k03"));

    // No exercise, no solution; a locked exercise keeps its solution as it is.
    schematic s = exercise_drawing("x");
    EXPECT_THROW(save_solution(dir.path(), 3, s), exercise_error);
    EXPECT_THROW(open_solution(dir.path(), 3), exercise_error);
    schematic locked = exercise_drawing("L");
    save_exercise(dir.path(), 3, locked);
    record_file tx = record_file::load_or_empty(dir / "exercice.tx", exercise_header_length);
    tx.write(3, encode_exercise_header({locked_exercise_number, "Énoncé", "Verrouillé"}));
    const bytes headers = tx.contents();
    test::write_bytes(dir / "exercice.tx", std::string(headers.begin(), headers.end()));
    EXPECT_THROW(save_solution(dir.path(), 3, s), exercise_error);

    // A damaged solution is said with its exercise's number.
    test::write_bytes(dir / "exercice.k02", std::string("{\"cells\": [tronqué"));
    try {
        (void)open_solution(dir.path(), 2);
        ADD_FAILURE() << "a damaged solution was read";
    } catch (const exercise_error& e) {
        EXPECT_NE(std::string(e.what()).find("corrigé de l'exercice n° 2"), std::string::npos)
            << e.what();
    }
}
