#include "symbol_editor/edit_area.h"

#include "common/codepage.h"
#include "common/rotated_text.h"
#include "symbol_editor/symbol_editor.h"

#include <cmath>

namespace pelor {

namespace {

constexpr double centre = 5.0;
constexpr double marker_radius = 0.2;
constexpr double handle_half = 0.2;

// The quarter turn of the angles, with the constants the stored symbols were made with (the
// same turn trazel gives a symbol placed vertically).
constexpr double quarter_turn = 4.71;
constexpr double full_turn = 6.28;

double turned_angle(double a) {
    if (a >= 0.0) {
        a += quarter_turn;
        if (a > full_turn) a -= full_turn;
    } else {
        a -= quarter_turn;
        if (a < -full_turn) a += full_turn;
    }
    return a;
}

font_spec area_font(double em) {
    font_spec f;
    f.face = "Arial";
    f.size = em;
    return f;
}

// Maps record points to the area for one view.
struct view_map {
    bool vertical = false;
    std::pair<double, double> at(double x, double y) const {
        return vertical ? std::pair{centre - y, x + centre} : std::pair{x + centre, y + centre};
    }
};

bool zero_four(const element_values& v) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f && v[3] == 0.0f;
}

void draw_element(Surface& s, element_kind kind, const element_values& v, const view_map& m,
                  rgb_colour colour) {
    switch (kind) {
    case element_kind::line: {
        const auto [x1, y1] = m.at(v[0], v[1]);
        const auto [x2, y2] = m.at(v[2], v[3]);
        s.line(x1, y1, x2, y2, colour);
        break;
    }
    case element_kind::rectangle: {
        if (zero_four(v)) break;
        const auto [x1, y1] = m.at(v[0], v[1]);
        const auto [x2, y2] = m.at(v[2], v[3]);
        s.rectangle(x1, y1, x2, y2, colour);
        break;
    }
    case element_kind::arc: {
        if (v[2] == 0.0f) break;
        const auto [cx, cy] = m.at(v[0], v[1]);
        double a = v[3], b = v[4];
        if (m.vertical) a = turned_angle(a), b = turned_angle(b);
        s.arc(cx, cy, std::fabs(v[2]), a, b, colour);
        break;
    }
    }
}

void draw_elements(Surface& s, const drawing_set& set, const view_map& m, const left_out& out) {
    auto skipped = [&](element_kind kind, int i) {
        return out.element_kind == static_cast<int>(kind) && out.element_slot == i;
    };
    for (int i = 0; i < 26; ++i)
        if (!skipped(element_kind::line, i))
            draw_element(s, element_kind::line, set.lines[static_cast<std::size_t>(i)], m,
                         colour_black);
    for (int i = 0; i < 9; ++i)
        if (!skipped(element_kind::arc, i))
            draw_element(s, element_kind::arc, set.arcs[static_cast<std::size_t>(i)], m,
                         colour_black);
    for (int i = 0; i < 4; ++i)
        if (!skipped(element_kind::rectangle, i))
            draw_element(s, element_kind::rectangle, set.rectangles[static_cast<std::size_t>(i)], m,
                         colour_black);
}

void draw_name(Surface& s, const symbol_definition& def, const area_fonts& fonts, bool vertical,
               rgb_colour colour) {
    const std::string name = trim(def.name_prefixes[0]);
    if (name.empty()) return;
    s.set_font(area_font(fonts.name));
    const double w = s.text_width(name), h = s.text_height(name);
    if (!vertical)
        s.text(def.params[param_name_x] + centre - w / 2, def.params[param_name_y] + centre, name,
               colour);
    else
        s.text(centre - def.params[param_name_v_right] - w,
               def.params[param_name_v_y] + centre - h / 2, name, colour);
}

void draw_text(Surface& s, const symbol_definition& def, const area_fonts& fonts, int i,
               bool vertical, rgb_colour colour) {
    const std::string t = trim(def.texts[static_cast<std::size_t>(i)]);
    if (t.empty()) return;
    const auto& place = def.text_places[static_cast<std::size_t>(i)];
    const auto [cx, cy] = view_map{vertical}.at(place[1], place[2]);
    s.set_font(area_font(fonts.text));
    s.text(cx - s.text_width(t) / 2, cy - s.text_height(t) / 2, t, colour);
}

void draw_labels(Surface& s, const symbol_definition& def, const area_fonts& fonts, bool vertical,
                 int left_out_label) {
    s.set_font(area_font(fonts.text));
    const double one_high = s.text_height("1");
    for (int p = 1; p <= 16; ++p) {
        if (p == left_out_label) continue;
        const std::string label = trim(def.terminal_labels[static_cast<std::size_t>(p)]);
        if (label.empty()) continue;
        const area_point d = terminal_label_offset(p);
        const double w = s.text_width(label);
        if (!vertical) {
            s.text(d.x + centre - w / 2, d.y + centre - one_high, label, colour_black);
        } else {
            // Turned with the symbol: the label reads upwards, its foot towards the centre.
            rotated_text(s, centre - d.y - s.text_height(label), d.x + centre + w / 2, 90,
                         fonts.text / fonts.units_per_point, fonts.units_per_point, label, "Arial",
                         colour_black);
        }
    }
}

} // namespace

void draw_background(Surface& s, bool candidates) {
    s.set_line_width(1);
    s.set_line_style(line_style::solid);
    s.fill_rectangle(0, 0, 10, 10, colour_white);
    // A faint grid of whole units, the cell's middle lines a little darker: the pointer
    // snaps to tenths, and the connection points lie on whole units.
    for (int g = 1; g < 10; ++g) {
        const rgb_colour c = g == 5 ? rgb(215, 215, 215) : rgb(236, 236, 236);
        s.line(g, 0, g, 10, c);
        s.line(0, g, 10, g, c);
    }
    if (!candidates) return;
    for (double y = 2; y <= 8; y += 2) {
        s.circle(2, y, marker_radius, colour_magenta);
        s.line(1.8, y, 0.5, y, colour_black);
        s.circle(8, y, marker_radius, colour_magenta);
        s.line(8.2, y, 9.5, y, colour_black);
    }
}

void redraw_horizontal(Surface& s, const symbol_definition& def, const area_fonts& fonts,
                       const left_out& out) {
    if (out.item != 1) draw_name(s, def, fonts, false, colour_black);
    draw_labels(s, def, fonts, false, out.label);
    for (int p : def.connection_list) {
        if (!is_side_position(p)) continue;
        const area_point at = side_position_point(p);
        s.circle(at.x, at.y, marker_radius, colour_magenta, colour_red);
    }
    for (int i = 0; i < 4; ++i)
        if (out.item != i + 2) draw_text(s, def, fonts, i, false, colour_black);
    draw_elements(s, def.sets[0], view_map{false}, out);
}

void redraw_vertical(Surface& s, const symbol_definition& def, const area_fonts& fonts,
                     const left_out& out) {
    if (out.item != 1) draw_name(s, def, fonts, true, colour_black);
    draw_labels(s, def, fonts, true, out.label);
    for (int i = 0; i < 4; ++i)
        if (out.item != i + 2) draw_text(s, def, fonts, i, true, colour_black);
    draw_elements(s, def.sets[0], view_map{true}, out);
}

void draw_selected_element(Surface& s, const drawing_set& set, element_kind kind, int slot,
                           int dragged_phase) {
    if (slot < 0 || slot >= slot_count(kind)) return;
    s.set_line_style(line_style::solid);
    draw_element(s, kind, element_at(set, kind, slot), view_map{false}, colour_red);
    const auto handles = element_handles(set, kind, slot);
    const element_values& v = element_at(set, kind, slot);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const rgb_colour c = dragged_phase == static_cast<int>(i) + 1 ? colour_blue : colour_red;
        const double hx = handles[i].x + centre, hy = handles[i].y + centre;
        s.rectangle(hx - handle_half, hy - handle_half, hx + handle_half, hy + handle_half, c);
        if (kind == element_kind::arc && i >= 2) s.line(v[0] + centre, v[1] + centre, hx, hy, c);
    }
}

void draw_held_item(Surface& s, const symbol_definition& def, const area_fonts& fonts, int item,
                    bool vertical) {
    if (item == 1)
        draw_name(s, def, fonts, vertical, colour_red);
    else if (item >= 2 && item <= 5)
        draw_text(s, def, fonts, item - 2, vertical, colour_red);
}

void draw_edit_area(Surface& s, const symbol_editor& editor) {
    const bool vertical = editor.controls().vertical;
    const area_fonts fonts = editor.fonts();
    const symbol_definition& def = editor.record();
    draw_background(s, !vertical);
    left_out out;
    out.label = editor.label_left_out();
    out.item = editor.item_left_out();
    const int mode = editor.tool_mode();
    const bool drawing = mode >= tool_lines && mode <= tool_arcs && !vertical;
    if (drawing && editor.selected_item() >= 0) {
        out.element_kind = mode;
        out.element_slot = editor.selected_item();
    }
    if (vertical)
        redraw_vertical(s, def, fonts, out);
    else
        redraw_horizontal(s, def, fonts, out);
    if (out.element_kind != 0)
        draw_selected_element(s, def.sets[0], static_cast<element_kind>(mode), out.element_slot,
                              editor.click_phase());
    if (editor.item_highlighted()) draw_held_item(s, def, fonts, out.item, vertical);
}

} // namespace pelor
