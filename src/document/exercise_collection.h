#pragma once
// The exercise collection of a course folder D:
//
//   D/exercice.ex   document record of exercise N at record N (29684 bytes)
//   D/exercice.tx   header of exercise N at record N (1076 bytes): number, statement, title
//   D/exercice.e05  black boxes    D/exercice.c05  cables      D/exercice.t05  texts
//   D/exercice.R05  rectangles     D/exercice.l05  conductors 100 and above
//   D/exercice.N05  names 101 and above
//   D/exercice.s05  the teacher's behaviour scenario of the exercise (text), if any
//   D/exercice.k05  the teacher's solution (the schematic as JSON text), if any
//
// Side files end in the number, two digits at least (05, 12, 100). A header of number 0
// ends the list; the number 999 marks an exercise the author may not change.

#include "common/record_file.h"
#include "document/schematic.h"
#include "document/schematic_file.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelor {

inline constexpr std::size_t exercise_header_length = 1076;
inline constexpr int locked_exercise_number = 999;
// Exercise numbers are 16-bit.
inline constexpr int last_exercise_number = 32767;

struct exercise_header {
    int number = 0;        // its own number; 0 ends the list
    std::string statement; // String*1024, trimmed
    std::string title;     // String*50, trimmed
    bool operator==(const exercise_header&) const = default;
};

// A request the collection cannot satisfy (an exercise that does not exist...), in French.
class exercise_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "05", "12", "100".
std::string exercise_number_suffix(int n);
// The side file of exercise n: existing whatever its letter case, else as written above.
std::filesystem::path exercise_side_path(const std::filesystem::path& course, int n,
                                         side_file which);
std::filesystem::path exercise_scenario_path(const std::filesystem::path& course, int n);
std::filesystem::path exercise_solution_path(const std::filesystem::path& course, int n);
std::filesystem::path exercise_main_path(const std::filesystem::path& course);
std::filesystem::path exercise_header_path(const std::filesystem::path& course);

bytes encode_exercise_header(const exercise_header& h);
exercise_header decode_exercise_header(std::span<const std::uint8_t> record);

// Header n (from 1); past the end of the file a header of number 0. Throws file_error when
// exercice.tx exists but cannot be read.
exercise_header read_exercise_header(const std::filesystem::path& course, int n);

// The headers from record 1 up to the first of number 0 (not included); none when the
// course has no exercice.tx. Throws file_error when it cannot be read.
std::vector<exercise_header> list_exercises(const std::filesystem::path& course);
// The same from exercice.tx's contents.
std::vector<exercise_header> list_exercises(const record_file& headers);

// Opens exercise n: record n of exercice.ex and its side files (a missing side file is
// skipped, an unreadable one reported); the title block takes the header's title and
// statement. Throws exercise_error when n is not an exercise of the list, file_error when
// exercice.ex cannot be read.
schematic open_exercise(const std::filesystem::path& course, int n, read_report& report);

// open_exercise's steps on the files' contents: the header of exercise n from the list
// (throws exercise_error when n is not in it), record n of exercice.ex, and the live tables
// of that record with the exercise's side files, titled from its header.
exercise_header exercise_in_list(const std::vector<exercise_header>& headers, int n);
bytes exercise_record(const bytes& collection, int n);
schematic decode_exercise(const exercise_header& h, const family_image& image, read_report& report);

// Writes the live tables as exercise n (n from 1 up to the first free number): record n,
// header n (number n, the trimmed title and comments of the title block), the six side
// files (each removed, then written when it has content) and, when given, the scenario.
// Saving at the first free number also ends the list after it. Every file changes, or none
// does. Throws file_error, exercise_error when n is beyond the first free number.
void save_exercise(const std::filesystem::path& course, int n, schematic& s,
                   const std::optional<std::string>& scenario = std::nullopt);

// The teacher's solution of exercise n, nullopt when the course has none for it. Throws
// exercise_error when n is not an exercise of the list or the solution cannot be read,
// file_error when a file cannot be read.
std::optional<schematic> open_solution(const std::filesystem::path& course, int n);
// Writes (or replaces) the solution of exercise n; the exercise itself is left as it is.
// Throws exercise_error when n is not an exercise of the list or is locked, file_error.
void save_solution(const std::filesystem::path& course, int n, const schematic& s);
// Writes (or replaces) the scenario of exercise n alone; throws as save_solution does.
void save_scenario(const std::filesystem::path& course, int n, const std::string& scenario);

// Removes exercise n and closes the gap: the exercises after it move down one number
// (records, headers, side files, scenarios and solutions), an end header takes the last place. Every
// file changes, or none does. Throws exercise_error when n is not an exercise of the list.
void delete_exercise(const std::filesystem::path& course, int n);

} // namespace pelor
