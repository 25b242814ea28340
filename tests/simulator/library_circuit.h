#pragma once
// Textbook circuits drawn with the shipped library: components by their library index,
// conductors from terminal label to terminal label ("A1", "13", "U"), as a pupil wires
// them. The library comes from the program home the build assembles.

#include "simulator/circuit_builder.h"
#include "symbols/connection_labels.h"
#include "symbols/library.h"
#include "symbols/symbole.h"

#include <filesystem>
#include <stdexcept>

namespace pelor::test {

// Shipped symbols the simulator tests use, by their library index.
namespace lib {
inline constexpr int mains_1ph = 0;   // L (231 at 14) and N (50 at 7)
inline constexpr int mains_3ph_n = 1; // L1, L2, L3, N
inline constexpr int transformer_230_24 = 6;
inline constexpr int transformer_400_24 = 7;
inline constexpr int converter = 8;
inline constexpr int dc_supply_out = 9;
inline constexpr int dc_supply_in = 10;
inline constexpr int push_no = 25;
inline constexpr int push_nc = 26;
inline constexpr int switch_no = 28;
inline constexpr int two_way = 30; // L common, "1" at rest, "2" operated
inline constexpr int contact_no = 40;
inline constexpr int contact_nc = 41;
inline constexpr int power_contacts = 43;
inline constexpr int coil_24_ac = 50;
inline constexpr int coil_24_acdc = 51;
inline constexpr int coil_24_polarised = 52;
inline constexpr int coil_230 = 53;
inline constexpr int contactor_230 = 54;
inline constexpr int contactor_400 = 55;
inline constexpr int timer_coil_230 = 85;
inline constexpr int on_delay_no = 87; // 67-68
inline constexpr int on_delay_nc = 88; // 55-56
inline constexpr int polarised_relay = 58;
inline constexpr int lamp_24 = 62;
inline constexpr int lamp_230 = 63;
inline constexpr int flashing_lamp_230 = 64;
inline constexpr int motor_3ph = 70;
inline constexpr int motor_part_winding = 71;
inline constexpr int motor_two_speed = 72;
inline constexpr int motor_dahlander = 73;
inline constexpr int motor_star_delta = 74;
inline constexpr int pressure_switch_falling = 97; // closes on falling pressure
inline constexpr int passage_detector = 100;
} // namespace lib

// The messages of the program home the build assembles.
inline const message_table& shipped_messages() {
    static const message_table m = [] {
        message_table t;
        t.read_messages(std::filesystem::path(PELOR_TEST_HOME) / "texte.rst", 1,
                        last_trazel_message);
        return t;
    }();
    return m;
}

inline std::vector<symbol_definition> shipped_symbols() {
    const std::filesystem::path home = PELOR_TEST_HOME;
    return load_trazel_library(home, home / "Initiation").table;
}

class library_circuit : public circuit {
  public:
    library_circuit() : circuit(shipped_symbols()) {
        load_messages(std::filesystem::path(PELOR_TEST_HOME) / "texte.rst");
    }

    // The connection position of the terminal labelled `label` on a placed component.
    int point(const part& p, const std::string& label) {
        const cell& c = tables().at(p.folio, p.column, p.row);
        const symbol_definition& d = symbols().at(c.symbol);
        for (int k = 1; k <= 16; ++k)
            if (trim_blanks(d.terminal_labels[k]) == label)
                return c.orientation == 1 ? vertical_position(k) : k;
        // Lamps, the bell and the buzzer write X1 and X2 as texts of their drawing (a
        // terminal label beginning with X would take a rank): the mark names the point.
        for (int k : d.connection_list) {
            if (k == 0) break;
            const int at = c.orientation == 1 ? vertical_position(k) : k;
            if (connection_label(d, c.orientation, c.rank, at) == label) return at;
        }
        throw std::logic_error("no terminal " + label + " on " + d.description);
    }

    // A conductor between two labelled terminals.
    void link(const part& x, const std::string& a, const part& y, const std::string& b) {
        wire(x, point(x, a), y, point(y, b));
    }

  private:
    static std::string trim_blanks(std::string s) {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        while (!s.empty() && s.front() == ' ')
            s.erase(s.begin());
        return s;
    }
};

} // namespace pelor::test
