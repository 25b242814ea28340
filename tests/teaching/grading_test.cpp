// Grading a class by behaviour: the copies of three exercises as pupils hand them in, each
// marked, and each miss explained by its cause, as a teacher would.

#include "common/json.h"
#include "document/schematic_json.h"
#include "teaching/class_fixture.h"
#include "teaching/grading.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;
using namespace classroom;

// Every verdict in this file is checked against the messages shipped with the program, so the
// French texts below are those messages as filled in by the grader.
const message_table& messages() {
    return shipped_messages();
}

// The class written once into a folder per exercise. PELOR_KEEP_CLASS names a folder where
// it is kept (to look at it in the window).
struct class_folder {
    // The class is written once into this temporary folder, with one subfolder per exercise, and
    // every test that uses the_folder() reads its copies from here.
    temp_dir dir;
    // The copies' expectations (passes, names) come from the same list that write_copies draws
    // from, so each file on disk matches the pupil_file that judges it.
    std::vector<exercise> exercises = the_class();
    class_folder() {
        for (const exercise& e : exercises)
            write_copies(e, dir / e.folder);
        // The optional second copy is only for looking at the class by hand; no test reads from
        // it.
        if (const char* keep = std::getenv("PELOR_KEEP_CLASS"))
            for (const exercise& e : exercises)
                write_copies(e, fs::path(keep) / e.folder);
    }
    fs::path folder(const exercise& e) const { return dir / e.folder; }
};

const class_folder& the_folder() {
    // Built on the first call and shared by every test that calls the_folder(); these tests only
    // read the files in it and write anything new into folders of their own.
    static const class_folder k;
    return k;
}

// Empty, cut and text files must be unreadable, while drawn copies and other exercises' schematics
// must be readable and graded. A cut copy is a right answer truncated to 4000 bytes by
// write_copies.
TEST(Grading, EachCopyPassesOrFailsAndItsFirstExplanationNamesTheCause) {
    const class_folder& k = the_folder();
    for (const exercise& e : k.exercises) {
        const auto steps = parse_scenario(e.scenario);
        for (const pupil_file& p : e.copies) {
            SCOPED_TRACE(std::string(e.folder) + "/" + p.file);
            const graded_file g =
                grade_file(k.folder(e) / p.file, steps, shipped_symbols(), messages());
            const bool schematic =
                p.kind == file_kind::drawn || p.kind == file_kind::other_exercise;
            // ASSERT leaves the whole test, not just this copy, so one copy read the wrong way
            // hides the checks on all later copies.
            ASSERT_EQ(g.readable, schematic) << g.error;
            if (!schematic) {
                // Not graded: named, with the reader's reason.
                EXPECT_NE(g.error.find(p.names), std::string::npos) << g.error;
                EXPECT_EQ(g.pupil, "");
                continue;
            }
            // write_copies puts the name and first name in the title block, and the grader is
            // expected to join them with one blank, e.g. "DUPONT Marie".
            EXPECT_EQ(g.pupil, std::string(p.name) + " " + p.first_name);
            EXPECT_EQ(g.outcome.passed(), p.passes);
            const expectation_result* first = g.outcome.first_problem();
            if (p.passes) {
                // gtest streams the message only when the check fails, that is when first is
                // non-null.
                EXPECT_EQ(first, nullptr) << first->message;
                // A copy with no miss must have the full mark.
                EXPECT_EQ(g.outcome.mark.score, g.outcome.mark.out_of);
                continue;
            }
            ASSERT_NE(first, nullptr);
            // names is a substring of the first miss's verdict, not the whole of it.
            EXPECT_NE(first->message.find(p.names), std::string::npos) << first->message;
            EXPECT_LT(g.outcome.mark.score, g.outcome.mark.out_of);
            // No fault number, ever: the cause in words.
            EXPECT_EQ(first->message.find("défaut 1"), std::string::npos) << first->message;
        }
    }
}

TEST(Grading, TheMarkRewardsWhatACopyDoes) {
    const class_folder& k = the_folder();
    const exercise& e = k.exercises.front(); // ex04
    const auto steps = parse_scenario(e.scenario);
    // scenario_ex04 has eight expect lines, two before any action. The test fixes the mark at out
    // of 6 for it and checks that a copy left at rest still meets those two.
    EXPECT_EQ(opening_expectations(steps), 2) << "KM1 off, M1 stopped: a copy at rest meets them";
    std::map<std::string, scenario_mark> marks;
    // Only drawn copies are marked here; 18-vincent (other_exercise) and the unreadable files are
    // left out of the map.
    for (const pupil_file& p : e.copies)
        if (p.kind == file_kind::drawn)
            marks[p.file] =
                grade_file(k.folder(e) / p.file, steps, shipped_symbols(), messages()).outcome.mark;
    // 13-michel is never wired, so it meets nothing and sets the floor every other drawn copy must
    // reach.
    const scenario_mark never_wired = marks.at("13-michel.sch");
    EXPECT_EQ(never_wired.score, 0);
    EXPECT_EQ(never_wired.out_of, 6);
    for (const auto& [file, m] : marks) {
        EXPECT_GE(m.score, never_wired.score) << file;
        EXPECT_EQ(m.out_of, 6) << file;
    }
    // A copy that starts and runs the motor but never stops it did more than one that
    // never starts; the lamp missing at the end of the run still loses its points.
    EXPECT_EQ(marks.at("08-leroy.sch").score, 3);
    EXPECT_EQ(marks.at("14-garcia.sch").score, 1) << "KM1 pulls in, the motor does not turn";
    EXPECT_EQ(marks.at("01-dupont.sch").score, 6);

    // A scenario of nothing but checks at rest counts them all.
    const auto rest_only = parse_scenario("expect KM1 off\nclick S1\nexpect KM1 off\n");
    EXPECT_EQ(opening_expectations(rest_only), 2);
    const graded_file g =
        grade_file(k.folder(e) / "01-dupont.sch", rest_only, shipped_symbols(), messages());
    // On a scenario of checks at rest only, the right answer scores 2 out of 2.
    EXPECT_EQ(g.outcome.mark.score, 2);
    EXPECT_EQ(g.outcome.mark.out_of, 2);
}

TEST(Grading, NamesMatchWhateverTheirCaseAndBlanks) {
    const class_folder& k = the_folder();
    const exercise& e = k.exercises.front();
    // "km1" and "S 2" in the copy, "s2" and "Km1" in the scenario.
    const auto steps = parse_scenario("expect Km1 off\nclick s2\nexpect KM1 on\nexpect h1 on\n");
    for (const char* file : {"01-dupont.sch", "04-thomas.sch"}) {
        const graded_file g = grade_file(k.folder(e) / file, steps, shipped_symbols(), messages());
        EXPECT_TRUE(g.outcome.passed()) << file << ": " << g.outcome.first_problem()->message;
    }
    // The verdict names the component as the copy writes it.
    const auto off = parse_scenario("click S2\nexpect KM1 off\n");
    const graded_file g =
        grade_file(k.folder(e) / "04-thomas.sch", off, shipped_symbols(), messages());
    // rfind(text, 0) == 0 is a starts-with test: the verdict must begin with this sentence and may
    // go on to explain the cause.
    EXPECT_EQ(g.outcome.first_problem()->message.rfind(
                  "Après « clic sur S2 » : km1 devrait être au repos, il est attiré.", 0),
              0u)
        << g.outcome.first_problem()->message;
}

// A two-speed motor is judged by its speed, a programmable relay's output by its terminal:
// the shipped solutions of the two-speed motor and of the relay driving a remote lamp.
TEST(Grading, SpeedsAndTerminalsAreNamedNotNumbered) {
    // The shipped course's solutions are read straight from the source tree, not from the
    // temporary class.
    const fs::path exercises = fs::path(PELOR_SOURCE_DIR) / "data/courses/Initiation/exercices";
    struct cse {
        const char* solution;
        const char* scenario;
        bool passes;
        const char* says; // the start of the first miss
    };
    // In the two-speed motor's solution, Q1 is clicked first in each case, after which S2 gives
    // low speed and S3 high speed. The relay's output is named as component:terminal, and clicking
    // Ze1:Q1 twice lights H1 and puts it out again. The expected verdicts spell "M 1" and "H 1"
    // with a blank.
    const cse cases[] = {
        {"08-moteur-deux-vitesses", "click Q1\nclick S2\nexpect M1 low_speed\n", true, ""},
        {"08-moteur-deux-vitesses", "click Q1\nclick S2\nexpect M1 high_speed\n", false,
         "Après « clic sur S2 » : M 1 devrait être en grande vitesse, il est en petite vitesse."},
        {"08-moteur-deux-vitesses", "click Q1\nclick S3\nexpect M1 high_speed\n", true, ""},
        {"11-relais-programmable", "click Ze1:Q1\nexpect H1 on\nclick Ze1:Q1\nexpect H1 off\n",
         true, ""},
        {"11-relais-programmable", "click Ze1:Q2\nexpect H1 on\n", false,
         "Après « clic sur Ze1:Q2 » : H 1 devrait être allumé"},
    };
    for (const cse& c : cases) {
        SCOPED_TRACE(std::string(c.solution) + ": " + c.scenario);
        const fs::path file = exercises / c.solution / "solution.json";
        const graded_file g =
            grade_file(file, parse_scenario(c.scenario), shipped_symbols(), messages());
        EXPECT_EQ(g.outcome.passed(), c.passes);
        if (c.passes) continue;
        ASSERT_NE(g.outcome.first_problem(), nullptr);
        // Only the start of the first miss is compared.
        EXPECT_EQ(g.outcome.first_problem()->message.rfind(c.says, 0), 0u)
            << g.outcome.first_problem()->message;
    }
}

TEST(Grading, EventsAreSaidInTheSimulatorsWordsNeverByNumber) {
    const class_folder& k = the_folder();
    const exercise& e = k.exercises.front();
    struct cse {
        const char* file;
        const char* scenario;
        const char* verdict;
    };
    // Each verdict is compared whole. The coil that start_stop places at folio 1, column 6, row 1
    // is reported as folio 2, colonne 7, ligne 2, so places in messages count from one. An
    // expected "fault 2" that never comes is said in the words of the event, not by its number.
    const cse cases[] = {
        // The fault first, then the symptom.
        {"10-simon.sch", "click S2\nexpect KM1 on\n",
         "Après « clic sur S2 » : Défaut de câblage : une bobine 24 V est alimentée par le "
         "réseau 230/400 V. Composant en défaut : KM1 (folio 2, colonne 7, ligne 2). KM1 "
         "devrait être attiré, il est au repos."},
        {"10-simon.sch", "click S2\nexpect no_event\n",
         "Après « clic sur S2 » : rien ne devait être signalé, mais la simulation signale : "
         "Défaut de câblage : une bobine 24 V est alimentée par le réseau 230/400 V. Composant "
         "en défaut : KM1 (folio 2, colonne 7, ligne 2)."},
        {"01-dupont.sch", "click S2\nexpect fault 2\n",
         "Après « clic sur S2 » : la simulation devait signaler « Défaut de câblage : une "
         "bobine 24 V est alimentée par le réseau 230/400 V. », elle ne l'a pas fait."},
        // A circuit that never settles fails whatever state it was left in.
        {"07-durand.sch", "expect KM1 off\n",
         "Au départ : Le schéma ne se stabilise pas : des contacts changent d'état sans arrêt "
         "(oscillation). Composants qui changent sans cesse : KM1. KM1 devrait être au repos, "
         "mais il change d'état sans arrêt."},
    };
    for (const cse& c : cases) {
        const graded_file g = grade_file(k.folder(e) / c.file, parse_scenario(c.scenario),
                                         shipped_symbols(), messages());
        ASSERT_NE(g.outcome.first_problem(), nullptr) << c.file;
        EXPECT_EQ(g.outcome.first_problem()->message, c.verdict) << c.file;
    }
    // An expected event is no cause: the next miss is explained by the circuit.
    const graded_file g = grade_file(k.folder(e) / "10-simon.sch",
                                     parse_scenario("click S2\nexpect fault 2\nexpect H1 on\n"),
                                     shipped_symbols(), messages());
    // Of the two expectations, only "expect fault 2" is met. The H1 miss is then explained by the
    // open KM1 contact rather than by the fault event.
    EXPECT_EQ(g.outcome.met, 1);
    EXPECT_EQ(g.outcome.first_problem()->message,
              "Après « clic sur S2 » : H1 devrait être allumé, il est éteint. Son alimentation "
              "est coupée : le contact KM1 est ouvert car KM1 est au repos.");
    // The components of the cause are framed with the component judged.
    const auto& places = g.outcome.first_problem()->places;
    // {1, 3, 6} is the lamp's KM1 contact as start_stop places it (folio 1, column 3, row 6),
    // counted from zero unlike the message texts.
    EXPECT_NE(std::find(places.begin(), places.end(), grid_place{1, 3, 6}), places.end())
        << "the lamp's KM1 contact";
}

// A right answer written by hand as JSON, without equipotential numbers: they are worked out
// on reading, so that it neither shows false short circuits nor loses marks.
TEST(Grading, AHandWrittenSchematicWithoutEquipotentialNumbers) {
    const class_folder& k = the_folder();
    const exercise& e = k.exercises.front();
    read_report report;
    schematic s = read_schematic(k.folder(e) / "01-dupont.sch", report);
    // Zeroing every conductor's equipotential number gives a file without numbers. Reading it must
    // work them out again (renumbered), and then grading, check, simulate and convert must all
    // behave as on the original.
    for (conductor& w : s.conductor_table)
        w.equipotential = 0;
    temp_dir dir;
    write_bytes(dir / "solution.json", schematic_json(s));
    const pupil_copy c = read_copy(dir / "solution.json", shipped_symbols(), messages());
    EXPECT_TRUE(c.renumbered);
    const graded_file g = grade_file(dir / "solution.json", parse_scenario(e.scenario),
                                     shipped_symbols(), messages());
    EXPECT_TRUE(g.outcome.passed()) << g.outcome.first_problem()->message;
    // Each CLI run gets the test home, so it uses the same installation data as the tests.
    const std::string home = std::string(" --home ") + PELOR_TEST_HOME;
    const run_result check = run_cli("check " + (dir / "solution.json").string() + home);
    EXPECT_EQ(check.status, 0) << check.out;
    const run_result sim =
        run_cli("simulate " + (dir / "solution.json").string() + " --do \"click S2\"" + home);
    EXPECT_EQ(sim.out.find("short_circuit"), std::string::npos) << sim.out;
    const run_result convert = run_cli("convert " + (dir / "solution.json").string() + " " +
                                       (dir / "solution.sch").string() + home);
    EXPECT_EQ(convert.status, 0);
    // convert must also tell that the numbers were recalculated.
    EXPECT_NE(convert.out.find("ils ont été recalculés"), std::string::npos) << convert.out;
}

TEST(Grading, MissingComponentsAreThePupilsMistake) {
    // The simulator tests' circuit has no S3 and no H9, as the expected messages say.
    self_holding_circuit x(self_holding_variant::correct);
    number_equipotentials(x.c.tables(), x.c.symbols());
    const auto steps = parse_scenario("press S3\nexpect KM1 on\nexpect H9 off\n");
    scenario_runner run(x.c.tables(), x.c.symbols(), messages());
    const scenario_outcome o = run.run(steps);
    // The press that could not be done is a result, but it is not counted, so three results give a
    // total of two. Both expectations fail, leaving the mark at 0.
    EXPECT_EQ(o.total, 2);
    EXPECT_EQ(o.met, 0);
    ASSERT_EQ(o.results.size(), 3u);
    EXPECT_FALSE(o.results[0].counted);
    EXPECT_EQ(o.first_problem()->message,
              "« appui sur S3 » n'a pas pu être fait : S3 n'existe pas dans le schéma.");
    EXPECT_EQ(o.results[2].message, "Après « appui sur S3 » : H9 n'existe pas dans le schéma.");
    EXPECT_EQ(o.mark.score, 0);
}

TEST(GradingCli, MarksTheClassAndWritesASpreadsheetThatRunsNoFormula) {
    temp_dir dir;
    const exercise e = the_class().front();
    write_copies(e, dir.path());
    // A pupil whose name a spreadsheet would take for a formula.
    {
        library_circuit c;
        draw_ex04(c, start_stop{});
        // A name starting with "=" and a first name starting with "@" would be read as formulas by
        // a spreadsheet.
        c.tables().title.name = "=SOMME(1;2)";
        c.tables().title.first_name = "@moi";
        number_equipotentials(c.tables(), c.symbols());
        save_schematic(dir / "19-formule.sch", c.tables());
    }
    const std::string scenario = (dir / "scenario.txt").string();
    const std::string home = std::string(" --home ") + PELOR_TEST_HOME;
    const std::string csv = (dir / "notes.csv").string();
    const run_result r =
        run_cli("grade " + scenario + " " + dir.path().string() + home + " --csv " + csv);
    // Exit status 2 here comes from the unreadable copies in the class; readable copies are still
    // listed with their marks.
    EXPECT_EQ(r.status, 2) << "unreadable copies\n" << r.out;
    EXPECT_NE(r.out.find("01-dupont.sch  DUPONT Marie  6/6  réussi"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("15-david.sch  -  illisible : fichier vide"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("13-michel.sch  MICHEL Adam  0/6  "), std::string::npos) << r.out;

    const std::string sheet = read_bytes(csv);
    // The sheet must start with the UTF-8 byte order mark followed by the header's first cells.
    ASSERT_EQ(sheet.rfind("\xEF\xBB\xBF"
                          "fichier;élève;réussi;note (",
                          0),
              0u)
        << sheet;
    std::vector<std::string> rows;
    // Parsing starts at 3 to skip the byte order mark. Every row, the last one included, must end
    // with CRLF, and end + 2 steps over it.
    for (std::size_t at = 3, end; at < sheet.size(); at = end + 2) {
        end = sheet.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        rows.push_back(sheet.substr(at, end - at));
    }
    // One header row, plus one row per class copy, plus 19-formule.
    ASSERT_EQ(rows.size(), e.copies.size() + 2) << "a header and one row per copy";
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string& row = rows[i];
        // Cells split on the semicolons outside quotes.
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (char ch : row) {
            // A quote toggles the quoted state but stays in the cell, so a quoted cell still
            // begins with '"' below.
            if (ch == '"') quoted = !quoted;
            if (ch == ';' && !quoted)
                cells.emplace_back();
            else
                cells.back() += ch;
        }
        ASSERT_EQ(cells.size(), 9u) << row;
        EXPECT_TRUE(cells[2] == "oui" || cells[2] == "non") << row;
        for (const std::string& cell : cells) {
            // After its opening quote is stripped, no cell may begin with "=", "+", "-" or "@".
            // The check at 1016 expects the formula-like name to be quoted and prefixed with an
            // apostrophe.
            const std::string bare = !cell.empty() && cell[0] == '"' ? cell.substr(1) : cell;
            EXPECT_TRUE(bare.empty() || std::string("=+-@").find(bare[0]) == std::string::npos)
                << "a formula: " << cell;
            // The byte is unsigned, so UTF-8 letters (0x80 and above) pass and only control bytes
            // fail.
            for (unsigned char ch : cell)
                EXPECT_GE(ch, 0x20) << row;
        }
    }
    EXPECT_NE(sheet.find(";\"'=SOMME(1;2) @moi\";oui;6;6;8;8;;\r\n"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("15-david.sch;;non;0;;;;fichier vide;"), std::string::npos) << sheet;

    // --json: one document for the whole class.
    const run_result j =
        run_cli("grade " + scenario + " " + dir.path().string() + home + " --json");
    const json_value doc = json_value::parse(j.out);
    const auto& copies = doc.at("copies", "").items();
    // JSON lists every copy, 19-formule included. The test expects 01-dupont at index 0 and
    // 15-david, the empty file, at index 14.
    ASSERT_EQ(copies.size(), e.copies.size() + 1);
    EXPECT_EQ(copies[0].at("score", "").as_int("", 0, 100), 6);
    EXPECT_EQ(copies[14].at("error", "").as_string(""), "fichier vide");
    EXPECT_FALSE(copies[14].at("passed", "").as_bool(""));
}

TEST(GradingCli, AScenarioWithAMistakeGradesNothing) {
    temp_dir dir;
    write_copies(the_class().front(), dir.path());
    // "maybe" is no state, so the scenario cannot be read and nothing is graded.
    write_bytes(dir / "bad.txt", "press S2\nexpect KM1 maybe\n");
    const run_result r = run_cli("grade " + (dir / "bad.txt").string() + " " + dir.path().string() +
                                 " --home " + PELOR_TEST_HOME);
    EXPECT_EQ(r.status, 2);
    // The report must point at the faulty scenario line, here the second.
    EXPECT_NE(r.out.find("ligne 2"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("DUPONT"), std::string::npos) << "nothing graded";
}

} // namespace
} // namespace pelor::test
