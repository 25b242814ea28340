// trazel-cli simulate on schematic files: the circuits of the engine tests, run by script.

#include "common/json.h"
#include "document/schematic_file.h"
#include "simulator/circuit_builder.h"
#include "symbols/symbol_file.h"
#include "test_support.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

// A program home holding the test symbols as its library and the shipped messages.
class sim_home {
  public:
    sim_home() {
        std::ofstream lib(dir_ / "biblio.sym", std::ios::binary);
        // Library record k is table entry k - 1: the test symbols keep their indices.
        const auto table = test_symbols();
        for (int k = 0; k < symbol_count; ++k) {
            const bytes b = encode_symbol(table[k]);
            lib.write(reinterpret_cast<const char*>(b.data()),
                      static_cast<std::streamsize>(b.size()));
        }
        const bytes end = encode_symbol(make_end_record());
        lib.write(reinterpret_cast<const char*>(end.data()),
                  static_cast<std::streamsize>(end.size()));
        lib.close();
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "texte.rst", dir_ / "texte.rst");
    }
    const fs::path& path() const { return dir_.path(); }
    fs::path operator/(const std::string& n) const { return dir_ / n; }

    // Saves the circuit's schematic, equipotentials numbered, under `name`.
    std::string save(circuit& c, const std::string& name) const {
        number_equipotentials(c.tables(), c.symbols());
        const fs::path f = dir_ / name;
        save_schematic(f, c.tables());
        return f.string();
    }

    run_result simulate(const std::string& file, const std::string& steps,
                        const std::string& extra = "") const {
        return run_cli("simulate " + file + " --home " + dir_.path().string() + " --do \"" + steps +
                       "\" " + extra);
    }

  private:
    temp_dir dir_;
};

// Names of one-letter prefixes keep their blank ("S 2"); scripts may leave it out.
void lamp_and_one_letter_button(circuit& c) {
    const part q = mains(c);
    const part s2 = c.place(push_no, 0, 2, 1, "S 2");
    const part h1 = c.place(lamp_230, 0, 4, 1, "H 1");
    c.wire(q, 14, s2, 1);
    c.wire(s2, 2, h1, 1);
    c.wire(h1, 2, q, 7);
}

void on_delay(circuit& c) {
    const part q = mains(c);
    const part sa = c.place(switch_no, 0, 2, 1, "SA1");
    const part coil = c.place(coil_230, 0, 4, 1, "KA1");
    const part contact = c.place(on_delay_no, 0, 2, 3, "KA1", 3);
    const part lamp = c.place(lamp_230, 0, 4, 3, "HL1");
    c.wire(q, 14, sa, 1);
    c.wire(sa, 2, coil, 1);
    c.wire(coil, 2, q, 7);
    c.wire(q, 14, contact, 1);
    c.wire(contact, 2, lamp, 1);
    c.wire(lamp, 2, q, 7);
}

void phase_to_phase(circuit& c) {
    const part q = mains(c);
    const part sa = c.place(switch_no, 0, 2, 1, "SA1");
    c.wire(q, 14, sa, 1);
    c.wire(sa, 2, q, 2);
}

void coil_24_on_mains(circuit& c) {
    const part q = mains(c);
    const part coil = c.place(coil_24_ac, 0, 2, 1, "KA1");
    c.wire(q, 14, coil, 1);
    c.wire(coil, 2, q, 7);
}

TEST(SimulateCli, ScenariosPrintTheStatesReached) {
    struct scenario {
        const char* what;
        std::function<void(circuit&)> build;
        std::string steps;
        std::vector<std::string> expected; // lines of the text output
    };
    const scenario scenarios[] = {
        {"lamp lit while pressed",
         lamp_and_button,
         "press SB1",
         {"folio 1 colonne 5 ligne 2  HL1  HL  état 1",
          "folio 1 colonne 3 ligne 2  SB1  SB  état 1"}},
        {"lamp dark once released", lamp_and_button, "click SB1", {"HL1  HL  état 0"}},
        {"one-letter prefix written without its blank",
         lamp_and_one_letter_button,
         "press S2",
         {"H 1  HL  état 1", "S 2  SB  état 1"}},
        {"self-holding after start",
         self_holding,
         "click SB1",
         {"folio 1 colonne 7 ligne 2  KM1  KM  état 1",
          "folio 1 colonne 5 ligne 3  KM1  KM  état 1"}},
        {"stopped by stop",
         self_holding,
         "click SB1; click SB0",
         {"colonne 7 ligne 2  KM1  KM  état 0"}},
        {"cell addressed directly",
         self_holding,
         "click @1,5,2",
         {"colonne 7 ligne 2  KM1  KM  état 1"}},
        {"on-delay, two ticks", on_delay, "click SA1; tick 2", {"HL1  HL  état 0"}},
        {"on-delay, three ticks", on_delay, "click SA1; tick 3", {"HL1  HL  état 1"}},
        {"short circuit, go on",
         phase_to_phase,
         "press SA1",
         {"Simulation en cours", "short_circuit : Court-circuit"}},
        {"short circuit, stop", phase_to_phase, "answer yes; press SA1", {"Simulation arrêtée"}},
        {"fault 2", coil_24_on_mains, "show", {"fault 2 : Défaut de câblage"}},
    };
    sim_home home;
    for (const scenario& s : scenarios) {
        circuit c;
        s.build(c);
        const std::string file = home.save(c, "plan.sch");
        const run_result r = home.simulate(file, s.steps);
        EXPECT_EQ(r.status, 0) << s.what << "\n" << r.out;
        for (const std::string& line : s.expected)
            EXPECT_NE(r.out.find(line), std::string::npos) << s.what << ": " << line << "\n"
                                                           << r.out;
    }
}

TEST(SimulateCli, JsonHasOneObjectPerPrint) {
    sim_home home;
    circuit c;
    lamp_and_button(c);
    const std::string file = home.save(c, "plan.sch");
    const run_result r = home.simulate(file, "press SB1; show; release SB1", "--json");
    ASSERT_EQ(r.status, 0) << r.out;
    std::size_t objects = 0;
    for (std::size_t at = 0; (at = r.out.find("\"components\"", at)) != std::string::npos; ++at)
        ++objects;
    EXPECT_EQ(objects, 2u) << r.out;
    // JSON Lines: each object whole on its own line.
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < r.out.size(); at = end + 1) {
        end = r.out.find('\n', at);
        if (end == std::string::npos) end = r.out.size();
        lines.push_back(r.out.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 2u) << r.out;
    for (const std::string& l : lines) {
        EXPECT_EQ(l.front(), '{') << l;
        EXPECT_EQ(l.back(), '}') << l;
        EXPECT_NO_THROW(json_value::parse(l)) << l;
    }
    EXPECT_NE(lines[0].find("\"code\":231"), std::string::npos) << r.out;
    EXPECT_NE(lines[0].find("\"name\":\"HL1\""), std::string::npos) << r.out;
}

TEST(SimulateCli, BadScriptsAndFilesAreRefused) {
    sim_home home;
    circuit c;
    lamp_and_button(c);
    const std::string file = home.save(c, "plan.sch");
    struct cse {
        std::string steps;
        std::string says;
    };
    const cse cases[] = {
        {"press SB1; jump", "ligne 2"}, {"press NOPE", "NOPE"},
        {"press HL1", "HL1"}, // a lamp is not worked by the operator
        {"tick x", "ligne 1"},          {"temperature 4 20", "zone"},
        {"press SB1 middle", "middle"},
    };
    for (const cse& k : cases) {
        const run_result r = home.simulate(file, k.steps);
        EXPECT_EQ(r.status, 2) << k.steps << "\n" << r.out;
        EXPECT_NE(r.out.find(k.says), std::string::npos) << k.steps << "\n" << r.out;
        EXPECT_EQ(r.out.find("Composants"), std::string::npos) << "nothing ran";
    }
    const run_result missing = home.simulate((home / "absent.sch").string(), "show");
    EXPECT_EQ(missing.status, 2);

    std::ofstream(home / "script.txt") << "# a comment\npress SB1\n\nfly away\n";
    const run_result scripted = run_cli("simulate " + file + " --home " + home.path().string() +
                                        " --script " + (home / "script.txt").string());
    EXPECT_EQ(scripted.status, 2);
    EXPECT_NE(scripted.out.find("ligne 4"), std::string::npos) << scripted.out;
}

} // namespace
} // namespace pelor::test
