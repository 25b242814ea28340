#pragma once
// Running a scenario on a schematic: the operator's steps through the simulator, and each
// expectation judged on what the simulation shows, explained in French as a teacher would
// ("Après « appui sur S2 » : KM1 devrait être attiré, il est au repos.").

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/schematic.h"
#include "simulator/simulation.h"
#include "teaching/scenario.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelor {

struct expectation_result {
    int line = 0;         // the expectation's line
    std::string after;    // the operator's step it follows; empty at the start
    std::string expect;   // the expectation as written
    std::string expected; // what should be seen ("attiré", "un court-circuit", ...)
    std::string actual;   // what is seen
    std::string message;  // the whole sentence
    bool met = false;
    bool counted = true;            // false for a step that could not be done (a missing component)
    std::vector<grid_place> places; // the components concerned
};

struct scenario_outcome {
    int met = 0, total = 0;                  // expectations only
    std::vector<expectation_result> results; // expectations and steps that could not be done
    bool passed() const { return met == total; }
    // The first thing that went wrong, for a one-line report; null when all is met.
    const expectation_result* first_problem() const;
};

class scenario_runner {
  public:
    scenario_runner(schematic& s, const std::vector<symbol_definition>& table,
                    const message_table& messages);

    simulator& sim() { return *sim_; }
    // Enters simulation; the events of the start are those the first expectations see.
    void start();
    // Does an operator step (not an expectation); false when the component it names is not
    // in the schematic, in which case nothing is done.
    bool perform(const scenario_step& step);
    // The cell a press, release, click or pressure step acts on, if the schematic has one.
    std::optional<grid_place> target_of(const scenario_step& step) const;
    // Judges an expectation now.
    expectation_result judge(const scenario_step& expect) const;

    // Runs every step, expectations judged in turn.
    scenario_outcome run(const std::vector<scenario_step>& steps);

    // Events of the last operator step (or of the start).
    const std::vector<sim_event>& last_events() const { return events_; }

    // A step as the verdicts name it: "appui sur S2", "attente de 3 s".
    std::string step_phrase(const scenario_step& step) const;

  private:
    std::vector<grid_place> cells_named(const std::string& name) const;
    const symbol_definition* symbol_at(const grid_place& p) const;
    int state_at(const grid_place& p) const;
    std::string state_words(const grid_place& p, int state) const;
    std::string message(int n) const { return messages_.message(n); }

    schematic& s_;
    const std::vector<symbol_definition>& table_;
    const message_table& messages_;
    scripted_prompt prompt_; // unanswered questions: No, the simulation goes on
    std::unique_ptr<simulator> sim_;
    std::vector<sim_event> events_;
    std::string after_;        // the last operator step, as written
    std::string after_phrase_; // the same in words
};

} // namespace pelor
