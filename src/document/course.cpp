/*
 * Reads and writes the one-record descrip.men that marks a folder as a course, and lists the
 * course folders under a home directory. list_courses keeps only sub-folders whose names have no
 * dot and for which read_course_description returns a value, so a folder without a readable
 * descrip.men is left out.
 */
#include "document/course.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/record_file.h"

#include <algorithm>

namespace pelor {

namespace fs = std::filesystem;

std::optional<course_description> read_course_description(const fs::path& directory) {
    // Matched whatever the letter case of the name on disk.
    const auto file = find_nocase(directory, "descrip.men");
    if (!file) return std::nullopt;
    try {
        const record_file f = record_file::load(*file, course_record_length);
        // Only record 1 is used. A load error gives none, so the folder does not count as a
        // course.
        return decode_course_description(f.read(1));
    } catch (const file_error&) {
        return std::nullopt;
    }
}

course_description decode_course_description(std::span<const std::uint8_t> record) {
    record_reader r(record);
    course_description d;
    // The kind is the first 50 bytes and the name the next 50.
    d.kind = r.text(50);
    d.name = r.text(50);
    // Zero bytes (a file shorter than its record, a damaged one) are not text: they read
    // as blanks.
    for (std::string* t : {&d.kind, &d.name}) {
        // Zeros are replaced rather than removed, so a zero between two words leaves a blank
        // between them, and trailing ones are trimmed away.
        std::replace(t->begin(), t->end(), '\0', ' ');
        *t = trim(*t);
    }
    return d;
}

void write_course_description(const fs::path& directory, const course_description& d) {
    record_writer w(course_record_length);
    w.text(d.kind, 50);
    w.text(d.name, 50);
    record_file f(course_record_length);
    f.write(1, w.record());
    // Always written under the lower-case name.
    f.save(directory / "descrip.men");
}

std::vector<course_folder> list_courses(const fs::path& home) {
    std::vector<course_folder> out;
    std::error_code ec;
    // A listing error ends the walk and returns what was found so far. An entry whose type cannot
    // be read is skipped.
    for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_directory(ec2)) continue;
        const std::string name = it->path().filename().string();
        if (name.find('.') != std::string::npos) continue;
        if (auto d = read_course_description(it->path())) out.push_back({it->path(), *d});
    }
    // Byte order puts upper-case names first: "Z" sorts before "a".
    std::sort(out.begin(), out.end(), [](const course_folder& a, const course_folder& b) {
        return a.directory.filename().string() < b.directory.filename().string();
    });
    return out;
}

} // namespace pelor
