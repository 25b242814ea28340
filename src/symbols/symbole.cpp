#include "symbols/symbole.h"

#include "common/codepage.h"
#include "symbols/symbol_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace pelor {

namespace {

// Definition values beyond this distance from the cell centre are damaged data: the
// element is skipped rather than handed to a device.
constexpr double coordinate_limit = 1000.0;

// Angles of the quarter turn, as the stored data was made with them.
constexpr double quarter_turn = 4.71;
constexpr double full_turn = 6.28;
// Stored angles lie within one turn either way; beyond it the arc is damaged data.
constexpr double angle_limit = 6.3;

// Point sizes of the fixed-size targets (pages print at the canvas's proportions).
constexpr double panel_font_size = 8.25;  // preview, photo, palette label
constexpr double palette_text_size = 6.0; // symbol texts on the palette
// The rotated-text routine prints nothing below this size.
constexpr double smallest_text_size = 2.0;
// A cell is 10 units across.
constexpr double cell_extent = 10.0;

constexpr int vertical_map[17] = {0, 3, 4, 14, 13, 10, 12, 11, 9, 6, 7, 5, 8, 15, 16, 2, 1};

constexpr double label_offsets[17][2] = {
    {0, 0},     {-2.5, -1}, {2.5, -1}, {1.2, -2.5},  {1.2, 2.2},  {-2.5, -3},
    {2.5, -3},  {2.5, 3},   {-2.5, 3}, {-2.8, -2.5}, {3.2, -2.5}, {-2.8, 2.2},
    {3.2, 2.2}, {-2.5, 1},  {2.5, 1},  {-0.8, -2.5}, {-0.8, 2.2},
};

// Terminal labels of points on the top and bottom sides start this far right of their
// centred place, so that they stand beside their point's line.
constexpr double beside_line = 0.1;
// Between a terminal label's figures and its line, in ems.
constexpr double label_gap = 0.12;

// Letters with a descender: a label holding one cannot stand right on its line.
bool descends(std::string_view text) {
    return text.find_first_of("gjpqyQ,;()[]{}|/_") != std::string_view::npos;
}

bool top_or_bottom(int position) {
    return position == 3 || position == 4 || (position >= 9 && position <= 12) || position == 15 ||
           position == 16;
}

bool usable(double v) {
    return std::isfinite(v) && std::fabs(v) <= coordinate_limit;
}

// The characters (code points) of a UTF-8 text, each as its own bytes.
std::vector<std::string_view> characters(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 1;
        if ((b >> 5) == 6)
            n = 2;
        else if ((b >> 4) == 14)
            n = 3;
        else if ((b >> 3) == 30)
            n = 4;
        if (i + n > s.size()) n = s.size() - i;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// "Arial" from 8 points up, "Small Fonts" below: the canvas's rule for every font it sets.
std::string canvas_face(double symbol_size) {
    return symbol_size >= 8.0 ? "Arial" : "Small Fonts";
}

// Maps definition points to the surface for one placement.
struct placement {
    double x = 0, y = 0;
    bool vertical = false;

    std::pair<double, double> at(double px, double py) const {
        return vertical ? std::pair{x - py, y + px} : std::pair{x + px, y + py};
    }
};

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

bool drawing_empty(const drawing_set& set) {
    for (const auto& r : set.rectangles)
        if (!(r[0] == 0.0f && r[2] == 0.0f)) return false;
    for (const auto& a : set.arcs)
        if (a[2] != 0.0f) return false;
    const auto& l = set.lines[0];
    return l[0] == 0.0f && l[1] == 0.0f && l[2] == 0.0f && l[3] == 0.0f;
}

void draw_set(Surface& s, const drawing_set& set, bool active, const placement& at,
              rgb_colour colour) {
    for (std::size_t i = 0; i < set.rectangles.size(); ++i) {
        const auto& r = set.rectangles[i];
        if (r[0] == 0.0f && r[2] == 0.0f) continue;
        if (!usable(r[0]) || !usable(r[1]) || !usable(r[2]) || !usable(r[3])) continue;
        const auto [x1, y1] = at.at(r[0], r[1]);
        const auto [x2, y2] = at.at(r[2], r[3]);
        s.rectangle(x1, y1, x2, y2, colour,
                    active && i == 0 ? std::optional{colour_yellow} : std::nullopt);
    }
    for (std::size_t i = 0; i < set.arcs.size(); ++i) {
        const auto& a = set.arcs[i];
        if (a[2] == 0.0f) continue;
        if (!usable(a[0]) || !usable(a[1]) || !usable(a[2])) continue;
        if (!(std::fabs(a[3]) <= angle_limit) || !(std::fabs(a[4]) <= angle_limit)) continue;
        double start = a[3], end = a[4];
        if (at.vertical) start = turned_angle(start), end = turned_angle(end);
        const auto [cx, cy] = at.at(a[0], a[1]);
        s.arc(cx, cy, std::fabs(a[2]), start, end, colour,
              active && i == 0 ? std::optional{colour_yellow} : std::nullopt);
    }
    for (const auto& l : set.lines) {
        // The first all-zero line ends the list; it is a point at the centre, which the
        // devices draw as nothing.
        if (l[0] == 0.0f && l[1] == 0.0f && l[2] == 0.0f && l[3] == 0.0f) break;
        if (!usable(l[0]) || !usable(l[1]) || !usable(l[2]) || !usable(l[3])) continue;
        const auto [x1, y1] = at.at(l[0], l[1]);
        const auto [x2, y2] = at.at(l[2], l[3]);
        s.line(x1, y1, x2, y2, colour);
    }
}

// Where a canvas or printed functional-name label goes, in its font.
struct name_layout {
    std::string label;
    font_spec font;
    double x = 0, y = 0, width = 0, height = 0; // top-left of the text's box, and its size
};

std::optional<name_layout> layout_name(Surface& s, const symbole_view& view,
                                       const symbol_definition& def, int symbo2,
                                       const placement& at, std::string_view nomf) {
    if (view.target != symbole_target::canvas && view.target != symbole_target::printer)
        return std::nullopt;
    name_layout n;
    n.label = functional_name_label(nomf, symbo2);
    if (n.label.empty()) return std::nullopt;
    if (view.target == symbole_target::canvas) n.font.face = canvas_face(view.sizes.symbol);
    n.font.size = view.ems.name;
    s.set_font(n.font);
    n.width = s.text_width(n.label);
    n.height = s.text_height(n.label);
    if (!at.vertical) {
        n.x = at.x + def.params[param_name_x] - n.width / 2;
        n.y = at.y + def.params[param_name_y];
    } else {
        n.x = at.x - def.params[param_name_v_right] - n.width;
        n.y = at.y + def.params[param_name_v_y] - n.height / 2;
    }
    // A name stays on its folio (x 0 to 150 of it): a turned symbol in the first column has
    // it on its other side.
    const double folio_left = 160.0 * std::floor(at.x / 160.0);
    if (at.vertical && n.x < folio_left + 0.3) n.x = at.x + def.params[param_name_v_right];
    return n;
}

void draw_name(Surface& s, const symbole_view& view, const symbol_definition& def, int symbo2,
               const placement& at, std::string_view nomf, rgb_colour colour) {
    if (const auto n = layout_name(s, view, def, symbo2, at, nomf)) {
        s.text(n->x, n->y, n->label, colour);
    } else if (view.target == symbole_target::palette && nomf != "-") {
        const std::string& prefix = def.name_prefixes[0];
        const std::string shown = fit_fixed(prefix, 2);
        if (shown == "S " && (def.sub_kind < 3 || def.sub_kind == 19)) return;
        if (trim(shown) == "TP" && def.sub_kind >= 11 && def.sub_kind <= 15) return;
        if (trim(shown).empty()) return;
        font_spec f;
        f.bold = true;
        f.size = panel_font_size * view.world_per_point;
        s.set_font(f);
        s.text(at.x - 4.5, at.y + 3.2, trim_right(shown), colour);
    }
}

// The inner edge of a symbol's box on the side of point (px, py) leaving along x: the
// nearest upright line of the rest drawing between the centre and the point that spans the
// point's height; the point itself when there is none.
double inner_edge(const symbol_definition& def, double px, double py) {
    double edge = 0;
    bool found = false;
    for (const auto& l : def.sets[0].lines) {
        if (l[0] != l[2] || (l[0] == 0 && l[1] == 0 && l[2] == 0 && l[3] == 0)) continue;
        const double x = l[0];
        if (std::min(l[1], l[3]) > py || std::max(l[1], l[3]) < py) continue;
        if (px > 0 ? (x <= 0 || x >= px) : (x >= 0 || x <= px)) continue;
        if (!found || std::abs(x) < std::abs(edge)) {
            edge = x;
            found = true;
        }
    }
    return found ? edge : px;
}

// The terminal labels of a supply (L1, L2, L3, N...): part of its drawing, inside its box
// beside each output, upright whatever the orientation, on every surface.
void draw_supply_labels(Surface& s, const symbole_view& view, const symbol_definition& def,
                        const placement& at, rgb_colour colour) {
    font_spec f;
    f.face = "Arial";
    f.size = view.ems.small > 0 ? view.ems.small * 1.25 : 6 * view.world_per_point;
    f.size = std::min(f.size, 1.5);
    if (!(f.size > 0)) return;
    s.set_font(f);
    for (int i = 1; i <= 16; ++i) {
        const std::string text = trim(def.terminal_labels[static_cast<std::size_t>(i)]);
        const auto p = position_offset(i);
        if (text.empty() || !p || std::abs(p->first) < 2.9) continue; // outputs on a side only
        const double w = s.text_width(text), h = s.text_height(text);
        const double edge = inner_edge(def, p->first, p->second);
        const double inside = edge - (p->first > 0 ? 0.3 : -0.3);
        if (!at.vertical) {
            const double x = p->first > 0 ? at.x + inside - w : at.x + inside;
            s.text(x, at.y + p->second - h / 2, text, colour);
        } else {
            // Turned a quarter: the outputs come out at the bottom (or the top).
            const auto [px, py] = at.at(p->first, p->second);
            const double y = p->first > 0 ? at.y + inside - h : at.y + inside;
            s.text(px - w / 2, y, text, colour);
        }
    }
}

// Where a turned component's terminal labels can go without crossing its drawing, its
// texts or one another: boxes and segments in world units.
constexpr double ink_top = 0.17, ink_bottom = 0.8;

struct label_box {
    double x1, y1, x2, y2;
};

bool boxes_meet(const label_box& a, const label_box& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// Whether segment (x1,y1)-(x2,y2) passes through the box (clipped against its sides).
bool segment_meets(const label_box& b, double x1, double y1, double x2, double y2) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    return clip(-dx, x1 - b.x1) && clip(dx, b.x2 - x1) && clip(-dy, y1 - b.y1) &&
           clip(dy, b.y2 - y1) && t0 <= t1;
}

struct label_room {
    std::vector<std::array<double, 4>> segments; // the drawing in every state, and the wires
    std::vector<label_box> taken;                // the symbol's texts and labels placed so far
    label_box cell;

    bool free(const label_box& b) const {
        constexpr double clear = 0.12;
        const label_box g{b.x1 - clear, b.y1 - clear, b.x2 + clear, b.y2 + clear};
        if (b.x1 < cell.x1 || b.x2 > cell.x2 || b.y1 < cell.y1 || b.y2 > cell.y2) return false;
        for (const auto& t : taken)
            if (boxes_meet(g, t)) return false;
        for (const auto& l : segments)
            if (segment_meets(g, l[0], l[1], l[2], l[3])) return false;
        return true;
    }
};

label_room turned_label_room(Surface& s, const symbole_view& view, const symbol_definition& def,
                             const placement& at, const font_spec& text_font) {
    label_room room;
    room.cell = {at.x - 5, at.y - 5, at.x + 5, at.y + 5};
    const auto add = [&](double ax, double ay, double bx, double by) {
        const auto [x1, y1] = at.at(ax, ay);
        const auto [x2, y2] = at.at(bx, by);
        room.segments.push_back({x1, y1, x2, y2});
    };
    for (const drawing_set& set : def.sets) {
        for (const auto& l : set.lines) {
            if (l[0] == 0.0f && l[1] == 0.0f && l[2] == 0.0f && l[3] == 0.0f) break;
            if (usable(l[0]) && usable(l[1]) && usable(l[2]) && usable(l[3]))
                add(l[0], l[1], l[2], l[3]);
        }
        for (const auto& r : set.rectangles) {
            if ((r[0] == 0.0f && r[2] == 0.0f) || !usable(r[0]) || !usable(r[1]) ||
                !usable(r[2]) || !usable(r[3]))
                continue;
            add(r[0], r[1], r[2], r[1]);
            add(r[2], r[1], r[2], r[3]);
            add(r[2], r[3], r[0], r[3]);
            add(r[0], r[3], r[0], r[1]);
        }
        for (const auto& a : set.arcs) {
            if (a[2] == 0.0f || !usable(a[0]) || !usable(a[1]) || !usable(a[2])) continue;
            const double r = std::fabs(a[2]);
            add(a[0] - r, a[1] - r, a[0] + r, a[1] - r); // its square, to be safe
            add(a[0] + r, a[1] - r, a[0] + r, a[1] + r);
            add(a[0] + r, a[1] + r, a[0] - r, a[1] + r);
            add(a[0] - r, a[1] + r, a[0] - r, a[1] - r);
        }
    }
    // The wires leave each connection point straight out of the cell.
    for (int p : def.connection_list) {
        if (p < 1 || p > 16) break;
        const auto o = position_offset(p);
        const double ox = o->first, oy = o->second;
        if (top_or_bottom(p)) add(ox, oy, ox, oy < 0 ? -5 : 5);
        else add(ox, oy, ox < 0 ? -5 : 5, oy);
    }
    s.set_font(text_font);
    for (std::size_t i = 0; i < def.texts.size(); ++i) {
        const state_text shown = symbol_text_for_state(trim(def.texts[i]), 0);
        const std::string t = shown.text.empty() ? std::string("GV ") : shown.text;
        if (trim(def.texts[i]).empty()) continue;
        const double cx = def.text_places[i][1], cy = def.text_places[i][2];
        if (!usable(cx) || !usable(cy)) continue;
        const auto [px, py] = at.at(cx, cy);
        const double w = s.text_width(t), h = s.text_height(t);
        room.taken.push_back({px - w / 2, py - h / 2 + ink_top * h, px + w / 2,
                              py - h / 2 + ink_bottom * h});
    }
    (void)view;
    return room;
}

// A turned component's labels read upright too, clear of their wires, its drawing, its
// texts and one another: beside a point that leaves up or down (left of the wire, else
// right; between the symbol and the cell's edge first, else inside), above or below a point
// that leaves to the side. Where three wires run two units apart and no place is free at
// the label's size, it is set a little smaller rather than over a line.
void place_turned_label(Surface& s, label_room& room, const placement& at, int position,
                        const std::string& text, const font_spec& measure, const font_spec& print,
                        rgb_colour colour) {
    const auto point = position_offset(position);
    if (!point) return;
    const auto [px, py] = at.at(point->first, point->second);
    struct candidate {
        double x, y, scale, line_h;
    };
    std::optional<candidate> chosen, fallback;
    for (double scale : {1.0, 0.85, 0.72}) {
        font_spec f = measure;
        f.size = measure.size * scale;
        s.set_font(f);
        const double w = s.text_width(text);
        // Letters (capitals and figures) cover the line's height from 0.17 to 0.8 of it.
        const double line_h = s.text_height(text);
        const double h = (ink_bottom - ink_top) * line_h;
        std::vector<std::pair<double, double>> tries; // top-left corners of the ink, best first
        if (!top_or_bottom(position)) {
            const bool top = py < at.y;
            for (double d : {0.2, 0.45, 0.7, -0.2, -0.45, -0.7, -0.95}) {
                const double y = d > 0 ? (top ? py - d - h : py + d) : (top ? py - d : py + d - h);
                for (double x : {px - 0.25 - w, px + 0.25, px - 0.1 - w, px + 0.1, px - 1 - w / 2,
                                 px + 1 - w / 2})
                    tries.emplace_back(x, y);
            }
        } else {
            const bool left = px < at.x;
            for (double d : {0.3, 0.6, -0.2, -0.5}) {
                const double x = d > 0 ? (left ? px + d : px - d - w) : (left ? px + d - w : px - d);
                for (double y : {py - 0.15 - h, py + 0.15, py - 1 - h / 2, py + 1 - h / 2})
                    tries.emplace_back(x, y);
            }
        }
        if (!fallback) fallback = candidate{tries.front().first, tries.front().second, scale, line_h};
        for (const auto& [x, y] : tries)
            if (room.free({x, y, x + w, y + h})) {
                chosen = candidate{x, y, scale, line_h};
                break;
            }
        if (chosen) {
            room.taken.push_back({chosen->x, chosen->y, chosen->x + w, chosen->y + h});
            break;
        }
    }
    const candidate c = chosen ? *chosen : *fallback;
    font_spec f = print;
    f.size = print.size * c.scale;
    s.set_font(f);
    s.text(c.x, c.y - ink_top * c.line_h, text, colour);
}

void draw_terminal_labels(Surface& s, const symbole_view& view, const symbol_definition& def,
                          const placement& at, int rangc, rgb_colour colour,
                          const std::optional<name_layout>& name) {
    if (def.behaviour_mode == 5) {
        draw_supply_labels(s, view, def, at, colour);
        return;
    }
    const bool canvas = view.target == symbole_target::canvas;
    if (!canvas && view.target != symbole_target::printer) return;
    if (canvas && !view.terminal_numbers) return;
    if (rangc == 100 || def.behaviour_mode == 51) return;
    if (canvas && !(view.sizes.terminal >= smallest_text_size)) return;
    if (!(view.ems.small > 0)) return;
    // Placement is measured in the canvas's font, the text printed in Arial.
    font_spec measure;
    measure.face = canvas ? canvas_face(view.sizes.symbol) : "Arial";
    measure.size = view.ems.small;
    font_spec print = measure;
    print.face = "Arial";
    std::optional<label_room> room;
    if (at.vertical) {
        room = turned_label_room(s, view, def, at, measure);
        if (name)
            room->taken.push_back({name->x, name->y + ink_top * name->height, name->x + name->width,
                                   name->y + ink_bottom * name->height});
    }
    for (int i = 1; i <= 16; ++i) {
        const std::string& stored = def.terminal_labels[static_cast<std::size_t>(i)];
        if (trim(stored).empty()) continue;
        const std::string text = terminal_label_text(stored, rangc);
        if (text.empty()) continue;
        double dx = label_offsets[i][0];
        const double dy = label_offsets[i][1];
        s.set_font(measure);
        const double w = s.text_width(text);
        // The offsets put a label of the top and bottom sides 0.2 right of its point's line,
        // centred: a label of readable size would cross the line. It starts beside it.
        if (top_or_bottom(i)) dx += beside_line + w / 2;
        // The label stands on its line: the room it takes from the line is its letters'
        // height (the ascent, 0.8 of the line height) and a small gap, so that between
        // parallel lines a label reads with its own line. A letter that reaches below the
        // baseline keeps the whole line height.
        const double rise = descends(text) ? s.text_height("1") + label_gap * measure.size
                                           : 0.8 * s.text_height("1") + label_gap * measure.size;
        if (!at.vertical) {
            s.set_font(print);
            s.text(at.x + dx - w / 2, at.y + dy - rise, text, colour);
            continue;
        }
        place_turned_label(s, *room, at, i, text, measure, print, colour);
    }
}

void draw_glyph(Surface& s, state_glyph g, double px, double py) {
    if (g == state_glyph::triangle) {
        s.line(px + 0.5, py - 0.5, px + 1, py + 0.5, colour_black);
        s.line(px + 1, py + 0.5, px, py + 0.5, colour_black);
        s.line(px, py + 0.5, px + 0.5, py - 0.5, colour_black);
    } else if (g == state_glyph::star) {
        s.line(px, py, px, py - 0.5, colour_black);
        s.line(px, py, px - 0.5, py + 0.5, colour_black);
        s.line(px, py, px + 0.5, py + 0.5, colour_black);
    }
}

void draw_texts(Surface& s, const symbole_view& view, const symbol_definition& def,
                const placement& at, int etat, rgb_colour colour) {
    font_spec f;
    switch (view.target) {
    case symbole_target::canvas:
        f.face = canvas_face(view.sizes.symbol);
        f.size = view.ems.small;
        break;
    case symbole_target::palette:
        f.face = "Small Fonts";
        f.size = palette_text_size * view.world_per_point;
        break;
    case symbole_target::preview:
    case symbole_target::photo:
        f.size = panel_font_size * view.world_per_point;
        break;
    case symbole_target::printer:
        f.size = view.ems.small;
        break;
    }
    s.set_font(f);
    for (std::size_t i = 0; i < def.texts.size(); ++i) {
        const state_text shown = symbol_text_for_state(trim(def.texts[i]), etat);
        if (shown.text.empty() && shown.glyph == state_glyph::none) continue;
        const double cx = def.text_places[i][1], cy = def.text_places[i][2];
        if (!usable(cx) || !usable(cy)) continue;
        const auto [px, py] = at.at(cx, cy);
        if (shown.glyph != state_glyph::none) {
            draw_glyph(s, shown.glyph, px, py);
            continue;
        }
        const double w = s.text_width(shown.text), h = s.text_height(shown.text);
        double left = px - w / 2;
        // A palette slot shows its whole cell and nothing beyond: a text near the edge of
        // its cell is kept inside rather than cut off.
        if (view.target == symbole_target::palette && w <= cell_extent)
            left = std::clamp(left, at.x - cell_extent / 2, at.x + cell_extent / 2 - w);
        s.text(left, py - h / 2, shown.text, colour);
    }
}

} // namespace

std::optional<zoom_font_sizes> font_sizes_for_zoom(int zoom) {
    switch (zoom) {
    case 0:
    case 100:
        return zoom_font_sizes{4.5, 3.0};
    case 150:
        return zoom_font_sizes{5.25, 3.75};
    case 200:
        return zoom_font_sizes{6.75, 5.25};
    case 250:
        return zoom_font_sizes{9.0, 6.0};
    case 300:
        return zoom_font_sizes{10.5, 7.5};
    case 350:
        return zoom_font_sizes{12.75, 8.25};
    default:
        return std::nullopt;
    }
}

symbole_view symbole_view::canvas(int zoom, bool terminal_numbers) {
    symbole_view v;
    v.target = symbole_target::canvas;
    if (zoom == 0) zoom = 100;
    if (const auto sizes = font_sizes_for_zoom(zoom)) v.sizes = *sizes;
    if (zoom > 0) v.world_per_point = millimetres_per_point * 100.0 / zoom;
    v.ems = canvas_text_ems(zoom);
    v.terminal_numbers = terminal_numbers;
    return v;
}

text_ems canvas_text_ems(int zoom) {
    if (zoom == 0) zoom = 100;
    const zoom_font_sizes points = font_sizes_for_zoom(zoom).value_or(zoom_font_sizes{});
    if (zoom <= 0) zoom = default_zoom;
    const double world_per_point = millimetres_per_point * 100.0 / zoom;
    // Pixels per world unit on the reference screen, at this zoom but never above the default.
    const double pixels = reference_pixels_per_mm * std::min(zoom, default_zoom) / 100.0;
    return {std::max(points.symbol * world_per_point, readable_name_pixels / pixels),
            std::max(points.terminal * world_per_point, readable_small_pixels / pixels)};
}

namespace {
symbole_view fixed_view(symbole_target target, double mm_per_unit) {
    symbole_view v;
    v.target = target;
    if (std::isfinite(mm_per_unit) && mm_per_unit > 0)
        v.world_per_point = millimetres_per_point / mm_per_unit;
    return v;
}
} // namespace

symbole_view symbole_view::palette(double mm) {
    return fixed_view(symbole_target::palette, mm);
}
symbole_view symbole_view::preview(double mm) {
    return fixed_view(symbole_target::preview, mm);
}
symbole_view symbole_view::photo(double mm) {
    return fixed_view(symbole_target::photo, mm);
}
symbole_view symbole_view::printer(double mm) {
    symbole_view v = fixed_view(symbole_target::printer, mm);
    v.ems = canvas_text_ems(default_zoom); // the page keeps the screen's proportions
    return v;
}

int vertical_position(int p) {
    return p >= 1 && p <= 16 ? vertical_map[p] : 0;
}

int horizontal_position(int p) {
    for (int i = 1; i <= 16; ++i)
        if (vertical_map[i] == p) return i;
    return 0;
}

std::optional<std::pair<double, double>> position_offset(int p) {
    if (p < 1 || p > 16) return std::nullopt;
    const symbol_point at = connection_point(p);
    return std::pair{static_cast<double>(at.x), static_cast<double>(at.y)};
}

std::string functional_name_label(std::string_view nomf, int symbo2) {
    const auto ch = characters(nomf);
    const bool programmable = nomf.substr(0, 2) == "Ze" && symbo2 != 165 && symbo2 != 169;
    const bool blank_start = (ch.empty() || ch[0] == " ") && (ch.size() < 2 || ch[1] == " ");
    if (programmable || trim(nomf) == "0" || blank_start) return {};
    std::string label = trim(nomf);
    if (label.find(' ') != std::string::npos) {
        const auto lc = characters(label);
        std::string cut;
        for (std::size_t i = 0; i < lc.size(); ++i)
            if (i != 1) cut += lc[i];
        label = cut;
    }
    return label.empty() ? label : "-" + label;
}

namespace {
// Where a symbol is drawn: on the canvas its folio offset added, and nothing when its cell
// lies outside the visible range or the index is not in the table.
std::optional<placement> place_cell(const symbole_view& view,
                                    std::span<const symbol_definition> table, int symbo2, double x,
                                    double y, int orien, double feuil) {
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    if (view.target == symbole_target::canvas) {
        if (std::isfinite(feuil)) x += 160.0 * feuil;
        // An unset edge (infinite) does not limit; the right test is skipped unless both
        // values are finite.
        const double right = view.visible_left + view.visible_width + 10;
        if (x < view.visible_left || (std::isfinite(right) && x > right)) return std::nullopt;
    }
    if (symbo2 < 0 || static_cast<std::size_t>(symbo2) >= table.size()) return std::nullopt;
    return placement{x, y, orien == 1};
}
} // namespace

std::optional<text_box> functional_name_box(Surface& surface, const symbole_view& view,
                                            std::span<const symbol_definition> table, int symbo2,
                                            double x, double y, int orien, std::string_view nomf,
                                            double feuil) {
    const auto at = place_cell(view, table, symbo2, x, y, orien, feuil);
    if (!at) return std::nullopt;
    const symbol_definition& def = table[static_cast<std::size_t>(symbo2)];
    const auto n = layout_name(surface, view, def, symbo2, *at, nomf);
    if (!n || !std::isfinite(n->x) || !std::isfinite(n->y)) return std::nullopt;
    return text_box{n->x, n->y, n->x + n->width, n->y + n->height};
}

std::string terminal_label_text(std::string_view label, int rangc) {
    std::string t(label);
    if (!t.empty() && t[0] == 'X') {
        const auto ch = characters(label);
        t = std::to_string(rangc) + (ch.size() > 1 ? std::string(ch[1]) : std::string());
    }
    if (!t.empty() && t[0] == '0') t.erase(0, 1);
    return trim(t);
}

state_text symbol_text_for_state(std::string_view stored, int etat) {
    const bool first = etat == 1 || etat == 2;
    const bool second = etat == 3 || etat == 4;
    if (stored == ".") return {first ? "GV " : second ? "PV " : ""};
    if (stored == "..") return {first ? "Pn " : second ? "Pn/2 " : ""};
    if (stored == ":")
        return {"", first ? state_glyph::triangle : second ? state_glyph::star : state_glyph::none};
    return {std::string(stored)};
}

std::optional<connection_points> symbole(Surface& surface, const symbole_view& view,
                                         std::span<const symbol_definition> table, int symbo2,
                                         double x, double y, rgb_colour couleur, int orien,
                                         std::string_view nomf, int etat, int rangc, double feuil) {
    const auto place = place_cell(view, table, symbo2, x, y, orien, feuil);
    if (!place) return std::nullopt;
    const symbol_definition& def = table[static_cast<std::size_t>(symbo2)];
    const placement at = *place;
    const bool graphics = view.half != symbole_half::texts;
    const bool texts = view.half != symbole_half::graphics;
    // Printed pages show the rest drawing.
    if (view.target == symbole_target::printer) etat = 0;

    if (texts) draw_name(surface, view, def, symbo2, at, nomf, couleur);
    if (graphics && etat >= 0 && etat <= 4) {
        std::size_t set = etat == 0 ? 0 : (etat == 1 || etat == 3) ? 1 : 2;
        // A symbol drawn at rest only (custom symbols are) keeps its drawing when active:
        // the second set falls back to the first, the first to the rest drawing.
        while (set > 0 && drawing_empty(def.sets[set]))
            --set;
        draw_set(surface, def.sets[set], etat != 0, at, couleur);
    }
    connection_points points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int p = def.connection_list[i];
        const int valid = p >= 1 && p <= 16 ? p : 0;
        points[i] = at.vertical ? vertical_position(valid) : valid;
    }
    if (texts) {
        draw_terminal_labels(surface, view, def, at, rangc, couleur,
                             layout_name(surface, view, def, symbo2, at, nomf));
        draw_texts(surface, view, def, at, etat, couleur);
        if (view.target == symbole_target::palette) {
            font_spec f;
            f.bold = true;
            f.size = panel_font_size * view.world_per_point;
            surface.set_font(f);
        }
    }
    surface.set_line_width(1);
    return points;
}

} // namespace pelor
