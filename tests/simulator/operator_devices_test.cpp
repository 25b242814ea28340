// Devices as an electrician operates them: a jog button drawn as a break and a make
// contact, a two-stage thermostat taken across both thresholds at once, a thermal relay
// that stays tripped until it is reset. Each circuit runs in the simulator and through
// `trazel-cli simulate`.

#include "document/schematic_file.h"
#include "simulator/textbook_circuits.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <regex>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

constexpr int thermostat_two_stage = 95; // 13-14 above the low threshold, 23-24 above the high
constexpr int thermal_poles = 21, thermal_95_96 = 22, thermal_97_98 = 23;

// The state `trazel-cli simulate FILE --do "STEPS; show"` gives the component described as
// `what` ("KM1  Bobine contacteur 230 V"); -1 when it is not shown.
int cli_state(const fs::path& file, const std::string& steps, const std::string& what) {
    const run_result r = run_cli("simulate '" + file.string() + "' --do '" + steps + "; show'");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::regex line("  " + what + "  état ([0-9])");
    std::smatch m;
    return std::regex_search(r.out, m, line) ? std::stoi(m[1]) : -1;
}

// Stop S1, start S2 with KM1's holding contact, and jog S3: its make contact beside S2, its
// break contact in series with the holding contact.
struct jog_circuit {
    library_circuit c;
    part q, km1, s2, s3;
    jog_circuit() {
        q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        const part s1 = c.place(lib::push_nc, 0, 2, 1, "S1");
        s2 = c.place(lib::push_no, 0, 4, 1, "S2");
        s3 = c.place(lib::push_no, 0, 4, 3, "S3");
        const part hold = c.place(lib::contact_no, 0, 2, 5, "KM1");
        const part s3_break = c.place(lib::push_nc, 0, 4, 5, "S3");
        km1 = c.place(lib::contactor_230, 0, 7, 1, "KM1");
        c.wire(q, L1, s1, c.point(s1, "X1"));
        c.link(s1, "X2", s2, "X3");
        c.link(s2, "X4", km1, "A1");
        c.link(s1, "X2", s3, "X3");
        c.link(s3, "X4", km1, "A1");
        c.link(s1, "X2", hold, "X3");
        c.link(hold, "X4", s3_break, "X1");
        c.link(s3_break, "X2", km1, "A1");
        c.wire(km1, c.point(km1, "A2"), q, N);
    }
};

TEST(OperatorDevices, AJogButtonBreaksBeforeItMakes) {
    jog_circuit j;
    j.c.start();
    struct step {
        const char* what;
        part target;
        bool press;
        int km1;
    };
    const step steps[] = {
        {"jog pressed", j.s3, true, 1},
        {"jog released: KM1 drops", j.s3, false, 0},
        {"start", j.s2, true, 1},
        {"start released: KM1 holds", j.s2, false, 1},
        {"jog pressed while running", j.s3, true, 1},
        {"jog released: KM1 drops, its holding path broken first", j.s3, false, 0},
    };
    for (const step& s : steps) {
        if (s.press)
            j.c.press(s.target);
        else
            j.c.release(s.target);
        EXPECT_EQ(j.c.state(j.km1), s.km1) << s.what;
        EXPECT_TRUE(j.c.events().empty()) << s.what;
    }

    temp_dir dir;
    save_schematic(dir / "jog.sch", j.c.tables());
    const std::string coil = "KM1  Bobine contacteur 230 V";
    EXPECT_EQ(cli_state(dir / "jog.sch", "press S3", coil), 1);
    EXPECT_EQ(cli_state(dir / "jog.sch", "press S3; release S3", coil), 0);
    EXPECT_EQ(cli_state(dir / "jog.sch", "click S2", coil), 1);
    EXPECT_EQ(cli_state(dir / "jog.sch", "click S2; click S3", coil), 0);
}

// A two-stage thermostat (20 and 25 °C, zone 1): stage 1 lights H1, stage 2 lights H2.
struct two_stage_circuit {
    library_circuit c;
    part q, b1, h1, h2;
    two_stage_circuit() {
        q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        // Zone 1, low 20, high 25: -(high + 20) * 100 - (low + 20).
        b1 = c.place(thermostat_two_stage, 0, 2, 1, "B1", -(45 * 100 + 40));
        h1 = c.place(lib::lamp_230, 0, 5, 1, "H1");
        h2 = c.place(lib::lamp_230, 0, 5, 4, "H2");
        c.wire(q, L1, b1, c.point(b1, "13"));
        c.wire(q, L1, b1, c.point(b1, "23"));
        c.link(b1, "14", h1, "X1");
        c.link(b1, "24", h2, "X1");
        c.wire(h1, c.point(h1, "X2"), q, N);
        c.wire(h2, c.point(h2, "X2"), q, N);
    }
};

TEST(OperatorDevices, ATwoStageThermostatFollowsAnyJump) {
    two_stage_circuit t;
    t.c.start();
    struct step {
        int degrees;
        int h1, h2;
    };
    const step steps[] = {{5, 0, 0},  {30, 1, 1}, {10, 0, 0}, {22, 1, 0}, {30, 1, 1},
                          {10, 0, 0}, {22, 1, 0}, {5, 0, 0},  {26, 1, 1}};
    for (const step& s : steps) {
        t.c.sim().set_temperature(1, s.degrees);
        EXPECT_EQ(t.c.state(t.h1), s.h1) << s.degrees << " °C";
        EXPECT_EQ(t.c.state(t.h2), s.h2) << s.degrees << " °C";
    }

    temp_dir dir;
    save_schematic(dir / "thermostat.sch", t.c.tables());
    const fs::path f = dir / "thermostat.sch";
    EXPECT_EQ(cli_state(f, "temperature 1 30", "H2  Voyant 230 V"), 1);
    EXPECT_EQ(cli_state(f, "temperature 1 30; temperature 1 10", "H1  Voyant 230 V"), 0);
}

// KM1 started by S2 and held, behind the thermal relay's 95-96; its 97-98 lights the fault
// lamp H2; the relay's poles drawn on the power folio.
struct thermal_trip_circuit {
    library_circuit c;
    part q, poles, f95, km1, s2, h2;
    thermal_trip_circuit() {
        q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        poles = c.place(thermal_poles, 0, 12, 1, "F1");
        f95 = c.place(thermal_95_96, 1, 2, 1, "F1");
        const part f97 = c.place(thermal_97_98, 1, 2, 5, "F1");
        s2 = c.place(lib::push_no, 1, 4, 1, "S2");
        const part hold = c.place(lib::contact_no, 1, 4, 3, "KM1");
        km1 = c.place(lib::contactor_230, 1, 7, 1, "KM1");
        h2 = c.place(lib::lamp_230, 1, 7, 5, "H2");
        c.wire(q, L1, f95, c.point(f95, "95"));
        c.wire(q, L1, f97, c.point(f97, "97"));
        c.link(f95, "96", s2, "X3");
        c.link(f95, "96", hold, "X3");
        c.link(s2, "X4", km1, "A1");
        c.link(hold, "X4", km1, "A1");
        c.link(f97, "98", h2, "X1");
        c.wire(km1, c.point(km1, "A2"), q, N);
        c.wire(h2, c.point(h2, "X2"), q, N);
    }
};

TEST(OperatorDevices, AThermalRelayStaysTrippedUntilReset) {
    thermal_trip_circuit t;
    t.c.start();
    struct step {
        const char* what;
        part target;
        int km1, fault_lamp;
    };
    const step steps[] = {
        {"started", t.s2, 1, 0},
        {"tripped from its 95-96", t.f95, 0, 1},
        {"no restart while tripped", t.s2, 0, 1},
        {"reset from its contact", t.f95, 0, 0},
        {"restarted", t.s2, 1, 0},
        {"tripped from its poles", t.poles, 0, 1},
        {"still no restart", t.s2, 0, 1},
        {"reset from its poles", t.poles, 0, 0},
        {"restarted again", t.s2, 1, 0},
    };
    for (const step& s : steps) {
        t.c.click(s.target);
        EXPECT_EQ(t.c.state(t.km1), s.km1) << s.what;
        EXPECT_EQ(t.c.state(t.h2), s.fault_lamp) << s.what << " (after the click's release)";
    }

    temp_dir dir;
    save_schematic(dir / "thermal.sch", t.c.tables());
    const fs::path f = dir / "thermal.sch";
    const std::string lamp = "H2  Voyant 230 V";
    EXPECT_EQ(cli_state(f, "click S2; click F1", lamp), 1) << "the trip stays";
    EXPECT_EQ(cli_state(f, "click S2; click F1; click F1", lamp), 0) << "reset by name";
    EXPECT_EQ(
        cli_state(f, "click S2; click F1; click F1; click S2", "KM1  Bobine contacteur 230 V"), 1);
}

// A forward/reverse starter whose holding contacts were swapped (KM2's in KM1's line and
// the other way): the states drawn after each action are those of the settled circuit, no
// coil attracted without a feed. With interlocks nothing holds; without them both
// contactors hold each other in, a real short circuit through the power contacts.
TEST(OperatorDevices, SwappedHoldingContactsLeaveNoCoilAttractedUnfed) {
    for (const bool interlocks : {true, false}) {
        SCOPED_TRACE(interlocks ? "with interlocks" : "without interlocks");
        library_circuit c;
        const part q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        const part m = reversing_power(c, q);
        const part s1 = c.place(lib::push_nc, 1, 0, 1, "S1");
        c.wire(q, L1, s1, c.point(s1, "X1"));
        auto line = [&](int row, const char* start, const char* hold_name, const char* self,
                        part& coil) {
            const part button = c.place(lib::push_no, 1, 2, row, start);
            const part hold = c.place(lib::contact_no, 1, 2, row + 1, hold_name);
            c.link(s1, "X2", button, "X3");
            c.link(s1, "X2", hold, "X3");
            c.link(hold, "X4", button, "X4");
            part from = button;
            std::string out = "X4";
            if (interlocks) {
                from = c.place(lib::contact_nc, 1, 5, row, hold_name);
                c.link(button, "X4", from, "X1");
                out = "X2";
            }
            coil = c.place(lib::contactor_230, 1, 7, row, self);
            c.link(from, out, coil, "A1");
            c.wire(coil, c.point(coil, "A2"), q, N);
            return button;
        };
        part km1, km2;
        const part s2 = line(1, "S2", "KM2", "KM1", km1);
        const part s3 = line(5, "S3", "KM1", "KM2", km2);
        c.start();
        struct step {
            const char* what;
            part target;
            bool press;
            int km1, km2, motor;
            bool short_circuit;
        };
        const std::vector<step> steps =
            interlocks
                ? std::vector<step>{{"S2 pressed", s2, true, 1, 0, 1, false},
                                    {"S2 released: nothing holds", s2, false, 0, 0, 0, false},
                                    {"S3 pressed", s3, true, 0, 1, 2, false},
                                    {"S3 released", s3, false, 0, 0, 0, false}}
                : std::vector<step>{{"S2 pressed", s2, true, 1, 1, 0, true},
                                    {"S2 released: both hold", s2, false, 1, 1, 0, true},
                                    {"stop", s1, true, 0, 0, 0, false},
                                    {"stop released", s1, false, 0, 0, 0, false}};
        for (const step& k : steps) {
            if (k.press)
                c.press(k.target);
            else
                c.release(k.target);
            EXPECT_EQ(c.state(km1), k.km1) << k.what;
            EXPECT_EQ(c.state(km2), k.km2) << k.what;
            EXPECT_EQ(c.state(m), k.motor) << k.what;
            bool shorted = false;
            for (const sim_event& e : c.events())
                shorted = shorted || e.what == sim_event::kind::short_circuit;
            EXPECT_EQ(shorted, k.short_circuit) << k.what;
        }
    }
}

// The curriculum's extra devices on the supplies they are made for, and on the wrong one.
TEST(OperatorDevices, NewCoilsAndLampsOnTheirSupplies) {
    constexpr int contactor_24_acdc = 47, flashing_lamp_24 = 67, lamp_400 = 68;
    struct cse {
        const char* what;
        int symbol;
        const char* a;
        const char* b;
        int supply; // 0: 24 V~ transformer, 1: 24 V= converter, 2: L1-N, 3: L1-L2
        bool works, fault;
    };
    const cse cases[] = {
        {"24 V contactor coil on 24 V=", contactor_24_acdc, "A1", "A2", 1, true, false},
        {"24 V contactor coil on 24 V~", contactor_24_acdc, "A1", "A2", 0, true, false},
        {"24 V contactor coil on 230 V", contactor_24_acdc, "A1", "A2", 2, false, true},
        {"24 V flashing lamp on 24 V~", flashing_lamp_24, "X1", "X2", 0, true, false},
        {"24 V flashing lamp on 230 V", flashing_lamp_24, "X1", "X2", 2, false, true},
        {"400 V lamp between two phases", lamp_400, "X1", "X2", 3, true, false},
        {"400 V lamp on 24 V~", lamp_400, "X1", "X2", 0, false, true},
    };
    for (const cse& k : cases) {
        SCOPED_TRACE(k.what);
        library_circuit c;
        const part q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        const part t = c.place(lib::transformer_230_24, 0, 2, 0, "T1");
        const part u = c.place(lib::converter, 0, 4, 0, "U1");
        const part load = c.place(k.symbol, 0, 6, 3, k.symbol == contactor_24_acdc ? "KM1" : "H1");
        c.wire(q, L1, t, c.point(t, "P1"));
        c.wire(t, c.point(t, "P2"), q, N);
        c.link(t, "S1", u, "~1");
        c.link(t, "S2", u, "~2");
        switch (k.supply) {
        case 0:
            c.link(t, "S1", load, k.a);
            c.link(load, k.b, t, "S2");
            break;
        case 1:
            c.link(u, "+", load, k.a);
            c.link(load, k.b, u, "-");
            break;
        default:
            c.wire(q, L1, load, c.point(load, k.a));
            c.wire(load, c.point(load, k.b), q, k.supply == 2 ? N : L2);
            break;
        }
        c.start();
        EXPECT_EQ(c.state(load) != 0, k.works);
        bool fault = false;
        for (const sim_event& e : c.events())
            fault = fault || e.what == sim_event::kind::fault;
        EXPECT_EQ(fault, k.fault);
        if (k.symbol == flashing_lamp_24 && k.works) EXPECT_TRUE(c.sim().blink_enabled());
    }
}

} // namespace
} // namespace pelor::test
