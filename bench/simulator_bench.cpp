// Speed of the simulator on a full schematic: 80 self-holding relays chained on their
// supply buses over three folios (323 components, 400 conductors).

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/schematic.h"
#include "editor/route_planner.h"
#include "editor/routing.h"
#include "editor/equipotentials.h"
#include "simulator/simulation.h"
#include "symbols/symbol_file.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace pelor;

namespace {

enum : int { supply, push_button, contact, coil };

std::vector<symbol_definition> bench_symbols() {
    std::vector<symbol_definition> t(401, blank_symbol());
    auto make = [&](int k, int mode, int sub, int rated, const char* prefix) {
        t[k].behaviour_mode = mode;
        t[k].sub_kind = sub;
        t[k].params[param_rated_voltage] = rated;
        t[k].connection_list[0] = 1;
        t[k].connection_list[1] = 2;
        t[k].name_prefixes[0] = prefix;
    };
    make(supply, 5, 0, 0, "QS");
    make(push_button, 0, 3, 0, "SB");
    make(contact, 0, 0, 0, "KA");
    make(coil, 1, 1, 230, "KA");
    return t;
}

struct plant {
    std::unique_ptr<schematic> s = std::make_unique<schematic>();
    std::vector<symbol_definition> symbols = bench_symbols();
    int components = 0;
    // The start button of the middle relay.
    int button_folio = 0, button_column = 0, button_row = 0;

    struct spot {
        int instance, folio, column, row;
    };

    plant() {
        int instance = 0;
        int next_cell[3] = {1, 1, 1}; // cell 0 of each folio holds the supply
        auto place = [&](int folio, int sym, const std::string& name) {
            const int n = next_cell[folio]++;
            cell& c = s->at(folio, n / 10, n % 10);
            c.symbol = sym;
            c.orientation = 0;
            c.cell_values[1] = 1;
            c.cell_values[2] = 2;
            c.instance = ++instance;
            c.functional_name = name;
            ++components;
            return spot{instance, folio, n / 10, n % 10};
        };
        int row = 0;
        auto wire = [&](const spot& a, int pa, const spot& b, int pb) {
            conductor& k = s->conductor_table[++row];
            k.start_instance = static_cast<float>(a.instance);
            k.start_point = static_cast<float>(pa);
            k.end_instance = static_cast<float>(b.instance);
            k.end_point = static_cast<float>(pb);
            k.start_folio = static_cast<float>(a.folio);
            k.end_folio = static_cast<float>(b.folio);
        };
        const int units_per_folio[3] = {27, 27, 26};
        int relay = 0;
        for (int f = 0; f < 3; ++f) {
            cell& q = s->at(f, 0, 0);
            q.symbol = supply;
            q.orientation = 0;
            q.instance = ++instance;
            q.functional_name = "QS" + std::to_string(f + 1);
            ++components;
            spot bus{q.instance, f, 0, 0}, neutral = bus;
            int bus_point = 14, neutral_point = 7;
            for (int u = 0; u < units_per_folio[f]; ++u) {
                const std::string name = "KA" + std::to_string(++relay);
                const spot sb = place(f, push_button, "SB" + std::to_string(relay));
                const spot hold = place(f, contact, name);
                const spot k = place(f, coil, name);
                place(f, contact, name); // a spare contact of the relay, not wired
                wire(bus, bus_point, sb, 1);
                wire(sb, 1, hold, 1);
                wire(sb, 2, hold, 2);
                wire(hold, 2, k, 1);
                wire(k, 2, neutral, neutral_point);
                bus = sb;
                bus_point = 1;
                neutral = k;
                neutral_point = 2;
                if (relay == 40) {
                    button_folio = sb.folio;
                    button_column = sb.column;
                    button_row = sb.row;
                }
            }
        }
        s->conductor_count = row;
        number_equipotentials(*s, symbols);
    }
};

void BM_EnterSimulation(benchmark::State& state) {
    plant p;
    message_table messages;
    scripted_prompt prompt;
    simulator sim(*p.s, p.symbols, messages, prompt);
    for (auto _ : state) {
        sim.enter();
        benchmark::DoNotOptimize(p.s->instance_table[1][0]);
        state.PauseTiming();
        sim.leave();
        state.ResumeTiming();
    }
    state.counters["components"] = p.components;
    state.counters["conductors"] = p.s->conductor_count;
}
BENCHMARK(BM_EnterSimulation)->Unit(benchmark::kMicrosecond);

// One operator action: a press and a release of a start button alternately, each a full
// settle loop with colours, short-circuit check and bookkeeping.
void BM_OperatorAction(benchmark::State& state) {
    plant p;
    message_table messages;
    scripted_prompt prompt;
    simulator sim(*p.s, p.symbols, messages, prompt);
    sim.enter();
    int action = 1;
    for (auto _ : state) {
        sim.operator_action_at(p.button_folio, p.button_column, p.button_row, action, 1);
        action = 1 - action;
    }
    state.counters["components"] = p.components;
    state.counters["conductors"] = p.s->conductor_count;
}
BENCHMARK(BM_OperatorAction)->Unit(benchmark::kMicrosecond);

// Numbering every equipotential from scratch.
void BM_NumberEquipotentials(benchmark::State& state) {
    plant p;
    for (auto _ : state)
        benchmark::DoNotOptimize(number_equipotentials(*p.s, p.symbols));
}
BENCHMARK(BM_NumberEquipotentials)->Unit(benchmark::kMicrosecond);

// Routing every conductor of the plant, one after the other, each round the components
// and clear of the other equipotentials already drawn: the time is per conductor.
void BM_RouteConductor(benchmark::State& state) {
    plant p;
    schematic routed = *p.s;
    for (auto _ : state) {
        state.PauseTiming();
        routed = *p.s;
        state.ResumeTiming();
        for (int k = 1; k <= routed.conductor_count; ++k)
            reroute(routed, k);
    }
    state.SetItemsProcessed(state.iterations() * p.s->conductor_count);
    int clean = 0;
    for (int k = 1; k <= routed.conductor_count; ++k)
        clean += route_faults(routed, k).empty() ? 1 : 0;
    state.counters["conductors"] = routed.conductor_count;
    state.counters["clean"] = clean;
}
BENCHMARK(BM_RouteConductor)->Unit(benchmark::kMillisecond);

} // namespace
