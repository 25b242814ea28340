// The odd cases of the run: oscillation, short circuits and the operator's answer, wiring
// faults and their messages, clicks that do nothing, leaving, damaged schematics.

#include "simulator/circuit_builder.h"

#include <gtest/gtest.h>

#include <random>

namespace pelor::test {
namespace {

std::vector<sim_event::kind> kinds(const std::vector<sim_event>& ev) {
    std::vector<sim_event::kind> k;
    for (const auto& e : ev)
        k.push_back(e.what);
    return k;
}

TEST(SimEdges, EmptySchematicSettlesInOnePass) {
    circuit c;
    c.start();
    EXPECT_TRUE(c.sim().simulating());
    EXPECT_EQ(c.sim().state().placed_count, 0);
    EXPECT_EQ(c.sim().state().pass_count, 1);
    EXPECT_TRUE(c.events().empty());
}

// A relay whose normally closed contact feeds its own coil: it never settles.
TEST(SimEdges, RelayOpeningItsOwnCoilStopsAfterElevenPasses) {
    for (const bool behind_switch : {false, true}) {
        circuit c;
        const part q = mains(c);
        const part k = c.place(contact_nc, 0, 4, 1, "KM1");
        const part coil = c.place(coil_230, 0, 6, 1, "KM1");
        part sa;
        if (behind_switch) {
            sa = c.place(switch_no, 0, 2, 1, "SA1");
            c.wire(q, 14, sa, 1);
            c.wire(sa, 2, k, 1);
        } else {
            c.wire(q, 14, k, 1);
        }
        c.wire(k, 2, coil, 1);
        c.wire(coil, 2, q, 7);
        c.start();
        if (behind_switch) {
            EXPECT_TRUE(c.events().empty());
            c.press(sa);
        }
        const auto ev = c.events();
        ASSERT_EQ(ev.size(), 1u) << "behind switch " << behind_switch;
        EXPECT_EQ(ev[0].what, sim_event::kind::unstable);
        EXPECT_EQ(ev[0].message, 291);
        EXPECT_EQ(c.sim().state().pass_count, 11);
        EXPECT_TRUE(c.sim().simulating()) << "the simulation goes on";
    }
}

// A timer whose contact latches KM2, which drops the timer's coil (so the tick releases the
// timer and would go round again) and starts a relay KM3 opening its own coil: the tick that
// ends the delay does not settle. It says so once, as an operator's action does, rather than
// once more for every round of released timers.
TEST(SimEdges, ATickThatDoesNotSettleSaysSoOnce) {
    circuit c;
    const part q = mains(c);
    const part sa = c.place(switch_no, 0, 1, 1, "SA1");
    const part km2_nc = c.place(contact_nc, 0, 2, 1, "KM2");
    const part ka1 = c.place(coil_230, 0, 3, 1, "KA1");
    const part ka1_delay = c.place(on_delay_no, 0, 1, 3, "KA1", 1);
    const part km2_hold = c.place(contact_no, 0, 2, 3, "KM2");
    const part km2 = c.place(coil_230, 0, 3, 3, "KM2");
    const part km2_no = c.place(contact_no, 0, 1, 5, "KM2");
    const part km3_nc = c.place(contact_nc, 0, 2, 5, "KM3");
    const part km3 = c.place(coil_230, 0, 3, 5, "KM3");
    c.wire(q, 14, sa, 1);
    c.wire(sa, 2, km2_nc, 1);
    c.wire(km2_nc, 2, ka1, 1);
    c.wire(ka1, 2, q, 7);
    c.wire(q, 14, ka1_delay, 1);
    c.wire(ka1_delay, 2, km2, 1);
    c.wire(q, 14, km2_hold, 1);
    c.wire(km2_hold, 2, km2, 1);
    c.wire(km2, 2, q, 7);
    c.wire(q, 14, km2_no, 1);
    c.wire(km2_no, 2, km3_nc, 1);
    c.wire(km3_nc, 2, km3, 1);
    c.wire(km3, 2, q, 7);
    c.start();
    c.click(sa);
    ASSERT_EQ(c.state(ka1), 1);
    EXPECT_TRUE(c.events().empty());

    c.sim().tick();
    EXPECT_EQ(c.state(km2), 1) << "the delay has run and KM2 holds itself";
    EXPECT_EQ(c.state(ka1), 0);
    EXPECT_EQ(kinds(c.events()), std::vector{sim_event::kind::unstable});
    EXPECT_EQ(c.prompt().log.size(), 1u) << "one box";
    EXPECT_TRUE(c.sim().simulating());
}

// A switch between phase 1 and phase 2, and the operator's answers to the question.
struct phase_to_phase {
    circuit c;
    part q, sa;
    explicit phase_to_phase(int symbol) {
        q = mains(c);
        sa = c.place(symbol, 0, 2, 1, "SA1");
        c.wire(q, 14, sa, 1);
        c.wire(sa, 2, q, 2);
        c.start();
    }
};

TEST(SimEdges, ContactBetweenTwoPhasesIsAShortCircuit) {
    phase_to_phase x(switch_no);
    EXPECT_EQ(x.c.code(x.sa, 1), 231);
    x.c.press(x.sa);
    EXPECT_EQ(x.c.code(x.sa, 1), 232) << "the higher code wins";
    EXPECT_EQ(kinds(x.c.events()), std::vector{sim_event::kind::short_circuit});
    ASSERT_EQ(x.c.prompt().log.size(), 1u);
    EXPECT_EQ(x.c.prompt().log[0].title, "PELORANDIX 3.0");
    EXPECT_TRUE(x.c.sim().simulating());
}

TEST(SimEdges, YesToTheShortCircuitQuestionLeavesTheSimulation) {
    phase_to_phase x(switch_no);
    x.c.prompt().answers.push_back(true);
    x.c.press(x.sa);
    EXPECT_FALSE(x.c.sim().simulating());
    EXPECT_TRUE(x.c.sim().stop_requested());
    for (int i = 1; i <= x.c.tables().conductor_count; ++i)
        EXPECT_EQ(x.c.tables().conductor_table[i].colour, 0);
}

TEST(SimEdges, NoReplaysTheReleaseThatTheQuestionSwallowed) {
    phase_to_phase x(push_no);
    x.c.press(x.sa);
    EXPECT_EQ(x.c.state(x.sa), 0) << "the push button was released by the replay";
    EXPECT_EQ(x.c.code(x.sa, 1), 231);
    EXPECT_EQ(x.c.prompt().log.size(), 1u);
}

TEST(SimEdges, AHeldShortCircuitIsAskedAgainButNotForEver) {
    // Right-button presses of a push button act on the same-named sub-kind 22 contacts;
    // here a switch holds the short while a push button is worked.
    circuit c;
    const part q = mains(c);
    const part sa = c.place(switch_no, 0, 2, 1, "SA1");
    const part sb = c.place(push_no, 0, 2, 3, "SB1");
    c.wire(q, 14, sa, 1);
    c.wire(sa, 2, q, 2);
    c.wire(q, 14, sb, 1);
    c.start();
    c.press(sa);
    c.prompt().log.clear();
    c.press(sb);
    EXPECT_EQ(c.prompt().log.size(), 2u) << "asked, replayed once, asked again";
    EXPECT_TRUE(c.sim().simulating());
}

TEST(SimEdges, TwoSuppliesOnOneEquipotentialKeepTheFirstCode) {
    circuit c;
    const part q1 = mains(c);
    const part q2 = c.place(mains_supply, 0, 5, 5, "QS2");
    c.wire(q1, 14, q2, 2);
    c.start();
    EXPECT_EQ(c.code(q1, 14), 231);
    EXPECT_EQ(kinds(c.events()), std::vector{sim_event::kind::short_circuit});
}

TEST(SimEdges, ReleasingASwitchDoesNothing) {
    circuit c;
    const part q = mains(c);
    const part sa = c.place(switch_no, 0, 2, 1, "SA1");
    const part sb = c.place(push_no, 0, 2, 3, "SB1");
    c.wire(q, 14, sa, 1);
    c.wire(q, 14, sb, 1);
    c.start();
    int samples = 0;
    c.sim().chronogram_visible = true;
    c.sim().on_sample = [&] { ++samples; };
    const struct {
        part target;
        int action, samples, state;
    } steps[] = {{sa, 1, 1, 1}, {sa, 0, 0, 1}, {sb, 1, 1, 1}, {sb, 0, 1, 0}};
    for (const auto& s : steps) {
        samples = 0;
        if (s.action)
            c.press(s.target);
        else
            c.release(s.target);
        EXPECT_EQ(samples, s.samples);
        EXPECT_EQ(c.state(s.target), s.state);
    }
}

TEST(SimEdges, ALampDrivesNothingOfItsName) {
    circuit c;
    const part q = mains(c);
    const part sa = c.place(switch_no, 0, 2, 1, "SA1");
    const part h = c.place(lamp_230, 0, 4, 1, "HL1");
    const part k = c.place(contact_no, 0, 4, 3, "HL1");
    c.wire(q, 14, sa, 1);
    c.wire(sa, 2, h, 1);
    c.wire(h, 2, q, 7);
    c.start();
    c.press(sa);
    EXPECT_EQ(c.state(h), 1);
    EXPECT_EQ(c.state(k), 0);
}

TEST(SimEdges, ClicksThatDoNothing) {
    circuit c;
    const part q = mains(c);
    const part x1 = c.place(push_no, 0, 2, 1, "X1");
    const part h = c.place(lamp_230, 0, 4, 1, "HL1");
    c.wire(q, 14, x1, 1);
    c.wire(x1, 2, h, 1);
    c.wire(h, 2, q, 7);
    c.start();
    c.press(x1);
    EXPECT_EQ(c.state(x1), 0) << "terminal strips are not worked";
    c.sim().operator_action_at(0, 9, 9, 1, 1); // empty cell
    c.press(h);                                // a lamp is not worked
    c.sim().operator_action(-50, 5, 1, 1);     // outside the folios
    c.sim().operator_action(1e30, 1e30, 1, 1);
    EXPECT_EQ(c.state(h), 0);
    EXPECT_TRUE(c.events().empty());
}

TEST(SimEdges, LeavingClearsStatesAndColours) {
    circuit c;
    const part q = mains(c);
    const part sa = c.place(switch_no, 0, 2, 1, "SA1");
    const part h = c.place(lamp_230, 0, 4, 1, "HL1");
    c.wire(q, 14, sa, 1);
    c.wire(sa, 2, h, 1);
    c.wire(h, 2, q, 7);
    c.start();
    c.press(sa);
    ASSERT_EQ(c.state(h), 1);
    c.sim().leave();
    EXPECT_FALSE(c.sim().simulating());
    EXPECT_EQ(c.state(h), 0);
    EXPECT_EQ(c.tables().instance_table[h.instance][20], -1);
    for (int i = 1; i <= c.tables().conductor_count; ++i)
        EXPECT_EQ(c.tables().conductor_table[i].colour, 0);
    c.press(sa);
    EXPECT_EQ(c.state(sa), 0) << "no action outside simulation";
}

// Codes met on the way: images across idle loads and what two images make.
TEST(SimEdges, ImagesAcrossIdleLoads) {
    // Two lamps in series between phases 1 and 2: the middle holds both images, 48, and
    // each lamp sees a phase with 48, which lights it.
    circuit c;
    const part q = mains(c);
    const part h1 = c.place(lamp_230, 0, 2, 1, "HL1");
    const part h2 = c.place(lamp_230, 0, 4, 1, "HL2");
    c.wire(q, 14, h1, 1);
    c.wire(h1, 2, h2, 1);
    c.wire(h2, 2, q, 2);
    c.start();
    EXPECT_EQ(c.code(h1, 2), 48);
    EXPECT_EQ(c.state(h1), 1);
    EXPECT_EQ(c.state(h2), 1);

    // A lamp on phase 1 alone passes the image 40; a second lamp beyond it on the neutral
    // sees 40 + 50 and stays dark.
    circuit d;
    const part q2 = mains(d);
    const part h3 = d.place(lamp_230, 0, 2, 1, "HL3");
    const part h4 = d.place(lamp_230, 0, 4, 1, "HL4");
    d.wire(q2, 14, h3, 1);
    d.wire(h3, 2, h4, 1);
    d.wire(h4, 2, q2, 7);
    d.start();
    EXPECT_EQ(d.state(h3), 0);
    EXPECT_EQ(d.state(h4), 0);
}

TEST(SimEdges, CoilRatings) {
    struct cse {
        const char* what;
        int symbol;
        int phase_a, phase_b; // points of the supply
        int state;
        int message; // 0 = no fault message
    };
    const cse cases[] = {
        {"230 V phase-neutral", coil_230, 14, 7, 1, 0},
        {"230 V between two phases", coil_230, 14, 2, 0, 287},
        // A 400 V contactor coil pulls in on 400 V only (it used to take state 2 between two
        // phases, which left its contacts at rest); a 400 V lamp lights dimly on 230 V.
        {"400 V coil phase-neutral", coil_400, 14, 7, 0, 0},
        {"400 V coil between two phases", coil_400, 14, 2, 1, 0},
        {"400 V lamp phase-neutral", lamp_400, 14, 7, 1, 0},
        {"400 V lamp between two phases", lamp_400, 14, 2, 2, 0},
        {"24 V on the mains", coil_24_ac, 14, 7, 0, 279},
    };
    for (const cse& k : cases) {
        circuit c;
        const part q = mains(c);
        const part coil = c.place(k.symbol, 0, 2, 1, "KM1");
        c.wire(q, k.phase_a, coil, 1);
        c.wire(coil, 2, q, k.phase_b);
        c.start();
        EXPECT_EQ(c.state(coil), k.state) << k.what;
        const auto messages = c.fault_messages();
        if (k.message)
            EXPECT_EQ(messages, std::vector{k.message}) << k.what;
        else
            EXPECT_TRUE(messages.empty()) << k.what;
    }
}

TEST(SimEdges, FaultMessageShownAfterEvaluationsOneAndThree) {
    circuit c;
    c.start();
    c.events();
    std::vector<int> shown;
    for (int evaluation = 1; evaluation <= 4; ++evaluation) {
        c.sim().report_fault(2);
        if (!c.events().empty()) shown.push_back(evaluation);
    }
    EXPECT_EQ(shown, (std::vector{1, 3}));
    EXPECT_EQ(c.prompt().log.back().kind, "inform");
    c.sim().report_fault(0);
    EXPECT_EQ(c.sim().state().fault_message_phase, 2) << "no fault leaves the phase";
}

TEST(SimEdges, FaultOfAMiswiredCoilIsShownOncePerAction) {
    circuit c;
    const part q = mains(c);
    const part coil = c.place(coil_24_ac, 0, 2, 1, "KA1");
    const part sa = c.place(switch_no, 0, 2, 3, "SA1");
    c.wire(q, 14, coil, 1);
    c.wire(coil, 2, q, 7);
    c.start();
    EXPECT_EQ(c.fault_messages(), std::vector{279});
    for (int k = 0; k < 3; ++k) {
        c.press(sa);
        EXPECT_EQ(c.fault_messages(), std::vector{279});
    }
}

TEST(SimEdges, SoundOfARunningMotor) {
    circuit c;
    const part q = mains(c);
    const part sa = c.place(switch_no, 0, 2, 1, "SA1");
    const part m = c.place(motor_3, 0, 4, 1, "MA1");
    c.wire(q, 14, sa, 1);
    c.wire(sa, 2, m, 15);
    c.wire(q, 2, m, 3);
    c.wire(q, 6, m, 10);
    c.start();
    EXPECT_EQ(c.sim().sound_wanted(), 0);
    c.press(sa);
    EXPECT_EQ(c.state(m), 1);
    EXPECT_EQ(c.sim().sound_wanted(), 1);
    c.press(sa);
    EXPECT_EQ(c.sim().sound_wanted(), 0);
}

TEST(SimEdges, ContactPassStopsAtTheFirstFreeInstance) {
    circuit c;
    const part q = mains(c);
    const part gap = c.place(push_no, 0, 2, 5, "SB9");
    const part k = c.place(switch_no, 0, 2, 1, "SA1");
    const part h = c.place(lamp_230, 0, 4, 1, "HL1");
    c.wire(q, 14, k, 1);
    c.wire(k, 2, h, 1);
    c.wire(h, 2, q, 7);
    // A damaged cell: instance 2 with no symbol ends the contact pass before SA1.
    c.tables().at(gap.folio, gap.column, gap.row).symbol = -1;
    c.start();
    c.press(k);
    EXPECT_EQ(c.state(k), 1);
    EXPECT_EQ(c.state(h), 0);
}

// A damaged schematic: every index out of range somewhere. Nothing may crash or hang.
TEST(SimEdges, DamagedSchematicsSimulateWithoutHarm) {
    std::mt19937 rng(7);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 20; ++round) {
        circuit c;
        schematic& s = c.tables();
        for (int n = 0; n < 80; ++n) {
            cell& x = s.at(any(0, 2), any(0, 15), any(0, 10));
            x.symbol = any(-3, 450);
            x.orientation = any(-1, 2);
            x.instance = any(-5, 450);
            x.functional_name = any(0, 1) ? "KM1" : "TE1";
            x.preset = any(-30000, 30);
        }
        for (int i = 1; i <= 120; ++i) {
            conductor& k = s.conductor_table[i];
            k.start_instance = static_cast<float>(any(-2, 420));
            k.end_instance = static_cast<float>(any(-2, 420));
            k.start_point = static_cast<float>(any(-1, 30));
            k.end_point = static_cast<float>(any(-1, 30));
            k.equipotential = static_cast<float>(any(-10, 900));
        }
        s.conductor_count = 120;
        s.highest_instance = any(-50, 5000);
        c.sim().enter();
        for (int n = 0; n < 30; ++n)
            c.sim().operator_action(any(-20, 480), any(-10, 110), any(0, 1), any(1, 2));
        for (int n = 0; n < 5; ++n) {
            c.sim().state().tick_timer_running = true;
            c.sim().tick();
        }
        c.sim().set_temperature(1, 30);
        c.sim().set_pressure(0, 1, 1, 50);
        c.sim().leave();
    }
    SUCCEED();
}

} // namespace
} // namespace pelor::test
