// trazel-cli simulate FILE: runs a schematic in simulation without the window, following
// a script of operator actions, ticks and sensor settings, and prints the states.

#include "cli/cli_command.h"
#include "cli/json_writer.h"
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

#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace pelor::cli {

namespace {

namespace fs = std::filesystem;

struct step {
    int line = 0; // script line (or step number of --do)
    std::vector<std::string> words;
};

struct options {
    fs::path file;
    fs::path home;
    std::optional<fs::path> script;
    std::optional<std::string> inline_steps;
    bool json = false;
};

class script_error : public std::runtime_error {
  public:
    script_error(int line, const std::string& what)
        : std::runtime_error("ligne " + std::to_string(line) + " : " + what) {}
};

std::vector<std::string> split_words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> w;
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

// Steps separated by `separator`, numbered from 1 (script lines, or steps of --do);
// "#" starts a comment.
std::vector<step> parse_steps(const std::string& text, char separator) {
    std::vector<step> out;
    std::string piece;
    int number = 0;
    std::istringstream in(text);
    while (std::getline(in, piece, separator)) {
        ++number;
        if (const auto hash = piece.find('#'); hash != std::string::npos) piece.erase(hash);
        auto words = split_words(piece);
        if (words.empty()) continue;
        out.push_back({number, std::move(words)});
    }
    return out;
}

int whole_number(const step& s, std::size_t k) {
    if (k >= s.words.size()) throw script_error(s.line, "nombre attendu après " + s.words[0]);
    const std::string& w = s.words[k];
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(w, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != w.size()) throw script_error(s.line, "nombre invalide : " + w);
    return v;
}

struct place {
    int folio = 0, column = 0, row = 0;
};

class session {
  public:
    session(schematic& s, const std::vector<symbol_definition>& table, const message_table& m,
            bool json)
        : s_(s), table_(table), messages_(m), sim_(s, table, m, prompt_), json_(json) {}

    // Checks every step first, so that a bad script runs nothing; then runs it.
    void run(const std::vector<step>& steps) {
        for (const step& st : steps)
            perform(st, true);
        sim_.enter();
        for (const step& st : steps)
            perform(st, false);
        print();
    }

  private:
    const symbol_definition* symbol(const cell& c) const {
        if (c.symbol < 0 || c.symbol >= static_cast<int>(table_.size())) return nullptr;
        return &table_[c.symbol];
    }

    static bool operator_kind(const symbol_definition& d) {
        if (d.behaviour_mode == 11 || d.behaviour_mode == 13) return true;
        if (d.behaviour_mode != 0) return false;
        const int k = d.sub_kind;
        return k == 3 || k == 4 || (k >= 5 && k <= 9) || k == 15 || k == 16 || k == 17 || k == 18 ||
               k == 23;
    }

    static std::string without_blanks(std::string_view n) {
        std::string out;
        for (char ch : n)
            if (ch != ' ') out += ch;
        return out;
    }

    // The cell named by NAME or @F,C,R (counted from 1); `accept` picks among named cells.
    template <typename Accept> place find(const step& st, std::size_t k, Accept accept) const {
        if (k >= st.words.size()) throw script_error(st.line, "nom de composant attendu");
        const std::string& w = st.words[k];
        if (!w.empty() && w[0] == '@') {
            std::array<int, 3> v{};
            std::istringstream in(w.substr(1));
            char comma1 = 0, comma2 = 0;
            if (!(in >> v[0] >> comma1 >> v[1] >> comma2 >> v[2]) || comma1 != ',' ||
                comma2 != ',' || v[0] < 1 || v[0] > 3 || v[1] < 1 || v[1] > 15 || v[2] < 1 ||
                v[2] > 10)
                throw script_error(st.line, "cellule invalide : " + w);
            return {v[0] - 1, v[1] - 1, v[2] - 1};
        }
        for (int f = 0; f < folio_count; ++f)
            for (int c = 0; c < 15; ++c)
                for (int r = 0; r < 10; ++r) {
                    const cell& x = s_.cell_grid[f][c][r];
                    const symbol_definition* d = symbol(x);
                    // Names are stored with their blanks ("S 2"); a script may write "S2".
                    if (d && without_blanks(x.functional_name) == without_blanks(w) && accept(*d))
                        return {f, c, r};
                }
        throw script_error(st.line, "aucun composant manœuvrable nommé " + w);
    }

    int button_of(const step& st, std::size_t k) const {
        if (k >= st.words.size() || st.words[k] == "left") return 1;
        if (st.words[k] == "right") return 2;
        throw script_error(st.line, "bouton inconnu : " + st.words[k]);
    }

    void perform(const step& st, bool dry) {
        const std::string& verb = st.words[0];
        if (verb == "press" || verb == "release" || verb == "click") {
            const place p = find(st, 1, operator_kind);
            const int button = button_of(st, 2);
            if (dry) return;
            if (verb != "release") sim_.operator_action_at(p.folio, p.column, p.row, 1, button);
            if (verb != "press") sim_.operator_action_at(p.folio, p.column, p.row, 0, button);
        } else if (verb == "tick") {
            const int n = st.words.size() > 1 ? whole_number(st, 1) : 1;
            if (n < 0 || n > 100000) throw script_error(st.line, "nombre de secondes invalide");
            if (dry) return;
            for (int k = 0; k < n; ++k)
                sim_.tick();
        } else if (verb == "temperature") {
            const int zone = whole_number(st, 1);
            if (zone < 1 || zone > 3) throw script_error(st.line, "zone invalide (1 à 3)");
            const int t = whole_number(st, 2);
            if (!dry) sim_.set_temperature(zone, t);
        } else if (verb == "pressure") {
            const place p =
                find(st, 1, [](const symbol_definition& d) { return d.sensor_kind() >= 4; });
            const int v = whole_number(st, 2);
            if (!dry) sim_.set_pressure(p.folio, p.column, p.row, v);
        } else if (verb == "answer") {
            if (st.words.size() < 2 || (st.words[1] != "yes" && st.words[1] != "no"))
                throw script_error(st.line, "answer yes ou answer no");
            if (!dry) prompt_.answers.push_back(st.words[1] == "yes");
        } else if (verb == "show") {
            if (!dry) print();
        } else {
            throw script_error(st.line, "étape inconnue : " + verb);
        }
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
        const auto events = sim_.take_events();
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
    scripted_prompt prompt_; // unanswered questions: No, the simulation goes on
    simulator sim_;
    bool json_;
};

const char* usage_line =
    "Utilisation : trazel-cli simulate FICHIER [--home DOSSIER] [--script FICHIER | --do "
    "\"ÉTAPE; ÉTAPE; ...\"] [--json]\n";

int simulate(const cli_context& ctx) {
    options opt;
    opt.home = ctx.home;
    const auto& a = ctx.args;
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

    std::vector<step> steps;
    try {
        if (opt.script) {
            std::ifstream in(*opt.script, std::ios::binary);
            if (!in) {
                std::cerr << "Script illisible : " << opt.script->string() << "\n";
                return 2;
            }
            std::string text((std::istreambuf_iterator<char>(in)), {});
            for (char& ch : text)
                if (ch == '\r') ch = '\n';
            steps = parse_steps(text, '\n');
        } else if (opt.inline_steps) {
            steps = parse_steps(*opt.inline_steps, ';');
        }
    } catch (const script_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    schematic s;
    try {
        read_report report;
        s = read_schematic(opt.file, report);
    } catch (const std::exception& e) {
        std::cerr << "Schéma illisible : " << opt.file.string() << " (" << e.what() << ")\n";
        return 2;
    }
    trazel_library lib = load_trazel_library(opt.home, opt.home);
    restore_custom_symbols(opt.file, s, lib.table);
    message_table messages;
    try {
        if (auto f = find_nocase(opt.home, "texte.rst")) messages.read_messages(*f, 1, 700);
    } catch (const std::exception&) {
        // Without the message file the events print their kinds only.
    }

    session run(s, lib.table, messages, opt.json);
    try {
        run.run(steps);
    } catch (const script_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}

const cli_registrar simulate_reg{
    {"simulate", "simulate FICHIER [--script FICHIER | --do \"ÉTAPES\"] [--json]",
     "simule un schéma selon un script d'actions et affiche les états", simulate}};

} // namespace

} // namespace pelor::cli
