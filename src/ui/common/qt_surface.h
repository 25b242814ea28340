#pragma once
// The Surface on a QPainter: the canvas, the palette, the previews, QImage files and the
// printer (PDF too) all draw through it.
//
// The painter's transform maps world units to the device and is set by whoever made the
// painter. Pens are cosmetic (their width is in device pixels, as the old surfaces' draw
// width was), and fonts are sized in world units: text is laid out with a fixed pixel
// size and scaled to the wanted em height, so that it keeps its proportion to the drawing
// on the screen, in images and on the printer alike.

#include "common/surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QString>
#include <QTransform>

class QPainter;

namespace pelor {

class QtSurface : public Surface {
  public:
    // `pixel_scale` multiplies line widths: 1 on screen and images, the device's dots per
    // screen pixel on a printer so that a width-1 line stays visible but thin.
    explicit QtSurface(QPainter& painter, double pixel_scale = 1.0);

    void line(double x1, double y1, double x2, double y2, rgb_colour colour) override;
    void polyline(const double* xy, int n, rgb_colour colour) override;
    void rectangle(double x1, double y1, double x2, double y2, rgb_colour colour,
                   std::optional<rgb_colour> fill = std::nullopt) override;
    void fill_rectangle(double x1, double y1, double x2, double y2, rgb_colour fill) override;
    void arc(double cx, double cy, double radius, double start, double end, rgb_colour colour,
             std::optional<rgb_colour> fill = std::nullopt) override;
    void set_font(const font_spec& font) override;
    font_spec font() const override { return font_; }
    double text_width(std::string_view text) const override;
    double text_height(std::string_view text) const override;
    void text(double x, double y, std::string_view text, rgb_colour colour,
              int rotation = 0) override;
    void set_line_width(int width) override;
    void set_line_style(line_style style) override { style_ = style; }

    // The family that stands for a face name of the data: "Arial" is Liberation Sans
    // (same metrics), "Small Fonts" a small condensed sans; other names pass through.
    static QString resolve_face(std::string_view face);
    // World to device: `pixels_per_unit` device pixels per world unit, world point
    // (left, top) at the device origin.
    static QTransform world_transform(double left, double top, double pixels_per_unit);

  private:
    void apply_pen(rgb_colour colour) const;

    QPainter& painter_;
    double pixel_scale_ = 1.0;
    font_spec font_;
    QFont qfont_; // font_ at the layout pixel size
    QFontMetricsF metrics_{qfont_};
    double scale_ = 1.0; // world units per layout pixel
    int width_ = 1;
    line_style style_ = line_style::solid;
    // The pen last given to the painter (text drawing changes it: see text()).
    mutable bool pen_set_ = false;
    mutable rgb_colour pen_colour_ = 0;
    mutable int pen_width_ = 1;
    mutable line_style pen_style_ = line_style::solid;
    mutable QPen pen_;
};

} // namespace pelor
