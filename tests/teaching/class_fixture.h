#pragma once
// A class's copies of three exercises of the shipped course, as pupils hand them in: right
// answers drawn in their own way (other cells and folios, turned, other order in series,
// other terminal numbers, names typed "km1" or "KM 1", a changeover contact used as a make
// contact, an extra lamp), the mistakes pupils make, and files that are no schematic at
// all. Each copy says whether it must pass and what the first explanation must name.
//
//   ex04  direct-on-line start, self-holding, 230 V control
//   ex05  the same with a 24 V control circuit behind a transformer
//   ex06  forward and reverse with electrical interlocks

#include "document/schematic_file.h"
#include "simulator/textbook_circuits.h"
#include "test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace pelor::test::classroom {

namespace fs = std::filesystem;

// Shipped symbols the copies use besides those of the simulator tests.
inline constexpr int changeover = 42;   // X1 common, X2 at rest, X4 operated
inline constexpr int contactor_24 = 56; // "Bobine contacteur 24 V~"

// ---- the scenarios, as the teacher wrote them for the course ----------------------------

inline const char* const scenario_ex04 = R"(# Marche par S2, auto-maintien, arrêt par S1
expect KM1 off
expect M1 stopped
click S2
expect KM1 on
expect M1 forward
expect H1 on
click S1
expect KM1 off
expect M1 stopped
expect H1 off
)";

inline const char* const scenario_ex05 = R"(# Commande en 24 V : marche, maintien, arrêt
expect T1 on       # le transformateur de commande est alimenté
expect KM1 off
click S2
expect KM1 on
expect H1 on
expect M1 forward
click S1
expect KM1 off
expect H1 off
expect M1 stopped
)";

inline const char* const scenario_ex06 = R"(# Marche avant, verrouillage, arrêt, marche arrière
click S2
expect KM1 on
expect M1 forward
click S3
expect KM2 off   # verrouillage par KM1
expect M1 forward
click S1
expect KM1 off
expect M1 stopped
click S3
expect KM2 on
expect M1 reverse
click S2
expect KM1 off   # verrouillage par KM2
click S1
expect KM2 off
expect M1 stopped
)";

// ---- drawing the copies -----------------------------------------------------------------

// Where a control circuit is drawn: its folio, and turned or not. Cells are given as on a
// horizontal drawing (column, row); a turned drawing exchanges them.
struct layout {
    int folio = 1;
    bool turned = false;
    part at(library_circuit& c, int sym, int column, int row, const std::string& name,
            int preset = 0) const {
        return turned ? c.place(sym, folio, row + 2, column, name, preset, 1)
                      : c.place(sym, folio, column, row, name, preset, 0);
    }
};

// A three-phase supply AL1 and the motor M1 behind the power contacts of KM1 (and of KM2,
// which exchanges L1 and L3 when `reversing`).
struct power_circuit {
    part q, m;
    power_circuit(library_circuit& c, bool reversing, bool wire_w = true, bool second_swaps = true,
                  const std::string& km1 = "KM1", const std::string& km2 = "KM2") {
        q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
        const part p1 = c.place(lib::power_contacts, 0, 3, 2, km1);
        m = c.place(lib::motor_3ph, 0, 4, 6, "M1");
        feed(c, q, p1);
        c.link(p1, "2", m, "U");
        c.link(p1, "4", m, "V");
        if (wire_w) c.link(p1, "6", m, "W");
        if (!reversing) return;
        const part p2 = c.place(lib::power_contacts, 0, 6, 2, km2);
        feed(c, q, p2);
        link3(c, p2, {"2", "4", "6"}, m,
              second_swaps ? std::array<const char*, 3>{"W", "V", "U"}
                           : std::array<const char*, 3>{"U", "V", "W"});
    }
};

// The self-holding control circuit of exercises 4 and 5, with the ways pupils draw it.
struct start_stop {
    layout where;
    int stop = lib::push_nc, start = lib::push_no;
    std::string stop_name = "S1", start_name = "S2", km = "KM1", coil_name = "KM1";
    int coil = lib::contactor_230, lamp = lib::lamp_230;
    enum class hold_kind { with_start, stop_after, across_both, break_contact, changeover, none };
    hold_kind hold = hold_kind::with_start;
    bool lamp_on_break = false; // H1 behind a break contact of KM1
    bool extra_lamp = false;    // H2, lit while KM1 is at rest
    bool wire_a2 = true, wired = true;
    int hold_rank = 0, lamp_rank = 0;

    // Fed from (from, from_point), back to (to, to_point).
    void draw(library_circuit& c, const part& from, int from_point, const part& to,
              int to_point) const {
        const part s1 = where.at(c, stop, 1, 1, stop_name);
        const part s2 = where.at(c, start, 3, 1, start_name);
        const part k = where.at(c, coil, 6, 1, coil_name);
        const int hold_symbol = hold == hold_kind::break_contact ? lib::contact_nc
                                : hold == hold_kind::changeover  ? changeover
                                                                 : lib::contact_no;
        part h{};
        if (hold != hold_kind::none) h = where.at(c, hold_symbol, 3, 3, km);
        const part lamp_contact =
            where.at(c, lamp_on_break ? lib::contact_nc : lib::contact_no, 3, 6, km);
        const part h1 = where.at(c, lamp, 6, 6, "H1");
        if (hold != hold_kind::none) c.tables().at(h.folio, h.column, h.row).rank = hold_rank;
        c.tables().at(lamp_contact.folio, lamp_contact.column, lamp_contact.row).rank = lamp_rank;
        if (!wired) return;
        const std::string s1_in = stop == lib::push_nc ? "X1" : "X3";
        const std::string s1_out = stop == lib::push_nc ? "X2" : "X4";
        const std::string s2_in = start == lib::push_no ? "X3" : "X1";
        const std::string s2_out = start == lib::push_no ? "X4" : "X2";
        const std::string h_in = hold == hold_kind::break_contact ? "X1"
                                 : hold == hold_kind::changeover  ? "X1"
                                                                  : "X3";
        const std::string h_out = hold == hold_kind::break_contact ? "X2"
                                  : hold == hold_kind::changeover  ? "X4"
                                                                   : "X4";
        if (hold == hold_kind::stop_after) {
            // The start button and its holding contact first, the stop button after them.
            c.wire(from, from_point, s2, c.point(s2, s2_in));
            c.wire(from, from_point, h, c.point(h, h_in));
            c.link(s2, s2_out, s1, s1_in);
            c.link(h, h_out, s1, s1_in);
            c.link(s1, s1_out, k, "A1");
        } else if (hold == hold_kind::across_both) {
            // The holding contact straight from the supply: the stop button is bypassed.
            c.wire(from, from_point, s1, c.point(s1, s1_in));
            c.link(s1, s1_out, s2, s2_in);
            c.link(s2, s2_out, k, "A1");
            c.wire(from, from_point, h, c.point(h, h_in));
            c.link(h, h_out, k, "A1");
        } else {
            c.wire(from, from_point, s1, c.point(s1, s1_in));
            c.link(s1, s1_out, s2, s2_in);
            c.link(s2, s2_out, k, "A1");
            if (hold != hold_kind::none) {
                c.link(s1, s1_out, h, h_in);
                c.link(h, h_out, k, "A1");
            }
        }
        if (wire_a2) c.wire(k, c.point(k, "A2"), to, to_point);
        c.wire(from, from_point, lamp_contact, c.point(lamp_contact, lamp_on_break ? "X1" : "X3"));
        c.link(lamp_contact, lamp_on_break ? "X2" : "X4", h1, "X1");
        c.wire(h1, c.point(h1, "X2"), to, to_point);
        if (extra_lamp) {
            const part k2 = where.at(c, lib::contact_nc, 3, 8, km);
            const part h2 = where.at(c, lamp, 6, 8, "H2");
            c.tables().at(k2.folio, k2.column, k2.row).rank = 3;
            c.wire(from, from_point, k2, c.point(k2, "X1"));
            c.link(k2, "X2", h2, "X1");
            c.wire(h2, c.point(h2, "X2"), to, to_point);
        }
    }
};

// Exercise 4: the power circuit and the control circuit on the mains (L1 and N).
inline void draw_ex04(library_circuit& c, const start_stop& control, bool wire_w = true) {
    const power_circuit p(c, false, wire_w, true, control.km);
    control.draw(c, p.q, L1, p.q, N);
}

// Exercise 5: the control circuit behind the transformer T1 (primary on L1 and N, or on
// two phases when `primary_on_phases`), or straight on the mains when `no_transformer`.
struct low_voltage {
    bool primary_on_phases = false, no_transformer = false, wire_secondary_return = true;
};
inline void draw_ex05(library_circuit& c, const start_stop& control, low_voltage v = {}) {
    const power_circuit p(c, false, true, true, control.km);
    if (v.no_transformer) {
        control.draw(c, p.q, L1, p.q, N);
        return;
    }
    const part t = c.place(lib::transformer_230_24, 1, 0, 0, "T1");
    c.wire(p.q, L1, t, c.point(t, "P1"));
    c.wire(t, c.point(t, "P2"), p.q, v.primary_on_phases ? L2 : N);
    control.draw(c, t, c.point(t, "S1"), t, c.point(t, "S2"));
    if (!v.wire_secondary_return) {
        // The returns to S2 are the conductors ending on the transformer: take them out.
        schematic& s = c.tables();
        for (int k = 1; k <= s.conductor_count; ++k) {
            conductor& w = s.conductor_table[k];
            if (static_cast<int>(w.end_instance) == t.instance &&
                static_cast<int>(w.end_point) == c.point(t, "S2"))
                w = conductor{};
        }
        compact_conductors(s);
    }
}

// Exercise 6: forward (S2, KM1) and reverse (S3, KM2), stop S1, with the interlocks and the
// mistakes pupils make in them.
struct reversing_control {
    layout where;
    enum class locks { crossed_right, none, own_coil } interlocks = locks::crossed_right;
    bool holds_swapped = false;
    bool lock_first = false; // the interlock ahead of the start button and its hold
    int stop = lib::push_nc;
    std::string km1 = "KM1", km2 = "KM2";
    bool second_swaps_phases = true;

    void draw(library_circuit& c) const {
        const power_circuit p(c, true, true, second_swaps_phases, km1, km2);
        const part s1 = where.at(c, stop, 0, 1, "S1");
        const std::string s1_out = stop == lib::push_nc ? "X2" : "X4";
        c.wire(p.q, L1, s1, c.point(s1, stop == lib::push_nc ? "X1" : "X3"));
        auto line = [&](int row, const char* start, const std::string& self,
                        const std::string& other) {
            const std::string& hold_name = holds_swapped ? other : self;
            if (lock_first) {
                // S1, the other's break contact, then the start button and its hold.
                const part lock = where.at(c, lib::contact_nc, 2, row, other);
                const part button = where.at(c, lib::push_no, 4, row, start);
                const part hold = where.at(c, lib::contact_no, 4, row + 1, hold_name);
                const part coil = where.at(c, lib::contactor_230, 7, row, self);
                c.tables().at(lock.folio, lock.column, lock.row).rank = 2;
                c.link(s1, s1_out, lock, "X1");
                c.link(lock, "X2", button, "X3");
                c.link(lock, "X2", hold, "X3");
                c.link(button, "X4", coil, "A1");
                c.link(hold, "X4", coil, "A1");
                c.wire(coil, c.point(coil, "A2"), p.q, N);
                return;
            }
            const part button = where.at(c, lib::push_no, 2, row, start);
            const part hold = where.at(c, lib::contact_no, 2, row + 1, hold_name);
            c.link(s1, s1_out, button, "X3");
            c.link(s1, s1_out, hold, "X3");
            part from = button;
            std::string out = "X4";
            c.link(hold, "X4", button, "X4");
            if (interlocks != locks::none) {
                const std::string& lock_name = interlocks == locks::own_coil ? self : other;
                const part lock = where.at(c, lib::contact_nc, 5, row, lock_name);
                c.tables().at(lock.folio, lock.column, lock.row).rank = 2;
                c.link(from, out, lock, "X1");
                from = lock;
                out = "X2";
            }
            const part coil = where.at(c, lib::contactor_230, 7, row, self);
            c.link(from, out, coil, "A1");
            c.wire(coil, c.point(coil, "A2"), p.q, N);
        };
        line(1, "S2", km1, km2);
        line(5, "S3", km2, km1);
    }
};

// ---- the class ----------------------------------------------------------------------------

enum class file_kind {
    drawn,          // a schematic drawn by `draw`
    empty,          // a file of no byte
    cut,            // the first bytes of a right answer
    text,           // a pupil's notes saved under a schematic's name
    other_exercise, // a schematic drawn by `draw` for another exercise
};

struct pupil_file {
    const char* file;
    const char* name;
    const char* first_name;
    file_kind kind;
    std::function<void(library_circuit&)> draw;
    bool passes;
    // What the first explanation names: a component or the cause, as a pupil reads it
    // (a substring of the first miss's verdict; of the reason for an unreadable file).
    const char* names;
};

struct exercise {
    const char* folder; // "ex04"
    const char* scenario;
    std::vector<pupil_file> copies;
};

inline start_stop with(std::function<void(start_stop&)> change) {
    start_stop s;
    change(s);
    return s;
}

inline reversing_control reversing_with(std::function<void(reversing_control&)> change) {
    reversing_control r;
    change(r);
    return r;
}

using H = start_stop::hold_kind;

inline std::vector<exercise> the_class() {
    auto ex04 = [](start_stop s, bool wire_w = true) {
        return [s, wire_w](library_circuit& c) { draw_ex04(c, s, wire_w); };
    };
    auto ex05 = [](start_stop s, low_voltage v = {}) {
        return [s, v](library_circuit& c) { draw_ex05(c, s, v); };
    };
    // The 24 V control circuit: its coil and lamp are 24 V ones.
    auto low = [](std::function<void(start_stop&)> change) {
        start_stop s;
        s.coil = contactor_24;
        s.lamp = lib::lamp_24;
        change(s);
        return s;
    };
    const start_stop right24 = low([](start_stop&) {});
    auto ex06 = [](reversing_control r) { return [r](library_circuit& c) { r.draw(c); }; };
    const start_stop right;

    exercise a{"ex04", scenario_ex04, {}};
    a.copies = {
        {"01-dupont.sch", "DUPONT", "Marie", file_kind::drawn, ex04(right), true, ""},
        {"02-martin.sch", "MARTIN", "Lucas", file_kind::drawn, ex04(with([](start_stop& s) {
             s.where = {2, true};
         })),
         true, ""},
        {"03-bernard.sch", "BERNARD", "Emma", file_kind::drawn,
         ex04(with([](start_stop& s) { s.hold = H::stop_after; })), true, ""},
        {"04-thomas.sch", "THOMAS", "Louis", file_kind::drawn, ex04(with([](start_stop& s) {
             s.km = s.coil_name = "km1";
             s.start_name = "S 2";
         })),
         true, ""},
        {"05-robert.sch", "ROBERT", "Chloé", file_kind::drawn, ex04(with([](start_stop& s) {
             s.hold = H::changeover;
             s.hold_rank = 1;
             s.lamp_rank = 2;
             s.extra_lamp = true;
         })),
         true, ""},
        {"06-petit.sch", "PETIT", "Hugo", file_kind::drawn,
         ex04(with([](start_stop& s) { s.stop = lib::push_no; })), false, "S1 est ouvert au repos"},
        {"07-durand.sch", "DURAND", "Léa", file_kind::drawn,
         ex04(with([](start_stop& s) { s.hold = H::break_contact; })), false,
         "Le schéma ne se stabilise pas"},
        {"08-leroy.sch", "LEROY", "Jade", file_kind::drawn,
         ex04(with([](start_stop& s) { s.hold = H::across_both; })), false,
         "Il reste alimenté : le contact KM1 est fermé car KM1 est attiré"},
        {"09-moreau.sch", "MOREAU", "Jules", file_kind::drawn,
         ex04(with([](start_stop& s) { s.lamp_on_break = true; })), false,
         "le contact KM1 est ouvert car KM1 est attiré"},
        {"10-simon.sch", "SIMON", "Alice", file_kind::drawn,
         ex04(with([](start_stop& s) { s.coil = contactor_24; })), false,
         "une bobine 24 V est alimentée par le réseau"},
        {"11-laurent.sch", "LAURENT", "Nathan", file_kind::drawn,
         ex04(with([](start_stop& s) { s.wire_a2 = false; })), false,
         "La borne A2 de KM1 n'est raccordée à rien"},
        {"12-lefebvre.sch", "LEFEBVRE", "Inès", file_kind::drawn, ex04(with([](start_stop& s) {
             s.stop_name = "S2";
             s.start_name = "S1";
         })),
         false, "S1 est ouvert au repos"},
        {"13-michel.sch", "MICHEL", "Adam", file_kind::drawn,
         ex04(with([](start_stop& s) { s.wired = false; })), false,
         "La borne A1 de KM1 n'est raccordée à rien"},
        {"14-garcia.sch", "GARCIA", "Rose", file_kind::drawn, ex04(right, false), false,
         "La borne W de M1 n'est raccordée à rien"},
        {"15-david.sch", "", "", file_kind::empty, nullptr, false, "fichier vide"},
        {"16-bertrand.sch", "BERTRAND", "Paul", file_kind::cut, ex04(right), false,
         "fichier coupé après 4000 octets"},
        {"17-roux.sch", "", "", file_kind::text, nullptr, false, "ce n'est pas un schéma"},
        {"18-vincent.sch", "VINCENT", "Lina", file_kind::other_exercise, ex06(reversing_control{}),
         false, "H1 n'existe pas dans le schéma"},
    };

    exercise b{"ex05", scenario_ex05, {}};
    b.copies = {
        {"01-fournier.sch", "FOURNIER", "Tom", file_kind::drawn, ex05(right24), true, ""},
        {"02-morel.sch", "MOREL", "Zoé", file_kind::drawn, ex05(low([](start_stop& s) {
             s.where = {2, true};
         })),
         true, ""},
        {"03-girard.sch", "GIRARD", "Théo", file_kind::drawn, ex05(low([](start_stop& s) {
             s.km = s.coil_name = "Km1";
             s.extra_lamp = true;
         })),
         true, ""},
        {"04-andre.sch", "ANDRE", "Manon", file_kind::drawn,
         ex05(low([](start_stop& s) { s.coil = lib::contactor_230; })), false,
         "une bobine 230 V ou 400 V est alimentée en très basse tension"},
        {"05-lefevre.sch", "LEFEVRE", "Sacha", file_kind::drawn, ex05(right24, {true, false, true}),
         false, "est alimenté en 400 V. Composant en défaut : T1"},
        {"06-mercier.sch", "MERCIER", "Eva", file_kind::drawn, ex05(right24, {false, false, false}),
         false, "La borne A2 de KM1 n'est raccordée à rien"},
        {"07-dupuis.sch", "DUPUIS", "Noah", file_kind::drawn, ex05(right24, {false, true, true}),
         false, "T1 n'existe pas dans le schéma"},
        {"08-lambert.sch", "LAMBERT", "Lou", file_kind::other_exercise, ex04(right), false,
         "T1 n'existe pas dans le schéma"},
    };

    exercise d{"ex06", scenario_ex06, {}};
    d.copies = {
        {"01-bonnet.sch", "BONNET", "Jeanne", file_kind::drawn, ex06(reversing_control{}), true,
         ""},
        {"02-francois.sch", "FRANCOIS", "Malo", file_kind::drawn,
         ex06(reversing_with([](reversing_control& r) { r.lock_first = true; })), true, ""},
        {"03-martinez.sch", "MARTINEZ", "Lise", file_kind::drawn,
         ex06(reversing_with([](reversing_control& r) {
             r.where = {2, true};
         })),
         true, ""},
        {"04-legrand.sch", "LEGRAND", "Enzo", file_kind::drawn,
         ex06(reversing_with([](reversing_control& r) {
             r.km1 = "KM 1";
             r.km2 = "km2";
         })),
         true, ""},
        {"05-garnier.sch", "GARNIER", "Mia", file_kind::drawn,
         ex06(reversing_with(
             [](reversing_control& r) { r.interlocks = reversing_control::locks::none; })),
         false, "Court-circuit entre les équipotentielles"},
        {"06-faure.sch", "FAURE", "Gabin", file_kind::drawn,
         ex06(reversing_with(
             [](reversing_control& r) { r.interlocks = reversing_control::locks::own_coil; })),
         false, "Le schéma ne se stabilise pas"},
        {"07-rousseau.sch", "ROUSSEAU", "Anna", file_kind::drawn,
         ex06(reversing_with([](reversing_control& r) { r.holds_swapped = true; })), false,
         "Son alimentation est coupée : S2 est ouvert au repos ; le contact KM2 est ouvert car "
         "KM2 est au repos"},
        {"08-blanc.sch", "BLANC", "Léon", file_kind::drawn,
         ex06(reversing_with([](reversing_control& r) { r.second_swaps_phases = false; })), false,
         "M1 reçoit L1 sur U, L2 sur V, L3 sur W"},
        {"09-guerin.sch", "GUERIN", "Ambre", file_kind::drawn,
         ex06(reversing_with([](reversing_control& r) { r.stop = lib::push_no; })), false,
         "S1 est ouvert au repos"},
        {"10-muller.sch", "", "", file_kind::text, nullptr, false, "ce n'est pas un schéma"},
        {"11-henry.sch", "HENRY", "Louise", file_kind::cut, ex06(reversing_control{}), false,
         "fichier coupé après 4000 octets"},
    };
    return {a, b, d};
}

// Writes an exercise's copies into `folder` (and its scenario as scenario.txt beside them).
inline void write_copies(const exercise& e, const fs::path& folder) {
    fs::create_directories(folder);
    write_bytes(folder / "scenario.txt", e.scenario);
    for (const pupil_file& k : e.copies) {
        const fs::path file = folder / k.file;
        switch (k.kind) {
        case file_kind::empty:
            write_bytes(file, "");
            continue;
        case file_kind::text:
            write_bytes(file, "Mon schéma du démarrage direct :\nKM1 se colle quand on appuie "
                              "sur S2, S1 l'arrête.\nJe n'ai pas fini le folio 2.\n");
            continue;
        default:
            break;
        }
        library_circuit c;
        k.draw(c);
        c.tables().title.name = k.name;
        c.tables().title.first_name = k.first_name;
        number_equipotentials(c.tables(), c.symbols());
        save_schematic(file, c.tables());
        if (k.kind == file_kind::cut) write_bytes(file, read_bytes(file).substr(0, 4000));
    }
}

} // namespace pelor::test::classroom
