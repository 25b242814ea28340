#pragma once
// The few process-wide values of trazel: the document mode, the busy flag and what the
// start dialog chose.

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
    // Exercise chosen in the start dialog (exercise modes).
    int exercise_number = 0;
    bool new_exercise_entry = false;
};

} // namespace pelor
