#pragma once
// Textbook circuits drawn with the shipped library, shared by the engine tests and the
// command-line tests: each builder places and wires the circuit and leaves it unstarted.

#include "simulator/library_circuit.h"

#include <array>

namespace pelor::test {

// Three-phase supply with neutral: L1 (231) at 14, L2 (232) at 2, L3 (233) at 6, N at 7.
inline constexpr int L1 = 14, L2 = 2, L3 = 6, N = 7;

// A 400 V contactor coil switched by S1, A2 on `a2`; its NO contact lights H1.
struct contactor_400_circuit {
    library_circuit c;
    part q, s1, km, k13, h1;
    explicit contactor_400_circuit(int a2) {
        q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        s1 = c.place(lib::switch_no, 0, 2, 1, "S1");
        km = c.place(lib::contactor_400, 0, 4, 1, "KM1");
        k13 = c.place(lib::contact_no, 0, 2, 3, "KM1");
        h1 = c.place(lib::lamp_230, 0, 4, 3, "H1");
        c.wire(q, L1, s1, c.point(s1, "X3"));
        c.link(s1, "X4", km, "A1");
        c.wire(km, c.point(km, "A2"), q, a2);
        c.wire(q, L1, k13, c.point(k13, "X3"));
        c.link(k13, "X4", h1, "X1");
        c.wire(h1, c.point(h1, "X2"), q, N);
    }
};

// Power contacts `p` fed from the supply: "1" "3" "5" on the phases given.
inline void feed(library_circuit& c, const part& q, const part& p, int a = L1, int b = L2,
                 int d = L3) {
    c.wire(q, a, p, c.point(p, "1"));
    c.wire(q, b, p, c.point(p, "3"));
    c.wire(q, d, p, c.point(p, "5"));
}

// Three conductors, label by label.
inline void link3(library_circuit& c, const part& x, std::array<const char*, 3> from, const part& y,
                  std::array<const char*, 3> to) {
    for (int k = 0; k < 3; ++k)
        c.link(x, from[k], y, to[k]);
}

// Power circuit of a reversing starter: KM1 forward (U V W on L1 L2 L3), KM2 reverse (L1
// and L3 swapped), the motor M1.
inline part reversing_power(library_circuit& c, const part& q) {
    const part p1 = c.place(lib::power_contacts, 0, 3, 2, "KM1");
    const part p2 = c.place(lib::power_contacts, 0, 6, 2, "KM2");
    const part m = c.place(lib::motor_3ph, 0, 4, 6, "M1");
    feed(c, q, p1);
    feed(c, q, p2);
    link3(c, p1, {"2", "4", "6"}, m, {"U", "V", "W"});
    link3(c, p2, {"2", "4", "6"}, m, {"W", "V", "U"});
    return m;
}

// Forward/reverse starter: stop S1, forward S2, reverse S3, with or without the NC poles
// of the double push buttons and the KM1/KM2 interlocks.
struct reversing {
    library_circuit c;
    part q, km1, km2, m, s1, s2, s3;
    reversing(bool double_buttons, bool interlocks) {
        q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        m = reversing_power(c, q);
        s1 = c.place(lib::push_nc, 1, 0, 1, "S1");
        c.wire(q, L1, s1, c.point(s1, "X1"));
        // One line per direction: start button and holding contact, then the other
        // direction's NC button pole and interlock, then the coil.
        auto line = [&](int row, const char* start, const char* self, const char* other,
                        const char* other_coil, part& coil, part& button) {
            button = c.place(lib::push_no, 1, 2, row, start);
            const part hold = c.place(lib::contact_no, 1, 2, row + 1, self);
            c.link(s1, "X2", button, "X3");
            c.link(s1, "X2", hold, "X3");
            part from = button;
            std::string out = "X4";
            if (double_buttons) {
                const part nc = c.place(lib::push_nc, 1, 4, row, other);
                c.link(button, "X4", nc, "X1");
                c.link(hold, "X4", nc, "X1");
                from = nc;
                out = "X2";
            } else {
                c.link(hold, "X4", button, "X4");
            }
            if (interlocks) {
                const part lock = c.place(lib::contact_nc, 1, 5, row, other_coil);
                c.link(from, out, lock, "X1");
                from = lock;
                out = "X2";
            }
            coil = c.place(lib::contactor_230, 1, 7, row, self);
            c.link(from, out, coil, "A1");
            c.wire(coil, c.point(coil, "A2"), q, N);
        };
        line(1, "S2", "KM1", "S3", "KM2", km1, s2);
        line(5, "S3", "KM2", "S2", "KM1", km2, s3);
    }
};

// The same starter changed over by a two-way selector S1 (at rest: forward).
struct selector_reversing {
    library_circuit c;
    part q, m, sel, km1, km2;
    selector_reversing() {
        q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        m = reversing_power(c, q);
        sel = c.place(lib::two_way, 1, 0, 1, "S1");
        const part lock2 = c.place(lib::contact_nc, 1, 3, 1, "KM2");
        km1 = c.place(lib::contactor_230, 1, 5, 1, "KM1");
        const part lock1 = c.place(lib::contact_nc, 1, 3, 4, "KM1");
        km2 = c.place(lib::contactor_230, 1, 5, 4, "KM2");
        c.wire(q, L1, sel, c.point(sel, "L"));
        c.link(sel, "1", lock2, "X1");
        c.link(lock2, "X2", km1, "A1");
        c.link(sel, "2", lock1, "X1");
        c.link(lock1, "X2", km2, "A1");
        c.wire(km1, c.point(km1, "A2"), q, N);
        c.wire(km2, c.point(km2, "A2"), q, N);
    }
};

// A coil KA1 on the 24 V~ of a 230/24 V transformer T1 or on the 24 V= of the converter
// U1 that the transformer feeds, both terminals wired.
struct coil_on_low_voltage {
    library_circuit c;
    part q, t, u, ka;
    coil_on_low_voltage(int coil, bool direct_current) {
        q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        t = c.place(lib::transformer_230_24, 0, 2, 0, "T1");
        u = c.place(lib::converter, 0, 4, 0, "U1");
        ka = c.place(coil, 0, 6, 2, "KA1");
        c.wire(q, 14, t, c.point(t, "P1"));
        c.wire(t, c.point(t, "P2"), q, 7);
        c.link(t, "S1", u, "~1");
        c.link(t, "S2", u, "~2");
        if (direct_current) {
            c.link(u, "+", ka, "A1");
            c.link(ka, "A2", u, "-");
        } else {
            c.link(t, "S1", ka, "A1");
            c.link(ka, "A2", t, "S2");
        }
    }
};

// Dahlander motor: S1 low speed (KM1 on 1U 1V 1W), S2 high speed (KM2 on 2U 2V 2W, KM3
// joining 1U 1V 1W); L1 and L2 exchanged when `swapped`.
struct dahlander {
    library_circuit c;
    part q, m, low, high;
    explicit dahlander(bool swapped) {
        q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        const part p1 = c.place(lib::power_contacts, 0, 2, 2, "KM1");
        const part p2 = c.place(lib::power_contacts, 0, 5, 2, "KM2");
        const part p3 = c.place(lib::power_contacts, 0, 8, 2, "KM3");
        m = c.place(lib::motor_dahlander, 0, 4, 6, "M1");
        const int a = swapped ? L2 : L1, b = swapped ? L1 : L2;
        feed(c, q, p1, a, b);
        feed(c, q, p2, a, b);
        link3(c, p1, {"2", "4", "6"}, m, {"1U", "1V", "1W"});
        link3(c, p2, {"2", "4", "6"}, m, {"2U", "2V", "2W"});
        link3(c, m, {"1U", "1V", "1W"}, p3, {"1", "3", "5"});
        c.link(p3, "2", p3, "4");
        c.link(p3, "4", p3, "6");
        low = c.place(lib::switch_no, 1, 0, 1, "S1");
        high = c.place(lib::switch_no, 1, 0, 4, "S2");
        const part k1 = c.place(lib::contactor_230, 1, 3, 1, "KM1");
        const part k2 = c.place(lib::contactor_230, 1, 3, 4, "KM2");
        const part k3 = c.place(lib::contactor_230, 1, 5, 4, "KM3");
        c.wire(q, L1, low, c.point(low, "X3"));
        c.wire(q, L1, high, c.point(high, "X3"));
        c.link(low, "X4", k1, "A1");
        c.link(high, "X4", k2, "A1");
        c.link(high, "X4", k3, "A1");
        for (const part& coil : {k1, k2, k3})
            c.wire(coil, c.point(coil, "A2"), q, N);
    }
};

// A 24 V= supply (its 230 V input G1 switching its output G1) and a 24 V lamp H1 on it.
struct dc_supply {
    library_circuit c;
    part q, out, lamp;
    dc_supply() {
        q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        const part in = c.place(lib::dc_supply_in, 0, 2, 1, "G1");
        out = c.place(lib::dc_supply_out, 0, 4, 1, "G1");
        lamp = c.place(lib::lamp_24, 0, 8, 1, "H1");
        c.wire(q, 14, in, c.point(in, "L"));
        c.wire(in, c.point(in, "N"), q, 7);
        c.link(out, "+", lamp, "X1");
        c.link(lamp, "X2", out, "-");
    }
};

// A passage detector B1 whose NO contact lights H1.
struct passage {
    library_circuit c;
    part q, b1, k, h;
    passage() {
        q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        b1 = c.place(lib::passage_detector, 0, 2, 1, "B1");
        k = c.place(lib::contact_no, 0, 2, 4, "B1");
        h = c.place(lib::lamp_230, 0, 4, 4, "H1");
        c.wire(q, 14, b1, c.point(b1, "BN"));
        c.wire(b1, c.point(b1, "BU"), q, 7);
        c.wire(q, 14, k, c.point(k, "X3"));
        c.link(k, "X4", h, "X1");
        c.wire(h, c.point(h, "X2"), q, 7);
    }
};

// A pump (the lamp H1) run by the pressure switch B1 closing on falling pressure, low
// threshold 20, high threshold 60.
struct pump {
    library_circuit c;
    part q, b1, h;
    pump() {
        q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        b1 = c.place(lib::pressure_switch_falling, 0, 2, 1, "B1", -(60 * 100 + 20));
        h = c.place(lib::lamp_230, 0, 4, 1, "H1");
        c.wire(q, 14, b1, c.point(b1, "X3"));
        c.link(b1, "X4", h, "X1");
        c.wire(h, c.point(h, "X2"), q, 7);
    }
};

// Star-delta starter: stop S1, start S2, KM1 line, KM3 star, KM2 delta, the on-delay
// timer KT1 (3 s) changing over with its NC 55-56 and NO 67-68, KM2/KM3 interlocked.
struct star_delta {
    library_circuit c;
    part q, m, s1, s2, km1, km2, km3;
    star_delta() {
        q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        const part p1 = c.place(lib::power_contacts, 0, 2, 2, "KM1");
        const part p2 = c.place(lib::power_contacts, 0, 5, 2, "KM2");
        const part p3 = c.place(lib::power_contacts, 0, 8, 2, "KM3");
        m = c.place(lib::motor_star_delta, 0, 4, 6, "M1");
        feed(c, q, p1);
        feed(c, q, p2);
        link3(c, p1, {"2", "4", "6"}, m, {"U1", "V1", "W1"});
        link3(c, p2, {"2", "4", "6"}, m, {"W2", "U2", "V2"});
        link3(c, m, {"U2", "V2", "W2"}, p3, {"1", "3", "5"});
        c.link(p3, "2", p3, "4");
        c.link(p3, "4", p3, "6");

        s1 = c.place(lib::push_nc, 1, 0, 1, "S1");
        s2 = c.place(lib::push_no, 1, 2, 1, "S2");
        const part hold = c.place(lib::contact_no, 1, 2, 2, "KM1");
        km1 = c.place(lib::contactor_230, 1, 5, 1, "KM1");
        const part kt = c.place(lib::timer_coil_230, 1, 7, 1, "KT1");
        const part kt_nc = c.place(lib::on_delay_nc, 1, 2, 4, "KT1", 3);
        const part lock2 = c.place(lib::contact_nc, 1, 4, 4, "KM2");
        km3 = c.place(lib::contactor_230, 1, 6, 4, "KM3");
        const part kt_no = c.place(lib::on_delay_no, 1, 2, 7, "KT1", 3);
        const part lock3 = c.place(lib::contact_nc, 1, 4, 7, "KM3");
        km2 = c.place(lib::contactor_230, 1, 6, 7, "KM2");
        c.wire(q, L1, s1, c.point(s1, "X1"));
        c.link(s1, "X2", s2, "X3");
        c.link(s1, "X2", hold, "X3");
        c.link(hold, "X4", s2, "X4");
        for (const part& coil : {km1, kt})
            c.link(s2, "X4", coil, "A1");
        c.link(s2, "X4", kt_nc, "55");
        c.link(kt_nc, "56", lock2, "X1");
        c.link(lock2, "X2", km3, "A1");
        c.link(s2, "X4", kt_no, "67");
        c.link(kt_no, "68", lock3, "X1");
        c.link(lock3, "X2", km2, "A1");
        for (const part& coil : {km1, kt, km3, km2})
            c.wire(coil, c.point(coil, "A2"), q, N);
    }
};

// Start and stop of a contactor KM1 held by its own contact, its pilot lamp H1 lit through
// another KM1 contact: stop S1 (NC), start S2 (NO). The variants are the mistakes pupils
// make, and the same circuit drawn elsewhere.
enum class self_holding_variant {
    correct,
    drawn_elsewhere, // folio 2, the control line vertical
    stop_as_no,      // S1 drawn with a make contact
    no_hold,         // the holding contact forgotten
    swapped_names,   // S1 and S2 named the other way round
    short_circuit,   // the lamp's contact wired straight to the neutral
};

struct self_holding_circuit {
    library_circuit c;
    part q, s1, s2, hold, km1, k2, h1;
    explicit self_holding_circuit(self_holding_variant v) {
        using V = self_holding_variant;
        const bool moved = v == V::drawn_elsewhere;
        const int f = moved ? 1 : 0, o = moved ? 1 : 0;
        auto at = [&](int sym, int col, int row, const char* name) {
            return moved ? c.place(sym, f, row + 2, col, name, 0, o)
                         : c.place(sym, 0, col, row, name);
        };
        q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        s1 = at(v == V::stop_as_no ? lib::push_no : lib::push_nc, 2, 1,
                v == V::swapped_names ? "S2" : "S1");
        s2 = at(lib::push_no, 4, 1, v == V::swapped_names ? "S1" : "S2");
        km1 = at(lib::contactor_230, 6, 1, "KM1");
        k2 = at(lib::contact_no, 2, 4, "KM1");
        h1 = at(lib::lamp_230, 4, 4, "H1");
        const std::string s1_out = v == V::stop_as_no ? "X4" : "X2";
        c.wire(q, 14, s1, c.point(s1, v == V::stop_as_no ? "X3" : "X1"));
        c.link(s1, s1_out, s2, "X3");
        c.link(s2, "X4", km1, "A1");
        if (v != V::no_hold) {
            hold = at(lib::contact_no, 4, 2, "KM1");
            c.link(s1, s1_out, hold, "X3");
            c.link(hold, "X4", km1, "A1");
        }
        c.wire(km1, c.point(km1, "A2"), q, 7);
        c.wire(q, 14, k2, c.point(k2, "X3"));
        c.link(k2, "X4", h1, "X1");
        c.wire(h1, c.point(h1, "X2"), q, 7);
        if (v == V::short_circuit) c.wire(k2, c.point(k2, "X4"), q, 7);
    }
};

inline constexpr int two_hand_module = 61;

// A 24 V~ two-hand station: S1 and S2 feed the inputs E1 and E2 of KS1 from A1's wire;
// KS1's contact lights H1 (the press's valve, say).
struct two_hand_circuit {
    library_circuit c;
    part s1, s2, ks1, h1;
    two_hand_circuit() {
        const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        const part t = c.place(lib::transformer_230_24, 0, 2, 0, "T1");
        s1 = c.place(lib::push_no, 0, 4, 1, "S1");
        s2 = c.place(lib::push_no, 0, 4, 4, "S2");
        ks1 = c.place(two_hand_module, 0, 7, 2, "KS1");
        const part contact = c.place(lib::contact_no, 0, 4, 7, "KS1");
        h1 = c.place(lib::lamp_24, 0, 7, 7, "H1");
        c.wire(q, L1, t, c.point(t, "P1"));
        c.wire(t, c.point(t, "P2"), q, N);
        c.link(t, "S1", ks1, "A1");
        c.link(ks1, "A2", t, "S2");
        c.link(t, "S1", s1, "X3");
        c.link(s1, "X4", ks1, "E1");
        c.link(t, "S1", s2, "X3");
        c.link(s2, "X4", ks1, "E2");
        c.link(t, "S1", contact, "X3");
        c.link(contact, "X4", h1, "X1");
        c.link(h1, "X2", t, "S2");
    }
};

} // namespace pelor::test
