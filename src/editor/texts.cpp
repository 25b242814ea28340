/*
 * Free texts of the schematic: editing and storing them, selecting them with the rubber band, and
 * drawing them on the canvas or a printed page. The text table is indexed from 1; entry 0 is never
 * used, and an entry whose text is blank is free for reuse. Places and sizes are stored in cell
 * units, while drawing works in world units, so store_text converts and keep_inside_folio holds
 * each text on its folio. text_drawing carries the scale of the target, and text_font, draw_text
 * and measure_text share it.
 */
#include "editor/texts.h"

#include "editor/item_tables.h"

#include "common/codepage.h"

#include <algorithm>
#include <cmath>

namespace pelor {

namespace {

// Below this many points on the screen the canvas shows texts in the small face.
constexpr double small_face_below = 8;
constexpr const char* small_face = "Small Fonts";

bool finite(double v) {
    return std::isfinite(v);
}

} // namespace

std::vector<double> text_point_sizes() {
    std::vector<double> out;
    // The small tolerance keeps the largest size despite rounding as the step accumulates.
    for (double p = smallest_text_points; p <= largest_text_points + 1e-9; p += text_points_step)
        out.push_back(p);
    return out;
}

item_box united(const item_box& a, const item_box& b) {
    return {std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.top, b.top),
            std::max(a.bottom, b.bottom)};
}

world_point world_in_cells(world_point p, int folio) {
    // Drops the folio's horizontal offset, so the result is in cells within that folio.
    return {(p.x - folio_pitch * folio) / cell_size, p.y / cell_size};
}

item_box band_in_cells(world_point a, world_point b, int folio) {
    const world_point ca = world_in_cells(a, folio), cb = world_in_cells(b, folio);
    return {std::min(ca.x, cb.x), std::max(ca.x, cb.x), std::min(ca.y, cb.y), std::max(ca.y, cb.y)};
}

void keep_inside_folio(double& x, double& y, double w, double h) {
    // Coordinates are in cells. The right and bottom edges are handled first, so a text larger
    // than the folio is then pulled back to 0.1.
    if ((x + w) * cell_size >= folio_width_cells * cell_size) x = folio_width_cells - w;
    if (x * cell_size <= 0) x = 0.1;
    if ((y + h) * cell_size >= folio_height_cells * cell_size) y = folio_height_cells - h;
    if (y * cell_size <= 0) y = 0.1;
}

bool text_unused(const text_item& t) {
    return trim(t.text).empty();
}

item_box box_of(const text_item& t) {
    // Alignment 1 is centred: the stored x is the middle of the box.
    const double left = t.alignment == 1 ? t.x - t.width / 2 : t.x;
    return {left, left + t.width, t.y, t.y + t.height};
}

std::vector<std::string> text_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // CR, LF and CRLF each end one line; CRLF is consumed as a single break.
        if (ch == '\r' || ch == '\n') {
            lines.push_back(trim_right(line));
            line.clear();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += ch;
        }
    }
    lines.push_back(trim_right(line));
    // Trailing empty lines are dropped, so an empty or blank text gives no lines at all.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string text_for_editing(std::string_view stored) {
    std::string out;
    for (const std::string& line : text_lines(stored))
        out += line + '\n';
    if (!out.empty()) out.pop_back();
    return out;
}

std::string text_for_storing(std::string_view edited) {
    std::string out;
    for (std::size_t i = 0; i < edited.size(); ++i) {
        const char ch = edited[i];
        if (ch == '\r') {
            if (i + 1 < edited.size() && edited[i + 1] == '\n') ++i;
            // A lone CR is stored as CRLF as well, so the stored text uses a single form of line
            // break.
            out += "\r\n";
        } else if (ch == '\n') {
            out += "\r\n";
        } else {
            out += ch;
        }
    }
    return out;
}

std::size_t stored_length(std::string_view edited) {
    // Counts characters as stored: each line break counts as two.
    return utf8_length(text_for_storing(edited));
}

std::string cut_to_stored_length(std::string_view edited, std::size_t limit) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < edited.size();) {
        // One character: a line break (two stored characters) or one UTF-8 sequence.
        std::size_t len = 1, chars = 1;
        const auto b = static_cast<unsigned char>(edited[i]);
        // Example with limit 4: "ab\ncd" gives "ab\n", since "c" would make 5. A UTF-8 sequence is
        // never split, and its length is cut at the end of the input.
        if (b == '\r' && i + 1 < edited.size() && edited[i + 1] == '\n') {
            len = 2;
            chars = 2;
        } else if (b == '\n' || b == '\r') {
            chars = 2;
        } else {
            len = std::min<std::size_t>(b >= 0xF0   ? 4
                                        : b >= 0xE0 ? 3
                                        : b >= 0xC0 ? 2
                                                    : 1,
                                        edited.size() - i);
        }
        if (count + chars > limit) break;
        out.append(edited, i, len);
        count += chars;
        i += len;
    }
    return out;
}

text_place new_text_place(const cell_ref& current) {
    // The top-left corner of the current cell within its folio, in world units.
    return {static_cast<double>(cell_size * current.column),
            static_cast<double>(cell_size * current.row), current.folio};
}

std::size_t new_text_entry(const schematic& s) {
    for (std::size_t i = 1; i < s.text_table.size(); ++i)
        if (text_unused(s.text_table[i])) return i;
    // Index 0 means the table is full; a table with no entries starts at 1, since entry 0 is never
    // used.
    const std::size_t next = std::max<std::size_t>(s.text_table.size(), 1);
    return next < max_text_entries ? next : 0;
}

text_item text_to_edit(const schematic& s, std::size_t index) {
    text_item t;
    // The -1 markers tell store_text to take the place given when the text is stored.
    t.folio = -1;
    t.x = t.y = -1;
    t.font = default_text_face;
    t.size = static_cast<float>(default_text_points);
    if (index == 0 || index >= s.text_table.size()) return t;
    const text_item& stored = s.text_table[index];
    if (text_unused(stored)) {
        t.alignment = stored.alignment; // a reused entry keeps its alignment
        return t;
    }
    return stored;
}

std::size_t store_text(schematic& s, std::size_t index, text_item edited, double width_world,
                       double height_world, const text_place& place) {
    if (index == 0 || index >= max_text_entries) return 0;
    if (s.text_table.empty()) s.text_table.resize(1);
    // An index past the end is appended at the end, so the returned index may differ from the one
    // asked for.
    if (index >= s.text_table.size()) {
        index = s.text_table.size();
        s.text_table.emplace_back();
    }
    if (edited.folio == -1) edited.folio = place.folio;
    if (edited.x == -1) edited.x = place.x / cell_size;
    if (edited.y == -1) edited.y = place.y / cell_size;
    // A size that cannot be measured is stored as 0, not as infinity or NaN.
    edited.width = finite(width_world) ? width_world / cell_size : 0;
    edited.height = finite(height_world) ? height_world / cell_size : 0;
    text_item& t = s.text_table[index];
    t = edited;
    keep_inside_folio(t.x, t.y, t.width, t.height);
    return index;
}

text_selection select_texts(const schematic& s, const item_box& band, int folio) {
    text_selection sel;
    sel.folio = folio;
    for (std::size_t i = 1; i < s.text_table.size(); ++i) {
        const text_item& t = s.text_table[i];
        // A text at exactly 0, 0 is never selected.
        if (t.folio != folio || text_unused(t) || (t.x == 0 && t.y == 0)) continue;
        if (!box_of(t).overlaps(band)) continue;
        sel.texts.push_back(i);
    }
    update_box(s, sel);
    return sel;
}

void update_box(const schematic& s, text_selection& sel) {
    sel.box = united_boxes(s.text_table, sel.texts);
}

std::size_t duplicate_texts(schematic& s, text_selection& sel) {
    const std::vector<std::size_t> copies =
        append_copies(s.text_table, sel.texts, max_text_entries);
    sel.texts = copies;
    update_box(s, sel);
    return copies.size();
}

void delete_texts(schematic& s, text_selection& sel) {
    for (std::size_t i : sel.texts)
        if (i >= 1 && i < s.text_table.size()) s.text_table[i].text.clear();
    sel = text_selection{};
}

void keep_texts_inside_folios(schematic& s) {
    for (std::size_t i = 1; i < s.text_table.size(); ++i) {
        text_item& t = s.text_table[i];
        if (text_unused(t) || t.folio < 0) continue;
        keep_inside_folio(t.x, t.y, t.width, t.height);
    }
}

text_drawing text_drawing::on_canvas(int zoom, double visible_left, double visible_width) {
    text_drawing d;
    // Example: at zoom 200 a point covers half the world distance it covers at 100.
    if (zoom <= 0) zoom = 100;
    d.world_per_point = millimetres_per_point * 100.0 / zoom;
    d.scale_percent = zoom;
    d.canvas = true;
    d.visible_left = visible_left;
    d.visible_width = visible_width;
    return d;
}

text_drawing text_drawing::on_page(double world_per_point, double scale_percent) {
    text_drawing d;
    d.world_per_point = world_per_point;
    d.scale_percent = scale_percent;
    d.canvas = false;
    return d;
}

font_spec text_font(const text_item& t, const text_drawing& d) {
    const double points = t.size * d.scale_percent / 100.0;
    font_spec f;
    // Example: 10 points at 50 % give 5 points, below 8, so the canvas uses the small face; pages
    // never do.
    f.face = d.canvas && points < small_face_below ? small_face : trim(t.font);
    if (f.face.empty()) f.face = default_text_face;
    f.size = points * d.world_per_point;
    f.bold = t.bold != 0;
    f.italic = t.italic != 0;
    f.underline = t.underline != 0;
    return f;
}

namespace {

double left_world_x(const text_item& t, const text_drawing& d) {
    // Only the canvas lays folios side by side; a page draws one folio from x = 0.
    return cell_size * t.x + (d.canvas ? folio_pitch * t.folio : 0);
}

// A damaged file's text so far off that its place overflows lies on no folio.
bool drawable(const text_item& t, const text_drawing& d) {
    if (text_unused(t) || t.folio < 0 || t.folio >= folio_count) return false;
    const font_spec f = text_font(t, d);
    return finite(left_world_x(t, d)) && finite(cell_size * t.y) && finite(f.size) &&
           f.size > 0;
}

} // namespace

void draw_text(Surface& s, const text_item& t, rgb_colour colour, const text_drawing& d) {
    if (!drawable(t, d)) return;
    const double left = left_world_x(t, d);
    // Texts lying wholly outside the visible strip are skipped; the left side keeps one cell of
    // margin.
    if (d.canvas && (left > d.visible_left + d.visible_width ||
                     left + cell_size * t.width < d.visible_left - cell_size))
        return;
    // The surface's font is restored afterwards, so callers see no change.
    const font_spec own = s.font();
    s.set_font(text_font(t, d));
    double y = cell_size * t.y;
    const double line_height = s.text_height("M");
    for (const std::string& line : text_lines(t.text)) {
        // Empty lines are not drawn but still advance y by the height of "M".
        if (!line.empty())
            s.text(t.alignment == 1 ? left - s.text_width(line) / 2 : left, y, line, colour);
        y += line_height;
    }
    s.set_font(own);
}

void draw_texts(Surface& s, const schematic& doc, rgb_colour colour, const text_drawing& d,
                int folio) {
    for (std::size_t i = 1; i < doc.text_table.size(); ++i) {
        const text_item& t = doc.text_table[i];
        // A negative folio draws the texts of every folio.
        if (folio >= 0 && t.folio != folio) continue;
        draw_text(s, t, colour, d);
    }
}

text_extent measure_text(Surface& s, const text_item& t, const text_drawing& d) {
    text_extent e;
    const font_spec f = text_font(t, d);
    // A size that cannot be used leaves the extent as constructed.
    if (!finite(f.size) || f.size <= 0) return e;
    const font_spec own = s.font();
    s.set_font(f);
    const std::vector<std::string> lines = text_lines(t.text);
    for (const std::string& line : lines)
        e.width = std::max(e.width, s.text_width(line));
    // The height is the number of lines times the height of "M", matching the line spacing of
    // draw_text.
    e.height = s.text_height("M") * static_cast<double>(lines.size());
    s.set_font(own);
    return e;
}

} // namespace pelor
