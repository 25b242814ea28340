#pragma once
// Behaviour scenarios: the operator's steps of a simulation (press, release, click, tick,
// temperature, pressure, answer) and what must hold after them (expect ...), one step per
// line, "#" starting a comment. The same steps drive `trazel-cli simulate`.
//
//   press S2              release S2 right        click @1,3,2       tick 3
//   click Ze1:Q1
//   temperature 1 25      pressure B1 70          answer yes
//   expect KM1 on         expect H1 off           expect M1 forward  expect KM3 2
//   expect short_circuit  expect fault 4          expect no_event

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

struct scenario_step {
    int line = 0;                   // line of the scenario (or number of the step)
    std::vector<std::string> words; // the verb first
    const std::string& verb() const { return words.front(); }
    std::string text() const; // the step as written, words separated by one blank
};

// A step that cannot be understood; `line` names it.
class scenario_error : public std::runtime_error {
  public:
    scenario_error(int line, const std::string& what);
    int line() const { return line_; }

  private:
    int line_;
};

struct scenario_options {
    char separator = '\n'; // ';' for steps given on one command line
    bool allow_show = false;
    bool allow_expect = true;
};

// Splits and checks every step: verbs, numbers, buttons, expectation forms. Throws
// scenario_error ("ligne N : ...") for the first wrong one.
std::vector<scenario_step> parse_scenario(std::string_view text, const scenario_options& o = {});

// What an expectation on a component asks for.
struct component_expectation {
    enum class kind { on, off, forward, reverse, stopped, state };
    std::string name;
    kind what = kind::on;
    int state = 0; // for kind::state
};

// The components a step names: a functional name (compared by its name_key: "S2" finds
// "S 2" and "s2"), the part of a name that carries a terminal ("Ze1:Q1", the output Q1 of
// the programmable relay Ze1), or a cell "@F,C,R" counted from 1.
struct component_target {
    bool by_cell = false;
    std::string name;                   // the name's key
    std::string terminal;               // the terminal's key after ':', empty for none
    std::string written;                // the name or cell as the step writes it
    int folio = 0, column = 0, row = 0; // 0-based
};
component_target parse_target(const scenario_step& s, std::size_t k);

// A cell of the grid, 0-based.
struct grid_place {
    int folio = 0, column = 0, row = 0;
    bool operator==(const grid_place&) const = default;
    auto operator<=>(const grid_place&) const = default;
};

// A functional name as teachers and pupils mean it, whatever its letter case and blanks:
// "KM1", "km1" and "KM 1" all give "KM1".
std::string name_key(std::string_view name);

} // namespace pelor
