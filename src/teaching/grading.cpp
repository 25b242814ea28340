/*
 * Grades a class's schematics against a scenario and reports the marks. schematic_files expands
 * folders into sorted schematic paths. grade_file reads each path through read_copy, which opens
 * JSON text or the binary family formats and turns any failure into a message, then runs the
 * scenario steps on the copy. class_marks_csv writes one semicolon-separated row per graded_file
 * for a spreadsheet.
 */
#include "teaching/grading.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/record_file.h"
#include "document/custom_symbols.h"
#include "document/schematic_file.h"
#include "document/schematic_json.h"
#include "editor/equipotentials.h"

#include <algorithm>
#include <sstream>
#include <system_error>

namespace pelor {

namespace fs = std::filesystem;

namespace {

constexpr int message_unreadable_json = 781; // ce n'est pas un schéma lisible : %1
constexpr int message_file_missing = 782;

// A text for a report: control characters (the NULs of a damaged title block, tabs, line
// ends) become blanks, and the ends are trimmed.
std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char ch : text)
        out += ch < 0x20 || ch == 0x7F ? ' ' : static_cast<char>(ch);
    return trim(out);
}

// A spreadsheet cell: quoted when it holds the separator or a quote; a cell that a
// spreadsheet would take for a formula (=, +, -, @, a tab or a carriage return first) is
// written as text, behind an apostrophe. Control characters become blanks.
std::string csv_field(const std::string& raw) {
    std::string v;
    for (unsigned char ch : raw)
        v += ch < 0x20 || ch == 0x7F ? ' ' : static_cast<char>(ch);
    // The formula test reads the raw first character, so a field starting with a tab is still
    // prefixed even though the tab has become a blank.
    const bool formula =
        !raw.empty() && std::string_view("=+-@\t\r").find(raw[0]) != std::string_view::npos;
    if (formula) v = "'" + v;
    // Formula cells are always quoted, and other cells only when they hold a semicolon or a quote.
    // Example: =1+1 becomes "'=1+1", and a"b becomes "a""b".
    if (!formula && v.find_first_of(";\"") == std::string::npos) return v;
    std::string q = "\"";
    for (char c : v)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

bool schematic_extension(const fs::path& p) {
    std::string e = p.extension().string();
    // The extension is compared in lower case, so .SCH and .Exo match too.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e == ".sch" || e == ".exo";
}

} // namespace

std::vector<fs::path> schematic_files(const std::vector<fs::path>& inputs) {
    std::vector<fs::path> out;
    for (const fs::path& in : inputs) {
        std::error_code ec;
        if (!fs::is_directory(in, ec)) {
            out.push_back(in); // a missing or odd file is reported when it is read
            continue;
        }
        std::vector<fs::path> found;
        // Unreadable subfolders are skipped; any other error sets ec and ends this folder's walk,
        // keeping what was found so far.
        for (fs::recursive_directory_iterator
                 it(in, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && schematic_extension(it->path()))
                found.push_back(it->path());
        // Sorted within each folder for a stable order, while the inputs keep the order they were
        // given in.
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

const char* const mark_rule =
    "attentes remplies jusqu'à la première erreur, sans les attentes du départ au repos";

std::string class_marks_csv(const std::vector<graded_file>& files) {
    std::ostringstream out;
    // A UTF-8 byte order mark comes first so spreadsheets read the accented header as UTF-8; each
    // row ends in CRLF.
    out << "\xEF\xBB\xBF"
        << "fichier;élève;réussi;note (" << mark_rule
        << ");sur;attentes remplies;attentes;première erreur;cause\r\n";
    for (const graded_file& g : files) {
        out << csv_field(g.file.string()) << ';' << csv_field(g.pupil) << ';';
        if (!g.readable) {
            // An unreadable file still fills the nine columns: not passed, mark 0, the three count
            // columns empty, and the read error in the first-error column.
            out << "non;0;;;;" << csv_field(g.error) << ";\r\n";
            continue;
        }
        const expectation_result* first = g.outcome.first_problem();
        out << (g.outcome.passed() ? "oui" : "non") << ';' << g.outcome.mark.score << ';'
            << g.outcome.mark.out_of << ';' << g.outcome.met << ';' << g.outcome.total << ';'
            << csv_field(first ? first->message : std::string()) << ';'
            << csv_field(first ? first->explanation : std::string()) << "\r\n";
    }
    return out.str();
}

pupil_copy read_copy(const fs::path& file, const std::vector<symbol_definition>& library,
                     const message_table& messages) {
    pupil_copy c;
    // Each copy gets its own table starting from the library, because custom symbols restored from
    // its file are added to that table.
    c.table = library;
    try {
        if (is_json_file(file)) {
            // A schematic kept as text (the JSON of `trazel-cli dump`), given by name.
            const bytes text = read_whole_file(file);
            try {
                c.s = read_schematic_json(
                    std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
            } catch (const json_error& e) {
                // An empty JSON file gets the empty-file message rather than the parser's error.
                c.problem = text.empty() ? messages.message(message_empty_file)
                                         : fill_message(messages.message(message_unreadable_json),
                                                        {e.what()});
                return c;
            }
        } else {
            read_report report;
            const family_image image = load_family(file, family_of(file), report);
            c.s = decode_family(image, report);
            // A damaged file is refused and its partly decoded schematic is dropped, so no
            // half-read schematic is returned.
            if (const family_damage d = examine_family(image, report)) {
                c.problem = describe(d, messages);
                c.s = schematic{};
                return c;
            }
            try {
                restore_custom_symbols(file, c.s, c.table);
            } catch (const std::exception&) {
                // Without its custom symbols the schematic still runs with what it has.
            }
        }
    } catch (const file_error& e) {
        // Reading past the end and a missing file get their own messages; other file errors keep
        // their own text.
        c.problem = e.code() == err_input_past_end   ? messages.message(message_empty_file)
                    : e.code() == err_file_not_found ? messages.message(message_file_missing)
                                                     : std::string(e.what());
        return c;
    } catch (const std::exception& e) {
        c.problem = e.what();
        return c;
    }
    // Reached only for a schematic read without a problem; renumbered holds what
    // repair_equipotentials returns.
    c.renumbered = repair_equipotentials(c.s, c.table);
    return c;
}

graded_file grade_file(const fs::path& file, const std::vector<scenario_step>& steps,
                       const std::vector<symbol_definition>& library,
                       const message_table& messages) {
    graded_file g;
    g.file = file;
    pupil_copy c = read_copy(file, library, messages);
    // An unreadable copy is still returned, with readable false, so it gets its own row in the
    // report.
    if (!c.problem.empty()) {
        g.readable = false;
        g.error = c.problem;
        return g;
    }
    const std::string name = printable(c.s.title.name), first = printable(c.s.title.first_name);
    // A space separates name and first name only when both are present.
    g.pupil = name + (name.empty() || first.empty() ? "" : " ") + first;
    scenario_runner run(c.s, c.table, messages);
    g.outcome = run.run(steps);
    return g;
}

} // namespace pelor
