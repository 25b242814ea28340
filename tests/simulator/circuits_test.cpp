// Real small circuits, one behaviour each: states and codes after the operator's actions.

#include "simulator/circuit_builder.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

constexpr float red = 255, blue = 65536.0f * 255;

TEST(SimCircuits, LampAndPushButtonOn230V) {
    circuit c;
    const auto [q, s1, h1] = lamp_and_button(c);
    c.start();
    EXPECT_EQ(c.state(h1), 0);
    EXPECT_EQ(c.code(s1, 1), 231);
    EXPECT_EQ(c.code(h1, 1), 10) << "the neutral seen through the unlit lamp";
    EXPECT_EQ(c.tables().conductor_table[2].colour, blue);

    c.press(s1);
    EXPECT_EQ(c.state(s1), 1);
    EXPECT_EQ(c.state(h1), 1);
    EXPECT_EQ(c.code(h1, 1), 231);
    EXPECT_EQ(c.tables().conductor_table[2].colour, red);

    c.release(s1);
    EXPECT_EQ(c.state(h1), 0);
    EXPECT_TRUE(c.events().empty());
}

TEST(SimCircuits, SelfHoldingContactorWithStopAndStart) {
    circuit c;
    const auto [q, stop, start, hold, coil] = self_holding(c);
    c.start();
    EXPECT_EQ(c.state(coil), 0);

    struct step {
        const char* what;
        part target;
        bool press;
        int coil, hold;
    };
    const step steps[] = {
        {"start pressed", start, true, 1, 1}, {"start released", start, false, 1, 1},
        {"stop pressed", stop, true, 0, 0},   {"stop released", stop, false, 0, 0},
        {"start again", start, true, 1, 1},   {"released again", start, false, 1, 1},
    };
    for (const step& s : steps) {
        if (s.press)
            c.press(s.target);
        else
            c.release(s.target);
        EXPECT_EQ(c.state(coil), s.coil) << s.what;
        EXPECT_EQ(c.state(hold), s.hold) << s.what;
    }
}

// Supply, transformer and a push button feeding a 24 V coil from the secondary.
struct transformer_circuit {
    circuit c;
    part q, t, s1, ka;
    transformer_circuit() {
        q = mains(c);
        t = c.place(transformer, 0, 2, 0, "TC1");
        s1 = c.place(push_no, 0, 4, 1, "SB1");
        ka = c.place(coil_24_ac, 0, 6, 1, "KA1");
        c.wire(q, 14, t, 1);
        c.wire(t, 8, q, 7);
        c.wire(t, 2, s1, 1);
        c.wire(s1, 2, ka, 1);
        c.wire(ka, 2, t, 7);
    }
};

// A contactor that drops opens its make contact and closes its break contact at once: what
// the make contact fed a moment before is not fed any more, through the break contact or
// otherwise. KM1 is held by a contact of KM2 (the pupil's mistake); KM2 is fed through a
// make contact of KM1 followed by a break contact of KM1.
TEST(SimCircuits, AContactorDroppingFeedsNothingThroughItsBreakContact) {
    circuit c;
    const part q = mains(c);
    const part start = c.place(push_no, 0, 2, 1, "SB1");
    const part hold = c.place(contact_no, 0, 2, 2, "KM2");
    const part km1 = c.place(coil_230, 0, 6, 1, "KM1");
    const part make = c.place(contact_no, 0, 2, 5, "KM1");
    const part brk = c.place(contact_nc, 0, 4, 5, "KM1");
    const part km2 = c.place(coil_230, 0, 6, 5, "KM2");
    c.wire(q, 14, start, 1);
    c.wire(q, 14, hold, 1);
    c.wire(start, 2, km1, 1);
    c.wire(hold, 2, km1, 1);
    c.wire(km1, 2, q, 7);
    c.wire(q, 14, make, 1);
    c.wire(make, 2, brk, 1);
    c.wire(brk, 2, km2, 1);
    c.wire(km2, 2, q, 7);
    c.start();
    c.press(start);
    EXPECT_EQ(c.state(km1), 1);
    EXPECT_EQ(c.state(km2), 0) << "KM1's break contact is open";
    c.release(start);
    EXPECT_EQ(c.state(km1), 0) << "nothing holds KM1";
    EXPECT_EQ(c.state(km2), 0) << "KM1's make contact opened as its break contact closed";
    EXPECT_TRUE(c.events().empty());
}

TEST(SimCircuits, ControlAt24VBehindATransformer) {
    transformer_circuit x;
    x.c.start();
    EXPECT_EQ(x.c.code(x.t, 2), 241);
    EXPECT_EQ(x.c.code(x.t, 7), 242);
    EXPECT_EQ(x.c.code(x.ka, 1), 22) << "242 seen through the idle coil";
    // Drawn energised: its 230 V primary is fed. (It used to take the state of the last
    // winding tried, the 400 V one, and showed de-energised while feeding the coil.)
    EXPECT_EQ(x.c.state(x.t), 1);
    x.c.press(x.s1);
    EXPECT_EQ(x.c.state(x.ka), 1);
    x.c.release(x.s1);
    EXPECT_EQ(x.c.state(x.ka), 0);
    EXPECT_TRUE(x.c.events().empty());
}

TEST(SimCircuits, TransformerSecondariesJoinedAreAShortCircuit) {
    transformer_circuit x;
    const part sa = x.c.place(switch_no, 0, 8, 3, "SA1");
    x.c.wire(x.t, 2, sa, 1);
    x.c.wire(sa, 2, x.t, 7);
    x.c.start();
    EXPECT_TRUE(x.c.events().empty());
    x.c.press(sa);
    const auto ev = x.c.events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev[0].what, sim_event::kind::short_circuit);
    EXPECT_EQ(x.c.code(x.t, 2), 242);
    ASSERT_EQ(x.c.prompt().log.size(), 1u);
    EXPECT_EQ(x.c.prompt().log[0].kind, "yes_no");
    EXPECT_TRUE(x.c.sim().simulating()) << "No goes on";
}

// Transformer and converter: polarised coils between the converter's + (2) and - (7).
TEST(SimCircuits, RelayThroughTheConverterPolarisedBothWays) {
    // Wired backwards, the coils of modes 1 and 27 report their polarity (message 286);
    // mode 16 takes its second state on reversed polarity, as it is made to. (Mode 27 used
    // to collapse the supply: its idle image of + replaced the - output, a short circuit.)
    struct cse {
        int symbol;
        bool reversed;
        int state;
        int message;
    };
    const cse cases[] = {
        {coil_24_pol16, false, 1, 0},  {coil_24_pol16, true, 2, 0}, {coil_24_pol27, false, 1, 0},
        {coil_24_pol27, true, 0, 286}, {coil_24_pol1, false, 1, 0}, {coil_24_pol1, true, 2, 286},
    };
    for (const cse& k : cases) {
        circuit c;
        const part q = mains(c);
        const part t = c.place(transformer, 0, 2, 0, "TC1");
        const part u = c.place(converter, 0, 4, 0, "UC1");
        const part s1 = c.place(push_no, 0, 6, 1, "SB1");
        const part ka = c.place(k.symbol, 0, 8, 1, "KA1");
        c.wire(q, 14, t, 1);
        c.wire(t, 8, q, 7);
        c.wire(t, 2, u, 1);
        c.wire(t, 7, u, 8);
        c.wire(u, 2, s1, 1);
        c.wire(s1, 2, ka, k.reversed ? 2 : 1);
        c.wire(ka, k.reversed ? 1 : 2, u, 7);
        c.start();
        EXPECT_EQ(c.code(u, 2), 1600);
        EXPECT_EQ(c.code(u, 7), 800);
        EXPECT_EQ(c.state(ka), 0);
        c.press(s1);
        EXPECT_EQ(c.state(ka), k.state) << "symbol " << k.symbol << " reversed " << k.reversed;
        c.release(s1);
        EXPECT_EQ(c.state(ka), 0);
        std::vector<int> messages;
        for (const sim_event& e : c.events()) {
            EXPECT_EQ(e.what, sim_event::kind::fault) << "no short circuit";
            messages.push_back(e.message);
        }
        EXPECT_EQ(messages, k.message ? std::vector<int>{k.message} : std::vector<int>{})
            << "symbol " << k.symbol << " reversed " << k.reversed;
        EXPECT_EQ(c.code(u, 7), 800) << "the supply keeps its poles";
    }
}

TEST(SimCircuits, ConverterOutputWithNothingOnItIsNoShortCircuit) {
    circuit c;
    const part q = mains(c);
    const part t = c.place(transformer, 0, 2, 0, "TC1");
    const part u = c.place(converter, 0, 4, 0, "UC1");
    const part ka = c.place(coil_24_pol16, 0, 6, 1, "KA1");
    c.wire(q, 14, t, 1);
    c.wire(t, 8, q, 7);
    c.wire(u, 4, ka, 1); // the second output, never fed: code 0
    c.start();
    EXPECT_EQ(c.code(u, 4), 0);
    EXPECT_TRUE(c.events().empty());
    EXPECT_TRUE(c.prompt().log.empty());
}

TEST(SimCircuits, TwoWaySwitching) {
    circuit c;
    const part q = mains(c);
    const part a = c.place(two_way, 0, 2, 1, "SA1");
    const part b = c.place(two_way, 0, 4, 1, "SA2");
    const part h = c.place(lamp_230, 0, 6, 1, "HL1");
    c.wire(q, 14, a, 1);
    c.wire(a, 14, b, 14);
    c.wire(a, 6, b, 6);
    c.wire(b, 1, h, 1);
    c.wire(h, 2, q, 7);
    c.start();
    EXPECT_EQ(c.state(h), 1);
    const std::pair<part, int> clicks[] = {{a, 0}, {b, 1}, {a, 0}, {b, 1}};
    for (const auto& [sw, lamp] : clicks) {
        c.click(sw);
        EXPECT_EQ(c.state(h), lamp);
    }
}

TEST(SimCircuits, ImpulseRelayTogglesOncePerPress) {
    circuit c;
    const part q = mains(c);
    const part s1 = c.place(push_no, 0, 2, 1, "SB1");
    const part kl = c.place(impulse_coil, 0, 4, 1, "TE1");
    const part k = c.place(impulse_contact, 0, 2, 3, "TE1");
    const part h = c.place(lamp_230, 0, 4, 3, "HL1");
    c.wire(q, 14, s1, 1);
    c.wire(s1, 2, kl, 1);
    c.wire(kl, 2, q, 7);
    c.wire(q, 14, k, 1);
    c.wire(k, 2, h, 1);
    c.wire(h, 2, q, 7);
    c.start();
    const int expected[] = {1, 0, 1, 0};
    for (int lamp : expected) {
        c.press(s1);
        EXPECT_EQ(c.state(h), lamp);
        c.release(s1);
        EXPECT_EQ(c.state(kl), 0);
        EXPECT_EQ(c.state(h), lamp);
    }
}

// A switch feeding a coil KA1 and a timer contact of KA1 lighting a lamp.
struct timer_circuit {
    circuit c;
    part q, sa, coil, contact, lamp;
    timer_circuit(int contact_symbol, int preset) {
        q = mains(c);
        sa = c.place(switch_no, 0, 2, 1, "SA1");
        coil = c.place(coil_230, 0, 4, 1, "KA1");
        contact = c.place(contact_symbol, 0, 2, 3, "KA1", preset);
        lamp = c.place(lamp_230, 0, 4, 3, "HL1");
        c.wire(q, 14, sa, 1);
        c.wire(sa, 2, coil, 1);
        c.wire(coil, 2, q, 7);
        c.wire(q, 14, contact, 1);
        c.wire(contact, 2, lamp, 1);
        c.wire(lamp, 2, q, 7);
        c.start();
    }
    int counter() { return c.tables().instance_table[contact.instance][20]; }
};

TEST(SimTimers, OnDelayClosesOnTheThirdTick) {
    timer_circuit x(on_delay_no, 3);
    x.c.click(x.sa);
    EXPECT_EQ(x.c.state(x.coil), 1);
    EXPECT_TRUE(x.c.sim().tick_timer_running());
    EXPECT_TRUE(x.c.sim().take_tick_restart());
    const int lamp_after_tick[] = {0, 0, 1, 1};
    for (int lamp : lamp_after_tick) {
        x.c.sim().tick();
        EXPECT_EQ(x.c.state(x.lamp), lamp);
    }
    x.c.click(x.sa);
    EXPECT_EQ(x.c.state(x.lamp), 0) << "the contact opens with its coil";
    EXPECT_EQ(x.counter(), -1);
}

TEST(SimTimers, OnDelayNeverClosesWhenTheCoilDropsFirst) {
    timer_circuit x(on_delay_no, 3);
    x.c.click(x.sa);
    x.c.sim().tick();
    x.c.sim().tick();
    x.c.click(x.sa);
    EXPECT_EQ(x.counter(), -1);
    for (int k = 0; k < 5; ++k)
        x.c.sim().tick();
    EXPECT_EQ(x.c.state(x.lamp), 0);
    EXPECT_FALSE(x.c.sim().tick_timer_running());
}

TEST(SimTimers, PresetZeroSwitchesAtOnce) {
    timer_circuit x(on_delay_no, 0);
    x.c.click(x.sa);
    EXPECT_EQ(x.c.state(x.lamp), 1);
}

TEST(SimTimers, OffDelayOpensAfterItsPreset) {
    timer_circuit x(off_delay_no, 2);
    EXPECT_EQ(x.c.state(x.lamp), 0);
    x.c.click(x.sa);
    EXPECT_EQ(x.c.state(x.lamp), 1);
    x.c.click(x.sa);
    EXPECT_EQ(x.c.state(x.coil), 0);
    EXPECT_EQ(x.c.state(x.lamp), 1) << "still closed until the delay has run";
    x.c.sim().tick();
    EXPECT_EQ(x.c.state(x.lamp), 1);
    x.c.sim().tick();
    EXPECT_EQ(x.c.state(x.lamp), 0);
}

} // namespace
} // namespace pelor::test

namespace pelor::test {
namespace {

// A diode of the two-diode element (anode 1, cathode 2) between a supply wire and a coil
// of current kind 1 whose other end is on the other wire of the transformer.
TEST(SimCircuits, DiodeFeedingACoilFromTheTransformer) {
    struct cse {
        const char* what;
        bool from_mains; // the anode on phase 1 instead of the secondary
        int cathode_code, coil_state, message;
    };
    const cse cases[] = {
        {"anode on 241", false, 1601, 2, 0},
        {"anode on the mains", true, 22, 0, 278}, // 22: 242 seen through the idle coil
    };
    for (const cse& k : cases) {
        circuit c;
        const part q = c.place(mains_supply, 0, 0, 0, "QS1");
        const part t = c.place(transformer, 0, 2, 0, "TC1");
        const part d = c.place(diode_pair, 0, 2, 2, "VD1");
        const part ka = c.place(coil_24_acdc, 0, 4, 2, "KA1");
        c.wire(q, 14, t, 1);
        c.wire(t, 8, q, 7);
        if (k.from_mains)
            c.wire(q, 14, d, 1);
        else
            c.wire(t, 2, d, 1);
        c.wire(d, 2, ka, 1);
        c.wire(ka, 2, t, 7);
        c.start();
        EXPECT_EQ(c.code(d, 2), k.cathode_code) << k.what;
        EXPECT_EQ(c.state(ka), k.coil_state) << k.what;
        const auto messages = c.fault_messages();
        if (k.message)
            EXPECT_EQ(messages, std::vector{k.message}) << k.what;
        else
            EXPECT_TRUE(messages.empty()) << k.what;
    }
}

} // namespace
} // namespace pelor::test
