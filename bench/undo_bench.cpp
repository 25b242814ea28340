// Undo and redo on the largest schematic the tables hold: every cell of the three folios
// used, 400 conductors, 400 names, texts, frames and cables. An undo must feel immediate.

#include "document/history.h"
#include "document/open_schematics.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

using namespace pelor;
namespace fs = std::filesystem;

namespace {

schematic largest_schematic() {
    schematic s;
    int instance = 0;
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < 15; ++c)
            for (int r = 0; r < 10; ++r) {
                cell& x = s.at(f, c, r);
                x.symbol = 1 + (c + r) % 120;
                x.orientation = r % 2;
                x.instance = ++instance;
                x.cell_values[1] = 1;
                x.cell_values[2] = 2;
                x.functional_name = "KM" + std::to_string(instance % 400 + 1);
                x.rank = 1 + c % 9;
                s.black_box_grid[f][c][r].pin_label[1] = std::to_string(r);
            }
    for (int k = 1; k <= max_conductor; ++k) {
        conductor& w = s.conductor_table[k];
        w.equipotential = static_cast<float>(k / 3 + 1);
        w.start_instance = static_cast<float>(k);
        w.start_point = 2;
        w.end_instance = static_cast<float>(k + 1);
        w.end_point = 1;
        for (int v = 0; v < 12; ++v)
            w.vertices[v] = static_cast<float>((k * 7 + v * 3) % 300);
        w.start_folio = static_cast<float>(k % 3);
        w.end_folio = static_cast<float>(k % 3);
    }
    s.conductor_count = max_conductor;
    for (int n = 0; n < functional_name_count; ++n)
        s.functional_names[n] =
            "KM" + std::to_string(n + 1) + "  Contacteur de ligne " + std::to_string(n);
    s.text_table.resize(100);
    for (std::size_t i = 1; i < s.text_table.size(); ++i) {
        s.text_table[i].text = "Texte libre numéro " + std::to_string(i);
        s.text_table[i].x = static_cast<double>(i);
        s.text_table[i].font = "Arial";
    }
    s.rectangle_table.resize(50);
    s.cable_table.resize(40);
    s.title.title = "Démarrage étoile-triangle";
    s.title.comments = std::string(1000, 'c');
    return s;
}

// A history of two states of the largest schematic: one component moved.
struct two_states {
    schematic before = largest_schematic();
    schematic after = before;
    edit_history history;
    two_states() {
        std::swap(after.at(1, 3, 3), after.at(1, 4, 4));
        history.reset(capture_state(before), true);
        history.record(capture_state(after));
    }
};

} // namespace

// The step itself: the live tables take the state before the last action.
static void BM_UndoLargestSchematic(benchmark::State& state) {
    two_states t;
    schematic live = t.after;
    for (auto _ : state) {
        live = restore_state(*t.history.undo());
        benchmark::DoNotOptimize(live.conductor_count);
        state.PauseTiming();
        t.history.redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoLargestSchematic)->Unit(benchmark::kMillisecond);

// What every action costs on top of the edit: the state kept for undo.
static void BM_RecordLargestSchematic(benchmark::State& state) {
    two_states t;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.history.record(capture_state(t.before)));
        benchmark::DoNotOptimize(t.history.record(capture_state(t.after)));
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_RecordLargestSchematic)->Unit(benchmark::kMillisecond);

// "Annuler" as the window does it: the step and the working copy written to disk.
static void BM_UndoWithWorkingCopy(benchmark::State& state) {
    std::random_device rd;
    const fs::path home = fs::temp_directory_path() / ("pelor-bench-" + std::to_string(rd()));
    fs::create_directories(home / "Temp");
    {
        open_schematics docs(home);
        schematic live = largest_schematic();
        docs.opened(live);
        std::swap(live.at(1, 3, 3), live.at(1, 4, 4));
        docs.record_change(live);
        for (auto _ : state) {
            docs.undo(live);
            benchmark::DoNotOptimize(live.conductor_count);
            state.PauseTiming();
            docs.redo(live);
            state.ResumeTiming();
        }
        docs.close_all();
    }
    std::error_code ec;
    fs::remove_all(home, ec);
}
BENCHMARK(BM_UndoWithWorkingCopy)->Unit(benchmark::kMillisecond);
