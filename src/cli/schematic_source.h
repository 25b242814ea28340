#pragma once
// Where a command takes its schematic: a file (.sch, .exo or .json), or an exercise of a
// course folder ("COURSE_DIR --exercise N").

#include "document/schematic.h"
#include "document/schematic_file.h"
#include "symbols/symbol_definition.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelor::cli {

struct schematic_source {
    std::filesystem::path path; // the file, or the course folder
    std::optional<int> exercise;
    bool solution = false; // the teacher's solution of the exercise ("--solution")
    // "plan.sch", "Initiation, exercice 4" or "Initiation, corrigé de l'exercice 4".
    std::string label() const;
};

// Takes "--exercise N" out of `args` when it is there. False (with `error` set) when its
// number is missing or not a number. With `solution`, "--solution" is taken out too (and
// refused without "--exercise").
bool take_exercise_option(std::vector<std::string>& args, std::optional<int>& exercise,
                          std::string& error, bool* solution = nullptr);

// Reads the schematic of a source. A file is read by its extension (.json as JSON text);
// the custom symbols beside a .sch or .exo are matched against (or added to) `symbols`.
// Throws file_error, json_error or exercise_error with a message for the user.
schematic read_source(const schematic_source& source, std::vector<symbol_definition>& symbols,
                      read_report& report);

// Prints what reading met (errors on side files, values dropped) on the error output.
void print_read_report(const std::filesystem::path& home, const read_report& report);

} // namespace pelor::cli
