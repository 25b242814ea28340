// trazel-cli dump SOURCE / convert SOURCE OUT / route SOURCE OUT: schematic files without
// the window. A source
// is a file (.sch, .exo, .json) or "COURSE_DIR --exercise N"; OUT is written by its
// extension (.json as the text dump prints, else the binary family).

#include "cli/cli_command.h"
#include "cli/schematic_source.h"
#include "common/file_error.h"
#include "document/custom_symbols.h"
#include "document/schematic_file.h"
#include "document/schematic_json.h"
#include "editor/route_planner.h"
#include "editor/routing.h"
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
    if (!take_exercise_option(args, source.exercise, error, &source.solution)) {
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
    const char* usage =
        "Utilisation : trazel-cli dump FICHIER (.sch, .exo, .json)\n"
        "              trazel-cli dump DOSSIER_DU_COURS --exercise N [--solution]\n";
    schematic_source source;
    std::vector<std::string> rest;
    if (!parse_source(ctx, 0, source, rest, usage)) return 2;
    const opened_schematic o = open_for_cli(ctx, source);
    write_schematic_json(std::cout, o.s, &o.lib.table);
    return 0;
}

// Writes a schematic to OUT by its extension.
void write_out(const fs::path& out, opened_schematic& o) {
    if (is_json_file(out)) {
        const std::string text = schematic_json(o.s, &o.lib.table);
        write_file_atomic(out, bytes(text.begin(), text.end()));
        return;
    }
    // As "Enregistrer sous": the custom symbols go beside the new file too.
    save_custom_symbols(out, o.s, o.lib.table);
    save_schematic(out, o.s);
}

int convert(const cli_context& ctx) {
    const char* usage = "Utilisation : trazel-cli convert ENTREE SORTIE (.sch, .exo ou .json)\n"
                        "              trazel-cli convert DOSSIER_DU_COURS --exercise N SORTIE\n";
    schematic_source source;
    std::vector<std::string> rest;
    if (!parse_source(ctx, 1, source, rest, usage)) return 2;
    opened_schematic o = open_for_cli(ctx, source);
    write_out(rest[0], o);
    return 0;
}

// trazel-cli route IN OUT: every conductor not placed by hand routed again, as the window
// routes a new one (round the components, clear of the other equipotentials).
int route(const cli_context& ctx) {
    const char* usage = "Utilisation : trazel-cli route ENTREE SORTIE (.sch, .exo ou .json)\n"
                        "              trazel-cli route DOSSIER_DU_COURS --exercise N SORTIE\n";
    schematic_source source;
    std::vector<std::string> rest;
    if (!parse_source(ctx, 1, source, rest, usage)) return 2;
    opened_schematic o = open_for_cli(ctx, source);
    schematic& s = o.s;
    // Twice: the second time each conductor sees where the others went the first time.
    int routed = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 1; k <= s.conductor_count; ++k)
            if (s.conductor_table[k].start_instance != 0 && !hand_placed(s.conductor_table[k]) &&
                reroute(s, k) && pass == 0)
                ++routed;
    std::vector<int> faulty;
    for (int k = 1; k <= s.conductor_count; ++k)
        if (s.conductor_table[k].start_instance != 0 && !route_faults(s, k).empty())
            faulty.push_back(k);
    write_out(rest[0], o);
    std::cout << routed << " conducteur" << (routed > 1 ? "s" : "") << " tracé"
              << (routed > 1 ? "s" : "") << " à nouveau.\n";
    if (!faulty.empty()) {
        std::cout << "Sans tracé libre (ils traversent un composant ou longent un autre "
                     "conducteur) :";
        for (int k : faulty)
            std::cout << " " << k << (hand_placed(s.conductor_table[k]) ? " (à la main)" : "");
        std::cout << "\n";
    }
    return 0;
}

const cli_registrar dump_reg{{"dump",
                              "dump FICHIER | dump DOSSIER_DU_COURS --exercise N [--solution]",
                              "affiche un schéma (fichier principal et annexes) en JSON", dump}};
const cli_registrar route_reg{
    {"route", "route ENTREE SORTIE | route DOSSIER_DU_COURS --exercise N SORTIE",
     "trace à nouveau les conducteurs non placés à la main (autour des composants) et écrit "
     "le schéma",
     route}};
const cli_registrar convert_reg{
    {"convert", "convert ENTREE SORTIE | convert DOSSIER_DU_COURS --exercise N SORTIE",
     "relit un schéma et l'écrit de nouveau (.sch, .exo ou .json selon SORTIE)", convert}};

} // namespace

} // namespace pelor::cli
