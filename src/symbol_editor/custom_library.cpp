/*
 * Reads, checks and stores the symbols of the custom library and the single-symbol .syp files that
 * are imported and exported. Symbols are read with their zero bytes blanked and then sanitized
 * before editing. Saving writes a symbol into a slot of the library file, and moves the end record
 * forward when the slot taken was the end. Before a save, check_before_save measures the drawing
 * of the first set against the cell: whether each connection point is reached by a line, rectangle
 * or arc, whether any part leaves the -5..5 cell, and whether a behaviour was chosen. Export
 * names, paths and write protection are checked before a file is written.
 */
#include "symbol_editor/custom_library.h"

#include "symbol_editor/behaviour_kinds.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/surface.h"
#include "symbol_editor/primitives.h"
#include "symbols/symbol_file.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelor {

namespace fs = std::filesystem;

namespace {

// Half the cell: a drawing stays within -5 .. 5 on both axes.
constexpr double half_cell = 5.0;
// Values computed from tenths may miss a bound by rounding noise.
constexpr double noise = 1e-4;

void blank_zero_bytes(std::string& text) {
    // Zero bytes in the fixed-length fields become spaces so that the fields can be edited as
    // ordinary text.
    std::replace(text.begin(), text.end(), '\0', ' ');
}

// Projects the point onto the segment and clamps the projection to the segment's ends. Example:
// point (0, 1) and segment (-1, 0)-(1, 0) give t = 2 / 4 = 0.5, foot (0, 0) and distance 1. A
// segment of zero length is measured to its first end.
double segment_distance(double px, double py, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

// True when angle t (radians, screen counter-clockwise) lies on the arc.
bool on_sweep(const arc_geometry& g, double t) {
    if (g.full_circle) return true;
    const double turn = 2 * std::numbers::pi;
    // fmod keeps the sign of its argument, so a negative remainder is brought into 0..2π. Example:
    // start 3π/2 and t 0 give -3π/2, then π/2, which lies on the arc when its sweep is at least
    // π/2.
    double from_start = std::fmod(t - g.start, turn);
    if (from_start < 0) from_start += turn;
    return from_start <= g.sweep + noise;
}

struct point {
    double x, y;
};

// The points of an arc that bound it: its two ends, the quarter points it passes and, for a
// radius drawn at an end, the centre.
std::vector<point> arc_extremes(const element_values& a) {
    const double cx = a[0], cy = a[1], r = std::fabs(a[2]);
    const arc_geometry g = make_arc_geometry(a[3], a[4]);
    std::vector<point> pts;
    // y is subtracted because angles run counter-clockwise on a screen whose y grows downward.
    auto at = [&](double t) { return point{cx + r * std::cos(t), cy - r * std::sin(t)}; };
    // The quarter points at 0, π/2, π and 3π/2 that the arc passes through are where it reaches
    // furthest along an axis.
    for (int q = 0; q < 4; ++q) {
        const double t = q * std::numbers::pi / 2;
        if (on_sweep(g, t)) pts.push_back(at(t));
    }
    if (!g.full_circle) {
        pts.push_back(at(g.start));
        pts.push_back(at(g.start + g.sweep));
        if (g.radius_at_start || g.radius_at_end) pts.push_back({cx, cy});
    }
    return pts;
}

bool outside(double x, double y) {
    return std::fabs(x) > half_cell + noise || std::fabs(y) > half_cell + noise;
}

// An element whose first four values are all zero is an empty slot. Arcs are skipped by a zero
// radius instead.
bool used(const element_values& v) {
    return v[0] != 0.0f || v[1] != 0.0f || v[2] != 0.0f || v[3] != 0.0f;
}

} // namespace

// Records are numbered from 1. Returns the first end record among the readable records within the
// limit. Without one, it returns the slot just past them, never beyond custom_record_limit; for
// example, 10 records and no end record give 11.
int find_end_record(const record_file& library) {
    const auto available = std::min<std::int64_t>(library.record_count(), custom_record_limit);
    for (int k = 1; k <= available; ++k)
        if (is_end_record(read_symbol(library, k))) return k;
    return static_cast<int>(std::min<std::int64_t>(available + 1, custom_record_limit));
}

symbol_definition read_editable_symbol(const record_file& file, int k) {
    symbol_definition d = read_symbol(file, k);
    for (auto& t : d.texts)
        blank_zero_bytes(t);
    blank_zero_bytes(d.description);
    for (auto& p : d.name_prefixes)
        blank_zero_bytes(p);
    for (auto& l : d.terminal_labels)
        blank_zero_bytes(l);
    sanitize_symbol(d);
    return d;
}

// Copies every field except the first value of each of the four text places, which the target
// keeps.
void copy_symbol_fields(const symbol_definition& from, symbol_definition& to) {
    std::array<float, 4> kept{};
    for (std::size_t i = 0; i < 4; ++i)
        kept[i] = to.text_places[i][0];
    to = from;
    for (std::size_t i = 0; i < 4; ++i)
        to.text_places[i][0] = kept[i];
}

// Returns the end slot after the store. Storing into the end slot itself writes a new end record
// after it: an end slot of 12, stored into, gives 13. Any other slot leaves the end slot as it
// was.
int store_in_library(record_file& library, int k, int end_slot, const symbol_definition& def) {
    symbol_definition stored = def;
    stored.params[param_library_section] = custom_library_section;
    write_symbol(library, k, stored);
    if (k != end_slot) return end_slot;
    write_symbol(library, k + 1, make_end_record());
    return k + 1;
}

bool drawing_reaches(const drawing_set& set, double x, double y, double reach) {
    for (const auto& l : set.lines)
        if (used(l) && segment_distance(x, y, l[0], l[1], l[2], l[3]) <= reach + noise) return true;
    for (const auto& r : set.rectangles) {
        if (!used(r)) continue;
        const double x1 = r[0], y1 = r[1], x2 = r[2], y2 = r[3];
        const double d = std::min(
            {segment_distance(x, y, x1, y1, x2, y1), segment_distance(x, y, x2, y1, x2, y2),
             segment_distance(x, y, x2, y2, x1, y2), segment_distance(x, y, x1, y2, x1, y1)});
        if (d <= reach + noise) return true;
    }
    for (const auto& a : set.arcs) {
        if (a[2] == 0.0f) continue;
        const double cx = a[0], cy = a[1], r = std::fabs(a[2]);
        const arc_geometry g = make_arc_geometry(a[3], a[4]);
        // The point's angle uses the same flipped y as the drawing, so that it can be compared
        // with the arc's sweep.
        const double t = std::atan2(-(y - cy), x - cx);
        if (std::fabs(std::hypot(x - cx, y - cy) - r) <= reach + noise && on_sweep(g, t))
            return true;
        // The radii drawn at a negative angle reach from the centre to the arc's ends.
        auto end_at = [&](double t2) {
            return point{cx + r * std::cos(t2), cy - r * std::sin(t2)};
        };
        if (g.radius_at_start) {
            const point e = end_at(g.start);
            if (segment_distance(x, y, cx, cy, e.x, e.y) <= reach + noise) return true;
        }
        if (g.radius_at_end) {
            const point e = end_at(g.start + g.sweep);
            if (segment_distance(x, y, cx, cy, e.x, e.y) <= reach + noise) return true;
        }
    }
    return false;
}

save_warnings check_before_save(const symbol_definition& def) {
    save_warnings w;
    const drawing_set& set = def.sets[0];
    // The list ends at its first 0. Only positions 1 to 16 are tested, and each is listed once
    // however often it appears.
    for (int p : def.connection_list) {
        if (p == 0) break;
        const symbol_point at = connection_point(p);
        if (p >= 1 && p <= 16 && !drawing_reaches(set, at.x, at.y)) {
            if (std::find(w.unreached_positions.begin(), w.unreached_positions.end(), p) ==
                w.unreached_positions.end())
                w.unreached_positions.push_back(p);
        }
    }
    for (const auto& l : set.lines)
        if (used(l) && (outside(l[0], l[1]) || outside(l[2], l[3]))) w.outside_cell = true;
    for (const auto& r : set.rectangles)
        if (used(r) && (outside(r[0], r[1]) || outside(r[2], r[3]))) w.outside_cell = true;
    for (const auto& a : set.arcs) {
        if (a[2] == 0.0f) continue;
        for (const point& p : arc_extremes(a))
            if (outside(p.x, p.y)) w.outside_cell = true;
    }
    w.no_behaviour = chosen_behaviour(def) == 0;
    return w;
}

export_name check_export_name(const std::string& text) {
    // ".syp" alone has no name before the extension. The extension test is exact, so "a.SYP" is
    // reported as missing its extension.
    if (text == ".syp") return export_name::missing_name;
    if (text.size() < 4 || text.compare(text.size() - 4, 4, ".syp") != 0)
        return export_name::missing_extension;
    return export_name::ok;
}

fs::path export_file_path(const fs::path& folder, const std::string& text) {
    const fs::path name(trim(text));
    // An absolute name is used as given, and a relative one is placed in the folder. The text is
    // trimmed here, unlike in check_export_name.
    if (name.is_absolute()) return name;
    return folder / name;
}

void refuse_write_protected(const fs::path& file) {
    std::error_code ec;
    const auto st = fs::status(file, ec);
    // A file that does not exist, or whose status cannot be read, is not refused, so a new file
    // can still be written.
    if (ec || !fs::exists(st)) return;
    constexpr auto writable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // A file is refused only when it has no write bit set for owner, group or others.
    if ((st.permissions() & writable) == fs::perms::none)
        throw file_error(err_permission_denied, file, file.string() + " : protégé en écriture");
}

imported_symbol read_import_file(const fs::path& file) {
    const record_file f = record_file::load(file, symbol_record_length);
    imported_symbol out;
    // A file shorter than one record is flagged, yet record 1 is still read from it.
    out.short_file = f.size_in_bytes() < symbol_record_length;
    out.def = read_editable_symbol(f, 1);
    return out;
}

std::vector<std::string> list_syp_files(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A listing error ends the scan quietly with the names found so far, and an entry whose type
    // cannot be read is skipped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        const std::string name = it->path().filename().string();
        // The extension is compared in lower case, and a name must be longer than the four
        // characters of ".syp".
        if (name.size() > 4 && cp1252_lower(name.substr(name.size() - 4)) == ".syp")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace pelor
