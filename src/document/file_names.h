#pragma once
// The name rules of the file dialog. A pattern is "*.sch", "*.exo" or "*.exo;*.sch".

#include <filesystem>
#include <string>
#include <vector>

namespace pelor {

// The extensions a pattern lists (".sch", ".exo"), lower case.
std::vector<std::string> pattern_extensions(const std::string& pattern);
// True when a file name matches the pattern (extension compared whatever its case, as the
// file lists of a case-insensitive system showed them).
bool matches_pattern(const std::string& file_name, const std::string& pattern);
// Opening: the last four characters of the name must be an allowed extension, in lower or
// upper case.
bool open_extension_allowed(const std::string& file_name, const std::string& pattern);
// Saving: E = the last four characters of the pattern. A name without a dot gets E; a name
// whose part from the first dot is not E has it replaced by E. The result may be E alone,
// which the dialog refuses.
std::string save_file_name(const std::string& file_name, const std::string& pattern);

// What the name box holds may name a folder too ("../exercices/plan", "/media/clé/plan.sch"):
// the folder it names, taken from `directory` when relative, and the file name alone.
struct typed_name {
    std::filesystem::path folder;
    std::string file;
    bool has_folder = false; // the text named a folder
};
typed_name split_typed_name(const std::filesystem::path& directory, const std::string& typed);

} // namespace pelor
