// trazel-cli print FILE --pdf OUT.pdf: the dossier of a schematic without the window, as a
// PDF file or as one picture per page.

#include "cli/cli_command.h"
#include "cli/schematic_source.h"
#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "document/custom_symbols.h"
#include "document/schematic_file.h"
#include "document/session.h"
#include "printing/dossier.h"
#include "printing/nomenclature_page.h"
#include "symbols/library.h"
#include "ui/printing/dossier_output.h"

#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

namespace pelor::cli {

namespace {

const char* const usage =
    "Utilisation : trazel-cli print FICHIER.sch (--pdf SORTIE.pdf | --png DOSSIER)\n"
    "              trazel-cli print DOSSIER_DU_COURS --exercise N [--solution] (--pdf ... | --png "
    "...)\n"
    "              [--folios 1,2,3] [--nomenclature] [--borniers] [--marges]\n"
    "              [--equipotentielles]\n"
    "Sans --folios, --nomenclature ni --borniers, toutes les pages du schéma sont écrites.";

struct print_options {
    std::string file;
    std::filesystem::path pdf, png;
    std::optional<std::array<bool, 3>> folios;
    bool nomenclature = false, strips = false, margins = false, equipotentials = false;
};

// "1,3" -> folios 1 and 3; nothing on a bad list.
std::optional<std::array<bool, 3>> parse_folios(const std::string& text) {
    std::array<bool, 3> out{};
    std::stringstream in(text);
    std::string part;
    bool any = false;
    while (std::getline(in, part, ',')) {
        part = trim(part);
        if (part != "1" && part != "2" && part != "3") return std::nullopt;
        out[static_cast<std::size_t>(part[0] - '1')] = true;
        any = true;
    }
    if (!any) return std::nullopt;
    return out;
}

std::optional<print_options> parse(const std::vector<std::string>& a) {
    print_options o;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool value = i + 1 < a.size();
        if (a[i] == "--pdf" && value) {
            o.pdf = a[++i];
        } else if (a[i] == "--png" && value) {
            o.png = a[++i];
        } else if (a[i] == "--folios" && value) {
            o.folios = parse_folios(a[++i]);
            if (!o.folios) {
                std::cerr << "erreur : --folios attend des numéros de 1 à 3 séparés par des "
                             "virgules, pas « "
                          << a[i] << " »\n";
                return std::nullopt;
            }
        } else if (a[i] == "--nomenclature") {
            o.nomenclature = true;
        } else if (a[i] == "--borniers") {
            o.strips = true;
        } else if (a[i] == "--marges") {
            o.margins = true;
        } else if (a[i] == "--equipotentielles") {
            o.equipotentials = true;
        } else if (!a[i].empty() && a[i][0] != '-' && o.file.empty()) {
            o.file = a[i];
        } else {
            std::cerr << "erreur : argument inattendu « " << a[i] << " »\n";
            return std::nullopt;
        }
    }
    if (o.file.empty() || (o.pdf.empty() && o.png.empty())) return std::nullopt;
    return o;
}

// The pages asked for: everything the schematic has, or the kinds named.
page_selection selection_for(const print_options& o, const page_presence& present,
                             std::size_t strips) {
    page_selection sel;
    const bool named = o.folios || o.nomenclature || o.strips;
    sel.folios = o.folios ? *o.folios : (named ? std::array<bool, 3>{} : present.folios);
    sel.nomenclature = named ? o.nomenclature : present.nomenclature;
    sel.terminal_blocks = (named ? o.strips : true) && present.terminal_blocks;
    sel.strips.assign(strips, true);
    return sel;
}

int run_print(const cli_context& ctx) {
    std::vector<std::string> args = ctx.args;
    std::optional<int> exercise;
    bool solution = false;
    std::string error;
    if (!take_exercise_option(args, exercise, error, &solution)) {
        std::cerr << error << '\n' << usage << '\n';
        return 2;
    }
    const auto parsed = parse(args);
    if (!parsed) {
        std::cerr << usage << '\n';
        return 2;
    }
    const print_options& o = *parsed;

    message_table messages;
    messages.read_messages(resolve_nocase(ctx.home, "texte.rst"), 1, last_trazel_message);
    const schematic_source source{o.file, exercise, solution};
    // An exercise is drawn with its course's symbols; a file with its own custom ones.
    trazel_library lib = load_trazel_library(ctx.home, exercise ? source.path : ctx.home);
    read_report report;
    schematic s = read_source(source, lib.table, report);
    print_read_report(ctx.home, report);

    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "trazel-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    // As the print command does: the comments lose their trailing line breaks, the list is
    // refreshed in full.
    clean_comment_end(s.title.comments);
    std::vector<std::string> items = fresh_nomenclature(s, lib.table, messages, false);
    title_strip strip;
    strip.name = s.title.name;
    strip.first_name = s.title.first_name;
    strip.date = today_ddmmyyyy();
    const std::string title = trim(s.title.title);
    strip.caption =
        application_title + messages.message(209) + title + (title.empty() ? "" : " ") + "(" +
        (exercise ? source.label() : std::filesystem::path(o.file).filename().string()) + ")";
    dossier d = prepare_dossier(s, lib.table, messages, strip, std::move(items), o.margins,
                                o.equipotentials);

    const page_presence present = compute_page_presence(s, d.blocks.any());
    const page_selection sel = selection_for(o, present, d.blocks.strips.size());
    const std::vector<dossier_page> pages =
        dossier_pages(sel, static_cast<int>(d.nomenclature_items.size()),
                      static_cast<int>(d.blocks.strips.size()));
    if (pages.empty()) {
        std::cerr << "erreur : aucune page à écrire (le schéma est vide ou les pages demandées "
                     "n'existent pas)\n";
        return 1;
    }
    if (!o.pdf.empty()) {
        const std::string error = write_dossier_pdf(o.pdf, d, pages, title);
        if (!error.empty()) {
            std::cerr << "erreur : impossible d'écrire " << o.pdf.string() << " (" << error
                      << ")\n";
            return 1;
        }
        std::cout << o.pdf.string() << " : " << pages.size()
                  << (pages.size() > 1 ? " pages" : " page") << '\n';
    }
    if (!o.png.empty()) {
        for (const auto& f : write_dossier_png(o.png, d, pages))
            std::cout << f.string() << '\n';
    }
    return 0;
}

const cli_registrar print_reg{
    {"print",
     "print FICHIER | DOSSIER_DU_COURS --exercise N [--solution] (--pdf SORTIE.pdf | --png "
     "DOSSIER) "
     "[--folios 1,2,3] [--nomenclature] [--borniers] [--marges]",
     "imprime le dossier d'un schéma (folios, nomenclature, borniers) en PDF ou en images",
     run_print}};

} // namespace
} // namespace pelor::cli
