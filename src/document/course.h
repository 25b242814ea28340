#pragma once
// Course folders: a sub-folder of the program home (a name without a dot) holding
// "descrip.men", whose record 1 (100 bytes) gives the course kind and name.

#include "document/session.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace pelor {

inline constexpr std::size_t course_record_length = 100;

struct course_folder {
    std::filesystem::path directory;
    course_description description;
};

// Reads record 1 of a descrip.men; none when the file is missing or unreadable.
std::optional<course_description> read_course_description(const std::filesystem::path& directory);
// Record 1 of a descrip.men's contents: the kind and the name, trimmed.
course_description decode_course_description(std::span<const std::uint8_t> record);
// Writes a descrip.men (used by the data tools and tests).
void write_course_description(const std::filesystem::path& directory, const course_description& d);

// Every course folder of the home, in ascending order of folder name (byte order).
std::vector<course_folder> list_courses(const std::filesystem::path& home);

} // namespace pelor
