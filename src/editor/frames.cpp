/*
 * Frames live in the schematic's rectangle table from index first_frame on, with their position
 * and size in cell units and their folio in ints[6]. These functions add, select, copy, delete,
 * resize, clamp and draw them. A frame_selection holds table indices plus their united box, and
 * update_box must recompute that box after any change to the frames. Texts and frames move
 * together in these steps: begin_item_drag saves both tables; start_item_drag records each item's
 * origin, duplicating first when asked; drag_items places each item at its origin plus the offset;
 * cancel_item_drag restores the saved tables; finish_item_move clamps items to their folios and
 * refreshes the backups.
 */
#include "editor/frames.h"

#include "editor/item_tables.h"

#include <algorithm>
#include <cmath>

namespace pelor {

namespace {

constexpr std::size_t folio_field = 6; // the last of the seven small integers

// A frame with a NaN or infinite coordinate is neither treated as a frame nor drawn.
bool finite_box(const rectangle_item& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

} // namespace

int frame_folio(const rectangle_item& r) {
    return r.ints[folio_field];
}

void set_frame_folio(rectangle_item& r, int folio) {
    r.ints[folio_field] = folio;
}

// Example: x 4 with width -2 gives left 2 and right 4.
item_box box_of(const rectangle_item& r) {
    return {std::min(r.x, r.x + r.width), std::max(r.x, r.x + r.width),
            std::min(r.y, r.y + r.height), std::max(r.y, r.y + r.height)};
}

// Indices 0 and 1 are excluded, and the folio must lie in 0..folio_count-1.
bool is_frame(const schematic& s, std::size_t index) {
    if (index < first_frame || index >= s.rectangle_table.size()) return false;
    const rectangle_item& r = s.rectangle_table[index];
    return frame_folio(r) >= 0 && frame_folio(r) < folio_count && finite_box(r);
}

std::size_t add_frame(schematic& s, const cell_ref& current) {
    if (s.rectangle_table.size() < first_frame) s.rectangle_table.resize(first_frame);
    if (s.rectangle_table.size() >= max_frame_entries) return 0;
    rectangle_item r;
    r.x = current.column + new_frame_inset;
    r.y = current.row + new_frame_inset;
    r.width = r.height = new_frame_size;
    set_frame_folio(r, current.folio);
    s.rectangle_table.push_back(r);
    return s.rectangle_table.size() - 1;
}

// Overlap is tested on box_of, so frames with a negative size are still found.
frame_selection select_frames(const schematic& s, const item_box& band, int folio) {
    frame_selection sel;
    sel.folio = folio;
    for (std::size_t i = first_frame; i < s.rectangle_table.size(); ++i)
        if (is_frame(s, i) && frame_folio(s.rectangle_table[i]) == folio &&
            box_of(s.rectangle_table[i]).overlaps(band))
            sel.frames.push_back(i);
    update_box(s, sel);
    return sel;
}

// An index that is not a frame yields an empty selection with folio -1.
frame_selection only_frame(const schematic& s, std::size_t index) {
    frame_selection sel;
    if (!is_frame(s, index)) return sel;
    sel.frames.push_back(index);
    sel.folio = frame_folio(s.rectangle_table[index]);
    update_box(s, sel);
    return sel;
}

void update_box(const schematic& s, frame_selection& sel) {
    sel.box = united_boxes(s.rectangle_table, sel.frames);
}

// The selection is replaced by the indices append_copies returns, and their count is returned.
std::size_t duplicate_frames(schematic& s, frame_selection& sel) {
    const std::vector<std::size_t> copies =
        append_copies(s.rectangle_table, sel.frames, max_frame_entries);
    sel.frames = copies;
    update_box(s, sel);
    return copies.size();
}

void delete_frames(schematic& s, frame_selection& sel) {
    // Sorting and removing duplicates keeps an index listed twice from being erased twice, which
    // would remove a different frame. Indices below first_frame or past the end are skipped.
    std::vector<std::size_t> doomed = sel.frames;
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    // From the last, so that the earlier indices stay valid.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        if (*it >= first_frame && *it < s.rectangle_table.size())
            s.rectangle_table.erase(s.rectangle_table.begin() + static_cast<std::ptrdiff_t>(*it));
    // The selection is cleared because its indices no longer point at the same frames.
    sel = frame_selection{};
}

// Example: x 5 with width -3 becomes x 2 with width 3. A non-finite frame is left as it is.
void normalise_frame(rectangle_item& r) {
    if (!finite_box(r)) return;
    const item_box b = box_of(r);
    r.x = b.left;
    r.y = b.top;
    r.width = b.right - b.left;
    r.height = b.bottom - b.top;
}

// Normalising comes first so that keep_inside_folio sees a positive width and height.
void keep_frames_inside_folios(schematic& s) {
    for (std::size_t i = first_frame; i < s.rectangle_table.size(); ++i) {
        if (!is_frame(s, i)) continue;
        rectangle_item& r = s.rectangle_table[i];
        normalise_frame(r);
        keep_inside_folio(r.x, r.y, r.width, r.height);
    }
}

// Converts to world units, with each folio shifted by folio_pitch. The along-edge tests are
// strict, and a later match overwrites an earlier one. So within reach of both the left and top
// edges near the top-left corner, top is returned.
frame_edge frame_edge_at(const rectangle_item& r, double x, double y, double reach) {
    if (!finite_box(r)) return frame_edge::none;
    const item_box b = box_of(r);
    const double x1 = cell_size * b.left + folio_pitch * frame_folio(r);
    const double x2 = cell_size * b.right + folio_pitch * frame_folio(r);
    const double y1 = cell_size * b.top, y2 = cell_size * b.bottom;
    frame_edge e = frame_edge::none;
    if (x > x1 - reach && x < x1 + reach && y > y1 && y < y2) e = frame_edge::left;
    if (x > x2 - reach && x < x2 + reach && y > y1 && y < y2) e = frame_edge::right;
    if (y > y1 - reach && y < y1 + reach && x > x1 && x < x2) e = frame_edge::top;
    if (y > y2 - reach && y < y2 + reach && x > x1 && x < x2) e = frame_edge::bottom;
    return e;
}

// Example: left edge, x 2, width 3, dx 1 gives x 3 and width 2, and the right edge stays at 5.
// Non-finite deltas leave the frame unchanged.
void resize_frame(rectangle_item& r, frame_edge edge, double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    switch (edge) {
    case frame_edge::left:
        r.x += dx;
        r.width -= dx;
        break;
    case frame_edge::right:
        r.width += dx;
        break;
    case frame_edge::top:
        r.y += dy;
        r.height -= dy;
        break;
    case frame_edge::bottom:
        r.height += dy;
        break;
    case frame_edge::none:
        break;
    }
}

frame_drawing frame_drawing::on_canvas(double visible_left, double visible_width) {
    frame_drawing d;
    d.canvas = true;
    d.visible_left = visible_left;
    d.visible_width = visible_width;
    return d;
}

// With canvas false there is no folio offset and draw_frame skips the visibility test.
frame_drawing frame_drawing::on_page() {
    frame_drawing d;
    d.canvas = false;
    return d;
}

namespace {

struct world_box {
    double x1, y1, x2, y2;
};

// Does not normalise, so x2 may be less than x1; draw_frame uses min and max for its visibility
// test.
world_box frame_world(const rectangle_item& r, bool canvas) {
    const double dx = canvas ? folio_pitch * frame_folio(r) : 0;
    const double x1 = cell_size * r.x + dx, y1 = cell_size * r.y;
    return {x1, y1, x1 + cell_size * r.width, y1 + cell_size * r.height};
}

} // namespace

// Returns early for a frame that is not finite or not on a folio. On a canvas, a frame wholly
// right of the visible span, or ending more than one cell left of it, is not drawn.
void draw_frame(Surface& s, const rectangle_item& r, rgb_colour colour, const frame_drawing& d,
                bool solid) {
    if (!finite_box(r) || frame_folio(r) < 0 || frame_folio(r) >= folio_count) return;
    const world_box b = frame_world(r, d.canvas);
    // A damaged file's frame so far off that its corners overflow lies on no folio.
    if (!std::isfinite(b.x1) || !std::isfinite(b.y1) || !std::isfinite(b.x2) ||
        !std::isfinite(b.y2))
        return;
    if (d.canvas && (std::min(b.x1, b.x2) > d.visible_left + d.visible_width ||
                     std::max(b.x1, b.x2) < d.visible_left - cell_size))
        return;
    s.set_line_width(1);
    s.set_line_style(solid ? line_style::solid : line_style::dash_dot);
    s.line(b.x1, b.y1, b.x1, b.y2, colour);
    s.line(b.x1, b.y2, b.x2, b.y2, colour);
    s.line(b.x2, b.y2, b.x2, b.y1, colour);
    s.line(b.x2, b.y1, b.x1, b.y1, colour);
    s.set_line_style(line_style::solid);
}

// A frame not on any folio is skipped inside draw_frame.
void draw_frames(Surface& s, const schematic& doc, rgb_colour colour, const frame_drawing& d,
                 int folio) {
    for (std::size_t i = first_frame; i < doc.rectangle_table.size(); ++i) {
        const rectangle_item& r = doc.rectangle_table[i];
        if (folio >= 0 && frame_folio(r) != folio) continue;
        draw_frame(s, r, colour, d);
    }
}

// Always uses canvas coordinates, with the folio offset. It sets the line style but leaves the
// line width as it finds it.
void draw_frame_edge(Surface& s, const rectangle_item& r, frame_edge edge, rgb_colour colour) {
    if (!finite_box(r)) return;
    const world_box b = frame_world(r, true);
    s.set_line_style(line_style::solid);
    switch (edge) {
    case frame_edge::left:
        s.line(b.x1, b.y1, b.x1, b.y2, colour);
        break;
    case frame_edge::right:
        s.line(b.x2, b.y1, b.x2, b.y2, colour);
        break;
    case frame_edge::top:
        s.line(b.x1, b.y1, b.x2, b.y1, colour);
        break;
    case frame_edge::bottom:
        s.line(b.x1, b.y2, b.x2, b.y2, colour);
        break;
    case frame_edge::none:
        break;
    }
}

// An empty selection never grabs, even when its box still holds old bounds.
bool item_selection::grabs(double x, double y) const {
    return (!texts.empty() && texts.box.contains(x, y)) ||
           (!frames.empty() && frames.box.contains(x, y));
}

item_selection select_items(const schematic& s, const item_box& band, int folio, bool texts,
                            bool frames) {
    item_selection sel;
    if (texts) sel.texts = select_texts(s, band, folio);
    if (frames) sel.frames = select_frames(s, band, folio);
    return sel;
}

// Origins are recorded after any duplication and in the same order as the selection's indices;
// drag_items pairs them by position.
item_drag start_item_drag(schematic& s, item_selection& sel, bool duplicate) {
    if (duplicate) {
        duplicate_texts(s, sel.texts);
        duplicate_frames(s, sel.frames);
    }
    item_drag d;
    for (std::size_t i : sel.texts.texts) {
        const text_item& t = s.text_table[i];
        d.texts.push_back({t.x, t.y, t.folio});
    }
    for (std::size_t i : sel.frames.frames) {
        const rectangle_item& r = s.rectangle_table[i];
        d.frames.push_back({r.x, r.y, frame_folio(r)});
    }
    return d;
}

// across is the number of cells in one folio pitch. Example: the pointer moves right by exactly
// folio_pitch while passing from folio 0 to folio 1. The world displacement gives across cells and
// the folio term subtracts across, so dx is 0: the items keep their column on the new folio.
world_point item_offset(world_point press, world_point now, int from, int to) {
    const double across = folio_pitch / static_cast<double>(cell_size);
    return {(now.x - press.x) / cell_size + across * (from - to), (now.y - press.y) / cell_size};
}

// Stops at the shorter of the selection and the origin list, and skips indices past the table.
// Both selections take the new folio and their boxes are recomputed.
void drag_items(schematic& s, item_selection& sel, const item_drag& drag, double dx, double dy,
                int folio) {
    for (std::size_t k = 0; k < sel.texts.texts.size() && k < drag.texts.size(); ++k) {
        const std::size_t i = sel.texts.texts[k];
        if (i >= s.text_table.size()) continue;
        text_item& t = s.text_table[i];
        t.x = drag.texts[k].x + dx;
        t.y = drag.texts[k].y + dy;
        t.folio = folio;
    }
    for (std::size_t k = 0; k < sel.frames.frames.size() && k < drag.frames.size(); ++k) {
        const std::size_t i = sel.frames.frames[k];
        if (i >= s.rectangle_table.size()) continue;
        rectangle_item& r = s.rectangle_table[i];
        r.x = drag.frames[k].x + dx;
        r.y = drag.frames[k].y + dy;
        set_frame_folio(r, folio);
    }
    sel.texts.folio = sel.frames.folio = folio;
    update_box(s, sel.texts);
    update_box(s, sel.frames);
}

// The tables are saved before start_item_drag duplicates anything, so a cancel also drops the
// copies.
void begin_item_drag(schematic& s, item_selection& sel, item_gesture& g, world_point press,
                     int folio, bool duplicate) {
    g = item_gesture{};
    g.texts_before = s.text_table;
    g.frames_before = s.rectangle_table;
    g.press = press;
    g.press_folio = folio;
    g.drag = start_item_drag(s, sel, duplicate);
}

// Tables are restored only for a drag; a gesture that was only resizing resets without restoring.
void cancel_item_drag(schematic& s, item_gesture& g) {
    if (g.drag) {
        s.text_table = g.texts_before;
        s.rectangle_table = g.frames_before;
    }
    g = item_gesture{};
}

// Clamping comes before the backup refresh so that the backups hold the clamped positions.
void finish_item_move(schematic& s) {
    keep_texts_inside_folios(s);
    keep_frames_inside_folios(s);
    refresh_item_backups(s);
}

void refresh_item_backups(schematic& s) {
    s.text_backup = s.text_table;
    s.rectangle_state = s.rectangle_table;
}

} // namespace pelor
