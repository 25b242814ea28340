/*
 * Tests the start screen. They build the tree of courses and exercises from course folders on
 * disk, pick the courses offered for free work, and work out each start button's caption and
 * enabled state. They also check what choose_exercise returns. Every caption comes from a small
 * message table, so the expected strings are its texts.
 */
#include "document/start_choices.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace pelor;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

namespace {

// Each "ID_n" line is followed by the text of message n, so message 53 is "Cours" and message 56
// is "<Nouvel exercice>".
message_table start_messages() {
    std::istringstream in("ID_12\nCommencer\nID_21\nVerrouille\nID_22\n<Nouvel exercice>\n"
                          "ID_23\nCreer\nID_24\nOuvrir\nID_25\nReserve\nID_40\nChoisissez\n"
                          "ID_52\nindisponible\nID_53\nCours\nID_54\nUn exercice du cours\n"
                          "ID_55\n : commencer\nID_56\n<Nouvel exercice>\n");
    message_table m;
    m.read_messages(in, 1, 700);
    return m;
}

// The course is named "Cours " + dir, and its exercises are numbered from 1 in the order of
// titles.
void add_course(const fs::path& home, const std::string& dir, const std::string& kind,
                const std::vector<std::string>& titles) {
    fs::create_directory(home / dir);
    write_course_description(home / dir, {kind, "Cours " + dir});
    for (std::size_t i = 0; i < titles.size(); ++i) {
        schematic s;
        s.title.title = titles[i];
        save_exercise(home / dir, static_cast<int>(i + 1), s);
    }
}

} // namespace

// Folder "C" gets no exercise through add_course. Its exercise.tx is written by hand, and the
// first header holds number 0.
TEST(StartChoices, TreeOfCoursesAndExercises) {
    temp_dir home;
    const message_table m = start_messages();
    add_course(home.path(), "B2", "Cours", {"Lampe", "Va-et-vient"});
    add_course(home.path(), "B10", "Évaluation", {"Dépannage"});
    add_course(home.path(), "A", "Cours indisponible", {"Caché"});
    // A collection whose first header is the end of the list.
    fs::create_directory(home / "C");
    write_course_description(home / "C", {"Cours", "Vide"});
    record_file tx(exercise_header_length);
    tx.write(1, encode_exercise_header({0, "reste", "Ancien"}));
    tx.write(2, encode_exercise_header({2, "", "Perdu"}));
    tx.save(home / "C" / "exercice.tx");
    // A folder without a description is left out of the tree, which keeps four courses: A, B10, B2
    // and C.
    fs::create_directory(home / "sans_description");

    const auto tree = exercise_tree(list_courses(home.path()), m);
    // A comes first and B10 before B2, so names are compared character by character, not by their
    // numbers. A course's text is its kind, a blank, then its name.
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[0].text, "Cours indisponible Cours A");
    EXPECT_FALSE(tree[0].offers_exercises);
    EXPECT_TRUE(tree[0].exercises.empty()) << "a course that offers no exercises";
    EXPECT_EQ(tree[1].course.directory.filename(), "B10") << "B10 before B2";
    EXPECT_EQ(tree[2].course.directory.filename(), "B2");
    EXPECT_EQ(tree[2].key, "r2");
    // Two saved exercises plus the new-exercise entry, which takes number 3, the first one not
    // used.
    ASSERT_EQ(tree[2].exercises.size(), 3u);
    EXPECT_EQ(tree[2].exercises[1].text, "2 - Va-et-vient");
    EXPECT_EQ(tree[2].exercises[1].number, 2);
    EXPECT_TRUE(tree[2].exercises[2].new_entry);
    EXPECT_EQ(tree[2].exercises[2].number, 3) << "the first free number";
    // C's first header has number 0 and ends the list, so the second header is never listed.
    ASSERT_EQ(tree[3].exercises.size(), 1u) << "only the new-exercise entry";
    EXPECT_TRUE(tree[3].exercises[0].new_entry);
    EXPECT_EQ(tree[3].exercises[0].number, 1);

    // Free work: only the kind equal to message 53.
    const auto free = free_work_courses(list_courses(home.path()), m);
    // B2 and C have kind "Cours". B10 ("Évaluation") and A ("Cours indisponible") do not.
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(free[0].directory.filename(), "B2");
    EXPECT_EQ(free[1].directory.filename(), "C");
    const start_button b = free_work_button(free[0], m);
    EXPECT_EQ(b.caption, "Cours B2 : commencer");
    EXPECT_TRUE(b.enabled);
    // Same kind as the free courses, but the name holds "indisponible", the text of message 52,
    // and the button is disabled.
    course_folder unavailable{home / "X", {"Cours", "Atelier indisponible"}};
    EXPECT_FALSE(free_work_button(unavailable, m).enabled);
}

// Captions follow the messages: 40 with nothing chosen, 54 for a course alone. Unclicked gives 24
// and clicked gives 12. A new entry clicked by a pupil gives 25, disabled. For an author, a new
// entry gives 23 and the node whose first field is 999 gives 21, disabled.
TEST(StartChoices, StartButtonForEachChoice) {
    const message_table m = start_messages();
    exercise_node plain{2, {2, "énoncé", "Titre"}, "Titre", false};
    exercise_node locked{3, {999, "", "Verrou"}, "Verrou", false};
    exercise_node fresh{4, {}, "<Nouvel exercice>", true};
    const struct {
        const exercise_node* node;
        bool course, author, clicked;
        const char* caption;
        bool enabled;
    } cases[] = {
        {nullptr, false, false, false, "Choisissez", false},
        {nullptr, true, true, false, "Un exercice du cours", false},
        {&plain, false, false, false, "Ouvrir", true},
        {&plain, false, false, true, "Commencer", true},
        {&fresh, false, false, true, "Reserve", false},
        {&locked, false, false, true, "Commencer", true},
        {&plain, false, true, true, "Ouvrir", true},
        {&fresh, false, true, true, "Creer", true},
        {&locked, false, true, true, "Verrouille", false},
    };
    for (const auto& c : cases) {
        const start_button b = exercise_button(c.node, c.course, c.author, c.clicked, m);
        EXPECT_EQ(b.caption, c.caption) << (c.node ? c.node->text : "-") << " author " << c.author;
        EXPECT_EQ(b.enabled, c.enabled) << (c.node ? c.node->text : "-") << " author " << c.author;
    }

    // A pupil opening an existing exercise gets document mode 1. An author on the new entry gets
    // mode 4, with the entry's number kept as the exercise number.
    course_node course;
    course.course = {"/home/B2", {"Cours", "B2"}};
    const start_choice pupil = choose_exercise(course, plain, false, m);
    EXPECT_EQ(pupil.document_mode, 1);
    EXPECT_EQ(pupil.exercise_number, 2);
    EXPECT_FALSE(pupil.new_exercise_entry);
    const start_choice author = choose_exercise(course, fresh, true, m);
    EXPECT_EQ(author.document_mode, 4);
    EXPECT_TRUE(author.new_exercise_entry) << "the entry's text equals message 56";
    EXPECT_EQ(author.exercise_number, 4);
}
