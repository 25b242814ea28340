#include "document/file_names.h"

#include "common/codepage.h"

#include <sstream>

namespace pelor {

std::vector<std::string> pattern_extensions(const std::string& pattern) {
    std::vector<std::string> out;
    std::istringstream in(pattern);
    std::string part;
    while (std::getline(in, part, ';')) {
        const auto dot = part.find('.');
        if (dot != std::string::npos) out.push_back(cp1252_lower(part.substr(dot)));
    }
    return out;
}

bool matches_pattern(const std::string& file_name, const std::string& pattern) {
    const std::string lower = cp1252_lower(file_name);
    for (const auto& ext : pattern_extensions(pattern))
        if (lower.size() > ext.size() &&
            lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
            return true;
    return false;
}

bool open_extension_allowed(const std::string& file_name, const std::string& pattern) {
    if (file_name.size() < 4) return false;
    const std::string last = file_name.substr(file_name.size() - 4);
    for (const auto& ext : pattern_extensions(pattern)) {
        std::string upper = ext;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (last == ext || last == upper) return true;
    }
    return false;
}

std::string save_file_name(const std::string& file_name, const std::string& pattern) {
    const std::string e = pattern.size() >= 4 ? pattern.substr(pattern.size() - 4) : pattern;
    const auto dot = file_name.find('.');
    if (dot == std::string::npos) return file_name + e;
    if (file_name.substr(dot) != e) return file_name.substr(0, dot) + e;
    return file_name;
}

typed_name split_typed_name(const std::filesystem::path& directory, const std::string& typed) {
    typed_name t;
    const auto slash = typed.find_last_of('/');
    if (slash == std::string::npos) {
        t.folder = directory;
        t.file = typed;
        return t;
    }
    t.has_folder = true;
    const std::filesystem::path folder(typed.substr(0, slash + 1));
    t.folder = (folder.is_absolute() ? folder : directory / folder).lexically_normal();
    // "dir/" and "dir/sub/" name the folder itself, without a trailing separator.
    if (t.folder.has_filename() == false && t.folder != t.folder.root_path())
        t.folder = t.folder.parent_path();
    t.file = typed.substr(slash + 1);
    return t;
}

} // namespace pelor
