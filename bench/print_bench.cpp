// The dossier of the largest schematic to PDF: every cell of the three folios occupied, 400
// conductors, a name and a description on every component, a terminal strip on each folio;
// its folios, its nomenclature pages and its terminal-block pages. Also the first page of
// the preview, as opening it draws.

#include "common/codepage.h"
#include "common/message_table.h"
#include "document/schematic.h"
#include "editor/placing.h"
#include "printing/dossier.h"
#include "printing/nomenclature_page.h"
#include "editor/equipotentials.h"
#include "symbols/library.h"
#include "symbols/symbole.h"
#include "ui/printing/dossier_output.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <filesystem>

using namespace pelor;

namespace {

constexpr int coil = 54, contact = 40, lamp = 63, button = 25, terminal = 110;

QGuiApplication& application() {
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

const trazel_library& library() {
    static const trazel_library lib = load_trazel_library(PELOR_TEST_HOME, PELOR_TEST_HOME);
    return lib;
}

const message_table& messages() {
    static const message_table m = [] {
        message_table t;
        t.read_messages(std::filesystem::path(PELOR_TEST_HOME) / "texte.rst", 1,
                        last_trazel_message);
        return t;
    }();
    return m;
}

schematic largest_schematic() {
    const auto& table = library().table;
    schematic s;
    int instance = 0;
    int line = 0;
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 15; ++c)
            for (int r = 0; r < 10; ++r) {
                cell& x = s.at(f, c, r);
                const bool strip = c == 7;
                x.symbol = strip ? terminal
                                 : (c % 4 == 0   ? coil
                                    : c % 4 == 1 ? contact
                                    : c % 4 == 2 ? lamp
                                                 : button);
                x.orientation = 0;
                for (int k = 0; k < 8; ++k)
                    x.cell_values[k + 1] = table[x.symbol].connection_list[k];
                // 450 cells share the 400 instances.
                x.instance = instance++ % max_instance + 1;
                const std::string name = strip ? "X " + std::to_string(f + 1)
                                               : "K" + std::to_string(f * 150 + c * 10 + r);
                x.functional_name = name;
                x.rank = 1;
                if (strip) s.black_box_grid[f][c][r].pin_label[3] = std::to_string(r + 1);
                // The components right of the strip stand outside, on their folio's cable.
                if (c == 8) {
                    s.black_box_grid[f][c][r].outside = -1;
                    s.black_box_grid[f][c][r].cable_name[0] = "W" + std::to_string(f + 1);
                }
                if (line < functional_name_count && (!strip || r == 0))
                    s.functional_names[line++] =
                        trim_right(fit_fixed(fit_fixed(name, 5) + "Composant " + name, 30));
            }
    // 400 conductors from each component to its right-hand neighbour.
    int k = 0;
    for (int f = 0; f < 3 && k < max_conductor; ++f)
        for (int r = 0; r < 10 && k < max_conductor; ++r)
            for (int c = 0; c < 14 && k < max_conductor; ++c) {
                const cell& a = s.at(f, c, r);
                const cell& b = s.at(f, c + 1, r);
                conductor& w = s.conductor_table[++k];
                w.start_instance = static_cast<float>(a.instance);
                w.start_point = 2;
                w.end_instance = static_cast<float>(b.instance);
                w.end_point = 1;
                w.start_folio = w.end_folio = static_cast<float>(f);
                const float x0 = 160.0f * f + 10.0f * c + 8, x1 = x0 + 4, y = 10.0f * r + 4;
                for (int v = 0; v < 6; ++v) {
                    w.vertices[2 * v] = x0 + (x1 - x0) * v / 5.0f;
                    w.vertices[2 * v + 1] = y;
                }
            }
    s.conductor_count = k;
    for (int f = 1; f <= 3; ++f)
        s.cable_table.push_back(cable_item{"W" + std::to_string(f), "1.5", -1, "H07RN-F"});
    number_equipotentials(s, library().table);
    s.title = {"Durand", "Schéma le plus grand", "Trois folios pleins.", "Élise"};
    return s;
}

void BM_DossierToPdf(benchmark::State& state) {
    application();
    schematic s = largest_schematic();
    const auto pdf = std::filesystem::temp_directory_path() / "pelor-bench-dossier.pdf";
    std::size_t pages = 0;
    for (auto _ : state) {
        schematic copy = s;
        clean_comment_end(copy.title.comments);
        std::vector<std::string> items =
            fresh_nomenclature(copy, library().table, messages(), false);
        title_strip strip{copy.title.name, copy.title.first_name, "13/12/2026", "Banc d'essai"};
        dossier d = prepare_dossier(copy, library().table, messages(), strip, std::move(items),
                                    false, true);
        page_selection sel;
        sel.folios = {true, true, true};
        sel.nomenclature = true;
        sel.terminal_blocks = true;
        sel.strips.assign(d.blocks.strips.size(), true);
        const auto list = dossier_pages(sel, static_cast<int>(d.nomenclature_items.size()),
                                        static_cast<int>(d.blocks.strips.size()));
        pages = list.size();
        const std::string error = write_dossier_pdf(pdf, d, list, "Banc d'essai");
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["octets"] = static_cast<double>(std::filesystem::file_size(pdf));
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_DossierToPdf)->Unit(benchmark::kMillisecond)->MinTime(3);

// Opening the preview: its dossier (without the list) and its first page at 50 %.
void BM_PreviewFirstPage(benchmark::State& state) {
    application();
    const schematic s = largest_schematic();
    const double px_per_mm = 96 / 25.4;
    QImage image(static_cast<int>(297 * 0.5 * px_per_mm), static_cast<int>(210 * 0.5 * px_per_mm),
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        title_strip strip{s.title.name, s.title.first_name, "13/12/2026", "Banc d'essai"};
        dossier d = prepare_dossier(s, library().table, messages(), strip, {}, false, true);
        QPainter p(&image);
        paint_dossier_page(p, QRectF(image.rect()), d,
                           {dossier_page::kind::folio, 0, "1  Page 1/3"});
        p.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond);

} // namespace
