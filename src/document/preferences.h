#pragma once
// pelor.ini: the user's display and printing options and the defaults of the title block's
// name and first-name fields, one item per line in a fixed order (Windows-1252 text).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

// The zooms a preferences file may give; another value is not applied.
inline constexpr int min_preference_zoom = 25;
inline constexpr int max_preference_zoom = 1000;

struct preferences {
    // The design states, kept for every setting whose line is absent.
    bool white_page = false;
    bool grid = true;
    bool sound = true;
    bool nomenclature = true;
    bool equipotentials = true;
    bool connection_points = true;
    bool terminal_numbers = true;
    int margins = 0; // 1 with print margins
    int zoom = 150;
    bool chronogram = true;
    int photo_type = 0; // 0 industrial, 1 domestic or tertiary, 2 personal
    bool photos = true;
    std::string name_default;       // up to 30 characters
    std::string first_name_default; // up to 20 characters
};

// Reads the file over `p`. The name and first-name lines fill `name` / `first_name` (and
// their defaults) only while those fields are blank. Returns false when the file is missing
// or unreadable (`p` is then unchanged). `unusable_lines` receives the number of lines that
// could not be used (unknown words, a zoom beyond the steps): a damaged file.
bool read_preferences(const std::filesystem::path& file, preferences& p, std::string& name,
                      std::string& first_name, int* unusable_lines = nullptr);
// The same from the file's contents (Windows-1252 text); returns the unusable lines.
int read_preferences_text(std::string_view contents, preferences& p, std::string& name,
                          std::string& first_name);

// Writes the 18 lines from `p`; the name defaults (lines 12 and 14) are copied from the file
// as it is on disk (or taken from `p` when the file has none). Throws file_error.
void write_preferences(const std::filesystem::path& file, const preferences& p);

// Rewrites the file line for line with lines 12 and 14 replaced by the trimmed name and
// first name. Throws file_error.
void write_name_defaults(const std::filesystem::path& file, const std::string& name,
                         const std::string& first_name);

// The lines of a preferences file, as UTF-8 (for tests and the writers).
std::vector<std::string> preference_lines(const preferences& p);

} // namespace pelor
