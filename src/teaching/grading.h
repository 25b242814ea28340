#pragma once
// Grading a class: every schematic handed in is simulated through the teacher's scenario
// and marked by the expectations it meets.

#include "common/message_table.h"
#include "symbols/symbol_definition.h"
#include "teaching/scenario_run.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pelor {

// A copy handed in, read as a teacher's tools read it: the schematic with the custom
// symbols beside it, or why it cannot be taken for a schematic ("fichier vide", "fichier
// coupé après 500 octets", "ce n'est pas un schéma"), in which case nothing of it is used.
struct pupil_copy {
    schematic s;
    std::vector<symbol_definition> table; // the library, with the copy's custom symbols
    std::string problem;                  // empty when the copy can be used
    bool renumbered = false;              // its equipotential numbers were worked out again
};
pupil_copy read_copy(const std::filesystem::path& file,
                     const std::vector<symbol_definition>& library, const message_table& messages);

struct graded_file {
    std::filesystem::path file;
    std::string pupil;    // name and first name of the title block, "DUPONT Marie"
    bool readable = true; // false: `error` says why, nothing was simulated
    std::string error;
    scenario_outcome outcome;
};

// The schematic files (.sch, .exo, whatever their letter case) among `inputs`: files as
// they are, folders searched through, each folder's files in name order.
std::vector<std::filesystem::path>
schematic_files(const std::vector<std::filesystem::path>& inputs);

// The mark's rule in words, for the reports (the spreadsheet's header, the JSON).
extern const char* const mark_rule;

// The marks of a class for a spreadsheet: one row per file (the unreadable ones "non", with
// the reason), semicolons as French spreadsheets expect, UTF-8 behind a byte-order mark. No
// cell can run as a formula: one that begins like one (=, +, -, @) is written as text.
std::string class_marks_csv(const std::vector<graded_file>& files);

// Reads one schematic (with the custom symbols beside it) and runs the scenario on it.
graded_file grade_file(const std::filesystem::path& file, const std::vector<scenario_step>& steps,
                       const std::vector<symbol_definition>& library,
                       const message_table& messages);

} // namespace pelor
