#pragma once
// The expected behaviour of an exercise, written from the teacher's own run of its
// solution: each press, release, second and sensor setting becomes a scenario step, and
// what it changed follows it as expectations ("expect KM1 on"). A press and its release
// that changed nothing more become one click. The teacher then reads and edits the text.
//
// How a window drives it, in simulation: start() once the simulation is entered; after
// each operator action on a cell operated(); after each second of the tick ticked(); then,
// after any of those and after a sensor panel changed a value, settled() with the events
// the simulator reported.

#include "simulator/simulation.h"
#include "teaching/scenario.h"

#include <optional>
#include <string>
#include <vector>

namespace pelor {

class behaviour_recorder {
  public:
    behaviour_recorder(const schematic& s, const std::vector<symbol_definition>& table,
                       const simulator& sim);

    // The states at the start: one expectation per coil, lamp, motor and transformer.
    void start();
    // The operator pressed (or released) the component of a cell, with the right button or not.
    void operated(const grid_place& at, bool press, bool right);
    // One second of the temporisation tick went by.
    void ticked();
    // The circuit settled after what came before: sensor changes, then what changed.
    void settled(const std::vector<sim_event>& events);

    // The scenario so far, one step per line.
    std::string text() const;

  private:
    struct watched {
        std::string name; // as the scenario writes it: the name's key, or "@f,c,r"
        std::vector<grid_place> cells;
        bool motor = false;
        std::string last; // "on", "off", "forward", "reverse", "stopped"
    };
    std::string state_word(const watched& w) const;
    std::string step_name(const grid_place& at, const char* verb) const;
    void flush_ticks();
    void add(std::string line, bool expectation);

    const schematic& s_;
    const std::vector<symbol_definition>& table_;
    const simulator& sim_;
    std::vector<watched> watched_;
    std::vector<std::string> lines_;
    int pending_ticks_ = 0;
    // A press written as the last step, and the release that may turn it into a click.
    std::optional<std::size_t> press_line_;
    std::optional<std::string> pending_release_;
    std::vector<int> temperatures_; // zones 1..3
    std::vector<int> levels_;       // tanks 1..3
    std::vector<std::pair<std::string, int>> pressures_;
};

} // namespace pelor
