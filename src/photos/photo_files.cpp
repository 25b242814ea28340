#include "photos/photo_files.h"

#include "common/file_error.h"
#include "common/file_lookup.h"

#include <algorithm>
#include <cctype>

namespace pelor {

namespace fs = std::filesystem;

namespace {

// The pattern is plain ASCII: lowering the ASCII letters is enough to compare with it.
std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

bool ends_with(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Where "-N-" lies in a name matching "ph*-N-*.bmp", or npos.
std::size_t type_position(std::string_view file_name, int type) {
    if (type < 0) return std::string::npos;
    const std::string l = ascii_lower(file_name);
    if (l.rfind("ph", 0) != 0 || !ends_with(l, ".bmp")) return std::string::npos;
    const std::string needle = "-" + std::to_string(type) + "-";
    for (std::size_t at = l.find(needle, 2); at != std::string::npos; at = l.find(needle, at + 1))
        if (at + needle.size() <= l.size() - 4) return at;
    return std::string::npos;
}

// The regular files of a folder, in name order whatever the case.
std::vector<std::string> folder_files(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_regular_file(type_ec)) out.push_back(it->path().filename().string());
    }
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        const std::string la = ascii_lower(a), lb = ascii_lower(b);
        return la != lb ? la < lb : a < b;
    });
    return out;
}

bool taken(const fs::path& folder, const std::string& name) {
    return find_nocase(folder, name).has_value();
}

void rename_in(const fs::path& folder, const std::string& from, const std::string& to) {
    if (ascii_lower(from) != ascii_lower(to) && taken(folder, to))
        throw file_error(photo_name_taken, folder / to, (folder / to).string() + " existe déjà");
    std::error_code ec;
    fs::rename(folder / from, folder / to, ec);
    if (ec) throw_file_error(folder / from, ec);
}

bool same_folder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

} // namespace

const char* photo_folder_name(int family) {
    switch (family) {
    case family_domestic:
        return "Photodomes";
    case family_personal:
        return "Photoperso";
    default:
        return "Photoindus";
    }
}

fs::path photo_folder(const fs::path& home, int family) {
    return resolve_nocase(home, photo_folder_name(family));
}

bool photo_serves(std::string_view file_name, int type) {
    return type_position(file_name, type) != std::string::npos;
}

std::vector<int> photo_types(std::string_view file_name) {
    std::vector<int> out;
    const std::string l = ascii_lower(file_name);
    if (l.rfind("ph", 0) != 0 || !ends_with(l, ".bmp")) return out;
    const std::string middle = l.substr(2, l.size() - 6);
    // Numbers between two dashes, written as the pattern writes them (no leading zero).
    std::size_t dash = middle.find('-');
    while (dash != std::string::npos) {
        const std::size_t next = middle.find('-', dash + 1);
        if (next == std::string::npos) break;
        const std::string n = middle.substr(dash + 1, next - dash - 1);
        if (!n.empty() && n.size() <= 6 &&
            std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            std::to_string(std::stoi(n)) == n)
            out.push_back(std::stoi(n));
        dash = next;
    }
    return out;
}

std::optional<std::string> photo_of_type(const fs::path& folder, int type) {
    for (const std::string& name : folder_files(folder))
        if (photo_serves(name, type)) return name;
    return std::nullopt;
}

fs::path photo_to_show(const fs::path& folder, int type) {
    if (auto own = photo_of_type(folder, type)) return folder / *own;
    return resolve_nocase(folder, std::string(no_photo_name));
}

bool can_assign_photo(const fs::path& chosen, const fs::path& folder, int type) {
    const std::string name = chosen.filename().string();
    if (type <= 0 || !ends_with(ascii_lower(name), ".bmp") || ascii_lower(name) == no_photo_name)
        return false;
    return !(same_folder(chosen.parent_path(), folder) && photo_serves(name, type));
}

void unassign_photo(const fs::path& folder, int type) {
    // Each round takes N out of one photo; a folder cannot hold more photos than files.
    const std::size_t rounds = folder_files(folder).size();
    const std::string needle = "-" + std::to_string(type);
    for (std::size_t round = 0; round < rounds; ++round) {
        const auto name = photo_of_type(folder, type);
        if (!name) return;
        // The cut is made where the pattern matched: ph-33-3-.bmp loses its second number.
        const std::size_t at = type_position(*name, type);
        std::string cut = name->substr(0, at) + name->substr(at + needle.size());
        if (ascii_lower(cut) == "ph-.bmp") {
            int k = 1;
            while (taken(folder, "h" + std::to_string(k) + ".bmp"))
                ++k;
            cut = "h" + std::to_string(k) + ".bmp";
        }
        rename_in(folder, *name, cut);
    }
}

std::string assign_photo(const fs::path& chosen, const fs::path& folder, int type) {
    const std::string name = chosen.filename().string();
    const bool inside = same_folder(chosen.parent_path(), folder);
    if (inside && photo_serves(name, type)) return name;
    if (!can_assign_photo(chosen, folder, type))
        throw file_error(err_bad_file_name, chosen, chosen.string() + " : photo non affectable");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw_file_error(folder, ec);
    unassign_photo(folder, type);
    const std::string own = std::to_string(type) + "-.bmp";
    if (inside && ascii_lower(name).rfind("ph-", 0) == 0) {
        // The photo serves N besides its other types.
        std::string base = name.substr(0, name.size() - 4);
        if (base.back() != '-') base += '-';
        rename_in(folder, name, base + own);
        return base + own;
    }
    const std::string target = "ph-" + own;
    if (taken(folder, target))
        throw file_error(photo_name_taken, folder / target,
                         (folder / target).string() + " existe déjà");
    fs::copy_file(chosen, folder / target, ec);
    if (ec) throw_file_error(chosen, ec);
    return target;
}

} // namespace pelor
