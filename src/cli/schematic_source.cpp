/*
 * Decides where a command reads its schematic from, and reports what that reading ran into.
 * take_exercise_option strips "--exercise N" and, optionally, "--solution" from the argument list
 * before a command parses the rest. read_source then picks a reader by kind, in this order: a
 * course's solution, a course exercise, a JSON file, or a record file with its custom symbols. It
 * fills a read_report, which print_read_report later writes to standard error.
 */
#include "cli/schematic_source.h"

#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "document/custom_symbols.h"
#include "document/exercise_collection.h"
#include "document/schematic_json.h"
#include "editor/equipotentials.h"

#include <algorithm>
#include <charconv>
#include <iostream>

namespace pelor::cli {

namespace fs = std::filesystem;

std::string schematic_source::label() const {
    // Without an exercise the label is just the path. With path "Initiation" and exercise 4 it
    // reads "Initiation, exercice 4", or "Initiation, corrigé de l'exercice 4" for the solution.
    if (!exercise) return path.string();
    return path.string() + (solution ? ", corrigé de l'exercice " : ", exercice ") +
           std::to_string(*exercise);
}

bool take_exercise_option(std::vector<std::string>& args, std::optional<int>& exercise,
                          std::string& error, bool* solution) {
    // "--solution" is handled and erased first so the loop below never sees it. It only checks
    // that an "--exercise" flag is present; that flag's number is validated by the loop.
    if (solution) {
        const auto flag = std::find(args.begin(), args.end(), "--solution");
        *solution = flag != args.end();
        if (*solution) args.erase(flag);
        if (*solution && std::find(args.begin(), args.end(), "--exercise") == args.end()) {
            error = "--solution demande --exercise N : le corrigé d'un exercice du cours.";
            return false;
        }
    }
    // Only the first "--exercise" is taken; any later one stays in args for the caller to refuse.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--exercise") continue;
        int n = 0;
        const std::string v = i + 1 < args.size() ? args[i + 1] : std::string();
        const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
        // The number must fill the whole argument. "12" passes, "12a" fails because r.ptr stops
        // before the end, and a flag at the end of args gets an empty value and fails.
        if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) {
            error = "--exercise attend un numéro d'exercice.";
            return false;
        }
        exercise = n;
        // Erases the flag and its number together; the check above guarantees args[i + 1] exists.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        return true;
    }
    return true;
}

schematic read_source(const schematic_source& source, std::vector<symbol_definition>& symbols,
                      read_report& report) {
    // The solution branch runs only with an exercise; "solution" alone falls through to the file
    // readers.
    if (source.exercise && source.solution) {
        std::optional<schematic> s = open_solution(source.path, *source.exercise);
        if (!s)
            throw exercise_error("Ce cours n'a pas de corrigé pour l'exercice n° " +
                                 std::to_string(*source.exercise) + ".");
        // The solution's equipotential numbers are recalculated against the symbols, and the
        // report records whether they changed.
        report.equipotentials_renumbered = repair_equipotentials(*s, symbols);
        return std::move(*s);
    }
    if (source.exercise) return open_exercise(source.path, *source.exercise, report);
    if (is_json_file(source.path)) {
        const bytes text = read_whole_file(source.path);
        schematic s;
        try {
            s = read_schematic_json(
                std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        } catch (const json_error& e) {
            // The JSON error is rethrown with the file path in front so the user sees which file
            // failed.
            throw json_error(source.path.string() + " : " + e.what());
        }
        // Written by hand, the numbers may be missing or wrong: they are derived data.
        report.equipotentials_renumbered = repair_equipotentials(s, symbols);
        return s;
    }
    schematic s = read_schematic(source.path, report);
    // Only record files get the custom symbols found beside them matched into `symbols`.
    restore_custom_symbols(source.path, s, symbols);
    return s;
}

void print_read_report(const std::filesystem::path& home, const read_report& report) {
    if (report.equipotentials_renumbered)
        std::cerr << "note : les numéros d'équipotentielles manquaient ou ne correspondaient pas "
                     "aux conducteurs : ils ont été recalculés\n";
    for (const auto& e : report.errors)
        std::cerr << "attention : " << e.file.string() << " : erreur n° " << e.code
                  << " à la lecture\n";
    // Returns before loading any message file when nothing was dropped.
    if (report.dropped.empty()) return;
    // The values dropped are described by the program's messages, when the home has them.
    message_table messages;
    // A missing or unreadable message file is ignored; describe then works with an empty table.
    try {
        messages.read_messages(resolve_nocase(home, "texte.rst"), 1, last_trazel_message);
    } catch (const file_error&) {
    }
    for (const auto& d : report.dropped)
        std::cerr << "attention : " << describe(d, messages) << '\n';
}

} // namespace pelor::cli
