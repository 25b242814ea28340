// Speed of the foundations: message lookups (every caption), text fields, compaction.

#include "common/codepage.h"
#include "common/message_table.h"
#include "document/schematic.h"
#include "document/schematic_json.h"

#include <benchmark/benchmark.h>

using namespace pelor;

static void BM_MessageLookup(benchmark::State& state) {
    message_table m;
    m.read_messages(std::filesystem::path(PELOR_TEST_HOME) / "texte.rst", 1, 700);
    int n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.message(n));
        n = n % 700 + 1;
    }
}
BENCHMARK(BM_MessageLookup);

static void BM_ReadMessageFile(benchmark::State& state) {
    for (auto _ : state) {
        message_table m;
        m.read_messages(std::filesystem::path(PELOR_TEST_HOME) / "texte.rst", 1, 700);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_ReadMessageFile);

static void BM_EncodeFixedText(benchmark::State& state) {
    const std::string text = "Contacteur moteur à deux sens de marche";
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_fixed(text, 30));
}
BENCHMARK(BM_EncodeFixedText);

// A full table with every other conductor broken: the worst case of the editor's compaction.
static void BM_CompactConductors(benchmark::State& state) {
    schematic base;
    for (int i = 1; i <= max_conductor; ++i) {
        conductor& c = base.conductor_table[i];
        c.start_instance = static_cast<float>(i);
        c.start_point = 1;
        c.end_instance = i % 2 ? static_cast<float>(i + 1) : 0.0f;
        c.end_point = 2;
    }
    for (auto _ : state) {
        state.PauseTiming();
        schematic s = base;
        state.ResumeTiming();
        compact_conductors(s);
        benchmark::DoNotOptimize(s.conductor_count);
    }
}
BENCHMARK(BM_CompactConductors);

// A schematic read back from its JSON form with every cell of the three folios drawn and every
// conductor used: the most a converted file can hold.
static void BM_ReadSchematicJson(benchmark::State& state) {
    schematic s;
    int n = 0;
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                cell& x = s.at(f, c, r);
                x.symbol = 1 + n % 60;
                x.orientation = n % 2;
                x.cell_values = {0, 1, 2, 3, 4, 5, 6, 7, 8};
                x.instance = 1 + n % max_instance;
                x.functional_name = "KM" + std::to_string(n % 100);
                ++n;
            }
    for (int i = 1; i <= max_conductor; ++i) {
        conductor& w = s.conductor_table[i];
        w.equipotential = static_cast<float>(i);
        w.start_instance = static_cast<float>(i);
        w.start_point = 1;
        w.end_instance = static_cast<float>(1 + i % max_instance);
        w.end_point = 2;
        for (int k = 0; k < 12; ++k)
            w.vertices[k] = 0.1f * static_cast<float>(i + k) + 1.0f / 3.0f;
    }
    s.conductor_count = max_conductor;
    const std::string text = schematic_json(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(read_schematic_json(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSchematicJson)->Unit(benchmark::kMillisecond);
