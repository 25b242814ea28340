#pragma once
// Running a scenario on a schematic: the operator's steps through the simulator, and each
// expectation judged on what the simulation shows, explained in French as a teacher would
// ("Après « appui sur S2 » : KM1 devrait être attiré, il est au repos.").

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/schematic.h"
#include "simulator/simulation.h"
#include "teaching/diagnosis.h"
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
    std::string message;  // the whole verdict: where, the cause first when known, what
    // Why, when it is known: a short circuit, wiring fault or oscillation the simulation
    // reported at or before this step (in its own words), else what cuts the component's
    // feed or keeps it fed.
    std::string explanation;
    std::vector<std::string> cause_components; // the components the explanation names
    bool met = false;
    bool counted = true;            // false for a step that could not be done (a missing component)
    std::vector<grid_place> places; // the components concerned, then those of the cause
};

// The mark a copy earns: the expectations met before its first miss, the opening ones left
// out (those a schematic left at rest meets too: "off", "stopped", "no_event" before the
// first expectation of anything happening), so that a copy never wired earns nothing and a
// copy that does more of the job earns more.
struct scenario_mark {
    int score = 0, out_of = 0;
};
// The number of opening expectations of a scenario, those left out of the mark.
int opening_expectations(const std::vector<scenario_step>& steps);

struct scenario_outcome {
    int met = 0, total = 0; // expectations only
    scenario_mark mark;
    std::vector<expectation_result> results; // expectations and steps that could not be done
    bool passed() const { return met == total && first_problem() == nullptr; }
    // The first thing that went wrong, for a one-line report; null when all is met.
    const expectation_result* first_problem() const;
};

// Whether an operator works the component with the mouse (push buttons, switches,
// selectors, detectors...).
bool operator_component(const symbol_definition& d);

// The cells of every component of a name (its name_key), in grid order.
std::vector<grid_place> cells_with_name(const schematic& s, const std::string& key);
// The cell a press, release, click or pressure step acts on: the first of its name that an
// operator can work (a sensor for a pressure), or the cell it names.
std::optional<grid_place> step_target(const schematic& s,
                                      const std::vector<symbol_definition>& table,
                                      const scenario_step& step);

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
    // Judges an expectation now, with the events seen so far.
    expectation_result judge(const scenario_step& expect);

    // Runs every step, expectations judged in turn.
    scenario_outcome run(const std::vector<scenario_step>& steps);

    // Events of the last operator step (or of the start).
    const std::vector<sim_event>& last_events() const { return events_; }

    // A step as the verdicts name it: "appui sur S2", "attente de 3 s".
    std::string step_phrase(const scenario_step& step) const;

  private:
    std::vector<grid_place> cells_named(const std::string& key) const;
    const symbol_definition* symbol_at(const grid_place& p) const;
    int state_at(const grid_place& p) const;
    std::string state_words(const grid_place& p, int state) const;
    std::string message(int n) const { return messages_.message(n); }
    // What the simulation reported: the event's words on one line.
    static std::string said(const sim_event& e);
    // The first event seen so far that no expectation asked for.
    const sim_event* first_unasked_event() const;
    void explain(expectation_result& r, const grid_place& principal, const std::string& how);

    schematic& s_;
    const std::vector<symbol_definition>& table_;
    const message_table& messages_;
    scripted_prompt prompt_; // unanswered questions: No, the simulation goes on
    std::unique_ptr<simulator> sim_;
    std::vector<sim_event> events_;
    // Every event since the start, and whether an expectation asked for it.
    struct seen_event {
        sim_event event;
        bool asked = false;
    };
    std::vector<seen_event> history_;
    std::string after_;        // the last operator step, as written
    std::string after_phrase_; // the same in words
};

} // namespace pelor
