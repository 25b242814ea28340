// trazel-cli simulate FILE: runs a schematic in simulation without the window, following
// a script of operator actions, ticks and sensor settings, and prints the states.

#include "cli/cli_command.h"
#include "cli/json_writer.h"
#include "cli/schematic_source.h"
#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "common/numerics.h"
#include "common/user_prompt.h"
#include "document/custom_symbols.h"
#include "document/schematic_file.h"
#include "simulator/simulation.h"
#include "symbols/library.h"
#include "teaching/scenario.h"
#include "teaching/scenario_run.h"

#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace pelor::cli {

namespace {

namespace fs = std::filesystem;

struct options {
    fs::path file;
    fs::path home;
    std::optional<fs::path> script;
    std::optional<std::string> inline_steps;
    bool json = false;
};

class session {
  public:
    session(schematic& s, const std::vector<symbol_definition>& table, const message_table& m,
            bool json)
        : s_(s), table_(table), messages_(m), run_(s, table, m), json_(json) {}

    // Checks every component a step names first, so that a bad script runs nothing; then
    // runs it.
    void run(const std::vector<scenario_step>& steps) {
        for (const scenario_step& st : steps) {
            const std::string& v = st.verb();
            if ((v == "press" || v == "release" || v == "click" || v == "pressure") &&
                !run_.target_of(st))
                throw scenario_error(
                    st.line, v == "pressure" ? "aucun capteur de pression nommé " + st.words[1]
                                             : "aucun composant manœuvrable nommé " + st.words[1]);
        }
        run_.start();
        keep_events();
        for (const scenario_step& st : steps) {
            if (st.verb() == "show") {
                print();
            } else {
                run_.perform(st);
                if (st.verb() != "answer") keep_events();
            }
        }
        print();
    }

  private:
    const symbol_definition* symbol(const cell& c) const {
        if (c.symbol < 0 || c.symbol >= static_cast<int>(table_.size())) return nullptr;
        return &table_[c.symbol];
    }

    void keep_events() {
        const auto& e = run_.last_events();
        pending_.insert(pending_.end(), e.begin(), e.end());
    }

    // What the operator was shown, the place of the fault included.
    std::string event_text(const sim_event& e) const {
        return e.text.empty() ? messages_.message(e.message) : e.text;
    }

    std::string event_kind(const sim_event& e) const {
        switch (e.what) {
        case sim_event::kind::short_circuit:
            return "short_circuit";
        case sim_event::kind::fault:
            return "fault";
        case sim_event::kind::unstable:
            return "unstable";
        }
        return "";
    }

    void print() {
        std::vector<sim_event> events;
        events.swap(pending_);
        simulator& sim_ = run_.sim();
        std::map<int, int> equipotentials;
        for (int i = 1; i <= s_.conductor_count && i <= max_conductor; ++i) {
            const float e = s_.conductor_table[i].equipotential;
            if (e >= 1 && e <= max_equipotential)
                equipotentials[static_cast<int>(e)] =
                    sim_.code_of_equipotential(static_cast<int>(e));
        }
        if (json_) {
            json_writer j(std::cout);
            j.begin_object();
            j.value("simulating", sim_.simulating());
            j.begin_array("components");
            for_each_component([&](int f, int c, int r, const cell& x, const symbol_definition* d) {
                j.begin_object();
                j.value("folio", f + 1);
                j.value("column", c + 1);
                j.value("row", r + 1);
                j.value("name", trim(x.functional_name));
                j.value("symbol", x.symbol);
                j.value("description", d ? trim(d->description) : std::string());
                j.value("state", sim_.state_of(x.instance));
                j.end_object();
            });
            j.end_array();
            j.begin_array("equipotentials");
            for (const auto& [n, code] : equipotentials) {
                j.begin_object();
                j.value("number", n);
                j.value("code", code);
                j.end_object();
            }
            j.end_array();
            j.begin_array("events");
            for (const sim_event& e : events) {
                j.begin_object();
                j.value("kind", event_kind(e));
                if (e.what == sim_event::kind::fault) j.value("fault", e.fault);
                j.value("message", event_text(e));
                j.begin_array("components");
                for (const std::string& n : e.components)
                    j.value({}, n);
                j.end_array();
                j.int_array("equipotentials", std::vector<long long>(e.equipotentials.begin(),
                                                                     e.equipotentials.end()));
                j.end_object();
            }
            j.end_array();
            j.end_object();
            std::cout << "\n";
            return;
        }
        std::cout << (sim_.simulating() ? "Simulation en cours\n" : "Simulation arrêtée\n");
        std::cout << "Composants :\n";
        for_each_component([&](int f, int c, int r, const cell& x, const symbol_definition* d) {
            std::cout << "  folio " << f + 1 << " colonne " << c + 1 << " ligne " << r + 1 << "  "
                      << trim(x.functional_name) << "  " << (d ? trim(d->description) : "")
                      << "  état " << sim_.state_of(x.instance) << "\n";
        });
        std::cout << "Équipotentielles :\n";
        for (const auto& [n, code] : equipotentials)
            std::cout << "  " << n << " : " << code << "\n";
        std::cout << "Événements :\n";
        for (const sim_event& e : events) {
            std::cout << "  " << event_kind(e);
            if (e.what == sim_event::kind::fault) std::cout << " " << e.fault;
            std::string text = event_text(e);
            for (char& ch : text)
                if (ch == '\n') ch = ' ';
            std::cout << " : " << text << "\n";
            if (!e.components.empty()) {
                std::cout << "    composants :";
                for (const std::string& n : e.components)
                    std::cout << " " << n;
                std::cout << "\n";
            }
            if (!e.equipotentials.empty()) {
                std::cout << "    équipotentielles :";
                for (int n : e.equipotentials)
                    std::cout << " " << n;
                std::cout << "\n";
            }
        }
    }

    template <typename F> void for_each_component(F&& f) const {
        for (int fo = 0; fo < folio_count; ++fo)
            for (int c = 0; c < grid_columns; ++c)
                for (int r = 0; r < grid_rows; ++r) {
                    const cell& x = s_.cell_grid[fo][c][r];
                    if (x.symbol < 0) continue;
                    f(fo, c, r, x, symbol(x));
                }
    }

    schematic& s_;
    const std::vector<symbol_definition>& table_;
    const message_table& messages_;
    scenario_runner run_;            // unanswered questions: No, the simulation goes on
    std::vector<sim_event> pending_; // events since the last print
    bool json_;
};

const char* usage_line =
    "Utilisation : trazel-cli simulate FICHIER|DOSSIER_DU_COURS --exercise N [--home DOSSIER]\n"
    "              [--script FICHIER | --do "
    "\"ÉTAPE; ÉTAPE; ...\"] [--json]\n";

int simulate(const cli_context& ctx) {
    options opt;
    opt.home = ctx.home;
    std::vector<std::string> a = ctx.args;
    std::optional<int> exercise;
    std::string exercise_error_text;
    if (!take_exercise_option(a, exercise, exercise_error_text)) {
        std::cerr << exercise_error_text << '\n' << usage_line;
        return 2;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--json") {
            opt.json = true;
        } else if ((a[i] == "--home" || a[i] == "--script" || a[i] == "--do") && i + 1 < a.size()) {
            if (a[i] == "--home")
                opt.home = a[++i];
            else if (a[i] == "--script")
                opt.script = fs::path(a[++i]);
            else
                opt.inline_steps = a[++i];
        } else if (opt.file.empty() && !a[i].empty() && a[i][0] != '-') {
            opt.file = a[i];
        } else {
            std::cerr << usage_line;
            return 2;
        }
    }
    if (opt.file.empty() || (opt.script && opt.inline_steps)) {
        std::cerr << usage_line;
        return 2;
    }

    std::vector<scenario_step> steps;
    try {
        scenario_options o;
        o.allow_show = true;
        o.allow_expect = false;
        if (opt.script) {
            std::ifstream in(*opt.script, std::ios::binary);
            if (!in) {
                std::cerr << "Script illisible : " << opt.script->string() << "\n";
                return 2;
            }
            std::string text((std::istreambuf_iterator<char>(in)), {});
            for (char& ch : text)
                if (ch == '\r') ch = '\n';
            steps = parse_scenario(text, o);
        } else if (opt.inline_steps) {
            o.separator = ';';
            steps = parse_scenario(*opt.inline_steps, o);
        }
    } catch (const scenario_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    schematic s;
    const schematic_source source{opt.file, exercise};
    trazel_library lib = load_trazel_library(opt.home, exercise ? opt.file : opt.home);
    try {
        read_report report;
        s = read_source(source, lib.table, report);
    } catch (const std::exception& e) {
        std::cerr << "Schéma illisible : " << source.label() << " (" << e.what() << ")\n";
        return 2;
    }
    message_table messages;
    try {
        if (auto f = find_nocase(opt.home, "texte.rst"))
            messages.read_messages(*f, 1, last_trazel_message);
    } catch (const std::exception&) {
        // Without the message file the events print their kinds only.
    }

    session run(s, lib.table, messages, opt.json);
    try {
        run.run(steps);
    } catch (const scenario_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}

const cli_registrar simulate_reg{
    {"simulate",
     "simulate FICHIER|DOSSIER_DU_COURS --exercise N [--script FICHIER | --do \"ÉTAPES\"] [--json]",
     "simule un schéma selon un script d'actions et affiche les états", simulate}};

} // namespace

} // namespace pelor::cli
