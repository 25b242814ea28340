// The canvas painted into an image: functional names stay readable where a conductor is
// routed through their place, and equipotential numbers are written beside their runs.

#include "common/surface.h"
#include "document/schematic.h"
#include "symbols/symbol_file.h"
#include "ui/editor/canvas_painter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace pelor {
namespace {

constexpr double pixels_per_mm = 96.0 / 25.4;

// A two-point symbol whose name sits below it, centred (as lamps and coils have it).
std::vector<symbol_definition> one_symbol() {
    symbol_definition d = blank_symbol();
    d.sets[0].lines[0] = {-3, -1, 3, -1, 0};
    d.connection_list[0] = 1;
    d.connection_list[1] = 2;
    d.params[param_name_x] = 0;
    d.params[param_name_y] = 1;
    d.name_prefixes[0] = "KA";
    return {d};
}

struct painted {
    QImage image;
    double ppu;
    QPoint at(double wx, double wy, const canvas_view& v) const {
        return {static_cast<int>((wx - v.left()) * ppu), static_cast<int>((wy - v.top()) * ppu)};
    }
};

painted paint(const schematic& s, const std::vector<symbol_definition>& table,
              const canvas_view& view, const canvas_options& options) {
    const double ppu = pixels_per_mm * view.scale();
    QImage img(static_cast<int>(view.width() * ppu), static_cast<int>(view.height() * ppu),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paint_schematic(p, s, table, view, options, pixels_per_mm);
    p.end();
    return {img, ppu};
}

bool reddish(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

TEST(CanvasPainter, ConductorsPassUnderFunctionalNames) {
    const auto table = one_symbol();
    schematic s;
    cell& c = s.at(0, 2, 2); // centre (25, 25); its name "-KA1" from y = 26 down
    c.symbol = 0;
    c.orientation = 0;
    c.instance = 1;
    c.functional_name = "KA1";
    // A red conductor (as the simulator colours a phase) running straight through the name.
    conductor& k = s.conductor_table.at(1);
    k.start_instance = 9;
    k.end_instance = 10;
    const float y = 27.2f;
    const float xs[6] = {10, 12, 20, 30, 38, 40};
    for (int i = 0; i < 6; ++i) {
        k.vertices[2 * i] = xs[i];
        k.vertices[2 * i + 1] = y;
    }
    k.colour = static_cast<float>(rgb(255, 0, 0));
    s.conductor_count = 1;

    canvas_view view;
    view.set_geometry(80, 60, 150);
    canvas_options options;
    options.grid = false;
    options.equipotentials = false;
    options.background = QColor(240, 240, 240);
    const painted out = paint(s, table, view, options);

    // The conductor is there left and right of the name...
    int red_outside = 0, red_under_name = 0;
    for (double x = 11; x < 40; x += 0.25) {
        const QPoint p = out.at(x, y, view);
        const bool red = reddish(out.image.pixel(p)) || reddish(out.image.pixel(p + QPoint(0, 1)));
        if (x > 23.5 && x < 26.5) // well within the name "-KA1" centred on 25
            red_under_name += red;
        else if (x < 19 || x > 31)
            red_outside += red;
    }
    EXPECT_GT(red_outside, 20);
    // ...and nowhere across the name's letters.
    EXPECT_EQ(red_under_name, 0);
    // The name itself is written there, in black on the background.
    int dark = 0;
    for (double x = 22.5; x < 27.5; x += 0.1)
        for (double yy = 26; yy < 28.5; yy += 0.1) {
            const QRgb px = out.image.pixel(out.at(x, yy, view));
            dark += qGray(px) < 100;
        }
    EXPECT_GT(dark, 10);
}

TEST(CanvasPainter, EquipotentialNumbersBesideTheirConductorsFromTheDefaultZoom) {
    const auto table = one_symbol();
    schematic s;
    conductor& k = s.conductor_table.at(1);
    k.start_instance = 1;
    k.end_instance = 2;
    k.equipotential = 7;
    const float xs[6] = {10, 12, 30, 30, 38, 40};
    for (int i = 0; i < 6; ++i) {
        k.vertices[2 * i] = xs[i];
        k.vertices[2 * i + 1] = 30;
    }
    s.conductor_count = 1;
    canvas_options options;
    options.grid = false;
    options.background = QColor(255, 255, 255);
    for (int zoom : {100, 150, 300}) {
        canvas_view view;
        view.set_geometry(80 * zoom / 100.0, 60 * zoom / 100.0, zoom);
        options.zoom = zoom;
        const painted out = paint(s, table, view, options);
        // Magenta ink just above the middle of the run, except at 100 % where none is drawn.
        int magenta = 0;
        for (double x = 18; x < 32; x += 0.1)
            for (double y = 26.5; y < 29.9; y += 0.1) {
                const QRgb px = out.image.pixel(out.at(x, y, view));
                magenta += qRed(px) > 150 && qBlue(px) > 150 && qGreen(px) < 120;
            }
        if (zoom == 100)
            EXPECT_EQ(magenta, 0);
        else
            EXPECT_GT(magenta, 5) << zoom;
    }
}

} // namespace
} // namespace pelor
