// trazel-cli check FILE: the wiring check, in French, with the folio and cell of each
// finding.

#include "cli/cli_command.h"
#include "cli/json_writer.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "document/custom_symbols.h"
#include "document/schematic_file.h"
#include "symbols/library.h"
#include "teaching/grading.h"
#include "teaching/wiring_check.h"

#include <iostream>

namespace pelor::cli {

namespace {

namespace fs = std::filesystem;

constexpr int message_all_good = 702;

const char* kind_name(wiring_finding::kind k) {
    using K = wiring_finding::kind;
    switch (k) {
    case K::no_supply:
        return "no_supply";
    case K::coil_without_contact:
        return "coil_without_contact";
    case K::contact_without_coil:
        return "contact_without_coil";
    case K::unconnected_point:
        return "unconnected_point";
    case K::dangling_conductor:
        return "dangling_conductor";
    case K::unnamed_component:
        return "unnamed_component";
    case K::duplicate_coil:
        return "duplicate_coil";
    case K::duplicate_supply:
        return "duplicate_supply";
    case K::motor_missing_phase:
        return "motor_missing_phase";
    case K::wrong_voltage:
        return "wrong_voltage";
    case K::conductor_across_component:
        return "conductor_across_component";
    case K::conductors_overlap:
        return "conductors_overlap";
    }
    return "";
}

int check(const cli_context& ctx) {
    fs::path home = ctx.home, file;
    bool json = false;
    const auto& a = ctx.args;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--json") {
            json = true;
        } else if (a[i] == "--home" && i + 1 < a.size()) {
            home = a[++i];
        } else if (file.empty() && !a[i].empty() && a[i][0] != '-') {
            file = a[i];
        } else {
            file.clear();
            break;
        }
    }
    if (file.empty()) {
        std::cerr << "Utilisation : trazel-cli check FICHIER [--home DOSSIER] [--json]\n";
        return 2;
    }
    trazel_library lib = load_trazel_library(home, home);
    message_table messages;
    try {
        if (auto f = find_nocase(home, "texte.rst"))
            messages.read_messages(*f, 1, last_trazel_message);
    } catch (const std::exception&) {
    }
    // A damaged file or one that is no schematic is said so, not checked.
    pupil_copy copy = read_copy(file, lib.table, messages);
    if (!copy.problem.empty()) {
        std::cerr << "Schéma illisible : " << file.string() << " : " << copy.problem << "\n";
        return 2;
    }
    const schematic& s = copy.s;
    lib.table = std::move(copy.table);

    const auto findings = check_wiring(s, lib.table, messages);
    if (json) {
        json_writer j(std::cout);
        j.begin_object();
        j.value("file", file.string());
        j.begin_array("findings");
        for (const wiring_finding& f : findings) {
            j.begin_object();
            j.value("kind", kind_name(f.what));
            if (f.place) {
                j.value("folio", f.place->folio + 1);
                j.value("column", f.place->column + 1);
                j.value("row", f.place->row + 1);
            }
            if (f.conductor) j.value("conductor", f.conductor);
            j.value("message", f.text);
            j.end_object();
        }
        j.end_array();
        j.end_object();
    } else if (findings.empty()) {
        std::cout << messages.message(message_all_good) << "\n";
    } else {
        for (const wiring_finding& f : findings)
            std::cout << f.line(messages) << "\n";
    }
    return findings.empty() ? 0 : 1;
}

const cli_registrar check_reg{{"check", "check FICHIER [--json]",
                               "vérifie le câblage d'un schéma et explique ce qui manque (sortie "
                               "0 : rien à redire, 1 : des remarques, 2 : fichier illisible)",
                               check}};

} // namespace

} // namespace pelor::cli
