#pragma once
// What is wrong with the files of the program home that the main window reads when it
// loads (the symbol library and its menu, the custom library, the black-box models, the
// preferences), as the lines a box shows. The window starts with what could be read.

#include "common/message_table.h"
#include "document/macro_table.h"
#include "symbols/library.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pelor {

// Messages of the box.
inline constexpr int message_home_file_missing = 740;      // file
inline constexpr int message_home_file_unreadable = 741;   // file, error text
inline constexpr int message_home_file_cut = 742;          // file
inline constexpr int message_home_file_repaired = 743;     // file, record numbers
inline constexpr int message_home_no_symbols = 744;        //
inline constexpr int message_home_no_pages = 745;          //
inline constexpr int message_home_models_dropped = 746;    // file, model numbers
inline constexpr int message_home_no_black_boxes = 747;    //
inline constexpr int message_home_preferences_lines = 748; // file, number of lines
inline constexpr int message_home_starts_anyway = 749;     //

struct home_files {
    const trazel_library* library = nullptr;
    std::filesystem::path macro_file;
    int macro_error = 0; // error number when Macrocop.mac could not be read (53: not there)
    const macro_table* macros = nullptr;
    std::filesystem::path preferences_file;
    int preferences_unusable_lines = 0;
};

// One line per problem, in the order the files are read; none when all is well.
std::vector<std::string> home_problems(const home_files& h, const message_table& messages);

// The text of the box: message 749, then the lines.
std::string home_problems_text(const std::vector<std::string>& lines,
                               const message_table& messages);

} // namespace pelor
