// The simulator on a schematic built from the input: cells of the shipped library and of a
// custom library of any behaviour, names shared or not, presets, conductors between
// connection points (numbered as the editor numbers them, or carrying whatever a file
// held), then the operator's presses and releases, ticks, temperatures, pressures, the
// flashing, leaving and entering again, and answers to the short-circuit question. Every
// call ends; the simulation never changes the drawing, and what it reports stays within
// its tables.
//
// Input: see simulator_input.h.

#include "../simulator_input.h"

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "editor/equipotentials.h"
#include "simulator/simulation.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"

#include <cmath>
#include <memory>

using namespace pelor;
using namespace pelor::fuzz;

namespace {

// The shipped table with the input's custom symbols from the first custom entry on, then an
// end record. One table serves every input: what one input wrote there is put back as it
// was shipped before the next (copying the whole table for each input would take most of
// the time).
class custom_table {
  public:
    custom_table() : table_(shipped_table()) {}
    custom_table(const custom_table&) = delete;
    ~custom_table() { restore(); }

    const std::vector<symbol_definition>&
    with(const std::vector<circuit_input::custom_symbol>& customs) {
        restore();
        int k = custom_first_entry;
        for (const auto& c : customs) {
            symbol_definition d = blank_symbol();
            d.behaviour_mode = c.mode;
            d.sub_kind = c.sub_kind;
            for (std::size_t p = 0; p < c.points.size(); ++p)
                d.connection_list[p] = c.points[p];
            d.params[param_rated_voltage] = c.rated_voltage;
            d.params[param_current_kind] = c.current_kind;
            d.params[param_sensor_kind] = c.sensor_kind;
            d.params[param_library_section] = custom_library_section;
            d.default_preset = c.preset;
            d.description = "PERSO";
            sanitize_symbol(d); // as every symbol read from a file
            table_[static_cast<std::size_t>(k++)] = std::move(d);
        }
        table_[static_cast<std::size_t>(k)] = make_end_record();
        written_ = k + 1;
        return table_;
    }

  private:
    void restore() {
        const auto& shipped = shipped_table();
        for (int k = custom_first_entry; k < written_; ++k)
            table_[static_cast<std::size_t>(k)] = shipped[static_cast<std::size_t>(k)];
        written_ = custom_first_entry;
    }

    std::vector<symbol_definition> table_;
    int written_ = custom_first_entry;
};

schematic schematic_of(const circuit_input& in) {
    schematic s;
    for (const auto& x : in.cells) {
        cell& c = s.at(x.folio, x.column, x.row);
        c.symbol = x.symbol;
        c.orientation = x.orientation;
        for (int k = 0; k < 8; ++k)
            c.cell_values[static_cast<std::size_t>(k + 1)] = x.values[static_cast<std::size_t>(k)];
        c.instance = x.instance;
        c.functional_name = x.name;
        c.preset = x.preset;
    }
    auto end_of = [&](int cell_index, float& instance, float& folio) {
        if (cell_index < static_cast<int>(in.cells.size())) {
            const auto& x = in.cells[static_cast<std::size_t>(cell_index)];
            instance = static_cast<float>(x.instance);
            folio = static_cast<float>(x.folio);
        } else {
            instance = static_cast<float>(cell_index); // a reference to no placed cell
            folio = 0;
        }
    };
    int row = 0;
    for (const auto& w : in.wires) {
        conductor& k = s.conductor_table[static_cast<std::size_t>(++row)];
        end_of(w.from_cell, k.start_instance, k.start_folio);
        end_of(w.to_cell, k.end_instance, k.end_folio);
        k.start_point = static_cast<float>(w.from_point);
        k.end_point = static_cast<float>(w.to_point);
        k.equipotential = w.equipotential;
    }
    s.conductor_count = row > 0 ? row : -1;
    return s;
}

// What the simulation may change: the states, potentials and colours, never the drawing.
struct drawing {
    cell_grid_t cells;
    std::array<conductor, max_conductor + 1> conductors;
    explicit drawing(const schematic& s) : cells(s.cell_grid), conductors(s.conductor_table) {
        for (auto& c : conductors)
            c.colour = 0;
    }
    // Compared in place, without copying the schematic's tables.
    bool same_as(const schematic& s) const {
        if (!(s.cell_grid == cells)) return false;
        for (std::size_t i = 0; i < conductors.size(); ++i) {
            conductor c = s.conductor_table[i];
            c.colour = 0;
            if (!(c == conductors[i])) return false;
        }
        return true;
    }
};

void check_state(const simulator& sim, const schematic& s) {
    const simulation_state& st = sim.state();
    FUZZ_CHECK(st.pass_count >= 0 && st.pass_count <= 21);
    FUZZ_CHECK(st.placed_count >= 0 && st.placed_count <= folio_count * grid_columns * grid_rows);
    FUZZ_CHECK(st.sound_wanted >= 0 && st.sound_wanted <= 8);
    for (int i = 0; i <= max_instance; ++i) {
        const auto& points = st.coil_point_table[static_cast<std::size_t>(i)];
        FUZZ_CHECK(points[1] >= 0 && points[1] <= 16 && points[2] >= 0 && points[2] <= 16);
        FUZZ_CHECK(s.instance_table[static_cast<std::size_t>(i)][20] >= -1);
    }
    for (const conductor& c : s.conductor_table)
        FUZZ_CHECK(c.colour >= 0 && c.colour <= 0xFFFFFF && c.colour == std::floor(c.colour));
    for (int e : st.highlight.equipotentials)
        FUZZ_CHECK(e >= 0 && e <= max_equipotential);
    for (int i : st.highlight.instances)
        FUZZ_CHECK(i >= 0 && i <= max_instance);
    for (const sim_event& e : st.events) {
        if (e.what == sim_event::kind::fault) FUZZ_CHECK(e.fault >= 1 && e.fault <= 12);
        for (int q : e.equipotentials)
            FUZZ_CHECK(q >= 0 && q <= max_equipotential);
    }
    for (int zone = 1; zone <= 3; ++zone)
        FUZZ_CHECK(sim.temperature(zone) >= -20 && sim.temperature(zone) <= 60);
}

// After leaving (the drawing is compared here rather than after every action: comparing it
// took a third of the time, and a change would last until here).
void check_left(const simulator& sim, const schematic& s, const drawing& before) {
    FUZZ_CHECK(before.same_as(s));
    FUZZ_CHECK(!sim.simulating() && !sim.tick_timer_running());
    for (const auto& row : s.instance_table)
        for (std::size_t k = 0; k < row.size(); ++k)
            FUZZ_CHECK(row[k] == (k == 20 ? -1 : 0));
    for (const conductor& c : s.conductor_table)
        FUZZ_CHECK(c.colour == 0);
    for (int p : sim.state().potential_table)
        FUZZ_CHECK(p == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const circuit_input c = read_circuit_input(in);
    static custom_table tables;
    const std::vector<symbol_definition>& table = tables.with(c.customs);
    static const message_table messages;
    schematic s = schematic_of(c);
    if (c.renumber) number_equipotentials(s, table);
    compact_conductors(s); // as the simulator does on entering

    scripted_prompt prompt;
    simulator sim(s, table, messages, prompt);
    const drawing before(s);
    sim.enter();
    check_state(sim, s);

    auto cell_of = [&](int index) -> const circuit_input::placed_cell* {
        if (c.cells.empty()) return nullptr;
        return &c.cells[static_cast<std::size_t>(index) % c.cells.size()];
    };
    for (const circuit_input::action& a : c.actions) {
        const auto* x = cell_of(a.a);
        const int button = 1 + (a.b & 1);
        switch (a.what) {
        case circuit_input::press:
        case circuit_input::release:
        case circuit_input::click:
            if (!x) break;
            if (a.what != circuit_input::release)
                sim.operator_action_at(x->folio, x->column, x->row, 1, button);
            if (a.what != circuit_input::press)
                sim.operator_action_at(x->folio, x->column, x->row, 0, button);
            break;
        case circuit_input::action_at:
            sim.operator_action(a.a / 10.0, a.b / 10.0, a.c, a.d);
            break;
        case circuit_input::tick:
            // As the window's one-second timer: only while it runs.
            for (int k = 0; k <= a.a % 8 && sim.tick_timer_running(); ++k) {
                sim.tick();
                (void)sim.take_tick_restart();
            }
            break;
        case circuit_input::temperature:
            sim.set_temperature(a.a, a.b);
            break;
        case circuit_input::pressure:
            if (x) sim.set_pressure(x->folio, x->column, x->row, a.b % 101);
            break;
        case circuit_input::blink:
            for (int k = 0; k <= a.b % 4; ++k)
                sim.blink();
            break;
        case circuit_input::leave_and_enter:
            sim.leave();
            check_left(sim, s, before);
            sim.enter();
            break;
        case circuit_input::answer:
            prompt.fallback = a.a & 1;
            break;
        }
        // The operator chose to stop after a short circuit: the window leaves.
        if (sim.stop_requested() && sim.simulating()) sim.leave();
        check_state(sim, s);
        (void)sim.take_events();
        if (!sim.simulating()) sim.enter();
    }
    sim.leave();
    check_left(sim, s, before);
    return 0;
}
