#pragma once
// The files the program names were found on a case-insensitive system: look them up
// whatever their letter case.

#include <filesystem>
#include <optional>
#include <string_view>

namespace pelor {

// The entry of folder `dir` whose name equals `name` ignoring letter case (accented letters
// included). An exact match wins; otherwise the first match in name order. None when the
// folder has no such entry or cannot be read.
std::optional<std::filesystem::path> find_nocase(const std::filesystem::path& dir,
                                                 std::string_view name);

// `dir / name` when it exists in any letter case (the existing spelling), else
// `dir / name` as given: for a file that is about to be created.
std::filesystem::path resolve_nocase(const std::filesystem::path& dir, std::string_view name);

// Follows a relative path component by component ignoring case ("Temp/temp1.tmp"); the
// components that do not exist are kept as given.
std::filesystem::path resolve_path_nocase(const std::filesystem::path& dir,
                                          const std::filesystem::path& relative);

} // namespace pelor
