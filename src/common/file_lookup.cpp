#include "common/file_lookup.h"

#include "common/codepage.h"

#include <string>

namespace pelor {

namespace fs = std::filesystem;

std::optional<fs::path> find_nocase(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    const fs::path exact = dir / fs::path(std::string(name));
    if (fs::exists(exact, ec)) return exact;
    const std::string wanted = cp1252_lower(utf8_to_cp1252(name));
    std::optional<fs::path> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (cp1252_lower(utf8_to_cp1252(candidate)) != wanted) continue;
        if (!best || candidate < best->filename().string()) best = it->path();
    }
    return best;
}

fs::path resolve_nocase(const fs::path& dir, std::string_view name) {
    if (auto found = find_nocase(dir, name)) return *found;
    return dir / fs::path(std::string(name));
}

fs::path resolve_path_nocase(const fs::path& dir, const fs::path& relative) {
    fs::path cur = dir;
    for (const auto& part : relative) {
        const std::string s = part.string();
        if (s.empty() || s == "/") continue;
        cur = resolve_nocase(cur, s);
    }
    return cur;
}

} // namespace pelor
