// Speed of grading a class: 30 schematics handed in (the self-holding exercise, right and
// wrong), each read from its file and simulated through the teacher's scenario.

#include "document/schematic_file.h"
#include "simulator/textbook_circuits.h"
#include "teaching/grading.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

using namespace pelor;
using namespace pelor::test;

namespace {

namespace fs = std::filesystem;

const char* const scenario_text = R"(expect KM1 off
press S2
expect KM1 on
expect no_event
release S2
expect KM1 on
expect H1 on
press S1
expect KM1 off
release S1
expect KM1 off
)";

struct class_of_thirty {
    fs::path dir =
        fs::temp_directory_path() / ("pelor-grade-bench-" + std::to_string(std::random_device{}()));
    class_of_thirty() {
        fs::create_directories(dir);
        const self_holding_variant variants[] = {
            self_holding_variant::correct,       self_holding_variant::drawn_elsewhere,
            self_holding_variant::stop_as_no,    self_holding_variant::no_hold,
            self_holding_variant::swapped_names, self_holding_variant::short_circuit};
        for (int k = 0; k < 30; ++k) {
            self_holding_circuit x(variants[k % 6]);
            number_equipotentials(x.c.tables(), x.c.symbols());
            save_schematic(dir / ("eleve" + std::to_string(k) + ".sch"), x.c.tables());
        }
    }
    ~class_of_thirty() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_GradeClassOfThirty(benchmark::State& state) {
    class_of_thirty c;
    const auto steps = parse_scenario(scenario_text);
    const auto library = shipped_symbols();
    message_table messages;
    messages.read_messages(fs::path(PELOR_TEST_HOME) / "texte.rst", 1, last_trazel_message);
    int passed = 0;
    for (auto _ : state) {
        passed = 0;
        for (const fs::path& f : schematic_files({c.dir}))
            passed += grade_file(f, steps, library, messages).outcome.passed() ? 1 : 0;
        benchmark::DoNotOptimize(passed);
    }
    state.counters["files"] = 30;
    state.counters["passed"] = passed;
}
BENCHMARK(BM_GradeClassOfThirty)->Unit(benchmark::kMillisecond);

} // namespace
