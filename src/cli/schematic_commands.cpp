// trazel-cli dump FILE / convert IN OUT: schematic files without the window.

#include "cli/cli_command.h"
#include "cli/json_writer.h"
#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "document/custom_symbols.h"
#include "document/schematic_file.h"
#include "symbols/library.h"

#include <iostream>

namespace pelor::cli {

namespace {

std::vector<long long> ints(const auto& container, std::size_t from = 0) {
    std::vector<long long> v;
    for (std::size_t i = from; i < container.size(); ++i)
        v.push_back(container[i]);
    return v;
}

void dump_cells(json_writer& j, const schematic& s, const std::vector<symbol_definition>& table) {
    j.begin_array("cells");
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s.cell_grid[f][c][r];
                const black_box& b = s.black_box_grid[f][c][r];
                if (x.symbol < 0 && b.empty() && x.rank == 0 && x.preset == 0) continue;
                j.begin_object();
                j.value("folio", f);
                j.value("column", c);
                j.value("row", r);
                j.value("symbol", x.symbol);
                if (x.symbol >= 0 && x.symbol < static_cast<int>(table.size()))
                    j.value("symbol_description", trim(table[x.symbol].description));
                j.value("orientation", x.orientation);
                j.int_array("cell_values", ints(x.cell_values, 1));
                j.value("instance", x.instance);
                j.value("functional_name", trim(x.functional_name));
                j.value("rank", x.rank);
                j.value("preset", x.preset);
                if (!b.empty()) {
                    j.begin_object("black_box");
                    j.value("side", b.side);
                    j.int_array("pins_used", ints(b.pin_used));
                    j.begin_array("pin_labels");
                    for (const auto& t : b.pin_label)
                        j.value("", trim(t));
                    j.end_array();
                    j.value("title", trim(b.title));
                    j.value("outside", b.outside);
                    j.begin_array("cables");
                    for (const auto& t : b.cable_name)
                        j.value("", trim(t));
                    j.end_array();
                    j.end_object();
                }
                j.end_object();
            }
    j.end_array();
}

void dump_conductors(json_writer& j, const schematic& s) {
    j.value("conductor_count", s.conductor_count);
    j.begin_array("conductors");
    for (int i = 1; i <= s.conductor_count && i <= max_conductor; ++i) {
        const conductor& c = s.conductor_table[i];
        j.begin_object();
        j.value("number", i);
        j.value("equipotential", static_cast<double>(c.equipotential));
        j.int_array("start", {static_cast<long long>(c.start_folio),
                              static_cast<long long>(c.start_instance),
                              static_cast<long long>(c.start_point)});
        j.int_array("end",
                    {static_cast<long long>(c.end_folio), static_cast<long long>(c.end_instance),
                     static_cast<long long>(c.end_point)});
        std::vector<double> v(c.vertices.begin(), c.vertices.end());
        j.double_array("vertices", v);
        j.value("hand_placed", c.vertices[0] < 0);
        j.value("colour", static_cast<double>(c.colour));
        j.end_object();
    }
    j.end_array();
}

void dump_tables(json_writer& j, const schematic& s) {
    j.begin_array("texts");
    for (std::size_t i = 1; i < s.text_table.size(); ++i) {
        const text_item& t = s.text_table[i];
        j.begin_object();
        j.value("index", static_cast<long long>(i));
        j.value("text", trim(t.text));
        j.value("flag", t.flag);
        j.double_array("position", {t.x, t.y});
        j.double_array("size", {t.size1, t.size2});
        j.value("rotation", static_cast<double>(t.rotation));
        j.value("font", trim(t.font));
        j.int_array("bold_underline_italic", {t.bold, t.underline, t.italic});
        j.value("kind", t.kind);
        j.end_object();
    }
    j.end_array();
    j.begin_array("rectangles");
    for (std::size_t i = 2; i < s.rectangle_table.size(); ++i) {
        const rectangle_item& q = s.rectangle_table[i];
        j.begin_object();
        j.value("index", static_cast<long long>(i));
        j.double_array("box", {q.x, q.y, q.width, q.height});
        j.int_array("longs", ints(q.longs));
        j.int_array("ints", ints(q.ints));
        j.end_object();
    }
    j.end_array();
    j.begin_array("cables");
    for (std::size_t i = 0; i < s.cable_table.size(); ++i) {
        const cable_item& c = s.cable_table[i];
        if (trim(c.name).empty() && trim(c.type).empty() && trim(c.cross_section).empty()) continue;
        j.begin_object();
        j.value("index", static_cast<long long>(i));
        j.value("name", trim(c.name));
        j.value("cross_section", trim(c.cross_section));
        j.value("protective_conductor", c.flag != 0);
        j.value("type", trim(c.type));
        j.end_object();
    }
    j.end_array();
    j.begin_array("functional_names");
    for (std::size_t i = 0; i < s.functional_names.size(); ++i) {
        if (trim(s.functional_names[i]).empty()) continue;
        j.begin_object();
        j.value("index", static_cast<long long>(i));
        j.value("name", s.functional_names[i]);
        j.end_object();
    }
    j.end_array();
}

void print_report(const cli_context& ctx, const read_report& report) {
    for (const auto& e : report.errors)
        std::cerr << "attention : " << e.file.string() << " : erreur n° " << e.code
                  << " à la lecture\n";
    if (report.dropped.empty()) return;
    // The values dropped are described by the program's messages, when the home has them.
    message_table messages;
    try {
        messages.read_messages(resolve_nocase(ctx.home, "texte.rst"), 1, last_trazel_message);
    } catch (const file_error&) {
    }
    for (const auto& d : report.dropped)
        std::cerr << "attention : " << describe(d, messages) << '\n';
}

// A schematic as trazel opens it: its tables, with the custom symbols found beside it
// matched against (or added to) this installation's libraries.
struct opened_schematic {
    schematic s;
    trazel_library lib;
};

opened_schematic open_for_cli(const cli_context& ctx, const std::string& file) {
    read_report report;
    opened_schematic o{read_schematic(file, report), load_trazel_library(ctx.home, ctx.home)};
    print_report(ctx, report);
    restore_custom_symbols(file, o.s, o.lib.table);
    return o;
}

int dump(const cli_context& ctx) {
    if (ctx.args.size() != 1) {
        std::cerr << "Utilisation : trazel-cli dump FICHIER.sch\n";
        return 2;
    }
    const opened_schematic o = open_for_cli(ctx, ctx.args[0]);
    const schematic& s = o.s;
    const trazel_library& lib = o.lib;
    json_writer j(std::cout);
    j.begin_object();
    j.value("file", ctx.args[0]);
    j.begin_object("title_block");
    j.value("name", trim(s.title.name));
    j.value("first_name", trim(s.title.first_name));
    j.value("title", trim(s.title.title));
    j.value("comments", trim(s.title.comments));
    j.end_object();
    dump_cells(j, s, lib.table);
    dump_conductors(j, s);
    dump_tables(j, s);
    j.end_object();
    return 0;
}

int convert(const cli_context& ctx) {
    if (ctx.args.size() != 2) {
        std::cerr << "Utilisation : trazel-cli convert ENTREE SORTIE (.sch ou .exo)\n";
        return 2;
    }
    opened_schematic o = open_for_cli(ctx, ctx.args[0]);
    // As "Enregistrer sous": the custom symbols go beside the new file too.
    save_custom_symbols(ctx.args[1], o.s, o.lib.table);
    save_schematic(ctx.args[1], o.s);
    return 0;
}

const cli_registrar dump_reg{
    {"dump", "dump FICHIER", "affiche un schéma (fichier principal et annexes) en JSON", dump}};
const cli_registrar convert_reg{
    {"convert", "convert ENTREE SORTIE",
     "relit un schéma et l'écrit de nouveau (.sch ou .exo selon SORTIE)", convert}};

} // namespace

} // namespace pelor::cli
