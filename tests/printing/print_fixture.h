#pragma once
// Schematics for the printing tests, drawn with the shipped library as a user draws them:
// symbols armed and placed in cells, conductors from point to point (routed and numbered
// by the editor), then names, terminal numbers and nomenclature lines as the naming dialog
// stores them.

#include "common/codepage.h"
#include "common/message_table.h"
#include "document/schematic.h"
#include "editor/placing.h"
#include "editor/routing.h"
#include "editor/terminals.h"
#include "symbols/library.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace pelor::test {

// Indices of the shipped library (they never change).
enum shipped_symbol : int {
    mains_230 = 0,
    fuse = 15,
    push_no_shipped = 25,
    push_nc_shipped = 26,
    contact_no_shipped = 40,
    contactor_coil_230 = 54,
    lamp_230_shipped = 63,
    terminal = 110,
    terminal_pair = 112,
    junction_box = 115,
};

inline const trazel_library& shipped_library() {
    static const trazel_library lib =
        load_trazel_library(PELOR_TEST_HOME, std::filesystem::path(PELOR_TEST_HOME));
    return lib;
}

inline const message_table& shipped_messages() {
    static const message_table m = [] {
        message_table t;
        t.read_messages(std::filesystem::path(PELOR_TEST_HOME) / "texte.rst", 1,
                        last_trazel_message);
        return t;
    }();
    return m;
}

class drawn_schematic {
  public:
    schematic s;
    const symbol_list& table = shipped_library().table;

    cell_ref place(int symbol, int folio, int column, int row, const std::string& name,
                   int orientation = 0) {
        armed_component armed;
        arm_symbol(s, table, symbol, orientation, armed);
        const world_point p = cell_to_world({folio, column, row});
        const place_result r = place_armed(s, table, armed, p.x, p.y, folio);
        if (r.status != edit_status::done) throw std::logic_error("cell not placed");
        at(r.where).functional_name = name;
        return r.where;
    }
    // A cell written directly, as a file may hold it (symbols the editor places otherwise).
    cell_ref put(int symbol, int folio, int column, int row, const std::string& name) {
        cell& c = s.at(folio, column, row);
        c.symbol = symbol;
        c.orientation = 0;
        for (int k = 0; k < 8; ++k)
            c.cell_values[static_cast<std::size_t>(k + 1)] =
                table[static_cast<std::size_t>(symbol)]
                    .connection_list[static_cast<std::size_t>(k)];
        c.instance = ++raw_instance_;
        c.functional_name = name;
        return {folio, column, row};
    }
    // A terminal of strip `name` numbered `number` on side `side` (1..4).
    cell_ref place_terminal(int folio, int column, int row, const std::string& name, int number,
                            int side = 3, int symbol = terminal, int orientation = 0) {
        const cell_ref c = place(symbol, folio, column, row, name, orientation);
        box(c).pin_label[static_cast<std::size_t>(side)] = pack_terminal_number(number);
        return c;
    }
    void wire(const cell_ref& a, int pa, const cell_ref& b, int pb) {
        auto d = start_conductor(s, {a, pa, at(a).instance});
        if (!d) throw std::logic_error("no free conductor row");
        const auto r = end_conductor(s, table, *d, connection_hit{b, pb, at(b).instance});
        if (r.status != conductor_end_status::routed) throw std::logic_error("not routed");
    }
    // The component stands outside the cabinet, reached by cable `cable`.
    void outside(const cell_ref& c, const std::string& cable) {
        box(c).outside = -1;
        box(c).cable_name[0] = cable;
    }
    void describe(const std::string& name, const std::string& description) {
        for (std::string& line : s.functional_names)
            if (trim(line).empty() || trim(fit_fixed(line, 5)) == trim(name)) {
                line = trim_right(fit_fixed(fit_fixed(name, 5) + description, 30));
                return;
            }
    }
    void clear_descriptions() {
        for (std::string& line : s.functional_names)
            line.clear();
    }
    cell& at(const cell_ref& c) { return s.at(c.folio, c.column, c.row); }
    black_box& box(const cell_ref& c) { return s.black_box_grid[c.folio][c.column][c.row]; }

  private:
    int raw_instance_ = 300;
};

// A contactor held by its own contact, stop and start buttons and a lamp on the door,
// joined to the cabinet through the five terminals of strip X 1 and the cable W1 (3 x 1.5
// with its protective conductor).
struct self_holding_dossier {
    drawn_schematic d;
    cell_ref mains, stop, start, hold, coil, lamp;
    cell_ref x[6]; // x[1]..x[5]

    self_holding_dossier() {
        mains = d.place(mains_230, 0, 0, 1, "AL");
        for (int k = 1; k <= 5; ++k)
            x[k] = d.place_terminal(0, 4, 2 * k - 1, "X 1", k);
        stop = d.place(push_nc_shipped, 0, 8, 1, "S 1");
        start = d.place(push_no_shipped, 0, 8, 3, "S 2");
        hold = d.place(contact_no_shipped, 0, 2, 5, "KM1");
        coil = d.place(contactor_coil_230, 0, 2, 7, "KM1");
        lamp = d.place(lamp_230_shipped, 0, 8, 7, "H 1");
        d.wire(mains, 14, x[1], 1);
        d.wire(x[1], 2, stop, 1);
        d.wire(stop, 2, start, 1);
        d.wire(start, 1, x[2], 2);
        d.wire(start, 2, x[3], 2);
        d.wire(x[2], 1, hold, 1);
        d.wire(hold, 2, x[3], 1);
        d.wire(x[3], 1, coil, 1);
        d.wire(coil, 2, mains, 7);
        d.wire(coil, 1, x[4], 1);
        d.wire(x[4], 2, lamp, 1);
        d.wire(lamp, 2, x[5], 2);
        d.wire(x[5], 1, mains, 7);
        for (const cell_ref& c : {stop, start, lamp})
            d.outside(c, "W1");
        d.s.cable_table.push_back(cable_item{"W1", "1.5", -1, "H07RN-F"});
        d.clear_descriptions();
        d.describe("AL", "Réseau 230 V");
        d.describe("X 1", "Bornier de commande");
        d.describe("S 1", "Arrêt");
        d.describe("S 2", "Marche");
        d.describe("KM1", "Contacteur moteur");
        d.describe("H 1", "Voyant marche");
        d.s.title.name = "Durand";
        d.s.title.first_name = "Élise";
        d.s.title.title = "Marche-arrêt avec auto-maintien";
        d.s.title.comments = "Démarrage par S 2, arrêt par S 1 ; le voyant H 1 signale la marche.";
    }
};

} // namespace pelor::test
