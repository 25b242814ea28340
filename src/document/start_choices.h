#pragma once
// What the start dialog offers: the courses open to free work, the tree of courses and
// their exercises, and the start button's caption and state for each choice. The window
// shows these; the rules live here.

#include "common/message_table.h"
#include "document/course.h"
#include "document/exercise_collection.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelor {

// Free work: the courses whose kind, blanks on the right removed, equals message 53.
std::vector<course_folder> free_work_courses(const std::vector<course_folder>& courses,
                                             const message_table& messages);

// The start button of free work for a chosen course: its name followed by message 55,
// enabled unless that text contains message 52.
struct start_button {
    std::string caption;
    bool enabled = false;
};
start_button free_work_button(const course_folder& course, const message_table& messages);

struct exercise_node {
    int number = 0;         // record number in the collection
    exercise_header header; // as read; header.number 0 for the new-exercise entry
    std::string text;       // the trimmed title, or message 22 for the new-exercise entry
    bool new_entry = false;
};

struct course_node {
    course_folder course;
    std::string text; // kind + " " + name
    std::string key;  // "r" + the course's position (from 0)
    bool offers_exercises = false;
    std::vector<exercise_node> exercises; // the exercises, then the new-exercise entry
    std::string error; // why its exercises could not be read (empty when they could)
};

// One root per course folder, in the order of list_courses; under each course that offers
// exercises (its kind does not contain message 52), its exercises from record 1 up to the
// first header numbered 0, then the new-exercise entry whose number is the first free one.
std::vector<course_node> exercise_tree(const std::vector<course_folder>& courses,
                                       const message_table& messages);

// The start button of the exercise tree. No choice, or a course chosen: disabled, message 40
// or 54. An exercise: with the author option, message 21 and disabled on a locked header
// (999), else enabled with message 23 on the new-exercise entry and 24 on an exercise;
// without it, message 24 (12 once clicked), and disabled with message 25 on the new-exercise
// entry.
start_button exercise_button(const exercise_node* chosen, bool course_chosen, bool author,
                             bool clicked, const message_table& messages);

// What the start dialog leaves for the main window.
struct start_choice {
    int document_mode = 0; // 0 free work, 1 exercise, 4 author work
    course_folder course;
    int exercise_number = 0;
    exercise_header header;
    // The chosen entry's text equals message 56: the main window opens empty.
    bool new_exercise_entry = false;
};

start_choice choose_free_work(const course_folder& course);
start_choice choose_exercise(const course_node& course, const exercise_node& exercise, bool author,
                             const message_table& messages);

} // namespace pelor
