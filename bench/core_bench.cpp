// Speed of the foundations: message lookups (every caption), text fields, compaction.

#include "common/codepage.h"
#include "common/message_table.h"
#include "document/schematic.h"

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
