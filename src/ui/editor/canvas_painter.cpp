#include "ui/editor/canvas_painter.h"

#include "common/codepage.h"
#include "editor/black_boxes.h"
#include "editor/frames.h"
#include "editor/routing.h"
#include "editor/schematic_drawing.h"
#include "editor/texts.h"
#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"
#include "ui/editor/equipotential_labels.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace pelor {

namespace {

// The background patch under a functional name reaches this far beyond its text.
constexpr double name_margin = 0.15;

// The dotted grid: vertical lines across the visible columns (gaps included), and the
// horizontal lines of each folio.
void paint_grid(QtSurface& surface, const canvas_view& view) {
    surface.set_line_style(line_style::dot);
    const rgb_colour grey = rgb(100, 100, 100);
    // Every tenth unit across the visible width, gaps between folios included.
    const int first = static_cast<int>(std::floor(view.left() / cell_size));
    const int last = static_cast<int>(std::ceil((view.left() + view.width()) / cell_size));
    for (int g = std::max(first, 0); g <= std::min(last, 47); ++g)
        surface.line(cell_size * g, 0, cell_size * g, 100, grey);
    for (int f = 0; f < 3; ++f) {
        const double o = folio_pitch * f;
        if (o > view.left() + view.width() || o + 150 < view.left()) continue;
        for (int y = 0; y <= 100; y += cell_size)
            surface.line(o, y, o + 150, y, grey);
    }
    surface.set_line_style(line_style::solid);
}

// A canvas font of `em` world units at a zoom: "Arial" when the zoom's symbol size is 8
// points or more, "Small Fonts" below.
font_spec zoom_font(double em, int zoom) {
    const auto sizes = font_sizes_for_zoom(zoom);
    return font_spec{sizes && sizes->symbol >= 8 ? "Arial" : "Small Fonts", em};
}

// The conductors' lines (their numbers come later, once everything else is in place); a
// conductor to another folio by its leads, each with its arrow and reference.
void paint_conductors(QtSurface& surface, const schematic& s, const canvas_view& view,
                      const font_spec& reference_font) {
    for (int i = 1; i <= s.conductor_count && i <= max_conductor; ++i) {
        const conductor& c = s.conductor_table[i];
        if (c.start_instance == 0) continue;
        const auto colour = static_cast<rgb_colour>(std::clamp(c.colour, 0.0f, 16777215.0f));
        auto seen = [&](double x0, double y0, double x1, double y1) {
            return !(x1 < view.left() || x0 > view.left() + view.width() || y1 < view.top() ||
                     y0 > view.top() + view.height());
        };
        if (joins_folios(c)) continue; // by its leads, below
        const route_xy xy = conductor_route(c);
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (int k = 0; k < 6; ++k) {
            x0 = std::min(x0, xy[2 * k]);
            x1 = std::max(x1, xy[2 * k]);
            y0 = std::min(y0, xy[2 * k + 1]);
            y1 = std::max(y1, xy[2 * k + 1]);
        }
        // Only what can be seen is drawn.
        if (!seen(x0, y0, x1, y1)) continue;
        surface.polyline(xy.data(), 6, colour);
    }
    for (const shared_lead& shared : folio_leads(s)) {
        const conductor_lead& l = shared.lead;
        const conductor& c = s.conductor_table[shared.row];
        const auto colour = static_cast<rgb_colour>(std::clamp(c.colour, 0.0f, 16777215.0f));
        if (l.to.x < view.left() - 20 || l.from.x > view.left() + view.width() + 20) continue;
        surface.line(l.from.x, l.from.y, l.to.x, l.to.y, colour);
        draw_folio_reference(surface, l, reference_font, colour);
    }
}

// The dots depend on the conductors only; finding them compares every pair, so they are
// kept from one paint to the next while the conductor table stays the same.
const std::vector<world_point>& cached_junction_dots(const schematic& s) {
    thread_local std::uint64_t last_hash = 0;
    thread_local bool valid = false;
    thread_local std::vector<world_point> dots;
    std::uint64_t h = 1469598103934665603ull;
    const int count = std::clamp(s.conductor_count, 0, max_conductor);
    for (int i = 0; i <= count; ++i)
        for (int k = 0; k < 20; ++k) {
            std::uint32_t bits;
            const float v = s.conductor_table[i].column(k);
            std::memcpy(&bits, &v, 4);
            h = (h ^ bits) * 1099511628211ull;
        }
    h ^= static_cast<std::uint64_t>(count);
    if (!valid || h != last_hash) {
        dots = junction_dots(s);
        last_hash = h;
        valid = true;
    }
    return dots;
}

// Where every equipotential number goes. Placing them looks at the whole schematic, so the
// places are kept from one paint to the next while conductors, components and the zoom
// stay the same.
struct label_layer {
    std::vector<std::optional<placed_label>> places;
    std::vector<std::string> texts;
};

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 1099511628211ull;
}

std::uint64_t float_bits(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits;
}

// Records where a component's drawing and texts go, measured as the canvas measures them.
class room_recorder : public Surface {
  public:
    room_recorder(QtSurface& metrics, double cx, double cy) : metrics_(metrics), cx_(cx), cy_(cy) {}

    void line(double x1, double y1, double x2, double y2, rgb_colour) override {
        take(x1, y1);
        take(x2, y2);
    }
    void rectangle(double x1, double y1, double x2, double y2, rgb_colour,
                   std::optional<rgb_colour>) override {
        take(x1, y1);
        take(x2, y2);
    }
    void fill_rectangle(double, double, double, double, rgb_colour) override {}
    void arc(double cx, double cy, double r, double, double, rgb_colour,
             std::optional<rgb_colour>) override {
        take(cx - std::fabs(r), cy - std::fabs(r));
        take(cx + std::fabs(r), cy + std::fabs(r));
    }
    void set_font(const font_spec& f) override { metrics_.set_font(f); }
    font_spec font() const override { return metrics_.font(); }
    double text_width(std::string_view t) const override { return metrics_.text_width(t); }
    double text_height(std::string_view t) const override { return metrics_.text_height(t); }
    void text(double x, double y, std::string_view t, rgb_colour, int rotation) override {
        const double w = text_width(t), h = text_height(t);
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        texts.push_back(rotation == 90 ? label_rect{x, y - w, x + h, y}
                                       : label_rect{x, y, x + w, y + h});
    }
    void set_line_width(int) override {}
    void set_line_style(line_style) override {}

    // The drawing within its cell (what reaches out of it is conductor stubs), at least the
    // square of the connection points.
    label_rect drawing{};
    std::vector<label_rect> texts;

  private:
    void take(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x - cx_) > 5 ||
            std::fabs(y - cy_) > 5)
            return;
        drawing = {std::min(drawing.x1, x), std::min(drawing.y1, y), std::max(drawing.x2, x),
                   std::max(drawing.y2, y)};
    }
    QtSurface& metrics_;
    double cx_, cy_;
};

// What a component keeps clear of equipotential numbers: its drawing at rest and every
// text it shows (functional name, terminal numbers, symbol texts).
void component_room(QtSurface& surface, const symbole_view& sv,
                    std::span<const symbol_definition> table, const cell& c, std::string_view name,
                    int folio, int col, int row, std::vector<label_rect>& out) {
    const double x = cell_size * col + 5.0, y = cell_size * row + 5.0;
    const double cx = folio_pitch * folio + x;
    room_recorder r(surface, cx, y);
    r.drawing = {cx - 3, y - 3, cx + 3, y + 3};
    symbole(r, sv, table, c.symbol, x, y, colour_black, c.orientation, name, 0, c.rank, folio);
    out.push_back(r.drawing);
    out.insert(out.end(), r.texts.begin(), r.texts.end());
}

const label_layer& equipotential_places(QtSurface& surface, const schematic& s,
                                        std::span<const symbol_definition> table,
                                        const symbole_view& sv, const font_spec& font) {
    thread_local std::uint64_t last_hash = 0;
    thread_local bool valid = false;
    thread_local label_layer layer;
    std::uint64_t h = 1469598103934665603ull;
    const int count = std::clamp(s.conductor_count, 0, max_conductor);
    for (int i = 0; i <= count; ++i)
        for (int k = 0; k < 20; ++k)
            h = mix(h, float_bits(s.conductor_table[i].column(k)));
    h = mix(h, static_cast<std::uint64_t>(count));
    for (int f = 0; f < 3; ++f)
        for (int col = 0; col < edit_columns; ++col)
            for (int row = 0; row < edit_rows; ++row) {
                const cell& c = s.cell_grid[f][col][row];
                h = mix(h, static_cast<std::uint64_t>(c.symbol + 1));
                if (c.symbol < 0) continue;
                h = mix(h, static_cast<std::uint64_t>(c.orientation));
                h = mix(h, static_cast<std::uint64_t>(c.rank));
                h = mix(h, std::hash<std::string>{}(c.functional_name));
            }
    h = mix(h, float_bits(static_cast<float>(font.size)));
    h = mix(h, sv.terminal_numbers ? 1u : 0u);
    h = mix(h, reinterpret_cast<std::uintptr_t>(table.data()));
    if (valid && h == last_hash) return layer;

    std::vector<label_rect> room;
    symbole_view everywhere = sv; // names anywhere on the folios, not only those in view
    everywhere.visible_left = -std::numeric_limits<double>::infinity();
    everywhere.visible_width = std::numeric_limits<double>::infinity();
    for (int f = 0; f < 3; ++f)
        for (int col = 0; col < edit_columns; ++col)
            for (int row = 0; row < edit_rows; ++row) {
                const cell& c = s.cell_grid[f][col][row];
                if (c.symbol >= 0 && static_cast<std::size_t>(c.symbol) < table.size())
                    component_room(surface, everywhere, table, c, shown_name(s, {f, col, row}), f,
                                   col, row, room);
            }
    surface.set_font(font);
    std::vector<conductor_path> paths;
    layer.texts.clear();
    for (int i = 1; i <= count; ++i) {
        const conductor& c = s.conductor_table[i];
        conductor_path p;
        route_xy xy = conductor_route(c);
        if (joins_folios(c)) {
            // Numbered along its lead on the folio where it starts.
            const conductor_lead lead = conductor_leads(c).front();
            for (int k = 0; k < 6; ++k) {
                const world_point v = k == 0 ? lead.from : lead.to;
                xy[2 * k] = v.x;
                xy[2 * k + 1] = v.y;
            }
        }
        std::copy(xy.begin(), xy.end(), p.vertices.begin());
        const double number = c.start_instance == 0 ? 0 : c.equipotential;
        p.equipotential =
            std::isfinite(number) && std::fabs(number) < 1e6 ? static_cast<int>(number) : 0;
        std::string text = p.equipotential ? std::to_string(p.equipotential) : std::string();
        if (!text.empty()) {
            p.text_width = surface.text_width(text);
            p.text_height = surface.text_height(text);
        }
        if (c.start_instance == 0) p.vertices.fill(0); // a free row draws nothing
        paths.push_back(p);
        layer.texts.push_back(std::move(text));
    }
    layer.places = place_equipotential_labels(paths, room);
    last_hash = h;
    valid = true;
    return layer;
}

// The equipotential numbers, in their conductor's colour (magenta for black).
void paint_equipotential_labels(QtSurface& surface, const schematic& s,
                                std::span<const symbol_definition> table, const symbole_view& sv,
                                const canvas_view& view, const canvas_options& options) {
    if (!options.equipotentials || options.zoom == 100) return;
    const font_spec font = zoom_font(canvas_text_ems(options.zoom).name, options.zoom);
    const label_layer& layer = equipotential_places(surface, s, table, sv, font);
    surface.set_font(font);
    const label_rect shown{view.left(), view.top(), view.left() + view.width(),
                           view.top() + view.height()};
    for (std::size_t i = 0; i < layer.places.size(); ++i) {
        const auto& p = layer.places[i];
        if (!p || !p->box.overlaps(shown)) continue;
        const conductor& c = s.conductor_table[static_cast<int>(i) + 1];
        const auto colour = static_cast<rgb_colour>(std::clamp(c.colour, 0.0f, 16777215.0f));
        surface.text(p->x, p->y, layer.texts[i], colour == colour_black ? rgb(255, 0, 255) : colour,
                     p->rotation);
    }
}

} // namespace

void paint_schematic(QPainter& painter, const schematic& s,
                     std::span<const symbol_definition> table, const canvas_view& view,
                     const canvas_options& options, double pixels_per_mm) {
    painter.save();
    const double ppu = pixels_per_mm * view.scale();
    painter.setTransform(QtSurface::world_transform(view.left(), view.top(), ppu));
    painter.setRenderHint(QPainter::Antialiasing, options.antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(view.left(), view.top(), view.width() + 1, view.height() + 1),
                     options.background);

    QtSurface surface(painter);
    if (options.grid) paint_grid(surface, view);

    symbole_view sv = symbole_view::canvas(options.zoom, options.terminal_numbers);
    sv.visible_left = view.left();
    sv.visible_width = view.width();
    const auto range = view.visible();
    const auto each_component = [&](auto&& paint) {
        for (int f = range.first_folio; f <= range.last_folio; ++f)
            for (int col = range.first_column[f]; col < range.end_column[f]; ++col)
                for (int row = range.first_row; row <= range.last_row; ++row) {
                    const cell& c = s.cell_grid[f][col][row];
                    if (c.symbol >= 0) paint(c, f, col, row);
                }
    };
    // Centres within the folio; symbole adds the folio offset on the canvas.
    const auto draw = [&](const cell& c, int f, int col, int row) {
        const int state =
            c.instance >= 0 && c.instance <= max_instance ? s.instance_table[c.instance][0] : 0;
        symbole(surface, sv, table, c.symbol, cell_size * col + 5.0, cell_size * row + 5.0,
                colour_black, c.orientation, shown_name(s, {f, col, row}), state, c.rank, f);
    };

    // Conductors first, so that components are drawn over them and that a conductor routed
    // through a functional name's place passes under the name's patch of background.
    paint_conductors(surface, s, view, zoom_font(canvas_text_ems(options.zoom).name, options.zoom));
    const QColor bg = options.background;
    const rgb_colour ground = rgb(bg.red(), bg.green(), bg.blue());
    each_component([&](const cell& c, int f, int col, int row) {
        if (const auto n = functional_name_box(surface, sv, table, c.symbol, cell_size * col + 5.0,
                                               cell_size * row + 5.0, c.orientation,
                                               shown_name(s, {f, col, row}), f))
            surface.fill_rectangle(n->x1 - name_margin, n->y1, n->x2 + name_margin, n->y2, ground);
    });
    sv.half = symbole_half::graphics;
    each_component(draw);
    sv.half = symbole_half::texts;
    // The terminal font of the zoom, for the numbers of terminal strips.
    const bool strip_numbers =
        options.terminal_numbers && font_sizes_for_zoom(options.zoom) && options.zoom != 100;
    const font_spec terminal_spec = zoom_font(sv.ems.small, options.zoom);
    const black_box_fonts box_fonts{terminal_spec, zoom_font(sv.ems.name, options.zoom),
                                    options.terminal_numbers};
    each_component([&](const cell& c, int f, int col, int row) {
        draw(c, f, col, row);
        // In simulation a pulse counter shows its count against its preset.
        if (c.instance > 0 && c.instance <= max_instance && c.symbol >= 0 &&
            static_cast<std::size_t>(c.symbol) < table.size() &&
            table[static_cast<std::size_t>(c.symbol)].behaviour_mode == mode_pulse_counter &&
            s.instance_table[c.instance][20] >= 0) {
            const std::string count = std::to_string(s.instance_table[c.instance][20]) + "/" +
                                      std::to_string(std::max(1, c.preset));
            // Under its functional name, centred on it.
            const double cx = cell_size * col + 5.0, cy = cell_size * row + 5.0;
            const auto name = functional_name_box(surface, sv, table, c.symbol, cx, cy,
                                                  c.orientation, shown_name(s, {f, col, row}), f);
            surface.set_font(terminal_spec);
            const double w = surface.text_width(count);
            const double x = name ? (name->x1 + name->x2 - w) / 2 : 160.0 * f + cx - w / 2;
            surface.text(x, name ? name->y2 : cy + 3.0, count, colour_black);
        }
        if (is_black_box(c)) draw_black_box(surface, s, {f, col, row}, box_fonts, colour_black);
        if (strip_numbers)
            draw_terminal_numbers(surface, s, {f, col, row}, terminal_spec, colour_black);
    });
    // Frames and free texts over the drawing.
    draw_frames(surface, s, colour_black, frame_drawing::on_canvas(view.left(), view.width()));
    draw_texts(surface, s, colour_black,
               text_drawing::on_canvas(options.zoom, view.left(), view.width()));
    paint_equipotential_labels(surface, s, table, sv, view, options);
    // Junction dots where conductors of one equipotential divide, when asked for.
    if (options.junction_dots)
        draw_junction_dots(
            surface, cached_junction_dots(s),
            {view.left(), view.top(), view.left() + view.width(), view.top() + view.height()},
            colour_black);
    painter.restore();
}

} // namespace pelor
