#include "document/preferences.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/message_table.h"
#include "common/numerics.h"
#include "common/record_file.h"

#include <sstream>

namespace pelor {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> split_lines(std::string_view contents) {
    std::istringstream in{std::string(contents)};
    std::vector<std::string> lines;
    std::string line;
    while (read_text_line(in, line))
        lines.push_back(cp1252_to_utf8(line));
    return lines;
}

std::vector<std::string> read_lines(const fs::path& file) {
    const bytes raw = read_whole_file(file);
    return split_lines(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

void write_lines(const fs::path& file, const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += utf8_to_cp1252(l) + "\r\n";
    write_file_atomic(file, bytes(out.begin(), out.end()));
}

const char* on_off(bool v, const char* on, const char* off) {
    return v ? on : off;
}

} // namespace

std::vector<std::string> preference_lines(const preferences& p) {
    static const char* const photo_keys[] = {"photoindus", "photodomes", "photoperso"};
    return {
        on_off(p.white_page, "blanc", "gris"),
        on_off(p.grid, "grilleoui", "grillenon"),
        on_off(p.sound, "sonoui", "sonnon"),
        on_off(p.nomenclature, "nomenoui", "nomennon"),
        on_off(p.equipotentials, "equioui", "equinon"),
        on_off(p.connection_points, "pointoui", "pointnon"),
        on_off(p.terminal_numbers, "borneoui", "bornenon"),
        on_off(p.margins == 1, "margeoui", "margenon"),
        "zoom",
        std::to_string(p.zoom),
        "nom",
        trim(p.name_default),
        "prénom",
        trim(p.first_name_default),
        on_off(p.chronogram, "chronooui", "chrononon"),
        photo_keys[p.photo_type >= 0 && p.photo_type <= 2 ? p.photo_type : 0],
        on_off(p.photos, "photooui", "photonon"),
        "fin",
    };
}

bool read_preferences(const fs::path& file, preferences& p, std::string& name,
                      std::string& first_name, int* unusable_lines) {
    bytes raw;
    try {
        raw = read_whole_file(file);
    } catch (const file_error&) {
        return false;
    }
    const int unusable = read_preferences_text(
        std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()), p, name,
        first_name);
    if (unusable_lines) *unusable_lines = unusable;
    return true;
}

int read_preferences_text(std::string_view contents, preferences& p, std::string& name,
                          std::string& first_name) {
    const std::vector<std::string> lines = split_lines(contents);
    int unusable = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const bool has_next = i + 1 < lines.size();
        if (l == "blanc")
            p.white_page = true;
        else if (l == "gris")
            p.white_page = false;
        else if (l == "grilleoui" || l == "grillenon")
            p.grid = l == "grilleoui";
        else if (l == "sonoui" || l == "sonnon")
            p.sound = l == "sonoui";
        else if (l == "nomenoui" || l == "nomennon")
            p.nomenclature = l == "nomenoui";
        else if (l == "equioui" || l == "equinon")
            p.equipotentials = l == "equioui";
        else if (l == "pointoui" || l == "pointnon")
            p.connection_points = l == "pointoui";
        else if (l == "borneoui" || l == "bornenon")
            p.terminal_numbers = l == "borneoui";
        else if (l == "chronooui" || l == "chrononon")
            p.chronogram = l == "chronooui";
        else if (l == "margeoui")
            p.margins = 1;
        else if (l == "margenon")
            p.margins = 0;
        else if (l == "photoindus")
            p.photo_type = 0;
        else if (l == "photodomes")
            p.photo_type = 1;
        else if (l == "photoperso")
            p.photo_type = 2;
        else if (l == "photooui" || l == "photonon")
            p.photos = l == "photooui";
        else if (l == "zoom" && has_next) {
            // Any zoom is kept (175 leaves every zoom item unticked), but not one no screen
            // could show: the zoom stays as it was and the line counts as unusable.
            const int z = cint16(vb_val(trim(lines[++i])));
            if (z >= min_preference_zoom && z <= max_preference_zoom)
                p.zoom = z;
            else
                ++unusable;
        } else if (l == "nom" && has_next) {
            const std::string v = trim(lines[++i]);
            if (trim(name).empty()) {
                name = fit_fixed(v, 30);
                p.name_default = trim(name);
            }
        } else if (l == "prénom" && has_next) {
            const std::string v = trim(lines[++i]);
            if (trim(first_name).empty()) {
                first_name = fit_fixed(v, 20);
                p.first_name_default = trim(first_name);
            }
        } else if (!trim(l).empty() && l != "fin") {
            ++unusable;
        }
    }
    return unusable;
}

void write_preferences(const fs::path& file, const preferences& p) {
    std::vector<std::string> lines = preference_lines(p);
    std::error_code ec;
    if (fs::exists(file, ec)) {
        const auto old = read_lines(file);
        if (old.size() >= 14) {
            lines[11] = old[11];
            lines[13] = old[13];
        }
    }
    write_lines(file, lines);
}

void write_name_defaults(const fs::path& file, const std::string& name,
                         const std::string& first_name) {
    std::vector<std::string> lines;
    std::error_code ec;
    if (fs::exists(file, ec)) lines = read_lines(file);
    if (lines.size() < 14) {
        // A short or missing file is completed with the design states.
        const auto full = preference_lines(preferences{});
        for (std::size_t i = lines.size(); i < full.size(); ++i)
            lines.push_back(full[i]);
    }
    lines[11] = trim(name);
    lines[13] = trim(first_name);
    write_lines(file, lines);
}

} // namespace pelor
