// The textbook circuits of the simulator tests, saved as schematic files and run through
// trazel-cli simulate with the shipped library: the same states and events as in the
// window, and where a fault is.

#include "document/schematic_file.h"
#include "simulator/textbook_circuits.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

// Saves the circuit and runs the steps with the shipped program home.
run_result simulate(library_circuit& c, const temp_dir& dir, const std::string& steps,
                    const std::string& extra = "") {
    number_equipotentials(c.tables(), c.symbols());
    const fs::path file = dir / "plan.sch";
    save_schematic(file, c.tables());
    return run_cli("simulate " + file.string() + " --home " + PELOR_TEST_HOME + " --do \"" + steps +
                   "\" " + extra);
}

// The state printed for the component at part p, -1 when it is not listed.
int printed_state(const std::string& out, const part& p) {
    const std::string where = "folio " + std::to_string(p.folio + 1) + " colonne " +
                              std::to_string(p.column + 1) + " ligne " + std::to_string(p.row + 1) +
                              "  ";
    const std::size_t at = out.rfind(where);
    if (at == std::string::npos) return -1;
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    const std::size_t state = line.rfind("état ");
    return state == std::string::npos ? -1 : std::stoi(line.substr(state + 6));
}

TEST(TextbookCli, CircuitsBehaveAsInTheWindow) {
    temp_dir dir;
    auto check = [&](library_circuit& c, const char* what, const std::string& steps,
                     std::initializer_list<std::pair<part, int>> states,
                     const std::string& event_says, bool no_short = true) {
        const run_result r = simulate(c, dir, steps);
        ASSERT_EQ(r.status, 0) << what << "\n" << r.out;
        for (const auto& [p, st] : states)
            EXPECT_EQ(printed_state(r.out, p), st) << what << "\n" << r.out;
        if (!event_says.empty()) {
            EXPECT_NE(r.out.find(event_says), std::string::npos) << what << "\n" << r.out;
        }
        if (no_short) {
            EXPECT_EQ(r.out.find("short_circuit"), std::string::npos) << what << r.out;
        }
    };

    {
        contactor_400_circuit x(L2);
        check(x.c, "400 V coil on 400 V", "press S1", {{x.km, 1}, {x.h1, 1}}, "");
    }
    {
        contactor_400_circuit x(N);
        check(x.c, "400 V coil on 230 V", "press S1", {{x.km, 0}, {x.h1, 0}}, "");
    }
    {
        reversing x(true, true);
        check(x.c, "reversing with interlocks", "click S2; click S3",
              {{x.km1, 0}, {x.km2, 1}, {x.m, 2}}, "");
    }
    {
        selector_reversing x;
        check(x.c, "selector reversing", "press S1", {{x.km1, 0}, {x.km2, 1}, {x.m, 2}}, "");
    }
    {
        coil_on_low_voltage x(lib::coil_230, false);
        check(x.c, "230 V coil on 24 V~", "show", {{x.ka, 0}}, "fault 4 : ");
    }
    {
        coil_on_low_voltage x(lib::coil_24_ac, true);
        check(x.c, "24 V~ coil on 24 V=", "show", {{x.ka, 0}}, "fault 5 : ");
    }
    {
        dahlander x(false);
        check(x.c, "Dahlander low speed", "press S1", {{x.m, 3}}, "");
    }
    {
        dahlander x(true);
        check(x.c, "Dahlander high speed, reversed", "press S2", {{x.m, 2}}, "");
    }
    {
        passage x;
        check(x.c, "passage detector pressed", "press B1", {{x.h, 1}}, "");
        check(x.c, "passage detector released", "click B1", {{x.h, 0}}, "");
    }
    {
        dc_supply x;
        const part ka = x.c.place(lib::polarised_relay, 0, 6, 4, "KA1");
        x.c.link(x.out, "-", ka, "A1");
        x.c.link(ka, "A2", x.out, "+");
        check(x.c, "polarised relay backwards", "show", {{x.lamp, 1}, {ka, 0}}, "fault 9 : ");
    }
    {
        pump x;
        check(x.c, "pump at start", "show", {{x.h, 1}}, "");
        check(x.c, "pump at 70", "pressure B1 70", {{x.h, 0}}, "");
    }
    {
        star_delta x;
        check(x.c, "star", "click S2; tick 2", {{x.m, 1}}, "");
        check(x.c, "delta", "click S2; tick 3", {{x.m, 2}}, "");
    }
}

TEST(TextbookCli, EventsSayWhereTheFaultIs) {
    temp_dir dir;
    {
        reversing x(false, false);
        const run_result r = simulate(x.c, dir, "click S2; press S3", "--json");
        ASSERT_EQ(r.status, 0) << r.out;
        x.c.start(); // the same numbering, read back in process
        const int l1 = x.c.tables().instance_table[x.q.instance][L1];
        const int l3 = x.c.tables().instance_table[x.q.instance][L3];
        EXPECT_NE(r.out.find("\"kind\":\"short_circuit\""), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Court-circuit entre les équipotentielles " + std::to_string(l1) +
                             " et " + std::to_string(l3)),
                  std::string::npos)
            << r.out;
        EXPECT_NE(
            r.out.find("\"equipotentials\":[" + std::to_string(l1) + "," + std::to_string(l3)),
            std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("\"components\":[\"KM1\","), std::string::npos) << r.out;
    }
    {
        coil_on_low_voltage x(lib::coil_24_polarised, false);
        const run_result r = simulate(x.c, dir, "show");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("fault 3 : "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Composant en défaut : KA1 (folio 1, colonne 7, ligne 3)"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("composants : KA1"), std::string::npos) << r.out;
    }
}

} // namespace
} // namespace pelor::test
