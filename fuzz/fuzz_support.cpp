#include "fuzz_support.h"

#include "common/codepage.h"
#include "symbols/library.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#ifndef PELOR_FUZZ_HOME
#define PELOR_FUZZ_HOME ""
#endif

namespace pelor::fuzz {

void broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: rule broken: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

// --- input --------------------------------------------------------------------------------

std::uint8_t input::byte() {
    return pos_ < size_ ? data_[pos_++] : 0;
}

std::uint16_t input::u16() {
    const std::uint16_t lo = byte();
    return static_cast<std::uint16_t>(lo | (byte() << 8));
}

int input::pick(int lo, int hi) {
    if (hi <= lo) return lo;
    const unsigned span = static_cast<unsigned>(hi - lo) + 1;
    const unsigned v = span <= 256 ? byte() : u16();
    return lo + static_cast<int>(v % span);
}

bytes input::take(std::size_t n) {
    n = std::min(n, left());
    bytes out(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return out;
}

std::string_view input::rest_text() {
    const std::size_t n = left();
    std::string_view t(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return t;
}

// --- drawing ------------------------------------------------------------------------------

namespace {
void finite(std::initializer_list<double> values) {
    for (double v : values)
        FUZZ_CHECK(std::isfinite(v));
}
} // namespace

void checking_surface::line(double x1, double y1, double x2, double y2, rgb_colour) {
    finite({x1, y1, x2, y2});
    ++calls_;
}

void checking_surface::rectangle(double x1, double y1, double x2, double y2, rgb_colour,
                                 std::optional<rgb_colour>) {
    finite({x1, y1, x2, y2});
    ++calls_;
}

void checking_surface::fill_rectangle(double x1, double y1, double x2, double y2, rgb_colour) {
    finite({x1, y1, x2, y2});
    ++calls_;
}

void checking_surface::arc(double cx, double cy, double radius, double start, double end,
                           rgb_colour, std::optional<rgb_colour>) {
    finite({cx, cy, radius, start, end});
    ++calls_;
}

void checking_surface::set_font(const font_spec& font) {
    FUZZ_CHECK(std::isfinite(font.size) && font.size >= 0);
    font_ = font;
}

// A fixed-pitch font: half the size per character. The printed pages measure texts by the
// thousand (a long comment is cut to width one character at a time), so the characters are
// counted by their lead bytes (every text drawn is whole UTF-8, the count is the same) and
// this loop is kept out of the coverage the fuzzer steers by: it is the target's, not the
// program's.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
double checking_surface::text_width(std::string_view text) const {
    std::size_t characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return font_.size * 0.5 * static_cast<double>(characters);
}

double checking_surface::text_height(std::string_view) const {
    return font_.size;
}

void checking_surface::text(double x, double y, std::string_view text, rgb_colour, int) {
    finite({x, y});
    (void)text;
    ++calls_;
}

// --- the shipped library --------------------------------------------------------------------

std::string fuzz_home() {
    if (const char* env = std::getenv("PELOR_FUZZ_HOME"); env && *env) return env;
    return PELOR_FUZZ_HOME;
}

const std::vector<symbol_definition>& shipped_table() {
    static const std::vector<symbol_definition> table = [] {
        const std::filesystem::path home = fuzz_home();
        if (home.empty() || !std::filesystem::exists(home / "biblio.sym")) {
            std::fprintf(stderr, "fuzz: no biblio.sym in the home \"%s\" (set PELOR_FUZZ_HOME)\n",
                         home.string().c_str());
            std::exit(2);
        }
        return load_trazel_library(home, home).table;
    }();
    return table;
}

// --- schematic rules ------------------------------------------------------------------------

namespace {
bool whole_in(float v, int lo, int hi) {
    return std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi;
}
} // namespace

void check_schematic_ranges(const schematic& s, bool compacted) {
    for (const auto& folio : s.cell_grid)
        for (const auto& column : folio)
            for (const cell& c : column) {
                FUZZ_CHECK(c.symbol >= -1 && c.symbol <= 400);
                if (c.symbol >= 0) FUZZ_CHECK(c.orientation == 0 || c.orientation == 1);
                for (int k = 1; k <= 8; ++k)
                    FUZZ_CHECK(c.cell_values[k] >= 0 && c.cell_values[k] <= 16);
                FUZZ_CHECK(c.instance >= 0 && c.instance <= max_instance);
                FUZZ_CHECK(utf8_length(c.functional_name) <= 5);
            }
    FUZZ_CHECK(s.conductor_count >= -1 && s.conductor_count <= max_conductor);
    for (int i = 0; i <= max_conductor; ++i) {
        const conductor& c = s.conductor_table[i];
        if (c == conductor{}) continue;
        FUZZ_CHECK(whole_in(c.start_instance, 0, max_instance));
        FUZZ_CHECK(whole_in(c.end_instance, 0, max_instance));
        FUZZ_CHECK(whole_in(c.start_point, 0, 18));
        FUZZ_CHECK(whole_in(c.end_point, 0, 18));
        FUZZ_CHECK(whole_in(c.start_folio, 0, folio_count - 1));
        FUZZ_CHECK(whole_in(c.end_folio, 0, folio_count - 1));
        for (float v : c.vertices)
            FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= 1e6f);
        if (compacted && i >= 1 && i <= s.conductor_count) {
            // Rows 1..conductor_count are whole conductors.
            FUZZ_CHECK(c.start_instance != 0 && c.start_point != 0);
            FUZZ_CHECK(c.end_instance != 0 && c.end_point != 0);
        }
        if (i > s.conductor_count && i >= 1) FUZZ_CHECK(c.start_point == 0);
    }
    for (const text_item& t : s.text_table) {
        FUZZ_CHECK(std::isfinite(t.x) && std::isfinite(t.y));
        FUZZ_CHECK(std::isfinite(t.width) && std::isfinite(t.height));
        FUZZ_CHECK(std::isfinite(t.size));
        FUZZ_CHECK(utf8_length(t.text) <= 255 && utf8_length(t.font) <= 30);
    }
    for (const rectangle_item& q : s.rectangle_table)
        FUZZ_CHECK(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.width) &&
                   std::isfinite(q.height));
    FUZZ_CHECK(!s.text_table.empty() && s.rectangle_table.size() >= 2 && !s.cable_table.empty());
    for (const auto& n : s.functional_names)
        FUZZ_CHECK(utf8_length(n) <= 30);
}

} // namespace pelor::fuzz
