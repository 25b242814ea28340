#pragma once
// Builds small schematics in code for the simulator tests: a symbol table of the kinds of
// components the tests need, cells placed by folio, column and row, conductors from point
// to point, then the equipotentials numbered as the editor numbers them.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/schematic.h"
#include "editor/routing.h"
#include "editor/equipotentials.h"
#include "simulator/simulation.h"
#include "symbols/symbol_file.h"
#include "symbols/symbole.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelor::test {

// Indices of the test symbol table.
enum test_symbol : int {
    mains_supply,  // mode 5: 14 -> 231, 2 -> 232, 6 -> 233, 7 -> 50
    push_no,       // push button, normally open (1-2)
    push_nc,       // push button, normally closed (1-2)
    lamp_230,      // lamp, coil points 1-2, prefix "H"
    coil_230,      // contactor coil 230 V, 1-2, prefix "KM"
    contact_no,    // contact, normally open (1-2)
    contact_nc,    // contact, normally closed (1-2)
    switch_no,     // switch, latching (1-2)
    transformer,   // 230 V primary 1-8, secondary 2 (241) - 7 (242)
    coil_24_ac,    // 24 V coil, alternating only, 1-2
    converter,     // 24 V alternating in 1-8, direct out 2 (+) - 7 (-)
    coil_24_pol16, // polarised 24 V coil, mode 16
    two_way,       // two-way switch: common 1, position 0 to 14, position 1 to 6
    impulse_coil,  // impulse relay coil 230 V, prefix "TE" (reset before each action)
    impulse_contact,
    on_delay_no,       // sub-kind 11
    off_delay_no,      // sub-kind 13
    motor_3,           // three-terminal motor, mode 6 (15, 3, 10)
    motor_6,           // six winding ends, mode 25 (15, 3, 10 / 16, 4, 12)
    neutral_bar,       // mode 51: 2 -> 50
    coil_24_pol1,      // polarised 24 V coil, mode 1
    coil_24_pol27,     // polarised 24 V coil, mode 27
    coil_400,          // 400 V receptor, 1-2
    motor_two_winding, // mode 14
    receptor_230,      // resistive receptor mode 19, 230 V (8-1)
    temp_sensor,       // temperature sensor, switch of sub-kind 5, sensor kind 1
    pressure_sensor,   // pressure sensor, switch of sub-kind 5, sensor kind 4
    diode_pair,        // two-diode element
    coil_24_acdc,      // 24 V coil, alternating or direct current (current kind 1)
    motor_dahlander,   // mode 7: 1U 1V 1W at 15, 3, 10; 2U 2V 2W at 16, 4, 12
    lamp_400,          // 400 V lamp, prefix "H" (a receptor, not a coil)
    symbol_count
};

struct part {
    int instance = 0;
    int folio = 0, column = 0, row = 0;
};

class circuit {
  public:
    circuit();
    // A circuit over another symbol table (the shipped library, say).
    explicit circuit(std::vector<symbol_definition> table);

    // Places symbol `sym` at (folio, column, row) with a functional name and a preset,
    // horizontal (orientation 0) or vertical (1).
    part place(int sym, int folio, int column, int row, const std::string& name, int preset = 0,
               int orientation = 0);
    // A conductor from point a of x to point b of y.
    void wire(const part& x, int a, const part& y, int b);

    // Numbers the equipotentials and enters simulation.
    simulator& start();

    void press(const part& p, int button = 1);
    void release(const part& p, int button = 1);
    void click(const part& p, int button = 1);
    int state(const part& p) const;
    // The code on the equipotential at point k of p.
    int code(const part& p, int k) const;
    std::vector<sim_event> events() { return sim().take_events(); }
    std::vector<int> fault_messages();

    // The messages shown by the simulation (empty texts until loaded).
    void load_messages(const std::filesystem::path& file) {
        messages_.read_messages(file, 1, last_trazel_message);
    }

    schematic& tables() { return *s_; }
    const std::vector<symbol_definition>& symbols() const { return symbols_; }
    simulator& sim() { return *sim_; }
    scripted_prompt& prompt() { return prompt_; }

  private:
    std::unique_ptr<schematic> s_;
    std::vector<symbol_definition> symbols_;
    message_table messages_;
    scripted_prompt prompt_;
    std::unique_ptr<simulator> sim_;
    int next_instance_ = 1;
};

// ---- implementation ----

namespace detail {

inline symbol_definition make(int mode, int sub, std::initializer_list<int> points,
                              const char* prefix, int rated = 0, int current = 0) {
    symbol_definition d = blank_symbol();
    d.behaviour_mode = mode;
    d.sub_kind = sub;
    int k = 0;
    for (int p : points)
        d.connection_list[k++] = p;
    d.name_prefixes[0] = prefix;
    d.params[param_rated_voltage] = rated;
    d.params[param_current_kind] = current;
    d.params[param_library_section] = 1;
    d.description = prefix;
    return d;
}

} // namespace detail

inline std::vector<symbol_definition> test_symbols() {
    std::vector<symbol_definition> t(401, blank_symbol());
    using detail::make;
    t[mains_supply] = make(5, 0, {14, 2, 6, 7}, "QS");
    t[push_no] = make(0, 3, {1, 2}, "SB");
    t[push_nc] = make(0, 4, {1, 2}, "SB");
    t[lamp_230] = make(1, 1, {1, 2}, "HL", 230);
    t[coil_230] = make(1, 1, {1, 2}, "KM", 230);
    t[contact_no] = make(0, 0, {1, 2}, "KM");
    t[contact_nc] = make(0, 2, {1, 2}, "KM");
    t[switch_no] = make(0, 5, {1, 2}, "SA");
    t[transformer] = make(3, 0, {1, 8, 2, 7}, "TC");
    t[coil_24_ac] = make(1, 1, {1, 2}, "KA", 24, 0);
    t[converter] = make(12, 0, {1, 8, 2, 7}, "UC");
    t[coil_24_pol16] = make(16, 1, {1, 2}, "KA", 24, 2);
    t[two_way] = make(0, 7, {1, 14, 6}, "SA");
    t[impulse_coil] = make(1, 1, {1, 2}, "TE", 230);
    t[impulse_contact] = make(0, 10, {1, 2}, "TE");
    t[on_delay_no] = make(0, 11, {1, 2}, "KA");
    t[off_delay_no] = make(0, 13, {1, 2}, "KA");
    t[motor_3] = make(6, 0, {15, 3, 10}, "MA");
    t[motor_6] = make(25, 0, {15, 3, 10, 16, 4, 12}, "MA");
    t[neutral_bar] = make(51, 0, {2}, "NB");
    t[coil_24_pol1] = make(1, 1, {1, 2}, "KA", 24, 2);
    t[coil_24_pol27] = make(27, 1, {1, 2}, "KA", 24, 2);
    t[coil_400] = make(1, 1, {1, 2}, "KM", 400);
    t[motor_two_winding] = make(14, 0, {15, 3, 10, 16, 4, 12}, "MA");
    t[receptor_230] = make(19, 0, {8, 1}, "RE", 230);
    t[temp_sensor] = make(0, 5, {1, 2}, "ST");
    t[temp_sensor].params[param_sensor_kind] = 1;
    t[pressure_sensor] = make(0, 5, {1, 2}, "SP");
    t[pressure_sensor].params[param_sensor_kind] = 4;
    t[coil_24_acdc] = make(1, 1, {1, 2}, "KA", 24, 1);
    t[diode_pair] = make(0, 20, {1, 2, 3, 4}, "VD");
    t[motor_dahlander] = make(7, 0, {15, 3, 10, 16, 4, 12}, "MA");
    t[lamp_400] = make(1, 1, {1, 2}, "HL", 400);
    return t;
}

inline circuit::circuit() : circuit(test_symbols()) {}

inline circuit::circuit(std::vector<symbol_definition> table)
    : s_(std::make_unique<schematic>()), symbols_(std::move(table)) {
    sim_ = std::make_unique<simulator>(*s_, symbols_, messages_, prompt_);
}

inline part circuit::place(int sym, int folio, int column, int row, const std::string& name,
                           int preset, int orientation) {
    cell& c = s_->at(folio, column, row);
    if (c.symbol >= 0) throw std::logic_error("cell already occupied");
    c.symbol = sym;
    c.orientation = orientation;
    for (int k = 0; k < 8; ++k) {
        const int p = symbols_[sym].connection_list[k];
        c.cell_values[k + 1] = orientation == 1 ? vertical_position(p) : p;
    }
    c.instance = next_instance_++;
    c.functional_name = name;
    c.preset = preset;
    return {c.instance, folio, column, row};
}

inline void circuit::wire(const part& x, int a, const part& y, int b) {
    const int row = s_->conductor_count < 1 ? 1 : s_->conductor_count + 1;
    conductor& k = s_->conductor_table.at(row);
    k.start_instance = static_cast<float>(x.instance);
    k.start_point = static_cast<float>(a);
    k.end_instance = static_cast<float>(y.instance);
    k.end_point = static_cast<float>(b);
    k.start_folio = static_cast<float>(x.folio);
    k.end_folio = static_cast<float>(y.folio);
    s_->conductor_count = row;
    // Routed as the editor routes it, so that a saved circuit shows its conductors.
    reroute(*s_, row);
}

inline simulator& circuit::start() {
    number_equipotentials(*s_, symbols_);
    sim_->enter();
    return *sim_;
}

inline void circuit::press(const part& p, int button) {
    sim_->operator_action_at(p.folio, p.column, p.row, 1, button);
}
inline void circuit::release(const part& p, int button) {
    sim_->operator_action_at(p.folio, p.column, p.row, 0, button);
}
inline void circuit::click(const part& p, int button) {
    press(p, button);
    release(p, button);
}

inline int circuit::state(const part& p) const {
    return sim_->state_of(p.instance);
}

inline int circuit::code(const part& p, int k) const {
    return sim_->code_of_equipotential(s_->instance_table[p.instance][k]);
}

inline std::vector<int> circuit::fault_messages() {
    std::vector<int> out;
    for (const sim_event& e : sim_->take_events())
        if (e.what == sim_event::kind::fault) out.push_back(e.message);
    return out;
}

// Reference circuits shared by the engine tests and the command-line tests.

// A mains supply at the top left of folio 1: 14 -> 231, 2 -> 232, 6 -> 233, 7 -> neutral.
inline part mains(circuit& c) {
    return c.place(mains_supply, 0, 0, 0, "QS1");
}

// A 230 V lamp behind a push button.
struct lamp_and_button_parts {
    part q, s1, h1;
};
inline lamp_and_button_parts lamp_and_button(circuit& c) {
    const part q = mains(c);
    const part s1 = c.place(push_no, 0, 2, 1, "SB1");
    const part h1 = c.place(lamp_230, 0, 4, 1, "HL1");
    c.wire(q, 14, s1, 1);
    c.wire(s1, 2, h1, 1);
    c.wire(h1, 2, q, 7);
    return {q, s1, h1};
}

// A contactor held by its own contact, with stop (SB0) and start (SB1) buttons.
struct self_holding_parts {
    part q, stop, start, hold, coil;
};
inline self_holding_parts self_holding(circuit& c) {
    const part q = mains(c);
    const part stop = c.place(push_nc, 0, 2, 1, "SB0");
    const part start = c.place(push_no, 0, 4, 1, "SB1");
    const part hold = c.place(contact_no, 0, 4, 2, "KM1");
    const part coil = c.place(coil_230, 0, 6, 1, "KM1");
    c.wire(q, 14, stop, 1);
    c.wire(stop, 2, start, 1);
    c.wire(stop, 2, hold, 1);
    c.wire(start, 2, coil, 1);
    c.wire(hold, 2, coil, 1);
    c.wire(coil, 2, q, 7);
    return {q, stop, start, hold, coil};
}

} // namespace pelor::test
