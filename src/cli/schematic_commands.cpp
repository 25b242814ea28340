// trazel-cli dump SOURCE / convert SOURCE OUT: schematic files without the window. A source
// is a file (.sch, .exo, .json) or "COURSE_DIR --exercise N"; OUT is written by its
// extension (.json as the text dump prints, else the binary family).

#include "cli/cli_command.h"
#include "cli/schematic_source.h"
#include "common/file_error.h"
#include "document/custom_symbols.h"
#include "document/schematic_file.h"
#include "document/schematic_json.h"
#include "symbols/library.h"

#include <iostream>

namespace pelor::cli {

namespace {

namespace fs = std::filesystem;

// The schematic of a source with this installation's libraries (the course's menu when
// the source is an exercise).
struct opened_schematic {
    schematic s;
    trazel_library lib;
};

opened_schematic open_for_cli(const cli_context& ctx, const schematic_source& source) {
    opened_schematic o;
    o.lib = load_trazel_library(ctx.home, source.exercise ? source.path : ctx.home);
    read_report report;
    o.s = read_source(source, o.lib.table, report);
    print_read_report(ctx.home, report);
    return o;
}

// "FILE" or "COURSE_DIR --exercise N" followed by `extra` more arguments.
bool parse_source(const cli_context& ctx, std::size_t extra, schematic_source& source,
                  std::vector<std::string>& rest, const char* usage) {
    std::vector<std::string> args = ctx.args;
    std::string error;
    if (!take_exercise_option(args, source.exercise, error)) {
        std::cerr << error << '\n' << usage;
        return false;
    }
    if (args.size() != 1 + extra) {
        std::cerr << usage;
        return false;
    }
    source.path = args[0];
    rest.assign(args.begin() + 1, args.end());
    return true;
}

int dump(const cli_context& ctx) {
    const char* usage = "Utilisation : trazel-cli dump FICHIER (.sch, .exo, .json)\n"
                        "              trazel-cli dump DOSSIER_DU_COURS --exercise N\n";
    schematic_source source;
    std::vector<std::string> rest;
    if (!parse_source(ctx, 0, source, rest, usage)) return 2;
    const opened_schematic o = open_for_cli(ctx, source);
    write_schematic_json(std::cout, o.s, &o.lib.table);
    return 0;
}

int convert(const cli_context& ctx) {
    const char* usage = "Utilisation : trazel-cli convert ENTREE SORTIE (.sch, .exo ou .json)\n"
                        "              trazel-cli convert DOSSIER_DU_COURS --exercise N SORTIE\n";
    schematic_source source;
    std::vector<std::string> rest;
    if (!parse_source(ctx, 1, source, rest, usage)) return 2;
    opened_schematic o = open_for_cli(ctx, source);
    const fs::path out = rest[0];
    if (is_json_file(out)) {
        const std::string text = schematic_json(o.s, &o.lib.table);
        write_file_atomic(out, bytes(text.begin(), text.end()));
        return 0;
    }
    // As "Enregistrer sous": the custom symbols go beside the new file too.
    save_custom_symbols(out, o.s, o.lib.table);
    save_schematic(out, o.s);
    return 0;
}

const cli_registrar dump_reg{{"dump", "dump FICHIER | dump DOSSIER_DU_COURS --exercise N",
                              "affiche un schéma (fichier principal et annexes) en JSON", dump}};
const cli_registrar convert_reg{
    {"convert", "convert ENTREE SORTIE | convert DOSSIER_DU_COURS --exercise N SORTIE",
     "relit un schéma et l'écrit de nouveau (.sch, .exo ou .json selon SORTIE)", convert}};

} // namespace

} // namespace pelor::cli
