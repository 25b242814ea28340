#pragma once
// The few process-wide values of trazel: the document mode, the busy flag and what the
// start dialog chose.

#include "document/exercise_collection.h"
#include "document/schematic.h"

#include <filesystem>
#include <string>

namespace pelor {

inline const std::string application_title = "PELORANDIX 3.0";

struct course_description {
    std::string kind; // String*50, trimmed
    std::string name; // String*50, trimmed
};

struct session {
    int document_mode = mode_normal;
    // Set while a modal dialog or a long file operation runs; the deferred redraw waits.
    bool busy = false;
    std::filesystem::path home;
    // pelor.ini, Temp/ and perso/bibliop.sym: the home, or the user's own folder when the
    // home is not writable (see writable_folder).
    std::filesystem::path writable;
    const std::filesystem::path& writable_home() const {
        return writable.empty() ? home : writable;
    }
    std::filesystem::path course_directory;
    course_description course;
    // Exercise chosen in the start dialog (exercise modes): its number in the course's
    // collection and its header as the dialog read it.
    int exercise_number = 0;
    exercise_header exercise;
    // The chosen entry was the new-exercise entry: the main window starts empty.
    bool new_exercise_entry = false;

    // A pupil works on an exercise of the course opened by its number.
    bool pupil_exercise() const { return document_mode == mode_exercise_by_number; }
    // A teacher prepares an exercise of the course.
    bool author_work() const { return document_mode == mode_author; }
};

} // namespace pelor
