// The wiring check: one small fixture per finding, and textbook circuits on which it has
// nothing to say.

#include "document/schematic_file.h"
#include "document/schematic_json.h"
#include "simulator/textbook_circuits.h"
#include "teaching/class_fixture.h"
#include "teaching/grading.h"
#include "teaching/wiring_check.h"
#include "test_support.h"

#include <functional>
#include <gtest/gtest.h>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

// Exercises check_wiring, which turns a schematic's tables and symbol definitions into
// wiring_finding values, each rendered through the shipped message table as a French line. Most
// lines open with the folio, column and row where the finding sits, counted from 1, whereas place
// takes them counted from 0. Small circuits are built in a library_circuit with place, wire and
// link, usually followed by number_equipotentials, and then compared line for line, in order, with
// the expected findings. Other tests walk every JSON file under data/courses and each passing
// class copy expecting silence. A final test drives the "check" command, checking exit codes 0, 1
// and 2 and that the file is left byte for byte unchanged.
const message_table& messages() {
    return shipped_messages();
}

// Runs the check on the circuit's live tables and symbol list and keeps check_wiring's order, so
// every comparison with an expected vector also depends on order.
std::vector<std::string> lines_of(library_circuit& c) {
    std::vector<std::string> out;
    for (const wiring_finding& f : check_wiring(c.tables(), c.symbols(), messages()))
        out.push_back(f.line(messages()));
    return out;
}

// The three textbook circuits in their correct form must produce no finding at all, so any rule
// that misfires on a sound circuit shows up here.
TEST(WiringCheck, TextbookCircuitsHaveNothingToSay) {
    self_holding_circuit a(self_holding_variant::correct);
    EXPECT_EQ(lines_of(a.c), std::vector<std::string>{});
    reversing b(true, true);
    EXPECT_EQ(lines_of(b.c), std::vector<std::string>{});
    star_delta d;
    EXPECT_EQ(lines_of(d.c), std::vector<std::string>{});
}

TEST(WiringCheck, EachFindingWithItsPlace) {
    struct cse {
        const char* what;
        std::function<void(library_circuit&)> build;
        std::vector<std::string> lines;
    };
    // A lamp H1 at folio 1, column 5, row 2, lit between L and N.
    auto lamp = [](library_circuit& c, const part& q) {
        // Place takes folio, column and row from 0, so this lamp at (0, 4, 1) is reported as folio
        // 1, column 5, row 2.
        const part h = c.place(lib::lamp_230, 0, 4, 1, "H1");
        c.wire(q, 14, h, c.point(h, "X1"));
        c.wire(h, c.point(h, "X2"), q, 7);
        return h;
    };
    // A relay coil KA1 at folio 1, column 4, row 4, and its contact.
    auto relay = [](library_circuit& c) {
        // The contact shares the coil's name so the coil has something to command; it is placed at
        // (0, 7, 7), which is why its loose terminals 3 and 4 are reported at column 8, row 8.
        c.place(lib::contact_no, 0, 7, 7, "KA1");
        return c.place(lib::coil_230, 0, 3, 3, "KA1");
    };
    auto mains = [](library_circuit& c) { return c.place(lib::mains_1ph, 0, 0, 0, "AL1"); };
    // Each case lists the whole output of the check. The first case shows that the missing-supply
    // line has no place and comes before every placed finding.
    const cse cases[] = {
        {"no supply, loose terminals",
         [](library_circuit& c) { c.place(lib::coil_230, 0, 3, 3, "KA1"); },
         {"Le schéma ne comporte aucune alimentation.",
          "Folio 1, colonne 4, ligne 4 : La bobine KA1 ne commande rien : aucun contact ne porte "
          "son nom.",
          "Folio 1, colonne 4, ligne 4 : La borne A1 de KA1 n'est raccordée à rien.",
          "Folio 1, colonne 4, ligne 4 : La borne A2 de KA1 n'est raccordée à rien."}},
        {"coil without contact",
         [&](library_circuit& c) {
             const part q = mains(c);
             const part k = c.place(lib::coil_230, 0, 3, 3, "KA1");
             c.wire(q, 14, k, c.point(k, "A1"));
             c.wire(k, c.point(k, "A2"), q, 7);
         },
         {"Folio 1, colonne 4, ligne 4 : La bobine KA1 ne commande rien : aucun contact ne porte "
          "son nom."}},
        {"contact without coil",
         [&](library_circuit& c) {
             const part q = mains(c);
             const part h = lamp(c, q);
             // A contact named KM2 with no coil of that name anywhere in the circuit.
             const part k = c.place(lib::contact_no, 0, 2, 1, "KM2", 0);
             c.tables().at(0, 2, 1).rank = 1;
             // In series with the lamp.
             c.tables().conductor_table[1].end_instance = static_cast<float>(k.instance);
             c.tables().conductor_table[1].end_point = static_cast<float>(c.point(k, "X3"));
             reroute(c.tables(), 1); // drawn where it now goes
             c.link(k, "X4", h, "X1");
         },
         {"Folio 1, colonne 3, ligne 2 : Le contact KM2 n'est commandé par aucun appareil de ce "
          "nom."}},
        {"dangling conductor",
         [&](library_circuit& c) {
             const part q = mains(c);
             const part k = relay(c);
             c.wire(q, 14, k, c.point(k, "A1"));
             c.wire(k, c.point(k, "A2"), q, 7);
             // Index 2 is the second wire, from A2 back to the mains, reported as conductor n° 2.
             // Sending its end to a missing instance leaves it dangling and A2 unconnected, and
             // relay() never wires its contact, so terminals 3 and 4 are reported as well.
             conductor& w = c.tables().conductor_table[2];
             w.end_instance = 77; // a component that is not on the grid
         },
         {"Folio 1, colonne 4, ligne 4 : Le conducteur n° 2 a une extrémité qui ne mène à "
          "aucun composant.",
          "Folio 1, colonne 4, ligne 4 : La borne A2 de KA1 n'est raccordée à rien.",
          "Folio 1, colonne 8, ligne 8 : La borne 3 de KA1 n'est raccordée à rien.",
          "Folio 1, colonne 8, ligne 8 : La borne 4 de KA1 n'est raccordée à rien."}},
        {"unnamed component",
         [&](library_circuit& c) {
             const part q = mains(c);
             const part h = lamp(c, q);
             // With its functional name cleared, the lamp can only be named by its symbol's label,
             // "Voyant 230 V".
             c.tables().at(h.folio, h.column, h.row).functional_name.clear();
         },
         {"Folio 1, colonne 5, ligne 2 : Le composant « Voyant 230 V » n'a pas de nom."}},
        {"two coils, two supplies",
         [&](library_circuit& c) {
             const part q = mains(c);
             // A second supply at row 5 reuses the name AL1, and the loop places two coils named
             // KM1 at rows 2 and 4. Each duplicate is reported once, at the first of its pair: AL1
             // at column 1, row 1 and KM1 at column 7, row 3.
             const part q2 = c.place(lib::mains_1ph, 0, 0, 5, "AL1");
             for (int row : {2, 4}) {
                 const part k = c.place(lib::contactor_230, 0, 6, row, "KM1");
                 c.wire(q, 14, k, c.point(k, "A1"));
                 c.wire(k, c.point(k, "A2"), q2, 7);
             }
         },
         {"Folio 1, colonne 1, ligne 1 : Deux alimentations portent le nom AL1.",
          "Folio 1, colonne 7, ligne 3 : Deux bobines portent le nom KM1."}},
        {"motor missing a phase",
         [](library_circuit& c) {
             // The coil is fed from L1 to N. The power poles 1 and 3 get L1 and L2, but pole 5
             // gets nothing, so the motor at (0, 3, 6) is reported at column 4, row 7 as missing
             // L3, after the loose terminal 5.
             const part q = c.place(lib::mains_3ph_n, 0, 0, 0, "AL1");
             const part p = c.place(lib::power_contacts, 0, 3, 2, "KM1");
             const part m = c.place(lib::motor_3ph, 0, 3, 6, "M1");
             const part k = c.place(lib::contactor_230, 0, 8, 2, "KM1");
             c.wire(q, L1, k, c.point(k, "A1"));
             c.wire(k, c.point(k, "A2"), q, N);
             c.wire(q, L1, p, c.point(p, "1"));
             c.wire(q, L2, p, c.point(p, "3"));
             link3(c, p, {"2", "4", "6"}, m, {"U", "V", "W"}); // pole 5 left open
         },
         {"Folio 1, colonne 4, ligne 3 : La borne 5 de KM1 n'est raccordée à rien.",
          "Folio 1, colonne 4, ligne 7 : Le moteur M1 n'est pas raccordé aux trois phases : il "
          "lui manque L3."}},
    };
    for (const cse& k : cases) {
        // Each case starts from a fresh circuit, and this test checks without calling
        // number_equipotentials first.
        library_circuit c;
        k.build(c);
        EXPECT_EQ(lines_of(c), k.lines) << k.what;
    }
}

// Right answers have nothing to fix: the class's right copies, drawn their own way (a
// changeover contact used as a make contact, an extra lamp...), and every solution the
// courses ship (a programmable relay's unused pins among them).
TEST(WiringCheck, RightAnswersAndShippedSolutionsHaveNothingToSay) {
    for (const classroom::exercise& e : classroom::the_class())
        for (const classroom::pupil_file& p : e.copies) {
            // Only copies marked as passing are expected to be silent; failing copies are left to
            // the grading tests.
            if (!p.passes) continue;
            library_circuit c;
            p.draw(c);
            // Equipotentials are numbered before checking, as in the later tests.
            number_equipotentials(c.tables(), c.symbols());
            EXPECT_EQ(lines_of(c), std::vector<std::string>{}) << e.folder << "/" << p.file;
        }
    // Counting the solutions makes an empty or moved course folder fail the final check instead of
    // passing with nothing tested.
    int solutions = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(PELOR_SOURCE_DIR) / "data" / "courses")) {
        if (entry.path().filename() != "solution.json") continue;
        ++solutions;
        const pupil_copy c = read_copy(entry.path(), shipped_symbols(), messages());
        // An empty problem means the file was read. ASSERT stops at the first unreadable file
        // instead of checking an empty schematic.
        ASSERT_EQ(c.problem, "") << entry.path();
        std::vector<std::string> lines;
        // Each course file is checked against the symbol table read with it (c.table), not against
        // the shipped list directly.
        for (const wiring_finding& f : check_wiring(c.s, c.table, messages()))
            lines.push_back(f.line(messages()));
        EXPECT_EQ(lines, std::vector<std::string>{}) << entry.path();
    }
    EXPECT_GT(solutions, 10);
}

// A drawing shows no connection that is not there: neither a conductor across a component
// nor two equipotentials on one line, in the class's copies and in every schematic the
// courses ship (what the pupil starts from as well as the solutions).
TEST(WiringCheck, DrawingsShowNoConnectionThatIsNotThere) {
    // Keeps only the two drawing findings, so the unfinished starting schematics of the courses
    // can still have loose terminals without failing this test.
    auto drawing_lines = [](const schematic& s, const std::vector<symbol_definition>& table) {
        std::vector<std::string> out;
        for (const wiring_finding& f : check_wiring(s, table, messages()))
            if (f.what == wiring_finding::kind::conductor_across_component ||
                f.what == wiring_finding::kind::conductors_overlap)
                out.push_back(f.line(messages()));
        return out;
    };
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(PELOR_SOURCE_DIR) / "data" / "courses")) {
        // Every .json file is checked, not only solution.json, so the schematics the pupil starts
        // from are covered too.
        if (entry.path().extension() != ".json") continue;
        const pupil_copy c = read_copy(entry.path(), shipped_symbols(), messages());
        ASSERT_EQ(c.problem, "") << entry.path();
        EXPECT_EQ(drawing_lines(c.s, c.table), std::vector<std::string>{}) << entry.path();
    }

    // Hand-placed across a component, and along another equipotential: both said.
    library_circuit c;
    const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
    const part h1 = c.place(lib::lamp_230, 0, 3, 1, "H1");
    const part h2 = c.place(lib::lamp_230, 0, 8, 1, "H2");
    c.wire(q, 14, h2, c.point(h2, "X1"));
    c.wire(h1, c.point(h1, "X2"), q, 7);
    number_equipotentials(c.tables(), c.symbols());
    // Baseline: as first routed, the two wires neither cross a component nor overlap.
    EXPECT_EQ(drawing_lines(c.tables(), c.symbols()), std::vector<std::string>{});
    // Conductor 1 (AL1 at (8, 6) to H2's X1 at (82, 14)) put by hand along y = 14,
    // straight through H1 and along the stub of H1's own conductor.
    conductor& w = c.tables().conductor_table[1];
    // Six x, y pairs overwrite the first twelve values of the conductor's vertices.
    const float route[12] = {-8, 6, 10, 6, 10, 14, 10, 14, 80.5f, 14, 82, 14};
    std::copy(std::begin(route), std::end(route), w.vertices.begin());
    const std::vector<std::string> lines = drawing_lines(c.tables(), c.symbols());
    // The overlap is reported at column 1, row 1, where AL1 sits, and the crossing at column 4,
    // row 2, which is H1 placed at (0, 3, 1). The overlap comes first.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Folio 1, colonne 1, ligne 1 : Les conducteurs n° 1 et n° 2, de deux "
                         "équipotentielles différentes, sont dessinés l'un sur l'autre : on les "
                         "croirait reliés.",
                         "Folio 1, colonne 4, ligne 2 : Le conducteur n° 1 est dessiné sur H1 : "
                         "on le croirait raccordé. Tracez-le autrement (Tracé auto) ou déplacez "
                         "le composant."}));
}

// Spares of a device with several terminals are no fault; a pole used on one side only, or
// a component never wired, still is.
TEST(WiringCheck, SparesAreNoFaultLooseEndsAre) {
    // Same case layout as EachFindingWithItsPlace, but each circuit here is numbered before it is
    // checked.
    auto mains = [](library_circuit& c) { return c.place(lib::mains_1ph, 0, 0, 0, "AL1"); };
    struct cse {
        const char* what;
        std::function<void(library_circuit&)> build;
        std::vector<std::string> lines;
    };
    const cse cases[] = {
        {"two-way switch used one way",
         [&](library_circuit& c) {
             const part q = mains(c);
             // Only the common L and terminal 2 are wired. The spare terminal 1 of a two-way
             // switch is no finding.
             const part k = c.place(lib::two_way, 0, 2, 1, "S1");
             const part h = c.place(lib::lamp_230, 0, 5, 1, "H1");
             c.wire(q, 14, k, c.point(k, "L"));
             c.link(k, "2", h, "X1");
             c.wire(h, c.point(h, "X2"), q, 7);
         },
         {}},
        {"two-way switch with its common alone",
         [&](library_circuit& c) {
             const part q = mains(c);
             const part k = c.place(lib::two_way, 0, 2, 1, "S1");
             // With only the common wired, both outgoing terminals 1 and 2 are reported.
             c.wire(q, 14, k, c.point(k, "L"));
         },
         {"Folio 1, colonne 3, ligne 2 : La borne 1 de S1 n'est raccordée à rien.",
          "Folio 1, colonne 3, ligne 2 : La borne 2 de S1 n'est raccordée à rien."}},
        {"two poles of three on a single-phase load",
         [&](library_circuit& c) {
             const part q = mains(c);
             const part p = c.place(lib::power_contacts, 0, 3, 2, "KM1");
             const part k = c.place(lib::contactor_230, 0, 8, 2, "KM1");
             const part h = c.place(lib::lamp_230, 0, 8, 5, "H1");
             c.wire(q, 14, k, c.point(k, "A1"));
             c.wire(k, c.point(k, "A2"), q, 7);
             // Poles 1 and 3 carry the single-phase load through 2 and 4. The untouched third pole
             // (5 and 6) is a spare, so the expected output is empty.
             c.wire(q, 14, p, c.point(p, "1"));
             c.wire(q, 7, p, c.point(p, "3"));
             c.link(p, "2", h, "X1");
             c.link(p, "4", h, "X2");
         },
         {}},
        {"a pole used on one side",
         [&](library_circuit& c) {
             const part q = mains(c);
             const part p = c.place(lib::power_contacts, 0, 3, 2, "KM1");
             const part k = c.place(lib::contactor_230, 0, 8, 2, "KM1");
             c.wire(q, 14, k, c.point(k, "A1"));
             c.wire(k, c.point(k, "A2"), q, 7);
             // Pole 1 is wired on its supply side only, so its other side, terminal 2, is
             // reported; the poles not wired at all are not.
             c.wire(q, 14, p, c.point(p, "1"));
         },
         {"Folio 1, colonne 4, ligne 3 : La borne 2 de KM1 n'est raccordée à rien."}},
    };
    for (const cse& k : cases) {
        library_circuit c;
        k.build(c);
        number_equipotentials(c.tables(), c.symbols());
        EXPECT_EQ(lines_of(c), k.lines) << k.what;
    }
}

// A load that some position of the contacts feeds at a voltage it is not made for.
TEST(WiringCheck, VoltagesThatDoNotSuitALoad) {
    using namespace classroom;
    struct cse {
        const char* what;
        std::function<void(library_circuit&)> build;
        std::vector<std::string> lines;
    };
    // Builds a start_stop with chosen coil and lamp symbols, so each case changes only the parts
    // whose voltage is being tested.
    auto low = [](int coil, int lamp) {
        start_stop s;
        s.coil = coil;
        s.lamp = lamp;
        return s;
    };
    // Each expected line gives the reference, the symbol's label, the voltage the part may receive
    // and its own rating; the last case, 24 V parts where 24 V is supplied, produces none.
    const cse cases[] = {
        {"230 V coil in a 24 V circuit",
         [&](library_circuit& c) { draw_ex05(c, low(lib::contactor_230, lib::lamp_24)); },
         {"Folio 2, colonne 7, ligne 2 : KM1 (Bobine contacteur 230 V) peut recevoir 24 V~ : ce "
          "n'est pas sa tension (230 V)."}},
        {"230 V lamp on 24 V",
         [&](library_circuit& c) { draw_ex05(c, low(contactor_24, lib::lamp_230)); },
         {"Folio 2, colonne 7, ligne 7 : H1 (Voyant 230 V) peut recevoir 24 V~ : ce n'est pas sa "
          "tension (230 V)."}},
        {"24 V coil on the mains",
         [&](library_circuit& c) { draw_ex04(c, low(contactor_24, lib::lamp_230)); },
         {"Folio 2, colonne 7, ligne 2 : KM1 (Bobine contacteur 24 V~) peut recevoir 230 V : ce "
          "n'est pas sa tension (24 V~)."}},
        {"230 V primary between two phases",
         [&](library_circuit& c) {
             // The third argument changes how the transformer's primary is fed, so T1 can see 400
             // V instead of its 230 V.
             draw_ex05(c, low(contactor_24, lib::lamp_24), {true, false, true});
         },
         {"Folio 2, colonne 1, ligne 1 : T1 (Transformateur 230 V / 24 V) peut recevoir 400 V : "
          "ce n'est pas sa tension (230 V)."}},
        {"the same right",
         [&](library_circuit& c) { draw_ex05(c, low(contactor_24, lib::lamp_24)); },
         {}},
    };
    for (const cse& k : cases) {
        library_circuit c;
        k.build(c);
        number_equipotentials(c.tables(), c.symbols());
        EXPECT_EQ(lines_of(c), k.lines) << k.what;
    }
}

TEST(WiringCheckCli, ListsTheFindingsWithoutChangingTheFile) {
    temp_dir dir;
    // The no_hold variant plus a holding contact at (0, 4, 2) that is never wired: its terminals
    // 13 and 14 are reported at column 5, row 3.
    self_holding_circuit x(self_holding_variant::no_hold);
    // The holding contact drawn but not wired: two loose terminals.
    const part hold = x.c.place(lib::contact_no, 0, 4, 2, "KM1");
    x.c.tables().at(hold.folio, hold.column, hold.row).rank = 1;
    number_equipotentials(x.c.tables(), x.c.symbols());
    const fs::path file = dir / "plan.sch";
    save_schematic(file, x.c.tables());
    const std::string before = read_bytes(file);
    // Exit status 1 means the file was read and has findings.
    const run_result r = run_cli("check " + file.string() + " --home " + PELOR_TEST_HOME);
    EXPECT_EQ(r.status, 1) << "findings\n" << r.out;
    EXPECT_NE(
        r.out.find("Folio 1, colonne 5, ligne 3 : La borne 13 de KM1 n'est raccordée à rien."),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("La borne 14 de KM1"), std::string::npos) << r.out;
    const run_result j = run_cli("check " + file.string() + " --json --home " + PELOR_TEST_HOME);
    // With --json the same findings come out with their kind as a name and their column as a
    // number.
    EXPECT_NE(j.out.find("\"kind\": \"unconnected_point\""), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\"column\": 5"), std::string::npos) << j.out;
    // Neither run may rewrite the file: its bytes equal those saved before the first run.
    EXPECT_EQ(read_bytes(file), before);

    self_holding_circuit ok(self_holding_variant::correct);
    number_equipotentials(ok.c.tables(), ok.c.symbols());
    save_schematic(file, ok.c.tables());
    const run_result good = run_cli("check " + file.string() + " --home " + PELOR_TEST_HOME);
    EXPECT_NE(good.out.find("Aucune anomalie de câblage n'a été trouvée."), std::string::npos)
        << good.out;
    EXPECT_EQ(good.status, 0);
    // A missing file gives status 2, the same as an unreadable one, and fails before --home
    // matters.
    EXPECT_EQ(run_cli("check " + (dir / "absent.sch").string()).status, 2);

    // A damaged file is no schematic to check: the reason, and nothing else.
    write_bytes(dir / "coupe.sch", before.substr(0, 3000));
    const run_result cut =
        run_cli("check " + (dir / "coupe.sch").string() + " --home " + PELOR_TEST_HOME);
    EXPECT_EQ(cut.status, 2);
    // On status 2 the output is exactly one reason line, with no finding and no summary.
    EXPECT_EQ(cut.out, "Schéma illisible : " + (dir / "coupe.sch").string() +
                           " : fichier coupé après 3000 octets (un schéma en compte 29684)\n");
}

} // namespace
} // namespace pelor::test
