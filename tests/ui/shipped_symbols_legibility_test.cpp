// Every shipped symbol reads well on the canvas: drawn as the canvas draws it, in both
// orientations and every state it has, at the default zoom and at the largest one, no text
// (symbol texts, terminal numbers, the functional name) is crossed by a line of the drawing
// or overlaps another text, symbol texts and terminal numbers stay inside the cell, and the
// name keeps off the way its conductors leave. Texts are measured as the canvas sets them.

#include "common/codepage.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>

namespace pelor {
namespace {

struct box {
    double x1, y1, x2, y2;
};
struct seg {
    double x1, y1, x2, y2;
};
struct placed_text {
    std::string text;
    box ink;
    bool name = false;
};

// Records the drawing as segments and every text by the box its letters cover.
class layout_surface : public Surface {
  public:
    layout_surface() : image_(4, 4, QImage::Format_RGB32), painter_(&image_), qt_(painter_) {}

    void line(double x1, double y1, double x2, double y2, rgb_colour) override {
        segments.push_back({x1, y1, x2, y2});
    }
    void rectangle(double x1, double y1, double x2, double y2, rgb_colour,
                   std::optional<rgb_colour>) override {
        segments.push_back({x1, y1, x2, y1});
        segments.push_back({x2, y1, x2, y2});
        segments.push_back({x2, y2, x1, y2});
        segments.push_back({x1, y2, x1, y1});
    }
    void fill_rectangle(double, double, double, double, rgb_colour) override {}
    void arc(double cx, double cy, double r, double start, double end, rgb_colour,
             std::optional<rgb_colour>) override {
        const arc_geometry g = make_arc_geometry(start, end);
        const auto at = [&](double a) {
            return std::pair{cx + std::fabs(r) * std::cos(a), cy - std::fabs(r) * std::sin(a)};
        };
        const int n = 48;
        for (int i = 0; i < n; ++i) {
            const auto [ax, ay] = at(g.start + g.sweep * i / n);
            const auto [bx, by] = at(g.start + g.sweep * (i + 1) / n);
            segments.push_back({ax, ay, bx, by});
        }
        if (g.radius_at_start) {
            const auto [ax, ay] = at(g.start);
            segments.push_back({cx, cy, ax, ay});
        }
        if (g.radius_at_end) {
            const auto [bx, by] = at(g.start + g.sweep);
            segments.push_back({cx, cy, bx, by});
        }
    }
    void set_font(const font_spec& f) override {
        font_ = f;
        qt_.set_font(f);
    }
    font_spec font() const override { return font_; }
    double text_width(std::string_view t) const override { return qt_.text_width(t); }
    double text_height(std::string_view t) const override { return qt_.text_height(t); }
    void text(double x, double y, std::string_view t, rgb_colour, int rotation) override {
        QFont f(QtSurface::resolve_face(font_.face));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(200);
        f.setBold(font_.bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        const QFontMetricsF m(f);
        const double k = font_.size / 200.0;
        const QRectF ink = m.tightBoundingRect(QString::fromUtf8(t.data(), int(t.size())));
        // Text space: u along the text, v down from the box top.
        const double u1 = ink.left() * k, u2 = ink.right() * k;
        const double v1 = (m.ascent() + ink.top()) * k, v2 = (m.ascent() + ink.bottom()) * k;
        box b = rotation == 90 ? box{x + v1, y - u2, x + v2, y - u1}
                               : box{x + u1, y + v1, x + u2, y + v2};
        texts.push_back({std::string(t), b});
    }
    void set_line_width(int) override {}
    void set_line_style(line_style) override {}

    std::vector<seg> segments;
    std::vector<placed_text> texts;

  private:
    QImage image_;
    QPainter painter_;
    QtSurface qt_;
    font_spec font_;
};

bool crosses(const seg& s, const box& b) {
    // Liang-Barsky clipping of the segment against the box.
    double t0 = 0, t1 = 1;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 - b.x1, b.x2 - s.x1, s.y1 - b.y1, b.y2 - s.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}

bool overlap(const box& a, const box& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

box grown(const box& b, double d) {
    return {b.x1 - d, b.y1 - d, b.x2 + d, b.y2 + d};
}

std::string describe(const box& b) {
    std::ostringstream o;
    o.precision(3);
    o << "[" << b.x1 << "," << b.y1 << " .. " << b.x2 << "," << b.y2 << "]";
    return o.str();
}

// What is wrong with one symbol in one orientation, state and zoom (empty when nothing).
std::vector<std::string> problems(const std::vector<symbol_definition>& table, int k, int orien,
                                  int state, int zoom) {
    const symbol_definition& d = table[static_cast<std::size_t>(k)];
    const std::string prefix = trim(d.name_prefixes[0]);
    const std::string name =
        prefix.empty() ? "" : (prefix.size() == 1 ? prefix + " 1" : prefix + "1");
    const symbole_view view = symbole_view::canvas(zoom);
    layout_surface s;
    // Drawn mid-folio, where nothing keeps a label in; measured from the symbol's centre.
    const double cx = 75, cy = 55;
    symbole(s, view, table, k, cx, cy, colour_black, orien, name, state, 1, 0);
    for (seg& g : s.segments) g = {g.x1 - cx, g.y1 - cy, g.x2 - cx, g.y2 - cy};
    for (placed_text& t : s.texts) t.ink = {t.ink.x1 - cx, t.ink.y1 - cy, t.ink.x2 - cx, t.ink.y2 - cy};
    const double clearance = 0.08;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.texts.size(); ++i) {
        const placed_text& t = s.texts[i];
        // The name is drawn first.
        const bool is_name = i == 0 && !name.empty() && t.text.rfind('-', 0) == 0;
        const box ink = grown(t.ink, clearance);
        for (const seg& g : s.segments)
            if (crosses(g, ink)) {
                out.push_back("'" + t.text + "' " + describe(t.ink) + " crossed by line " +
                              describe({g.x1, g.y1, g.x2, g.y2}));
                break;
            }
        for (std::size_t j = i + 1; j < s.texts.size(); ++j)
            if (overlap(ink, s.texts[j].ink))
                out.push_back("'" + t.text + "' " + describe(t.ink) + " overlaps '" +
                              s.texts[j].text + "' " + describe(s.texts[j].ink));
        if (!is_name) {
            if (t.ink.x1 < -5 || t.ink.x2 > 5 || t.ink.y1 < -5 || t.ink.y2 > 5)
                out.push_back("'" + t.text + "' " + describe(t.ink) + " leaves the cell");
        } else {
            // Conductors leave the connection points straight out of the cell.
            for (int p : d.connection_list) {
                if (p < 1 || p > 16) break;
                const int q = orien == 1 ? vertical_position(p) : p;
                const auto o = position_offset(q);
                double dx = 0, dy = 0;
                if (q == 1 || q == 5 || q == 8 || q == 13) dx = -1;
                if (q == 2 || q == 6 || q == 7 || q == 14) dx = 1;
                if (q == 3 || q == 9 || q == 10 || q == 15) dy = -1;
                if (q == 4 || q == 11 || q == 12 || q == 16) dy = 1;
                const seg way{o->first, o->second, o->first + 4 * dx, o->second + 4 * dy};
                if (crosses(way, ink))
                    out.push_back("name " + describe(t.ink) + " on the way out of point " +
                                  std::to_string(q));
            }
        }
    }
    return out;
}

TEST(ShippedSymbolsLegibility, TextsClearOfTheDrawingAndOfEachOther) {
    const std::filesystem::path home = PELOR_TEST_HOME;
    const trazel_library lib = load_trazel_library(home, home / "Initiation");
    std::ostringstream report;
    int count = 0;
    for (int k = 0; k < lib.library_count; ++k) {
        const symbol_definition& d = lib.table[static_cast<std::size_t>(k)];
        if (is_end_record(d) || trim(d.description).empty()) continue;
        // Black-box cells draw their pins and titles in their dialog, not here.
        if (d.library_section() == 21) continue;
        for (int zoom : {150, 350})
            for (int orien : {0, 1})
                for (int state : {0, 1, 2, 3, 4}) {
                    if (state > 0 && d.sets[state == 1 || state == 3 ? 1 : 2] == drawing_set{})
                        continue;
                    for (const std::string& p : problems(lib.table, k, orien, state, zoom)) {
                        report << k << " " << trim(d.description) << " ("
                               << (orien ? "vertical" : "horizontal") << ", state " << state << ", "
                               << zoom << " %): " << p << "\n";
                        ++count;
                    }
                }
    }
    EXPECT_EQ(count, 0) << report.str();
}

} // namespace
} // namespace pelor
