// Textbook circuits drawn with the shipped library, run as a teacher would: each checks a
// result an electrician expects (contactors pulling in on their voltage, reversing without
// a false short circuit, the right diagnosis of a miswired coil, motors turning the same
// way whatever their placement) and where a reported fault is.

#include "simulator/textbook_circuits.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

std::vector<sim_event> of_kind(const std::vector<sim_event>& all, sim_event::kind k) {
    std::vector<sim_event> out;
    for (const sim_event& e : all)
        if (e.what == k) out.push_back(e);
    return out;
}

std::vector<int> messages_of(const std::vector<sim_event>& all) {
    std::vector<int> out;
    for (const sim_event& e : all)
        out.push_back(e.message);
    return out;
}

TEST(Textbook, ContactorCoil400VPullsInOn400VOnly) {
    struct cse {
        const char* what;
        int a2; // the supply point A2 goes to
        int coil, lamp;
    };
    const cse cases[] = {{"between L1 and L2 (400 V)", L2, 1, 1},
                         {"between L1 and N (230 V)", N, 0, 0}};
    for (const cse& k : cases) {
        contactor_400_circuit x(k.a2);
        x.c.start();
        x.c.press(x.s1);
        EXPECT_EQ(x.c.state(x.km), k.coil) << k.what;
        EXPECT_EQ(x.c.state(x.k13), k.coil) << k.what;
        EXPECT_EQ(x.c.state(x.h1), k.lamp) << k.what;
        EXPECT_TRUE(x.c.events().empty()) << k.what;
        x.c.press(x.s1);
        EXPECT_EQ(x.c.state(x.km), 0) << k.what;
        EXPECT_EQ(x.c.state(x.h1), 0) << k.what;
    }
}

TEST(Textbook, ReversingStarterChangesOverWithoutAFalseShortCircuit) {
    reversing r(true, true);
    r.c.start();
    struct step {
        const char* what;
        part target;
        bool press;
        int km1, km2, motor;
    };
    const step steps[] = {
        {"forward", r.s2, true, 1, 0, 1},
        {"forward released", r.s2, false, 1, 0, 1},
        {"reverse at once", r.s3, true, 0, 1, 2},
        {"reverse released", r.s3, false, 0, 1, 2},
        {"back to forward", r.s2, true, 1, 0, 1},
        {"released", r.s2, false, 1, 0, 1},
        {"stop", r.s1, true, 0, 0, 0},
        {"stop released", r.s1, false, 0, 0, 0},
    };
    for (const step& s : steps) {
        if (s.press)
            r.c.press(s.target);
        else
            r.c.release(s.target);
        EXPECT_EQ(r.c.state(r.km1), s.km1) << s.what;
        EXPECT_EQ(r.c.state(r.km2), s.km2) << s.what;
        EXPECT_EQ(r.c.state(r.m), s.motor) << s.what;
        EXPECT_TRUE(r.c.events().empty()) << s.what;
    }
}

TEST(Textbook, ReversingWithoutInterlocksIsAShortCircuitUntilStopped) {
    reversing r(false, false);
    r.c.start();
    r.c.click(r.s2);
    EXPECT_EQ(r.c.state(r.m), 1);
    // Both contactors in: L1 and L3 meet through the motor's terminals. The question comes
    // again after the release it swallowed, KM2 holding itself in.
    r.c.press(r.s3);
    const auto shorts = of_kind(r.c.events(), sim_event::kind::short_circuit);
    ASSERT_EQ(shorts.size(), 2u);
    EXPECT_EQ(r.c.state(r.km1), 1);
    EXPECT_EQ(r.c.state(r.km2), 1);
    // Where it is: from the L1 output through the two contactors to the L3 output.
    const sim_event& e = shorts[0];
    ASSERT_GE(e.equipotentials.size(), 2u);
    EXPECT_EQ(e.equipotentials[0], r.c.tables().instance_table[r.q.instance][L1]);
    EXPECT_EQ(e.equipotentials[1], r.c.tables().instance_table[r.q.instance][L3]);
    EXPECT_EQ(e.components, (std::vector<std::string>{"KM1", "KM2"}));
    EXPECT_NE(e.text.find("équipotentielles " + std::to_string(e.equipotentials[0]) + " et " +
                          std::to_string(e.equipotentials[1])),
              std::string::npos)
        << e.text;
    EXPECT_EQ(r.c.sim().highlight().equipotentials, e.equipotentials);
    ASSERT_EQ(r.c.prompt().log.back().kind, "yes_no") << "no wiring fault on top of the short";
    EXPECT_EQ(r.c.prompt().log.back().text, e.text);

    r.c.release(r.s3);
    EXPECT_FALSE(of_kind(r.c.events(), sim_event::kind::short_circuit).empty())
        << "both contactors still held in";
    r.c.press(r.s1); // stop: the short circuit is gone, nothing is asked any more
    EXPECT_EQ(r.c.state(r.km1), 0);
    EXPECT_EQ(r.c.state(r.km2), 0);
    EXPECT_TRUE(r.c.events().empty());
    EXPECT_TRUE(r.c.sim().highlight().empty()) << "cleared by the operator's action";
}

TEST(Textbook, ChangeoverSelectorReversesSilently) {
    selector_reversing x;
    x.c.start();
    EXPECT_EQ(x.c.state(x.m), 1);
    for (int k = 0; k < 4; ++k) {
        x.c.press(x.sel);
        const bool reverse = k % 2 == 0;
        EXPECT_EQ(x.c.state(x.km1), reverse ? 0 : 1);
        EXPECT_EQ(x.c.state(x.km2), reverse ? 1 : 0);
        EXPECT_EQ(x.c.state(x.m), reverse ? 2 : 1);
        EXPECT_TRUE(x.c.events().empty()) << "change-over " << k;
    }
}

// A coil on the wrong kind of supply, both terminals wired: the right diagnosis, and no
// short circuit.
TEST(Textbook, CoilsOnTheWrongSupplyAreDiagnosed) {
    struct cse {
        const char* what;
        int coil;
        bool direct_current;
        int state;
        int message; // 0 = none
    };
    const cse cases[] = {
        {"230 V coil on 24 V~", lib::coil_230, false, 0, 281},
        {"230 V coil on 24 V=", lib::coil_230, true, 0, 281},
        {"polarised 24 V= coil on 24 V~", lib::coil_24_polarised, false, 0, 280},
        {"24 V~ coil on 24 V=", lib::coil_24_ac, true, 0, 282},
        {"24 V~ coil on 24 V~", lib::coil_24_ac, false, 1, 0},
        {"polarised coil on 24 V=", lib::coil_24_polarised, true, 1, 0},
    };
    for (const cse& k : cases) {
        coil_on_low_voltage x(k.coil, k.direct_current);
        x.c.start();
        EXPECT_EQ(x.c.state(x.ka), k.state) << k.what;
        const auto events = x.c.events();
        EXPECT_TRUE(of_kind(events, sim_event::kind::short_circuit).empty()) << k.what;
        const auto faults = of_kind(events, sim_event::kind::fault);
        EXPECT_EQ(messages_of(faults), k.message ? std::vector{k.message} : std::vector<int>{})
            << k.what;
        if (!faults.empty()) {
            EXPECT_EQ(faults[0].components, std::vector<std::string>{"KA1"}) << k.what;
            EXPECT_NE(faults[0].text.find("KA1 (folio 1, colonne 7, ligne 3)"), std::string::npos)
                << faults[0].text;
            EXPECT_EQ(x.c.sim().highlight().instances, std::vector{x.ka.instance}) << k.what;
        }
        EXPECT_EQ(x.c.code(x.t, x.c.point(x.t, "S2")), 242) << k.what << ": the supply holds";
        EXPECT_EQ(x.c.state(x.u), 1) << k.what;
        if (k.direct_current) {
            EXPECT_EQ(x.c.code(x.u, x.c.point(x.u, "-")), 800) << k.what << ": the supply holds";
        }
    }
}

TEST(Textbook, DahlanderMotorRunsAtBothSpeedsBothWays) {
    struct cse {
        bool swapped; // L1 and L2 exchanged
        bool high;
        int state; // 3, 4 low speed; 1, 2 high speed
        int sound;
    };
    const cse cases[] = {
        {false, false, 3, 3}, {true, false, 4, 4}, {false, true, 1, 1}, {true, true, 2, 2}};
    for (const cse& k : cases) {
        dahlander x(k.swapped);
        x.c.start();
        EXPECT_EQ(x.c.state(x.m), 0);
        x.c.press(k.high ? x.high : x.low);
        EXPECT_EQ(x.c.state(x.m), k.state) << "high " << k.high << " swapped " << k.swapped;
        EXPECT_EQ(x.c.sim().sound_wanted(), k.sound);
        EXPECT_TRUE(x.c.events().empty());
        x.c.press(k.high ? x.high : x.low);
        EXPECT_EQ(x.c.state(x.m), 0);
    }
}

TEST(Textbook, TransformersAndConverterAreDrawnEnergisedWhenFed) {
    struct cse {
        const char* what;
        int symbol;
        int orientation;
        int primary_to; // the supply point of P2
    };
    const cse cases[] = {
        {"230/24 V", lib::transformer_230_24, 0, N},
        {"230/24 V vertical", lib::transformer_230_24, 1, N},
        {"400/24 V", lib::transformer_400_24, 0, L2},
        {"400/24 V vertical", lib::transformer_400_24, 1, L2},
    };
    for (const cse& k : cases) {
        library_circuit c;
        const part q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        const part t = c.place(k.symbol, 0, 3, 2, "T1", 0, k.orientation);
        const part u = c.place(lib::converter, 0, 6, 2, "U1");
        const part h = c.place(lib::lamp_24, 0, 8, 4, "H1");
        c.wire(q, L1, t, c.point(t, "P1"));
        c.wire(t, c.point(t, "P2"), q, k.primary_to);
        c.link(t, "S1", u, "~1");
        c.link(t, "S2", u, "~2");
        c.link(u, "+", h, "X1");
        c.link(h, "X2", u, "-");
        c.start();
        EXPECT_EQ(c.state(t), 1) << k.what;
        EXPECT_EQ(c.state(u), 1) << k.what;
        EXPECT_EQ(c.state(h), 1) << k.what;
        EXPECT_TRUE(c.events().empty()) << k.what;
    }
}

TEST(Textbook, ShortCircuitsOfTheLowVoltageSuppliesAreReported) {
    {
        dc_supply x;
        const part s1 = x.c.place(lib::switch_no, 0, 6, 4, "S1");
        x.c.link(x.out, "+", s1, "X3");
        x.c.link(s1, "X4", x.out, "-");
        x.c.start();
        EXPECT_EQ(x.c.state(x.lamp), 1);
        EXPECT_TRUE(x.c.events().empty());
        x.c.press(s1);
        const auto shorts = of_kind(x.c.events(), sim_event::kind::short_circuit);
        ASSERT_EQ(shorts.size(), 1u) << "+ and - of the 24 V= supply";
        EXPECT_EQ(shorts[0].components, std::vector<std::string>{"S1"});
    }
    for (int orientation : {0, 1}) {
        library_circuit c;
        const part q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        const part t = c.place(lib::transformer_400_24, 0, 3, 2, "T1", 0, orientation);
        const part s1 = c.place(lib::switch_no, 0, 6, 4, "S1");
        c.wire(q, L1, t, c.point(t, "P1"));
        c.wire(t, c.point(t, "P2"), q, L2);
        c.link(t, "S1", s1, "X3");
        c.link(s1, "X4", t, "S2");
        c.start();
        EXPECT_TRUE(c.events().empty());
        c.press(s1);
        EXPECT_EQ(of_kind(c.events(), sim_event::kind::short_circuit).size(), 1u)
            << "secondary of the 400/24 V transformer, orientation " << orientation;
    }
}

TEST(Textbook, PolarisedRelayWiredBackwardsIsReportedAndTheSupplyHolds) {
    for (int coil : {lib::polarised_relay, lib::coil_24_polarised}) {
        dc_supply x;
        const part ka = x.c.place(coil, 0, 6, 4, "KA1");
        x.c.link(x.out, "-", ka, "A1");
        x.c.link(ka, "A2", x.out, "+");
        x.c.start();
        EXPECT_EQ(x.c.state(x.lamp), 1) << "the other load stays lit, symbol " << coil;
        const auto events = x.c.events();
        EXPECT_TRUE(of_kind(events, sim_event::kind::short_circuit).empty());
        const auto faults = of_kind(events, sim_event::kind::fault);
        ASSERT_EQ(messages_of(faults), std::vector{286}) << "symbol " << coil;
        EXPECT_EQ(faults[0].components, std::vector<std::string>{"KA1"});
        EXPECT_NE(x.c.state(ka), 1) << "a coil wired backwards does not pull in";
    }
}

TEST(Textbook, PassageDetectorOperatesWhilePressed) {
    passage x;
    x.c.start();
    EXPECT_EQ(x.c.state(x.h), 0) << "nobody passes";
    for (int round = 0; round < 2; ++round) {
        x.c.press(x.b1);
        EXPECT_EQ(x.c.state(x.k), 1);
        EXPECT_EQ(x.c.state(x.h), 1);
        x.c.release(x.b1);
        EXPECT_EQ(x.c.state(x.k), 0);
        EXPECT_EQ(x.c.state(x.h), 0);
    }
    EXPECT_TRUE(x.c.events().empty());
}

// The same wiring turns every motor kind the same way, placed horizontally or vertically.
TEST(Textbook, DirectionDependsOnTheWiringOnly) {
    struct cse {
        const char* what;
        int symbol;
        const char *u, *v, *w;
        int direct, reverse;
        bool star; // the far ends U2 V2 W2 joined
    };
    const cse cases[] = {
        {"three-terminal motor", lib::motor_3ph, "U", "V", "W", 1, 2, false},
        {"part-winding motor, first winding", lib::motor_part_winding, "U1", "V1", "W1", 3, 4,
         false},
        {"two-speed motor, low speed", lib::motor_two_speed, "1U", "1V", "1W", 3, 4, false},
        {"Dahlander, low speed", lib::motor_dahlander, "1U", "1V", "1W", 3, 4, false},
        {"six-end motor in star", lib::motor_star_delta, "U1", "V1", "W1", 1, 1, true},
    };
    for (const cse& k : cases)
        for (int orientation : {0, 1})
            for (bool swapped : {false, true}) {
                library_circuit c;
                const part q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
                const part m = c.place(k.symbol, 0, 4, 4, "M1", 0, orientation);
                c.wire(q, swapped ? L2 : L1, m, c.point(m, k.u));
                c.wire(q, swapped ? L1 : L2, m, c.point(m, k.v));
                c.wire(q, L3, m, c.point(m, k.w));
                if (k.star) {
                    c.link(m, "U2", m, "V2");
                    c.link(m, "V2", m, "W2");
                }
                c.start();
                EXPECT_EQ(c.state(m), swapped ? k.reverse : k.direct)
                    << k.what << (orientation ? ", vertical" : ", horizontal")
                    << (swapped ? ", L1 and L2 swapped" : "");
                EXPECT_TRUE(c.events().empty()) << k.what;
            }
}

TEST(Textbook, MotorsMissingAPhaseSaySo) {
    {
        // One phase on two terminals of a three-terminal motor.
        library_circuit c;
        const part q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        const part m = c.place(lib::motor_3ph, 0, 4, 4, "M1");
        c.wire(q, L1, m, c.point(m, "U"));
        c.wire(q, L1, m, c.point(m, "V"));
        c.wire(q, L3, m, c.point(m, "W"));
        c.start();
        EXPECT_EQ(c.state(m), 0);
        const auto faults = of_kind(c.events(), sim_event::kind::fault);
        EXPECT_EQ(messages_of(faults), std::vector{285});
        ASSERT_FALSE(faults.empty());
        EXPECT_EQ(faults[0].components, std::vector<std::string>{"M1"});
    }
    {
        // A six-end motor in delta whose L3 goes through a fuse-like switch, open.
        library_circuit c;
        const part q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        const part f = c.place(lib::switch_no, 0, 2, 2, "F1");
        const part m = c.place(lib::motor_star_delta, 0, 4, 4, "M1");
        c.wire(q, L3, f, c.point(f, "X3"));
        c.wire(q, L1, m, c.point(m, "U1"));
        c.wire(q, L2, m, c.point(m, "V1"));
        c.link(f, "X4", m, "W1");
        c.wire(q, L1, m, c.point(m, "W2"));
        c.wire(q, L2, m, c.point(m, "U2"));
        c.link(f, "X4", m, "V2");
        c.start();
        EXPECT_EQ(c.state(m), 0);
        EXPECT_EQ(messages_of(of_kind(c.events(), sim_event::kind::fault)), std::vector{285})
            << "delta without L3";
        c.press(f);
        EXPECT_EQ(c.state(m), 2) << "delta";
        EXPECT_TRUE(c.events().empty());
        EXPECT_EQ(c.sim().sound_wanted(), 2) << "a running six-end motor hums";
    }
}

TEST(Textbook, CoilsWiredByOneEndOnlyNeverPullIn) {
    library_circuit c;
    const part q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
    const part ka1 = c.place(lib::coil_230, 0, 2, 1, "KA1");
    const part ka2 = c.place(lib::coil_230, 0, 4, 1, "KA2");
    c.wire(q, L1, ka1, c.point(ka1, "A1"));
    c.wire(q, L2, ka2, c.point(ka2, "A1"));
    c.start();
    EXPECT_EQ(c.state(ka1), 0);
    EXPECT_EQ(c.state(ka2), 0);
    EXPECT_TRUE(c.events().empty());
}

// The pump's pressure switch starts in the state its pressure gives, before the panel's
// slider is moved.
TEST(Textbook, PressureSwitchStartsInTheStateOfItsPressure) {
    pump x;
    x.c.start();
    EXPECT_TRUE(x.c.sim().pressure_panel_shown());
    EXPECT_EQ(x.c.state(x.b1), 1) << "pressure 0 is below the low threshold";
    EXPECT_EQ(x.c.state(x.h), 1);
    const struct { int pressure, pump; } steps[] = {{70, 0}, {40, 0}, {10, 1}, {50, 1}, {60, 0}};
    for (const auto& s : steps) {
        x.c.sim().set_pressure(0, 2, 1, s.pressure);
        EXPECT_EQ(x.c.state(x.h), s.pump) << "pressure " << s.pressure;
    }
}

TEST(Textbook, StarDeltaStarterChangesOverOnTheTimer) {
    star_delta x;
    x.c.start();
    x.c.click(x.s2);
    EXPECT_EQ(x.c.state(x.m), 1) << "star";
    EXPECT_EQ(x.c.state(x.km3), 1);
    EXPECT_EQ(x.c.sim().sound_wanted(), 1) << "a six-end motor hums in star";
    for (int second = 1; second <= 2; ++second) {
        x.c.sim().tick();
        EXPECT_EQ(x.c.state(x.m), 1) << "still star after " << second << " s";
    }
    x.c.sim().tick();
    EXPECT_EQ(x.c.state(x.km3), 0);
    EXPECT_EQ(x.c.state(x.km2), 1);
    EXPECT_EQ(x.c.state(x.m), 2) << "delta after 3 s";
    EXPECT_TRUE(x.c.events().empty());
    x.c.press(x.s1);
    EXPECT_EQ(x.c.state(x.m), 0);
    EXPECT_TRUE(x.c.events().empty());
}

// The flashing runs from the start of the simulation, not only once the operator has
// acted (as the flashing timer first did): a flashing lamp lit from the start flashes too.
// A departure kept on purpose.
TEST(Textbook, FlashingLampLitFromTheStartFlashes) {
    library_circuit c;
    const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
    const part h = c.place(lib::flashing_lamp_230, 0, 3, 1, "H1");
    c.wire(q, 14, h, c.point(h, "X1"));
    c.wire(h, c.point(h, "X2"), q, 7);
    c.start();
    EXPECT_EQ(c.state(h), 1);
    ASSERT_TRUE(c.sim().blink_enabled());
    std::vector<int> phases;
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(c.sim().blink());
        phases.push_back(c.sim().blink_phase());
    }
    EXPECT_EQ(phases, (std::vector{1, 0, 1, 0}));
}

} // namespace
} // namespace pelor::test
