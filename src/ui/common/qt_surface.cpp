#include "ui/common/qt_surface.h"

#include "ui/common/qt_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <unordered_map>

namespace pelor {

namespace {

// Text is laid out at this pixel size and scaled to its world size: large enough for exact
// metrics, whatever the final size on the device.
constexpr int layout_pixel_size = 200;

// Coordinates beyond this are damaged data, not drawing; the device never sees them.
constexpr double device_limit = 1.0e6;

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v) || std::fabs(v) > device_limit) return false;
    return true;
}

QColor qcolour(rgb_colour c) {
    return QColor(red_of(c), green_of(c), blue_of(c));
}

Qt::PenStyle qstyle(line_style s) {
    switch (s) {
    case line_style::dash:
        return Qt::DashLine;
    case line_style::dot:
        return Qt::DotLine;
    case line_style::dash_dot:
        return Qt::DashDotLine;
    case line_style::dash_dot_dot:
        return Qt::DashDotDotLine;
    case line_style::solid:
        break;
    }
    return Qt::SolidLine;
}

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

} // namespace

QtSurface::QtSurface(QPainter& painter, double pixel_scale)
    : painter_(painter),
      pixel_scale_(std::isfinite(pixel_scale) && pixel_scale > 0 ? pixel_scale : 1.0) {
    set_font(font_spec{});
}

QString QtSurface::resolve_face(std::string_view face) {
    const QString name = qs(std::string(face)).trimmed();
    const QString key = name.toLower();
    if (key == "arial" || key.isEmpty()) return QStringLiteral("Liberation Sans");
    if (key == "small fonts") return QStringLiteral("DejaVu Sans Condensed");
    if (key == "arial narrow") return QStringLiteral("Liberation Sans Narrow");
    if (key == "times new roman") return QStringLiteral("Liberation Serif");
    if (key == "courier new") return QStringLiteral("Liberation Mono");
    return name;
}

QTransform QtSurface::world_transform(double left, double top, double pixels_per_unit) {
    QTransform t;
    t.scale(pixels_per_unit, pixels_per_unit);
    t.translate(-left, -top);
    return t;
}

void QtSurface::apply_pen(rgb_colour colour) const {
    // Setting a pen costs more than a short line: only when something changed.
    if (pen_set_ && pen_colour_ == colour && pen_width_ == width_ && pen_style_ == style_ &&
        painter_.pen() == pen_)
        return;
    pen_set_ = true;
    pen_colour_ = colour;
    pen_width_ = width_;
    pen_style_ = style_;
    QPen pen(qcolour(colour));
    pen.setCosmetic(true);
    pen.setWidthF(std::max(1.0, width_ * pixel_scale_));
    pen.setStyle(qstyle(style_));
    pen.setCapStyle(Qt::FlatCap);
    pen_ = pen;
    painter_.setPen(pen);
}

void QtSurface::line(double x1, double y1, double x2, double y2, rgb_colour colour) {
    if (!finite({x1, y1, x2, y2})) return;
    if (x1 == x2 && y1 == y2) return; // a line to its own start draws nothing
    apply_pen(colour);
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QtSurface::polyline(const double* xy, int n, rgb_colour colour) {
    if (n < 2) return;
    QPointF points[64];
    if (n > 64) {
        Surface::polyline(xy, n, colour);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (!finite({xy[2 * i], xy[2 * i + 1]})) {
            Surface::polyline(xy, n, colour); // the line-by-line path skips bad points
            return;
        }
        points[i] = QPointF(xy[2 * i], xy[2 * i + 1]);
    }
    apply_pen(colour);
    painter_.drawPolyline(points, n);
}

void QtSurface::rectangle(double x1, double y1, double x2, double y2, rgb_colour colour,
                          std::optional<rgb_colour> fill) {
    if (!finite({x1, y1, x2, y2})) return;
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (fill) painter_.fillRect(r, qcolour(*fill));
    apply_pen(colour);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(r);
}

void QtSurface::fill_rectangle(double x1, double y1, double x2, double y2, rgb_colour fill) {
    if (!finite({x1, y1, x2, y2})) return;
    painter_.fillRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), qcolour(fill));
}

void QtSurface::arc(double cx, double cy, double radius, double start, double end,
                    rgb_colour colour, std::optional<rgb_colour> fill) {
    radius = std::fabs(radius);
    if (!finite({cx, cy, radius}) || radius == 0.0) return;
    const arc_geometry g = make_arc_geometry(start, end);
    const QRectF box(cx - radius, cy - radius, 2 * radius, 2 * radius);
    const QPointF centre(cx, cy);
    const double from = degrees(g.start), sweep = degrees(g.sweep);

    if (fill) {
        QPainterPath shape;
        if (g.full_circle) {
            shape.addEllipse(box);
        } else if (g.radius_at_start && g.radius_at_end) {
            shape.moveTo(centre);
            shape.arcTo(box, from, sweep);
            shape.closeSubpath();
        } else {
            shape.arcMoveTo(box, from);
            shape.arcTo(box, from, sweep);
            shape.closeSubpath();
        }
        painter_.fillPath(shape, qcolour(*fill));
    }
    QPainterPath outline;
    if (g.radius_at_start) {
        outline.moveTo(centre);
    } else {
        outline.arcMoveTo(box, from);
    }
    outline.arcTo(box, from, sweep);
    if (g.radius_at_end) outline.lineTo(centre);
    apply_pen(colour);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(outline);
}

namespace {
// Layout fonts and their metrics by face and style: loading a font engine is slow, and
// symbols switch between a few faces all the time.
struct layout_font {
    QFont font;
    QFontMetricsF metrics{font};
};
const layout_font& cached_layout_font(const font_spec& spec) {
    thread_local std::map<std::tuple<std::string, bool, bool, bool>, layout_font> cache;
    const auto key = std::make_tuple(spec.face, spec.bold, spec.italic, spec.underline);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() > 64) cache.clear();
    QFont f(QtSurface::resolve_face(spec.face));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(layout_pixel_size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    // Unhinted outlines scale linearly: the metrics measured here hold at every size.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return cache.emplace(key, layout_font{f, QFontMetricsF(f)}).first->second;
}
} // namespace

void QtSurface::set_font(const font_spec& font) {
    font_ = font;
    if (!std::isfinite(font_.size) || font_.size < 0) font_.size = 0;
    scale_ = std::min(font_.size, 1.0e4) / layout_pixel_size;
    const layout_font& lf = cached_layout_font(font_);
    qfont_ = lf.font;
    metrics_ = lf.metrics;
}

namespace {
std::string style_key(const font_spec& f) {
    return f.face + (f.bold ? "|b" : "|") + (f.italic ? "i" : "") + (f.underline ? "u" : "");
}
} // namespace

double QtSurface::text_width(std::string_view text) const {
    // Shaping a text is slow, and a schematic shows the same few labels many times.
    thread_local std::unordered_map<std::string, double> widths;
    std::string key = style_key(font_);
    key += '\n';
    key += text;
    auto it = widths.find(key);
    if (it == widths.end()) {
        if (widths.size() > 20000) widths.clear();
        it =
            widths.emplace(std::move(key), metrics_.horizontalAdvance(qs(std::string(text)))).first;
    }
    return it->second * scale_;
}

double QtSurface::text_height(std::string_view) const {
    return metrics_.height() * scale_;
}

void QtSurface::text(double x, double y, std::string_view text, rgb_colour colour, int rotation) {
    if (text.empty() || !finite({x, y}) || scale_ <= 0) return;
    const QTransform t = painter_.worldTransform();
    if (t.type() <= QTransform::TxScale && t.m11() > 0 &&
        std::abs(t.m11() - t.m22()) < 1e-9 * t.m11()) {
        // A plain scale (screen, images, printer): the text is set at its device size, so
        // that the glyph cache serves it instead of drawing outlines under a transform.
        const double device_em = font_.size * t.m11();
        if (device_em <= 0 || !std::isfinite(device_em)) return;
        const double dpi = painter_.device() ? painter_.device()->logicalDpiY() : 96.0;
        const double points = std::max(0.1, std::round(device_em * 72.0 / dpi * 100.0) / 100.0);
        // Laid out once per text, style and size (QStaticText keeps the shaped glyphs).
        struct prepared {
            QStaticText text;
            QFont font;
        };
        thread_local std::unordered_map<std::string, prepared> laid_out;
        std::string key = style_key(font_) + "|" + std::to_string(points) + "\n";
        key += text;
        auto it = laid_out.find(key);
        if (it == laid_out.end()) {
            if (laid_out.size() > 4000) laid_out.clear();
            QFont f = qfont_;
            f.setPointSizeF(points);
            QStaticText st(qs(std::string(text)));
            st.setTextFormat(Qt::PlainText);
            st.setPerformanceHint(QStaticText::AggressiveCaching);
            st.prepare(QTransform(), f);
            it = laid_out.emplace(std::move(key), prepared{std::move(st), f}).first;
        }
        painter_.save();
        painter_.resetTransform();
        painter_.translate(t.map(QPointF(x, y)));
        if (rotation == 90) painter_.rotate(-90);
        painter_.setFont(it->second.font);
        painter_.setPen(qcolour(colour));
        // QStaticText is placed by its top-left corner; keep the baseline where the metrics
        // put it.
        painter_.drawStaticText(QPointF(0, 0), it->second.text);
        painter_.restore();
        return;
    }
    painter_.save();
    painter_.translate(x, y);
    if (rotation == 90) painter_.rotate(-90);
    painter_.scale(scale_, scale_);
    painter_.setFont(qfont_);
    painter_.setPen(qcolour(colour));
    painter_.drawText(QPointF(0, metrics_.ascent()), qs(std::string(text)));
    painter_.restore();
}

void QtSurface::set_line_width(int width) {
    width_ = std::clamp(width, 1, 100);
}

} // namespace pelor
