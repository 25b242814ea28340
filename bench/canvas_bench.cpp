// Full repaint of the canvas into an offscreen 1920 x 1080 image: every cell of the three
// folios occupied and 400 conductors, at 150 % and 350 %.

#include "document/schematic.h"
#include "editor/view.h"
#include "symbols/symbol_file.h"
#include "ui/editor/canvas_painter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace pelor;

namespace {

// A contactor-like symbol: a coil box, contact lines, an arc, labels and texts.
std::vector<symbol_definition> bench_table() {
    std::vector<symbol_definition> table(401, blank_symbol());
    symbol_definition& d = table[1];
    d.description = "Contacteur                    ";
    d.name_prefixes[0] = "KM";
    drawing_set& rest = d.sets[0];
    rest.lines[0] = {-3, -1, -1, -1, 0};
    rest.lines[1] = {-1, -1, 1, -2, 0};
    rest.lines[2] = {1, -1, 3, -1, 0};
    rest.lines[3] = {-3, 1, 3, 1, 0};
    rest.arcs[0] = {0, 2, 1.5f, 0, 0};
    rest.rectangles[0] = {-2, 2, 2, 4, 0};
    d.sets[1] = rest;
    d.texts[0] = "A1        ";
    d.text_places[0] = {0, -2, 3};
    d.terminal_labels[1] = "13";
    d.terminal_labels[2] = "14";
    d.connection_list[0] = 1;
    d.connection_list[1] = 2;
    d.params[param_name_x] = 0;
    d.params[param_name_y] = 3;
    return table;
}

schematic full_schematic() {
    schematic s;
    int instance = 1;
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 15; ++c)
            for (int r = 0; r < 10; ++r) {
                cell& x = s.at(f, c, r);
                x.symbol = 1;
                x.orientation = (c + r) % 2;
                x.instance = instance++ % 400;
                x.functional_name = "KM001";
                x.rank = 1;
            }
    for (int i = 1; i <= 400; ++i) {
        conductor& k = s.conductor_table[i];
        k.start_instance = 1;
        k.start_point = 1;
        k.end_instance = 2;
        k.end_point = 2;
        const float x = static_cast<float>((i * 7) % 470), y = static_cast<float>((i * 3) % 100);
        for (int v = 0; v < 6; ++v) {
            k.vertices[2 * v] = x + v * 2;
            k.vertices[2 * v + 1] = y + (v % 2) * 5;
        }
        k.colour = static_cast<float>(i * 1000 % 16777215);
    }
    s.conductor_count = 400;
    return s;
}

void BM_FullRepaint(benchmark::State& state) {
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const auto table = bench_table();
    const schematic s = full_schematic();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const double ppm = 96 / 25.4;
    canvas_view view;
    const int zoom = static_cast<int>(state.range(0));
    view.set_geometry(1920 / ppm, 1080 / ppm, zoom);
    view.set_h(state.range(1));
    canvas_options options;
    options.zoom = zoom;
    options.antialiasing = state.range(2) != 0;
    for (auto _ : state) {
        QPainter p(&image);
        paint_schematic(p, s, table, view, options, ppm);
        p.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_FullRepaint)
    ->Args({150, 0, 1})
    ->Args({150, 0, 0})
    ->Args({350, 0, 1})
    ->Args({350, 0, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
