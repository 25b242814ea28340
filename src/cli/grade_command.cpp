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

std::string csv_field(const std::string& v) {
    if (v.find_first_of(";\"\n") == std::string::npos) return v;
    std::string q = "\"";
    for (char c : v)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// One row per file; the separator is the semicolon that French spreadsheets expect, and
// the byte-order mark tells them the text is UTF-8.
std::string marks_csv(const std::vector<graded_file>& files) {
    std::ostringstream out;
    out << "\xEF\xBB\xBF"
        << "fichier;élève;réussi;attentes remplies;attentes;première erreur\r\n";
    for (const graded_file& g : files) {
        const expectation_result* first = g.outcome.first_problem();
        out << csv_field(g.file.string()) << ';' << csv_field(g.pupil) << ';';
        if (!g.readable) {
            out << ";;;" << csv_field(g.error) << "\r\n";
            continue;
        }
        out << (g.outcome.passed() ? "oui" : "non") << ';' << g.outcome.met << ';'
            << g.outcome.total << ';' << csv_field(first ? first->message : std::string())
            << "\r\n";
    }
    return out.str();
}

void print_json(const graded_file& g) {
    json_writer j(std::cout);
    j.begin_object();
    j.value("file", g.file.string());
    j.value("pupil", g.pupil);
    if (!g.readable) {
        j.value("error", g.error);
    } else {
        j.value("passed", g.outcome.passed());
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
            j.end_object();
        }
        j.end_array();
    }
    j.end_object();
    std::cout << "\n";
}

void print_text(const graded_file& g) {
    std::cout << g.file.string() << "  " << (g.pupil.empty() ? "-" : g.pupil) << "  ";
    if (!g.readable) {
        std::cout << "illisible : " << g.error << "\n";
        return;
    }
    std::cout << g.outcome.met << "/" << g.outcome.total << "  ";
    if (const expectation_result* first = g.outcome.first_problem())
        std::cout << first->message << "\n";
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
        if (json)
            print_json(g);
        else
            print_text(g);
        if (!g.readable)
            status = 2;
        else if (!g.outcome.passed() && status == 0)
            status = 1;
    }
    if (csv) {
        const std::string data = marks_csv(graded);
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
