// trazel-cli exercises COURSE_DIR [--json]: the exercise list of a course.
// trazel-cli exercise put COURSE_DIR N FILE [--title T] [--statement S] [--scenario F]
//                                           [--solution SOLUTION_FILE]
// trazel-cli exercise delete COURSE_DIR N
// The same code as the author save and the deletion of the main window.

#include "cli/cli_command.h"
#include "cli/json_writer.h"
#include "cli/schematic_source.h"
#include "common/codepage.h"
#include "common/file_error.h"
#include "document/course.h"
#include "document/exercise_collection.h"
#include "symbols/library.h"
#include "teaching/scenario.h"

#include <charconv>
#include <iostream>

namespace pelor::cli {

namespace {

namespace fs = std::filesystem;

bool parse_number(const std::string& text, int& n) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// A course folder must exist; a folder without descrip.men is still worked on (it is just
// not offered by the start dialog), but the user is told.
bool check_course(const fs::path& course) {
    std::error_code ec;
    if (!fs::is_directory(course, ec)) {
        std::cerr << "Dossier de cours introuvable : " << course.string() << '\n';
        return false;
    }
    if (!read_course_description(course))
        std::cerr << "attention : " << course.string()
                  << " n'a pas de fichier descrip.men lisible ; le dialogue de démarrage ne "
                     "le propose pas.\n";
    return true;
}

int exercises(const cli_context& ctx) {
    bool json = false;
    fs::path course;
    for (const auto& a : ctx.args) {
        if (a == "--json") {
            json = true;
        } else if (course.empty() && !a.empty() && a[0] != '-') {
            course = a;
        } else {
            course.clear();
            break;
        }
    }
    if (course.empty()) {
        std::cerr << "Utilisation : trazel-cli exercises DOSSIER_DU_COURS [--json]\n";
        return 2;
    }
    if (!check_course(course)) return 1;
    const auto list = list_exercises(course);
    if (json) {
        json_writer j(std::cout);
        j.begin_object();
        if (auto d = read_course_description(course)) {
            j.value("kind", d->kind);
            j.value("name", d->name);
        }
        j.begin_array("exercises");
        for (std::size_t i = 0; i < list.size(); ++i) {
            j.begin_object();
            j.value("number", static_cast<long long>(i + 1));
            j.value("locked", list[i].number == locked_exercise_number);
            j.value("title", list[i].title);
            j.value("statement", list[i].statement);
            j.end_object();
        }
        j.end_array();
        j.end_object();
        return 0;
    }
    if (list.empty()) std::cout << "Aucun exercice dans ce cours.\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::cout << i + 1 << ". " << list[i].title
                  << (list[i].number == locked_exercise_number ? " (verrouillé)" : "") << '\n';
        if (!list[i].statement.empty()) {
            // The statement indented under its title, line by line.
            std::string line;
            for (char ch : list[i].statement + "\n") {
                if (ch == '\r') continue;
                if (ch == '\n') {
                    std::cout << "   " << line << '\n';
                    line.clear();
                } else {
                    line += ch;
                }
            }
        }
    }
    return 0;
}

const char* exercise_usage =
    "Utilisation : trazel-cli exercise put DOSSIER_DU_COURS N FICHIER [--title TITRE]\n"
    "                  [--statement ÉNONCÉ] [--scenario SCÉNARIO] [--solution CORRIGÉ]\n"
    "              trazel-cli exercise delete DOSSIER_DU_COURS N\n";

int put(const cli_context& ctx, const std::vector<std::string>& args) {
    std::vector<std::string> plain;
    std::optional<std::string> title, statement;
    std::optional<fs::path> scenario_file, solution_file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--title" || a == "--statement" || a == "--scenario" || a == "--solution") &&
            i + 1 < args.size()) {
            if (a == "--title")
                title = args[++i];
            else if (a == "--statement")
                statement = args[++i];
            else if (a == "--scenario")
                scenario_file = fs::path(args[++i]);
            else
                solution_file = fs::path(args[++i]);
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << exercise_usage;
            return 2;
        } else {
            plain.push_back(a);
        }
    }
    int n = 0;
    if (plain.size() != 3 || !parse_number(plain[1], n)) {
        std::cerr << exercise_usage;
        return 2;
    }
    const fs::path course = plain[0];
    if (!check_course(course)) return 1;

    std::optional<std::string> scenario;
    if (scenario_file) {
        const bytes b = read_whole_file(*scenario_file);
        scenario.emplace(b.begin(), b.end());
        try {
            parse_scenario(*scenario);
        } catch (const scenario_error& e) {
            std::cerr << scenario_file->string() << " : " << e.what() << '\n';
            return 1;
        }
    }

    trazel_library lib = load_trazel_library(ctx.home, course);
    read_report report;
    schematic s = read_source({plain[2], std::nullopt}, lib.table, report);
    print_read_report(ctx.home, report);
    // The title and statement given replace those of the file's title block.
    if (title) s.title.title = *title;
    if (statement) s.title.comments = *statement;
    if (trim(s.title.title).empty()) {
        // The author save removes an exercise left without a title: refuse rather than
        // write an exercise the main window would take away.
        std::cerr << "L'exercice doit avoir un titre (--title, ou le titre du cartouche).\n";
        return 1;
    }
    for (auto [text, limit, what] :
         {std::tuple{&s.title.title, 50u, "titre"}, std::tuple{&s.title.comments, 1024u, "énoncé"}})
        if (utf8_length(trim(*text)) > limit) {
            std::cerr << "Le " << what << " dépasse " << limit << " caractères.\n";
            return 1;
        }
    // The solution is read before anything is written: a bad one changes nothing.
    std::optional<schematic> solution;
    if (solution_file) {
        read_report solution_report;
        solution = read_source({*solution_file, std::nullopt}, lib.table, solution_report);
        print_read_report(ctx.home, solution_report);
    }
    save_exercise(course, n, s, scenario);
    if (solution) save_solution(course, n, *solution);
    std::cout << "Exercice n° " << n << " enregistré : " << trim(s.title.title) << '\n';
    if (solution) std::cout << "Corrigé de l'exercice n° " << n << " enregistré.\n";
    return 0;
}

int remove(const std::vector<std::string>& args) {
    int n = 0;
    if (args.size() != 2 || !parse_number(args[1], n)) {
        std::cerr << exercise_usage;
        return 2;
    }
    const fs::path course = args[0];
    if (!check_course(course)) return 1;
    delete_exercise(course, n);
    std::cout << "Exercice n° " << n << " supprimé ; les suivants ont avancé d'un numéro.\n";
    return 0;
}

int exercise(const cli_context& ctx) {
    if (ctx.args.empty()) {
        std::cerr << exercise_usage;
        return 2;
    }
    const std::vector<std::string> rest(ctx.args.begin() + 1, ctx.args.end());
    if (ctx.args[0] == "put") return put(ctx, rest);
    if (ctx.args[0] == "delete") return remove(rest);
    std::cerr << exercise_usage;
    return 2;
}

const cli_registrar exercises_reg{{"exercises", "exercises DOSSIER_DU_COURS [--json]",
                                   "liste les exercices d'un cours : numéros, titres, énoncés",
                                   exercises}};
const cli_registrar exercise_reg{
    {"exercise",
     "exercise put DOSSIER_DU_COURS N FICHIER [--title T] [--statement S] [--solution C] | delete "
     "DOSSIER_DU_COURS N",
     "enregistre un schéma comme exercice N d'un cours, ou supprime l'exercice N", exercise}};

} // namespace

} // namespace pelor::cli
