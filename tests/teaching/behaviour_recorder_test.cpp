// The expected behaviour written from the teacher's run of a solution: the steps as the
// teacher made them, what they changed, and a scenario that the solution passes.

#include "teaching/behaviour_recorder.h"
#include "editor/nets.h"
#include "teaching/class_fixture.h"
#include "teaching/grading.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

using namespace classroom;
namespace fs = std::filesystem;

// A teacher at the mouse: each action on a cell, then the states settle.
struct teacher {
    library_circuit& c;
    behaviour_recorder rec;
    explicit teacher(library_circuit& circuit)
        : c(circuit), rec(circuit.tables(), circuit.symbols(), circuit.sim()) {
        c.start();
        rec.start();
        rec.settled(c.events());
    }
    void act(const part& p, bool press, bool right = false) {
        c.sim().operator_action_at(p.folio, p.column, p.row, press ? 1 : 0, right ? 2 : 1);
        rec.operated({p.folio, p.column, p.row}, press, right);
        rec.settled(c.events());
    }
    void click(const part& p) {
        act(p, true);
        act(p, false);
    }
    void second() {
        c.sim().tick();
        rec.ticked();
        rec.settled(c.events());
    }
};

part named(library_circuit& c, const char* name, int mode) {
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < grid_columns; ++col)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = c.tables().at(f, col, r);
                if (x.symbol >= 0 && x.functional_name == name &&
                    (mode < 0 || c.symbols()[x.symbol].behaviour_mode == mode))
                    return {x.instance, f, col, r};
            }
    throw std::logic_error(name);
}

TEST(BehaviourRecorder, TheTeachersRunOfTheSolutionBecomesItsScenario) {
    library_circuit c;
    draw_ex04(c, start_stop{});
    teacher t(c);
    const part s1 = named(c, "S1", 0), s2 = named(c, "S2", 0);
    t.click(s2);
    t.second();
    t.second();
    t.act(s1, true);
    t.act(s1, false);
    EXPECT_EQ(t.rec.text(), "expect M1 stopped\n"
                            "expect KM1 off\n"
                            "expect H1 off\n"
                            "click S2\n"
                            "expect M1 forward\n"
                            "expect KM1 on\n"
                            "expect H1 on\n"
                            "tick 2\n"
                            "click S1\n"
                            "expect M1 stopped\n"
                            "expect KM1 off\n"
                            "expect H1 off\n");

    // The solution passes what was written from it; a copy that never holds does not.
    const auto steps = parse_scenario(t.rec.text());
    {
        library_circuit again;
        draw_ex04(again, start_stop{});
        number_equipotentials(again.tables(), again.symbols());
        scenario_runner run(again.tables(), again.symbols(), shipped_messages());
        EXPECT_TRUE(run.run(steps).passed());
    }
    {
        library_circuit wrong;
        start_stop s;
        s.hold = start_stop::hold_kind::none;
        draw_ex04(wrong, s);
        number_equipotentials(wrong.tables(), wrong.symbols());
        scenario_runner run(wrong.tables(), wrong.symbols(), shipped_messages());
        EXPECT_FALSE(run.run(steps).passed());
    }
}

TEST(BehaviourRecorder, APressThatChangesSomethingOnReleaseStaysAPress) {
    // Without a holding contact, KM1 drops when S2 is released.
    library_circuit c;
    start_stop s;
    s.hold = start_stop::hold_kind::none;
    draw_ex04(c, s);
    teacher t(c);
    const part s2 = named(c, "S2", 0);
    t.act(s2, true);
    t.second(); // held for a second: nothing changes
    t.act(s2, false);
    const std::string text = t.rec.text();
    EXPECT_NE(text.find("press S2\nexpect M1 forward\nexpect KM1 on\nexpect H1 on\ntick 1\n"
                        "release S2\nexpect M1 stopped\nexpect KM1 off\nexpect H1 off\n"),
              std::string::npos)
        << text;
}

TEST(BehaviourRecorder, EventsAndUnnamedComponents) {
    // No interlock: forward then reverse is a short circuit, recorded as expected.
    library_circuit c;
    reversing_control r;
    r.interlocks = reversing_control::locks::none;
    r.draw(c);
    // A lamp without a name, lit from the supply: named by its cell.
    const part q = named(c, "AL1", -1);
    const part h = c.place(lib::lamp_230, 1, 12, 8, "");
    c.wire(q, L1, h, c.point(h, "X1"));
    c.wire(h, c.point(h, "X2"), q, N);
    teacher t(c);
    t.click(named(c, "S2", 0));
    t.click(named(c, "S3", 0));
    const std::string text = t.rec.text();
    EXPECT_NE(text.find("expect @2,13,9 on\n"), std::string::npos) << text;
    EXPECT_NE(text.find("press S3\nexpect M1 stopped\nexpect KM2 on\nexpect short_circuit\n"),
              std::string::npos)
        << text;
    EXPECT_NO_THROW(parse_scenario(text));
}

// The thermostat's solution: a temperature set on the panel is a step of its own.
TEST(BehaviourRecorder, SensorSettingsAreSteps) {
    const pupil_copy k = read_copy(fs::path(PELOR_SOURCE_DIR) / "data" / "courses" / "Initiation" /
                                       "exercices" / "09-chauffage-thermostat" / "solution.json",
                                   shipped_symbols(), shipped_messages());
    ASSERT_EQ(k.problem, "");
    schematic s = k.s;
    scripted_prompt prompt;
    simulator sim(s, k.table, shipped_messages(), prompt);
    sim.enter();
    behaviour_recorder rec(s, k.table, sim);
    rec.start();
    rec.settled(sim.take_events());
    for (int t : {25, 26, 15}) {
        sim.set_temperature(1, t);
        rec.settled(sim.take_events());
    }
    const std::string text = rec.text();
    EXPECT_NE(text.find("temperature 1 25\nexpect KM1 off\nexpect E1 off\ntemperature 1 26\n"
                        "temperature 1 15\nexpect KM1 on\nexpect E1 on\n"),
              std::string::npos)
        << text;
    schematic again = k.s;
    scenario_runner run(again, k.table, shipped_messages());
    EXPECT_TRUE(run.run(parse_scenario(text)).passed()) << text;
}

// A tank filled by its pump until its float says full: a level set on the level panel is a
// step of its own; a fuse blowing on a short circuit is expected as a short circuit.
TEST(BehaviourRecorder, TankLevelsAndABlownFuseAreRecorded) {
    struct parts {
        part km1, s2;
    };
    auto draw = [](library_circuit& c) {
        const part q = c.place(0, 0, 0, 0, "AL1");
        const part f1 = c.place(24, 0, 2, 1, "F1");
        const part s1 = c.place(82, 0, 4, 1, "S1", -(80 * 100 + 20)); // on at 20 %, off at 80 %
        const part km1 = c.place(54, 0, 7, 1, "KM1");
        const part s2 = c.place(25, 0, 4, 4, "S2");
        c.wire(q, 14, f1, 1);
        c.wire(f1, 2, s1, c.point(s1, "X3"));
        c.link(s1, "X4", km1, "A1");
        c.wire(km1, c.point(km1, "A2"), q, 7);
        c.wire(f1, 2, s2, c.point(s2, "X3"));
        c.wire(s2, c.point(s2, "X4"), q, 7);
        return parts{km1, s2};
    };
    library_circuit c;
    const parts p = draw(c);
    teacher t(c);
    for (int level : {50, 85, 40, 10}) {
        c.sim().set_level(1, level);
        t.rec.settled(c.events());
    }
    t.click(p.s2);
    const std::string text = t.rec.text();
    EXPECT_NE(text.find("level 1 50\nlevel 1 85\nexpect KM1 off\nlevel 1 40\nlevel 1 10\n"
                        "expect KM1 on\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("click S2\nexpect KM1 off\nexpect short_circuit\n"), std::string::npos)
        << text;

    // The recorded scenario passes on the same circuit drawn again.
    library_circuit again;
    draw(again);
    number_equipotentials(again.tables(), again.symbols());
    scenario_runner run(again.tables(), again.symbols(), shipped_messages());
    EXPECT_TRUE(run.run(parse_scenario(text)).passed()) << text;
}

} // namespace
} // namespace pelor::test
