#pragma once
// The simulator target's input: a schematic described compactly (custom symbols, cells,
// conductors) and the operator's actions, as bytes. Any bytes describe some schematic whose
// tables keep the ranges a file read leaves them in; real circuits (the shipped courses)
// are written the same way to seed the fuzzer.

#include "fuzz_support.h"

#include <array>
#include <string>
#include <vector>

namespace pelor::fuzz {

struct circuit_input {
    // Symbols of a custom library at entries 200.. (values as any .syp may hold them).
    struct custom_symbol {
        int mode = 0, sub_kind = 0;
        std::array<int, 8> points{}; // 0..18
        int rated_voltage = 0, current_kind = 0, sensor_kind = 0, preset = 0;
    };
    struct placed_cell {
        int folio = 0, column = 0, row = 0;
        int symbol = -1; // 0..200 library, 200.. custom
        int orientation = 0;
        int instance = 0;            // 0..400
        std::string name;            // up to 5 characters
        int preset = 0;              // 16-bit
        std::array<int, 8> values{}; // connection positions as drawn, 0..16
    };
    struct wire {
        int from_cell = 0, from_point = 0; // a cell index, or past the cells an instance
        int to_cell = 0, to_point = 0;     // points 0..18
        float equipotential = 0;           // kept when the conductors are not renumbered
    };
    enum op : int {
        press,
        release,
        click,
        action_at, // world x, y (tenths), action, button
        tick,      // count
        temperature,
        pressure,
        blink,
        leave_and_enter,
        answer, // the answer to the next questions
        op_count
    };
    struct action {
        int what = press;
        int a = 0, b = 0, c = 0, d = 0;
    };

    std::vector<custom_symbol> customs; // at most 8
    bool renumber = true;
    std::vector<placed_cell> cells; // at most 255
    std::vector<wire> wires;        // at most 400
    std::vector<action> actions;
};

circuit_input read_circuit_input(input& in);
bytes write_circuit_input(const circuit_input& c);

// The names of the pool a cell may take by one byte; shared names make components act
// together.
const std::vector<std::string>& name_pool();

} // namespace pelor::fuzz
