// Scenario files as teachers write them: steps, expectations, comments, and the line named
// for each mistake.

#include "teaching/scenario.h"

#include <gtest/gtest.h>

namespace pelor {
namespace {

// Checks the scenario parser from three sides. A full script becomes steps that keep their source
// line and their words. parse_target reads a cell or NAME:TERMINAL target from a step. Each
// malformed line throws a scenario_error whose message opens with "ligne N : ". The last test
// passes scenario_options to split a one-line command on ';', allow show and forbid expect, and it
// also checks how name_key folds spelling variants of a component name together.
TEST(Scenario, StepsAndExpectationsWithComments) {
    const auto steps = parse_scenario("# Marche-arrêt\n"
                                      "expect KM1 off\n"
                                      "\n"
                                      "press S2   # le bouton marche\n"
                                      "expect KM1 on\n"
                                      "click @1,3,2 right\n"
                                      "tick 3\n"
                                      "temperature 2 25\n"
                                      "pressure B1 70\n"
                                      "answer yes\n"
                                      "expect M1 reverse\n"
                                      "expect KM3 2\n"
                                      "expect short_circuit\n"
                                      "expect fault 4\n"
                                      "expect no_event\n"
                                      "click Ze1:Q1\n"
                                      "expect M1 low_speed\n");
    // The script has 17 lines but gives 15 steps, because the comment-only first line and the
    // blank third line produce no step.
    ASSERT_EQ(steps.size(), 15u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].line, 4);
    // text() leaves out the trailing "# ..." comment and the spaces before it.
    EXPECT_EQ(steps[1].text(), "press S2");
    EXPECT_EQ(steps[3].words, (std::vector<std::string>{"click", "@1,3,2", "right"}));
    // A cell target "@1,3,2" is read as folio, column, row counted from 1 and stored counted from
    // 0, giving folio 0, column 2, row 1.
    const component_target t = parse_target(steps[3], 1);
    EXPECT_TRUE(t.by_cell);
    EXPECT_EQ(t.folio, 0);
    EXPECT_EQ(t.column, 2);
    EXPECT_EQ(t.row, 1);
    EXPECT_EQ(parse_target(steps[1], 1).name, "S2");
    EXPECT_TRUE(parse_target(steps[1], 1).terminal.empty());
    // Step 13 is "click Ze1:Q1": the part before ':' becomes the name, upper-cased to ZE1, and the
    // part after it becomes the terminal.
    const component_target output = parse_target(steps[13], 1);
    EXPECT_EQ(output.name, "ZE1");
    EXPECT_EQ(output.terminal, "Q1");
}

// Each case gives a script, the 1-based line the error must name, and a fragment its message must
// contain.
TEST(Scenario, MistakesNameTheirLine) {
    struct cse {
        const char* text;
        int line;
        const char* says;
    };
    const cse cases[] = {
        {"press S1\njump", 2, "étape inconnue : jump"},
        {"press", 1, "nom de composant attendu"},
        {"press S1 middle", 1, "bouton inconnu : middle"},
        {"tick x", 1, "nombre invalide : x"},
        {"tick -2", 1, "hors des limites"},
        {"temperature 4 20", 1, "zone"},
        {"temperature 1 90", 1, "température"},
        {"pressure B1 120", 1, "pression"},
        {"answer maybe", 1, "answer yes ou answer no"},
        {"click @4,1,1", 1, "cellule invalide"},
        {"click @1,16,1", 1, "cellule invalide"},
        {"click @1,2", 1, "cellule invalide"},
        {"click Ze1:", 1, "NOM:BORNE"},
        {"press :Q1", 1, "NOM:BORNE"},
        {"\n\nexpect KM1", 3, "état attendu après KM1"},
        {"expect KM1 sometimes", 1, "nombre invalide : sometimes"},
        {"expect KM1 7", 1, "état hors des limites"},
        {"expect M1 fast", 1, "nombre invalide : fast"},
        {"expect fault 13", 1, "numéro de défaut"},
        {"expect no_event now", 1, "mot en trop : now"},
        {"expect", 1, "attente incomplète"},
        {"show", 1, "étape inconnue : show"},
    };
    for (const cse& k : cases) {
        try {
            parse_scenario(k.text);
            // Reached only if parsing returned normally, which every case here must prevent.
            ADD_FAILURE() << k.text << " was accepted";
        } catch (const scenario_error& e) {
            EXPECT_EQ(e.line(), k.line) << k.text;
            EXPECT_NE(std::string(e.what()).find(k.says), std::string::npos)
                << k.text << " -> " << e.what();
            // rfind with position 0 returns 0 only when the message begins with the prefix, so the
            // line number must lead the message and not merely appear somewhere in it.
            EXPECT_EQ(std::string(e.what()).rfind("ligne " + std::to_string(k.line) + " : ", 0),
                      0u);
        }
    }
}

TEST(Scenario, CommandLineStepsAndShow) {
    scenario_options o;
    o.separator = ';';
    o.allow_show = true;
    o.allow_expect = false;
    // With ';' as the separator each segment counts as one line, with or without spaces around
    // ';'.
    const auto steps = parse_scenario("press S2; show;release S2", o);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2].line, 3);
    // "S 2" as the window stores it, "s2" as a pupil types it; "S2" as scripts write it.
    for (const char* n : {"S2", "S 2", "s2", " s 2 "})
        EXPECT_EQ(name_key(n), "S2") << n;
    // Folding case and spaces must not merge distinct names: S2 and S20 keep different keys.
    EXPECT_NE(name_key("S2"), name_key("S20"));
    // With allow_expect off, an expect step is rejected in the same way as a malformed one.
    EXPECT_THROW(parse_scenario("expect KM1 on", o), scenario_error);
}

} // namespace
} // namespace pelor
