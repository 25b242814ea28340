#include "document/start_choices.h"

#include "common/codepage.h"
#include "common/file_error.h"

namespace pelor {

namespace {

bool contains(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}

} // namespace

std::vector<course_folder> free_work_courses(const std::vector<course_folder>& courses,
                                             const message_table& messages) {
    const std::string wanted = trim_right(messages.message(53));
    std::vector<course_folder> out;
    for (const auto& c : courses)
        if (trim_right(c.description.kind) == wanted) out.push_back(c);
    return out;
}

start_button free_work_button(const course_folder& course, const message_table& messages) {
    start_button b;
    b.caption = trim(course.description.name) + messages.message(55);
    b.enabled = !contains(b.caption, messages.message(52));
    return b;
}

std::vector<course_node> exercise_tree(const std::vector<course_folder>& courses,
                                       const message_table& messages) {
    std::vector<course_node> tree;
    for (std::size_t i = 0; i < courses.size(); ++i) {
        course_node node;
        node.course = courses[i];
        node.text = courses[i].description.kind + " " + courses[i].description.name;
        node.key = "r" + std::to_string(i);
        node.offers_exercises = !contains(courses[i].description.kind, messages.message(52));
        if (node.offers_exercises) {
            std::vector<exercise_header> headers;
            try {
                headers = list_exercises(courses[i].directory);
            } catch (const file_error& e) {
                // An unreadable list offers only the new exercise; the dialog says why.
                node.error = e.what();
            }
            for (std::size_t k = 0; k < headers.size(); ++k)
                // "4 - Démarrage direct…": pupils are given exercises by number.
                node.exercises.push_back({static_cast<int>(k + 1), headers[k],
                                          std::to_string(k + 1) + " - " + trim(headers[k].title),
                                          false});
            node.exercises.push_back(
                {static_cast<int>(headers.size() + 1), {}, messages.message(22), true});
        }
        tree.push_back(std::move(node));
    }
    return tree;
}

start_button exercise_button(const exercise_node* chosen, bool course_chosen, bool author,
                             bool clicked, const message_table& messages) {
    if (!chosen) return {messages.message(course_chosen ? 54 : 40), false};
    if (author) {
        if (!chosen->new_entry && chosen->header.number == locked_exercise_number)
            return {messages.message(21), false};
        return {messages.message(chosen->new_entry ? 23 : 24), true};
    }
    if (chosen->new_entry) return {messages.message(25), false};
    return {messages.message(clicked ? 12 : 24), true};
}

start_choice choose_free_work(const course_folder& course) {
    start_choice c;
    c.document_mode = 0;
    c.course = course;
    return c;
}

start_choice choose_exercise(const course_node& course, const exercise_node& exercise, bool author,
                             const message_table& messages) {
    start_choice c;
    c.document_mode = author ? 4 : 1;
    c.course = course.course;
    c.exercise_number = exercise.number;
    c.header = exercise.header;
    c.new_exercise_entry = exercise.text == messages.message(56);
    return c;
}

} // namespace pelor
