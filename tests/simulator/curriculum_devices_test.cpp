// The devices of a vocational curriculum as an electrician uses them: three-wire PNP
// detectors on a 24 V= supply, a two-wire detector in series with its load, fuses that blow
// on a short circuit and are replaced, the reset button of a thermal relay. Each circuit
// runs in the simulator and through `trazel-cli simulate`.

#include "document/schematic_file.h"
#include "simulator/textbook_circuits.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <regex>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

// Indices into library_circuit's symbol table, passed to place as the symbol to draw, for the
// devices that have no lib:: name here.
constexpr int inductive_pnp = 36, capacitive_pnp = 37, photoelectric_pnp = 38, two_wire = 39;
constexpr int contactor_24_acdc = 47;
// The one-pole fuse is wired by the point numbers 1 and 2 in fused_circuit, while the three-pole
// fuses are reached through the point names "1" and "2".
constexpr int fuse_1p = 24, fuses_3p = 35, reset_button = 45;
// Thermal relay F2 is drawn as three cells, its 95-96 contact, its 97-98 contact and reset_button,
// each placed as its own symbol under the same name.
constexpr int thermal_95_96 = 22, thermal_97_98 = 23;

// `trazel-cli simulate FILE --do "STEPS; show"`: its output, status 0 expected.
std::string cli_show(const fs::path& file, const std::string& steps) {
    // All the steps go into one --do argument that ends with show, so the output ends with the
    // state listing that shown_state searches. The path and the steps sit inside single quotes, so
    // neither may itself hold a single quote.
    const run_result r = run_cli("simulate '" + file.string() + "' --do '" + steps + "; show'");
    // A nonzero status fails the test, but the output is still returned, so the caller's own
    // checks run on it as well.
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
}

// The state shown for the component described as `what` ("KA1  Bobine ..."); -1 if absent.
int shown_state(const std::string& out, const std::string& what) {
    // A line matches when it holds two spaces, the description, two spaces, "état " and one digit.
    // regex_search stops at the first such line, and the captured digit is the state; -1 comes
    // back when no line matches, for example when the description's spacing differs.
    const std::regex line("  " + what + "  état ([0-9])");
    std::smatch m;
    return std::regex_search(out, m, line) ? std::stoi(m[1]) : -1;
}

// Scans the events in order and returns true at the first one of kind k; an empty list gives
// false.
bool has_event(const std::vector<sim_event>& events, sim_event::kind k) {
    for (const sim_event& e : events)
        if (e.what == k) return true;
    return false;
}

// A 24 V= supply (transformer and converter) and detector B1: brown and blue on the poles
// (or swapped, or on the 24 V~ wires), its black output feeding relay KA1's coil.
struct detector_circuit {
    // Built over the library table, so the CLI listing shows the library's descriptions, such as
    // "Bobine contacteur 24 V ~/=".
    library_circuit c;
    part b1, ka1;
    // supply 0 puts brown on + and blue on -; supply 1 swaps the two; supply 2 puts them on the
    // transformer's secondary S1 and S2 instead of the converter's outputs.
    detector_circuit(int detector, int supply) {
        const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        const part t = c.place(lib::transformer_230_24, 0, 2, 0, "T1");
        const part u = c.place(lib::converter, 0, 4, 0, "U1");
        b1 = c.place(detector, 0, 6, 2, "B1");
        ka1 = c.place(contactor_24_acdc, 0, 9, 2, "KA1");
        // Transformer points are looked up by name with point and then given to wire as numbers;
        // link takes the names directly.
        c.wire(q, L1, t, c.point(t, "P1"));
        c.wire(t, c.point(t, "P2"), q, N);
        // The converter takes the 24 V~ secondary on ~1 and ~2, and its + and - feed the detector
        // for supplies 0 and 1.
        c.link(t, "S1", u, "~1");
        c.link(t, "S2", u, "~2");
        // With supply 2 both "poles" are the two secondary wires, so the detector and the coil see
        // alternating current; otherwise they are the converter's + and -.
        const std::pair<part, std::string> plus =
            supply == 2 ? std::pair{t, "S1"} : std::pair{u, "+"};
        const std::pair<part, std::string> minus =
            supply == 2 ? std::pair{t, "S2"} : std::pair{u, "-"};
        // Only supply 1 swaps brown and blue. The coil's return is not swapped and stays on the
        // pole held in minus.
        const bool swapped = supply == 1;
        c.link(swapped ? minus.first : plus.first, swapped ? minus.second : plus.second, b1, "BN");
        c.link(swapped ? plus.first : minus.first, swapped ? plus.second : minus.second, b1, "BU");
        // The black output feeds A1 and A2 returns to minus, so KA1 is fed only through the
        // detector.
        c.link(b1, "BK", ka1, "A1");
        c.link(ka1, "A2", minus.first, minus.second);
    }
};

TEST(CurriculumDevices, ThreeWirePnpDetectorsFeedTheirLoadWhileTheyDetect) {
    struct cse {
        const char* what;
        int detector;
        int supply; // 0: 24 V= right way, 1: + and - swapped, 2: 24 V~ wires
        // waiting and detecting are the detector's states before and during the press; load is
        // KA1's state while pressed.
        int waiting, detecting, load;
        bool fault;
    };
    const cse cases[] = {
        {"inductive on 24 V=", inductive_pnp, 0, 2, 1, 1, false},
        {"capacitive on 24 V=", capacitive_pnp, 0, 2, 1, 1, false},
        {"photoelectric on 24 V=", photoelectric_pnp, 0, 2, 1, 1, false},
        {"inductive fed the wrong way round", inductive_pnp, 1, 0, 0, 0, true},
        {"photoelectric on 24 V~", photoelectric_pnp, 2, 0, 0, 0, true},
    };
    for (const cse& k : cases) {
        // Labels every failure in this iteration with the case name.
        SCOPED_TRACE(k.what);
        // Each case builds a fresh circuit, so neither events nor states carry over from the case
        // before.
        detector_circuit d(k.detector, k.supply);
        d.c.start();
        // events() takes the queued events, so this checks only what start produced; the check at
        // the end of the loop sees only the events raised after it.
        EXPECT_EQ(has_event(d.c.events(), sim_event::kind::fault), k.fault);
        EXPECT_EQ(d.c.state(d.b1), k.waiting);
        EXPECT_EQ(d.c.state(d.ka1), 0);
        // Pressing the detector's cell stands for an object in front of it, and release takes the
        // object away.
        d.c.press(d.b1);
        EXPECT_EQ(d.c.state(d.b1), k.detecting);
        EXPECT_EQ(d.c.state(d.ka1), k.load);
        d.c.release(d.b1);
        EXPECT_EQ(d.c.state(d.b1), k.waiting);
        EXPECT_EQ(d.c.state(d.ka1), 0) << "the output drops with the detection";
        // A miswired detector raises a fault but never a short circuit, in any case.
        EXPECT_FALSE(has_event(d.c.events(), sim_event::kind::short_circuit));
    }

    detector_circuit d(inductive_pnp, 0);
    d.c.start(); // numbers the equipotentials
    temp_dir dir;
    // Each cli_show run starts again from this file, so "click B1" ends with B1 released and KA1
    // back at 0.
    save_schematic(dir / "pnp.sch", d.c.tables());
    // The library's description, which must match exactly: shown_state expects two spaces between
    // the name and the description.
    const std::string coil = "KA1  Bobine contacteur 24 V ~/=";
    const std::string held = cli_show(dir / "pnp.sch", "press B1");
    EXPECT_EQ(shown_state(held, coil), 1) << held;
    EXPECT_EQ(shown_state(held, "B1  Détecteur inductif PNP 24V="), 1) << held;
    EXPECT_EQ(shown_state(cli_show(dir / "pnp.sch", "click B1"), coil), 0);
}

// B1 sits in series with lamp H1 between L1 and N; B2 has nothing in series.
TEST(CurriculumDevices, ATwoWireDetectorSwitchesItsLoadInSeries) {
    library_circuit c;
    const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
    const part b1 = c.place(two_wire, 0, 3, 1, "B1");
    const part h1 = c.place(lib::lamp_230, 0, 6, 1, "H1");
    const part b2 = c.place(two_wire, 0, 3, 5, "B2"); // wired straight across the supply
    c.wire(q, L1, b1, c.point(b1, "BN"));
    c.link(b1, "BU", h1, "X1");
    c.wire(h1, c.point(h1, "X2"), q, N);
    c.wire(q, L1, b2, c.point(b2, "BN"));
    c.wire(b2, c.point(b2, "BU"), q, N);
    c.start();
    // The idle two-wire detector passes no current to the lamp.
    EXPECT_EQ(c.state(h1), 0);
    c.press(b1);
    EXPECT_EQ(c.state(h1), 1);
    c.release(b1);
    EXPECT_EQ(c.state(h1), 0);
    EXPECT_TRUE(c.events().empty());
    // B2 detecting joins L1 straight to N.
    c.press(b2);
    EXPECT_TRUE(has_event(c.events(), sim_event::kind::short_circuit))
        << "without a load in series, a detecting two-wire detector shorts the supply";

    temp_dir dir;
    save_schematic(dir / "two_wire.sch", c.tables());
    // Only B1 is pressed in the CLI run, so B2 stays idle and H1 lights.
    EXPECT_EQ(shown_state(cli_show(dir / "two_wire.sch", "press B1"), "H1  Voyant 230 V"), 1);
}

// L through fuse F1 (1-2 of a one- or three-pole fuse) to S1 and lamp H1; S2, pressed,
// shorts the line behind the fuse to the neutral.
struct fused_circuit {
    library_circuit c;
    part f1, s1, s2, h1;
    explicit fused_circuit(int fuse) {
        const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        f1 = c.place(fuse, 0, 2, 1, "F1");
        s1 = c.place(lib::push_no, 0, 4, 1, "S1");
        h1 = c.place(lib::lamp_230, 0, 7, 1, "H1");
        s2 = c.place(lib::push_no, 0, 4, 5, "S2");
        // Empty names select the point numbers 1 and 2 for the one-pole fuse; the three-pole fuses
        // use their first pole, found by the names "1" and "2".
        const std::string in = fuse == fuse_1p ? "" : "1", out = fuse == fuse_1p ? "" : "2";
        const int a = in.empty() ? 1 : c.point(f1, in), b = out.empty() ? 2 : c.point(f1, out);
        // S1 and S2 are both fed from the fuse's output b, so closing S2 shorts L1 to N through
        // F1.
        c.wire(q, L1, f1, a);
        c.wire(f1, b, s1, c.point(s1, "X3"));
        c.link(s1, "X4", h1, "X1");
        c.wire(h1, c.point(h1, "X2"), q, N);
        c.wire(f1, b, s2, c.point(s2, "X3"));
        c.wire(s2, c.point(s2, "X4"), q, N);
    }
};

// Runs once for each fuse kind, then checks the one-pole case through the CLI.
TEST(CurriculumDevices, AFuseBlowsOnAShortCircuitAndIsReplacedOnceItIsGone) {
    for (const int fuse : {fuse_1p, fuses_3p}) {
        SCOPED_TRACE(fuse == fuse_1p ? "one-pole fuse" : "three-pole fuses");
        fused_circuit f(fuse);
        f.c.start();
        // S1 stays pressed from here on, so H1 shows whether the fuse passes current.
        f.c.press(f.s1);
        EXPECT_EQ(f.c.state(f.h1), 1);
        // Discards the events so far, so the next take holds only those of the short circuit.
        f.c.events();

        // The short circuit: the fuse blows, said with its name and the place, no question.
        f.c.click(f.s2);
        // Exactly one event: the blown fuse is reported, and no separate short-circuit event comes
        // with it.
        const std::vector<sim_event> events = f.c.events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].what, sim_event::kind::blown_fuse);
        EXPECT_NE(events[0].text.find("Le fusible F1 a fondu."), std::string::npos)
            << events[0].text;
        EXPECT_EQ(events[0].components.front(), "F1");
        // For a fuse, state 1 is drawn blown and 0 is sound.
        EXPECT_EQ(f.c.state(f.f1), 1) << "drawn blown";
        EXPECT_EQ(f.c.state(f.h1), 0) << "the lamp behind it goes out";
        // Unlike the transformer short circuit in the engine tests, a blown fuse puts no yes/no
        // question to the operator.
        for (const auto& shown : f.c.prompt().log)
            EXPECT_NE(shown.kind, "yes_no") << "a blown fuse asks nothing: " << shown.text;
        EXPECT_TRUE(f.c.sim().simulating());

        // Replaced with the fault still there (S2 held): it blows again.
        f.c.press(f.s2);
        // Drops whatever pressing S2 raised, so the check below sees only the replacement's
        // events.
        f.c.events();
        // A click on a blown fuse's cell replaces it.
        f.c.click(f.f1);
        EXPECT_EQ(f.c.state(f.f1), 1);
        EXPECT_TRUE(has_event(f.c.events(), sim_event::kind::blown_fuse));
        // The fault gone, a click replaces it and the lamp lights again.
        f.c.release(f.s2);
        f.c.click(f.f1);
        EXPECT_EQ(f.c.state(f.f1), 0);
        EXPECT_EQ(f.c.state(f.h1), 1);
        EXPECT_TRUE(f.c.events().empty());
        f.c.click(f.f1);
        // A click on a sound fuse changes nothing.
        EXPECT_EQ(f.c.state(f.f1), 0) << "a sound fuse is no switch";
    }

    fused_circuit f(fuse_1p);
    f.c.start();
    temp_dir dir;
    save_schematic(dir / "fuse.sch", f.c.tables());
    const std::string out = cli_show(dir / "fuse.sch", "press S1; click S2");
    // The CLI prints each event as its kind, " : " and its text.
    EXPECT_NE(out.find("blown_fuse : Le fusible F1 a fondu."), std::string::npos) << out;
    EXPECT_EQ(shown_state(out, "H1  Voyant 230 V"), 0) << out;
    // Clicking F1 by name after it blew replaces it, and with S1 still pressed the lamp lights
    // again.
    EXPECT_EQ(
        shown_state(cli_show(dir / "fuse.sch", "press S1; click S2; click F1"), "H1  Voyant 230 V"),
        1);
}

TEST(CurriculumDevices, AShortCircuitThatNoFuseCutsIsStillAskedAbout) {
    fused_circuit f(fuse_1p);
    // S3 is fed from the fuse's point 1 and joined to S2's X4, which is on N, so closing S3 shorts
    // L1 to N ahead of F1.
    const part s3 = f.c.place(lib::push_no, 0, 4, 8, "S3");
    f.c.wire(f.f1, 1, s3, f.c.point(s3, "X3")); // ahead of the fuse
    f.c.link(s3, "X4", f.s2, "X4");
    f.c.prompt().fallback = false;
    f.c.start();
    f.c.click(s3);
    const std::vector<sim_event> events = f.c.events();
    EXPECT_TRUE(has_event(events, sim_event::kind::short_circuit));
    EXPECT_FALSE(has_event(events, sim_event::kind::blown_fuse));
    // The fuse stays sound because the short-circuit current never passes through it.
    EXPECT_EQ(f.c.state(f.f1), 0) << "the fuse is not on the short circuit's path";
}

// F2's 95-96 contact feeds a self-holding KM1 (S2 to start, hold to keep it in), and its 97-98
// contact lights fault lamp H2 when the relay trips.
TEST(CurriculumDevices, TheResetButtonBringsATrippedThermalRelayBack) {
    library_circuit c;
    const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
    const part f95 = c.place(thermal_95_96, 0, 2, 1, "F2");
    const part f97 = c.place(thermal_97_98, 0, 2, 5, "F2");
    const part reset = c.place(reset_button, 0, 2, 8, "F2");
    const part s2 = c.place(lib::push_no, 0, 4, 1, "S2");
    const part hold = c.place(lib::contact_no, 0, 4, 3, "KM1");
    const part km1 = c.place(lib::contactor_230, 0, 7, 1, "KM1");
    const part h2 = c.place(lib::lamp_230, 0, 7, 5, "H2");
    c.wire(q, L1, f95, c.point(f95, "95"));
    c.wire(q, L1, f97, c.point(f97, "97"));
    c.link(f95, "96", s2, "X3");
    c.link(f95, "96", hold, "X3");
    c.link(s2, "X4", km1, "A1");
    c.link(hold, "X4", km1, "A1");
    c.link(f97, "98", h2, "X1");
    c.wire(km1, c.point(km1, "A2"), q, N);
    c.wire(h2, c.point(h2, "X2"), q, N);
    c.start();
    struct step {
        const char* what;
        part target;
        // After each click: KM1's coil state, fault lamp H2's state and the reset button's state.
        int km1, fault_lamp, reset;
    };
    // The steps run in order, and each one starts from the state the one before left. Clicking the
    // 95-96 cell trips the relay, which opens 95-96 so KM1 drops, and closes 97-98 so H2 lights.
    const step steps[] = {
        {"reset while not tripped changes nothing", reset, 0, 0, 0},
        {"started", s2, 1, 0, 0},
        {"tripped", f95, 0, 1, 0},
        {"reset by its button", reset, 0, 0, 0},
        {"restarted", s2, 1, 0, 0},
    };
    for (const step& s : steps) {
        c.click(s.target);
        EXPECT_EQ(c.state(km1), s.km1) << s.what;
        EXPECT_EQ(c.state(h2), s.fault_lamp) << s.what;
        // click ends with a release, so the button must read 0 after every step.
        EXPECT_EQ(c.state(reset), s.reset) << s.what << ": the button springs back";
    }
    // Trips the relay again, then presses the reset button and holds it without releasing.
    c.click(f95);
    c.press(reset);
    // The relay is reset while the button is still held: H2 is already out before any release.
    EXPECT_EQ(c.state(reset), 1) << "drawn pushed while held";
    EXPECT_EQ(c.state(h2), 0);

    temp_dir dir;
    save_schematic(dir / "reset.sch", c.tables());
    // By name a click goes to 95-96, the first cell of F2; the button by its cell.
    EXPECT_EQ(shown_state(cli_show(dir / "reset.sch", "click S2; click F2; click @1,3,9"),
                          "H2  Voyant 230 V"),
              0);
}

} // namespace
} // namespace pelor::test

namespace pelor::test {
namespace {

// Indices of the two float switch symbols, one of which closes at the high level and the other at
// the low level.
constexpr int float_closes_high = 81, float_closes_low = 82;

// The preset of a level switch: its tank (1..3) and two levels in per cent.
constexpr int level_preset(int tank, int low, int high) {
    // Packs the tank into the ten-thousands, the high level into the hundreds and the low level
    // into the units, then negates the result. level_preset(1, 20, 80) gives -(0 + 8000 + 20) =
    // -8020, and level_preset(2, 40, 60) gives -(10000 + 6000 + 40) = -16040. The levels must stay
    // below 100 so that their digits do not overlap.
    return -((tank - 1) * 10000 + high * 100 + low);
}

// Tank 1: S1 (closes at 20 %, opens at 80 %) runs the filling pump KM1; S2 (closes at
// 95 %, opens at 90 %) lights the overflow alarm H1. Tank 2: S3 lights H2 when it is full.
struct tank_circuit {
    library_circuit c;
    part km1, h1, h2;
    tank_circuit() {
        const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        // Closes at the low level of 20 and opens at the high level of 80, so between the two it
        // keeps its last state.
        const part s1 = c.place(float_closes_low, 0, 2, 1, "S1", level_preset(1, 20, 80));
        const part s2 = c.place(float_closes_high, 0, 2, 4, "S2", level_preset(1, 90, 95));
        const part s3 = c.place(float_closes_high, 0, 2, 7, "S3", level_preset(2, 40, 60));
        km1 = c.place(lib::contactor_230, 0, 6, 1, "KM1");
        h1 = c.place(lib::lamp_230, 0, 6, 4, "H1");
        h2 = c.place(lib::lamp_230, 0, 6, 7, "H2");
        // Each switch is fed from L1 and feeds its own load. The load is told apart by its
        // instance number: the contactor uses coil points A1/A2 and the lamps use X1/X2.
        for (const auto& [s, load] : {std::pair{s1, km1}, std::pair{s2, h1}, std::pair{s3, h2}}) {
            c.wire(q, L1, s, c.point(s, "X3"));
            c.link(s, "X4", load, load.instance == km1.instance ? "A1" : "X1");
            c.wire(load, c.point(load, load.instance == km1.instance ? "A2" : "X2"), q, N);
        }
    }
};

TEST(CurriculumDevices, FloatSwitchesOfATankShareItsLevelWithTheirHysteresis) {
    tank_circuit t;
    t.c.start();
    // The level panel is asserted shown after start for this circuit with level switches.
    EXPECT_TRUE(t.c.sim().level_panel_shown());
    // The tanks start empty, so S1 is closed and the pump runs.
    EXPECT_EQ(t.c.state(t.km1), 1) << "an empty tank is filled";
    struct step {
        int tank, level;
        int pump, overflow, tank2_full;
    };
    // The steps are cumulative. S2 closes at 100, stays closed at 92, which lies between 90 and
    // 95, and opens at 90; tank 2's level moves S3 alone.
    const step steps[] = {
        {1, 50, 1, 0, 0}, // between the set points the pump keeps running
        {1, 80, 0, 0, 0}, // full: the pump stops
        {1, 50, 0, 0, 0}, // and stays stopped while the tank empties
        {1, 20, 1, 0, 0}, // low: it runs again
        {1, 100, 0, 1, 0}, {1, 92, 0, 1, 0},
        {1, 90, 0, 0, 0},  {2, 70, 0, 0, 1}, // the other tank, its own level
        {1, 0, 1, 0, 1},   {2, 10, 1, 0, 0},
    };
    for (const step& s : steps) {
        // Each new level is applied before the states are read, so they already reflect it.
        t.c.sim().set_level(s.tank, s.level);
        SCOPED_TRACE("tank " + std::to_string(s.tank) + " at " + std::to_string(s.level) + " %");
        EXPECT_EQ(t.c.sim().level(s.tank), s.level);
        EXPECT_EQ(t.c.state(t.km1), s.pump);
        EXPECT_EQ(t.c.state(t.h1), s.overflow);
        EXPECT_EQ(t.c.state(t.h2), s.tank2_full);
    }

    // A fresh circuit for the CLI, so the file is saved from the state start leaves, not the
    // levels set above.
    tank_circuit fresh;
    fresh.c.start();
    temp_dir dir;
    save_schematic(dir / "tank.sch", fresh.c.tables());
    const fs::path f = dir / "tank.sch";
    const std::string pump = "KM1  Bobine contacteur 230 V";
    // 85 is above S1's 80, so the pump stops. Within one run a later 50 keeps it stopped, while
    // 10, below 20, starts it again.
    EXPECT_EQ(shown_state(cli_show(f, "level 1 85"), pump), 0);
    EXPECT_EQ(shown_state(cli_show(f, "level 1 85; level 1 50"), pump), 0);
    EXPECT_EQ(shown_state(cli_show(f, "level 1 85; level 1 10"), pump), 1);
    // Tank 4 is outside 1..3, so the CLI run fails and its output mentions "cuve".
    const run_result bad = run_cli("simulate '" + f.string() + "' --do 'level 4 10'");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.out.find("cuve"), std::string::npos) << bad.out;
}

} // namespace
} // namespace pelor::test

namespace pelor::test {
namespace {

// Indices of the flasher relay and of the counter's input and reset cells.
constexpr int flasher_230 = 46, counter_input = 48, counter_reset = 49;

// S1 feeds flasher relay KA1, whose contact lights H1.
struct flasher_circuit {
    library_circuit c;
    part s1, ka1, h1;
    flasher_circuit() {
        const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        s1 = c.place(lib::switch_no, 0, 2, 1, "S1");
        // KA1 is fed only through latching switch S1, and its contact, placed under the same name,
        // lights H1.
        ka1 = c.place(flasher_230, 0, 5, 1, "KA1");
        const part contact = c.place(lib::contact_no, 0, 2, 4, "KA1");
        h1 = c.place(lib::lamp_230, 0, 5, 4, "H1");
        c.wire(q, L1, s1, c.point(s1, "X3"));
        c.link(s1, "X4", ka1, "A1");
        c.wire(ka1, c.point(ka1, "A2"), q, N);
        c.wire(q, L1, contact, c.point(contact, "X3"));
        c.link(contact, "X4", h1, "X1");
        c.wire(h1, c.point(h1, "X2"), q, N);
    }
};

TEST(CurriculumDevices, AFlasherRelayChangesOverEverySecondWhileFed) {
    flasher_circuit t;
    t.c.start();
    // The tick timer is idle until something that needs it is fed.
    EXPECT_FALSE(t.c.sim().tick_timer_running());
    t.c.click(t.s1);
    EXPECT_TRUE(t.c.sim().tick_timer_running());
    // The lamp is lit right after the click and changes over with each tick. KA1 reads 1 while its
    // contact is closed and 2 during the off half.
    const int lamp_each_second[] = {1, 0, 1, 0, 1};
    for (int second = 0; second < 5; ++second) {
        EXPECT_EQ(t.c.state(t.h1), lamp_each_second[second]) << "second " << second;
        EXPECT_EQ(t.c.state(t.ka1), lamp_each_second[second] ? 1 : 2) << "second " << second;
        t.c.sim().tick();
    }
    // The second click opens S1: KA1 drops to 0, the lamp goes out and the tick timer stops.
    t.c.click(t.s1);
    EXPECT_EQ(t.c.state(t.ka1), 0);
    EXPECT_EQ(t.c.state(t.h1), 0);
    t.c.sim().tick();
    EXPECT_EQ(t.c.state(t.h1), 0) << "unfed, it rests";
    EXPECT_FALSE(t.c.sim().tick_timer_running());
    EXPECT_TRUE(t.c.events().empty());

    flasher_circuit fresh;
    fresh.c.start();
    temp_dir dir;
    save_schematic(dir / "flasher.sch", fresh.c.tables());
    const fs::path f = dir / "flasher.sch";
    EXPECT_EQ(shown_state(cli_show(f, "click S1"), "H1  Voyant 230 V"), 1);
    // In the CLI, "tick" advances one period and "tick 2" advances two, which brings the lamp back
    // on.
    EXPECT_EQ(shown_state(cli_show(f, "click S1; tick"), "H1  Voyant 230 V"), 0);
    EXPECT_EQ(shown_state(cli_show(f, "click S1; tick 2"), "H1  Voyant 230 V"), 1);
}

// 24 V~: S1 gives the counting pulses to KC1 (preset 3), S2 resets it; its contact lights H1.
struct counter_circuit {
    library_circuit c;
    part s1, s2, kc1, h1;
    counter_circuit() {
        const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        const part t = c.place(lib::transformer_230_24, 0, 2, 0, "T1");
        s1 = c.place(lib::push_no, 0, 4, 1, "S1");
        s2 = c.place(lib::push_no, 0, 4, 4, "S2");
        // The counting input carries preset 3. The reset cell and the contact share the name KC1,
        // so they act on the same counter.
        kc1 = c.place(counter_input, 0, 7, 1, "KC1", 3);
        const part reset = c.place(counter_reset, 0, 7, 4, "KC1");
        const part contact = c.place(lib::contact_no, 0, 4, 7, "KC1");
        h1 = c.place(lib::lamp_24, 0, 7, 7, "H1");
        c.wire(q, L1, t, c.point(t, "P1"));
        c.wire(t, c.point(t, "P2"), q, N);
        // Everything runs from the secondary's S1 and S2, a 24 V~ control circuit.
        c.link(t, "S1", s1, "X3");
        c.link(s1, "X4", kc1, "A1");
        c.link(kc1, "A2", t, "S2");
        c.link(t, "S1", s2, "X3");
        c.link(s2, "X4", reset, "R1");
        c.link(reset, "R2", t, "S2");
        c.link(t, "S1", contact, "X3");
        c.link(contact, "X4", h1, "X1");
        c.link(h1, "X2", t, "S2");
    }
    // Reads column 20 of KC1's row in the instance table, the same slot timer_circuit reads on its
    // timer contact.
    int count() { return tables().instance_table[kc1.instance][20]; }
    schematic& tables() { return c.tables(); }
};

TEST(CurriculumDevices, APulseCounterActsAtItsPresetUntilItIsReset) {
    counter_circuit k;
    k.c.start();
    struct step {
        const char* what;
        part target;
        char how; // c click, p press, r release
        int count, lamp;
    };
    // The steps are cumulative. A press counts once, however long it is held; the contact closes
    // when the count reaches 3 and stays closed at 4. While the reset is fed the count is held at
    // 0 and pulses are ignored.
    const step steps[] = {
        {"first pulse", k.s1, 'c', 1, 0},
        {"second pulse", k.s1, 'c', 2, 0},
        {"held: counted once", k.s1, 'p', 3, 1},
        {"released", k.s1, 'r', 3, 1},
        {"past the preset the contacts stay", k.s1, 'c', 4, 1},
        {"reset held", k.s2, 'p', 0, 0},
        {"no counting while the reset is fed", k.s1, 'c', 0, 0},
        {"reset released", k.s2, 'r', 0, 0},
        {"counting again", k.s1, 'c', 1, 0},
    };
    for (const step& s : steps) {
        // Exactly one of the three branches runs for each step.
        if (s.how == 'c') k.c.click(s.target);
        if (s.how == 'p') k.c.press(s.target);
        if (s.how == 'r') k.c.release(s.target);
        EXPECT_EQ(k.count(), s.count) << s.what;
        EXPECT_EQ(k.c.state(k.h1), s.lamp) << s.what;
    }
    EXPECT_TRUE(k.c.events().empty());

    counter_circuit fresh;
    fresh.c.start();
    temp_dir dir;
    save_schematic(dir / "counter.sch", fresh.c.tables());
    const fs::path f = dir / "counter.sch";
    // Each CLI run starts from the saved count of 0, so two clicks leave H1 off, three light it,
    // and a click on S2 resets it.
    EXPECT_EQ(shown_state(cli_show(f, "click S1; click S1"), "H1  Voyant 24 V"), 0);
    EXPECT_EQ(shown_state(cli_show(f, "click S1; click S1; click S1"), "H1  Voyant 24 V"), 1);
    EXPECT_EQ(shown_state(cli_show(f, "click S1; click S1; click S1; click S2"), "H1  Voyant 24 V"),
              0);
}

} // namespace
} // namespace pelor::test

namespace pelor::test {
namespace {

TEST(CurriculumDevices, ATwoHandModuleWantsBothHandsWithinHalfASecond) {
    two_hand_circuit k;
    k.c.start();
    // ks1 reads 2 while fed and waiting, and 1 while its output is on.
    EXPECT_EQ(k.c.state(k.ks1), 2) << "fed and waiting";
    struct step {
        const char* what;
        double at; // seconds
        part target;
        bool press;
        int out;
    };
    // Both presses must fall within 0.5 s of each other, and after any release both buttons must
    // be off before a new start counts.
    const step steps[] = {
        {"one hand", 0, k.s1, true, 0},
        {"the other 0.4 s later", 0.4, k.s2, true, 1},
        {"one hand off: stop", 2, k.s1, false, 0},
        {"back on: both must come off first", 2.1, k.s1, true, 0},
        {"both off", 3, k.s1, false, 0},
        {"", 3, k.s2, false, 0},
        {"one hand", 5, k.s2, true, 0},
        {"the other 0.6 s later: refused", 5.6, k.s1, true, 0},
        {"both off again", 7, k.s1, false, 0},
        {"", 7, k.s2, false, 0},
        {"both at once", 8, k.s1, true, 0},
        {"", 8, k.s2, true, 1},
    };
    for (const step& s : steps) {
        // Sets the clock before each action, so the module compares the press times given in the
        // step.
        k.c.sim().set_clock(s.at);
        if (s.press)
            k.c.press(s.target);
        else
            k.c.release(s.target);
        EXPECT_EQ(k.c.state(k.h1), s.out) << s.what << " at " << s.at << " s";
        // ks1 reads 1 exactly when its output lights H1, and 2 otherwise.
        EXPECT_EQ(k.c.state(k.ks1), s.out ? 1 : 2) << s.what;
    }
    EXPECT_TRUE(k.c.events().empty());

    two_hand_circuit fresh;
    fresh.c.start();
    temp_dir dir;
    save_schematic(dir / "two_hands.sch", fresh.c.tables());
    const fs::path f = dir / "two_hands.sch";
    EXPECT_EQ(shown_state(cli_show(f, "press S1; press S2"), "H1  Voyant 24 V"), 1);
    // In the CLI a tick between the two presses puts them a second apart, beyond the half second
    // allowed.
    EXPECT_EQ(shown_state(cli_show(f, "press S1; tick; press S2"), "H1  Voyant 24 V"), 0)
        << "a second apart";
}

} // namespace
} // namespace pelor::test
