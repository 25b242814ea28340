// trazel-cli grade SCENARIO FILE_OR_FOLDER...: marks a class's schematics by their
// behaviour under the teacher's scenario, one line (or JSON object) per file, and writes
// the marks for a spreadsheet.

#include "cli/cli_command.h"
#include "cli/json_writer.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "common/record_file.h"
#include "symbols/library.h"
#include "teaching/grading.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace pelor::cli {

namespace {

namespace fs = std::filesystem;

const char* usage_line = "Utilisation : trazel-cli grade SCÉNARIO FICHIER_OU_DOSSIER... [--home "
                         "DOSSIER] [--json] [--csv SORTIE.csv]\n";

// One line of a text report: control characters become blanks.
std::string one_line(const std::string& raw) {
    std::string v;
    for (unsigned char ch : raw)
        v += ch < 0x20 || ch == 0x7F ? ' ' : static_cast<char>(ch);
    return v;
}

void json_copy(json_writer& j, const graded_file& g) {
    j.begin_object();
    j.value("file", g.file.string());
    j.value("pupil", g.pupil);
    j.value("readable", g.readable);
    if (!g.readable) {
        j.value("error", g.error);
        j.value("passed", false);
        j.value("score", 0);
        j.end_object();
        return;
    }
    j.value("passed", g.outcome.passed());
    j.value("score", g.outcome.mark.score);
    j.value("out_of", g.outcome.mark.out_of);
    j.value("met", g.outcome.met);
    j.value("total", g.outcome.total);
    j.begin_array("failures");
    for (const expectation_result& r : g.outcome.results) {
        if (r.met) continue;
        j.begin_object();
        j.value("line", r.line);
        j.value("step", r.after);
        j.value("expected", r.counted ? r.expect : std::string());
        j.value("actual", r.actual);
        j.value("message", r.message);
        j.value("explanation", r.explanation);
        j.begin_array("cause_components");
        for (const std::string& n : r.cause_components)
            j.value({}, n);
        j.end_array();
        j.end_object();
    }
    j.end_array();
    j.end_object();
}

void print_text(const graded_file& g) {
    std::cout << one_line(g.file.string()) << "  " << (g.pupil.empty() ? "-" : g.pupil) << "  ";
    if (!g.readable) {
        std::cout << "illisible : " << one_line(g.error) << "\n";
        return;
    }
    std::cout << g.outcome.mark.score << "/" << g.outcome.mark.out_of << "  ";
    if (const expectation_result* first = g.outcome.first_problem())
        std::cout << one_line(first->message) << "\n";
    else
        std::cout << "réussi\n";
}

int grade(const cli_context& ctx) {
    fs::path home = ctx.home;
    std::optional<fs::path> scenario_file, csv;
    std::vector<fs::path> inputs;
    bool json = false;
    const auto& a = ctx.args;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--json") {
            json = true;
        } else if ((a[i] == "--home" || a[i] == "--csv") && i + 1 < a.size()) {
            (a[i] == "--home" ? home : csv.emplace()) = a[++i];
        } else if (!a[i].empty() && a[i][0] == '-') {
            std::cerr << usage_line;
            return 2;
        } else if (!scenario_file) {
            scenario_file = a[i];
        } else {
            inputs.emplace_back(a[i]);
        }
    }
    if (!scenario_file || inputs.empty()) {
        std::cerr << usage_line;
        return 2;
    }

    std::vector<scenario_step> steps;
    {
        std::ifstream in(*scenario_file, std::ios::binary);
        if (!in) {
            std::cerr << "Scénario illisible : " << scenario_file->string() << "\n";
            return 2;
        }
        std::string text((std::istreambuf_iterator<char>(in)), {});
        for (char& ch : text)
            if (ch == '\r') ch = '\n';
        try {
            steps = parse_scenario(text);
        } catch (const scenario_error& e) {
            std::cerr << scenario_file->string() << ", " << e.what() << "\n";
            return 2;
        }
    }

    const trazel_library lib = load_trazel_library(home, home);
    message_table messages;
    try {
        if (auto f = find_nocase(home, "texte.rst"))
            messages.read_messages(*f, 1, last_trazel_message);
    } catch (const std::exception&) {
        // Without the message file the verdicts are counted, not explained.
    }

    std::vector<graded_file> graded;
    int status = 0;
    for (const fs::path& f : schematic_files(inputs)) {
        graded.push_back(grade_file(f, steps, lib.table, messages));
        const graded_file& g = graded.back();
        if (!json) print_text(g);
        if (!g.readable)
            status = 2;
        else if (!g.outcome.passed() && status == 0)
            status = 1;
    }
    if (json) {
        // One document for the whole class.
        json_writer j(std::cout);
        j.begin_object();
        j.value("scenario", scenario_file->string());
        j.value("mark", mark_rule);
        j.begin_array("copies");
        for (const graded_file& g : graded)
            json_copy(j, g);
        j.end_array();
        j.end_object();
    }
    if (csv) {
        const std::string data = class_marks_csv(graded);
        try {
            write_file_atomic(
                *csv, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
        } catch (const std::exception& e) {
            std::cerr << "Impossible d'écrire " << csv->string() << " : " << e.what() << "\n";
            return 2;
        }
    }
    return status;
}

const cli_registrar grade_reg{{"grade",
                               "grade SCÉNARIO FICHIER_OU_DOSSIER... [--json] [--csv SORTIE.csv]",
                               "note les schémas d'une classe d'après leur comportement", grade}};

} // namespace

} // namespace pelor::cli
