// trazel-cli simulate FILE: runs a schematic in simulation without the window, following
// a script of operator actions, ticks and sensor settings, and prints the states.

#include "cli/chronogram_output.h"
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
#include "simulator/chronogram_recording.h"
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

// Filled by simulate's argument loop; afterwards the loop's caller refuses script together with
// inline_steps, and traces without chronogram.
struct options {
    fs::path file;
    fs::path home;
    std::optional<fs::path> script;
    std::optional<std::string> inline_steps;
    bool json = false;
    std::optional<fs::path> chronogram; // --chronogram OUT
    std::optional<chronogram_format> chronogram_as;
    std::vector<std::string> traces; // --trace NAME,NAME...
};

// Runs one parsed script against one schematic and prints states and events. It keeps references
// to the schematic, symbol table and messages, so those must outlive it. record_chronogram must
// come before run for any sample to be taken. Events gathered by each step wait in pending_ until
// the next print.
class session {
  public:
    session(schematic& s, const std::vector<symbol_definition>& table, const message_table& m,
            bool json)
        : s_(s), table_(table), messages_(m), run_(s, table, m), json_(json) {}

    // The traces to record (those the panel would choose when `names` is empty); throws
    // std::invalid_argument for a name that has no trace.
    void record_chronogram(const std::vector<std::string>& names) {
        // With no names, the first max_traces candidates are taken in candidate order; otherwise
        // traces_named picks them and throws std::invalid_argument for an unknown name.
        const std::vector<trace> candidates = trace_candidates(s_, table_);
        std::vector<trace> chosen;
        if (names.empty())
            chosen.assign(candidates.begin(),
                          candidates.begin() +
                              std::min<std::size_t>(candidates.size(), max_traces));
        else
            chosen = traces_named(candidates, names);
        // From here on sample() records; without this call recording_ stays empty and no sampling
        // or step splitting happens.
        recording_.emplace(std::move(chosen));
    }
    const std::optional<chronogram_recording>& recording() const { return recording_; }

    // Checks every component a step names first, so that a bad script runs nothing; then
    // runs it.
    void run(const std::vector<scenario_step>& steps) {
        // A validation pass before start: every press, release, click or pressure must name a
        // target the runner finds. The error carries the step's line, and no step has run yet.
        for (const scenario_step& st : steps) {
            const std::string& v = st.verb();
            if ((v == "press" || v == "release" || v == "click" || v == "pressure") &&
                !run_.target_of(st))
                throw scenario_error(st.line,
                                     (v == "pressure" ? "aucun capteur de pression nommé "
                                                      : "aucun composant manœuvrable nommé ") +
                                         st.words[1] + why_not_operable(st.words[1]));
        }
        // Events produced by the start are kept, and the first sample is taken at time 0.
        run_.start();
        keep_events();
        sample();
        for (const scenario_step& st : steps) {
            // "show" prints without acting; "answer" goes straight to the runner without sampling;
            // every other verb goes through perform_sampled.
            if (st.verb() == "show")
                print();
            else if (st.verb() == "answer")
                run_.perform(st);
            else
                perform_sampled(st);
        }
        // A final print always follows, so the output ends with the last state; in JSON it is the
        // last line.
        print();
    }

  private:
    // Why a named component cannot be operated, when its symbol is a custom one drawn
    // without a behaviour in simulation; empty otherwise.
    std::string why_not_operable(const std::string& written) const {
        // The key is the written name up to its first ':', so "KM1:13" is compared as
        // name_key("KM1") against the trimmed functional names of custom-symbol cells.
        const std::string key = name_key(written.substr(0, written.find(':')));
        for (const auto& folio : s_.cell_grid)
            for (const auto& column : folio)
                for (const cell& c : column)
                    if (c.symbol >= custom_first_entry &&
                        name_key(trim(c.functional_name)) == key) {
                        // The first matching cell whose definition has behaviour_mode, sub_kind
                        // and the chosen-behaviour parameter all zero yields the explanation;
                        // other matches give nothing.
                        const symbol_definition* d = symbol(c);
                        if (d && d->behaviour_mode == 0 && d->sub_kind == 0 &&
                            d->params[param_chosen_behaviour] == 0)
                            return " : " + written +
                                   " est un symbole personnalisé sans comportement en simulation "
                                   "(à choisir dans glyphor, liste « Comportement en "
                                   "simulation »)";
                    }
        return {};
    }

    const symbol_definition* symbol(const cell& c) const {
        // A negative or out-of-range symbol gives null, and callers then print an empty
        // description.
        if (c.symbol < 0 || c.symbol >= static_cast<int>(table_.size())) return nullptr;
        return &table_[c.symbol];
    }

    // A step, with the chronogram's samples the window would take: after each press and
    // each release, after each second of a tick, after a sensor's change.
    void perform_sampled(const scenario_step& st) {
        const std::string& v = st.verb();
        // Copies the step and replaces its verb. When a count is given, the words are cut to two
        // and the count is set, so "tick 3" can be replayed as "tick 1". Each part's events are
        // kept right after it runs.
        auto part = [&](const char* verb, const std::string& count) {
            scenario_step one = st;
            one.words[0] = verb;
            if (!count.empty()) {
                one.words.resize(2);
                one.words[1] = count;
            }
            run_.perform(one);
            keep_events();
        };
        // The step is split only while recording. A click becomes press, sample, release, sample,
        // so the chronogram holds both the pressed and the released state.
        if (recording_ && v == "click") {
            part("press", "");
            sample();
            part("release", "");
            sample();
        } else if (recording_ && v == "tick") {
            // A tick without a count means one second. Each second advances time_ by one and
            // samples; a count of zero or less runs no tick in this branch.
            const int n = st.words.size() > 1 ? std::stoi(st.words[1]) : 1;
            for (int k = 0; k < n; ++k) {
                part("tick", "1");
                time_ += 1;
                sample();
            }
        } else {
            // Without a recording, or for other verbs, the step runs whole; sample() then records
            // only if a recording exists.
            run_.perform(st);
            keep_events();
            sample();
        }
    }

    // The chronogram's sample of the states now.
    void sample() {
        // Samples are taken only while the simulation runs. They are stamped with time_, which
        // only ticks advance, so the press and release samples of a click share one time.
        if (recording_ && run_.sim().simulating()) recording_->record(s_, time_);
    }

    void keep_events() {
        const auto& e = run_.last_events();
        // Appended rather than replaced, so events from several steps pile up until the next
        // print.
        pending_.insert(pending_.end(), e.begin(), e.end());
    }

    // What the operator was shown, the place of the fault included.
    std::string event_text(const sim_event& e) const {
        // Uses the event's own text when it has one, otherwise looks up its message number in
        // messages_, which stays empty when the message file is absent.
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
        case sim_event::kind::blown_fuse:
            return "blown_fuse";
        }
        // Any kind value outside the switch prints as an empty string.
        return "";
    }

    void print() {
        std::vector<sim_event> events;
        // Swapping empties pending_, so each event is printed by exactly one print.
        events.swap(pending_);
        simulator& sim_ = run_.sim();
        std::map<int, int> equipotentials;
        // Walks conductors from 1 up to conductor_count, capped at max_conductor. The float
        // equipotential is kept only inside 1..max_equipotential and truncated to int. The map
        // lists each equipotential once, in ascending order: conductors 2 and 5 both on 3.0 give a
        // single entry 3.
        for (int i = 1; i <= s_.conductor_count && i <= max_conductor; ++i) {
            const float e = s_.conductor_table[i].equipotential;
            if (e >= 1 && e <= max_equipotential)
                equipotentials[static_cast<int>(e)] =
                    sim_.code_of_equipotential(static_cast<int>(e));
        }
        if (json_) {
            // One compact object per line (JSON Lines): one per "show" and one at the end.
            json_writer j(std::cout, true);
            j.begin_object();
            j.value("simulating", sim_.simulating());
            j.begin_array("components");
            // Folio, column and row are written 1-based, while cell_grid is indexed from 0.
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
                // The fault number is written only for fault events.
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
            return;
        }
        // The text form carries the same content as the JSON object, under French headings.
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
            // Line breaks in a message become spaces so each event stays on one output line.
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
        // Visits folios, then columns, then rows within a column, and skips cells whose symbol is
        // negative; output follows this order.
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
    std::optional<chronogram_recording> recording_;
    double time_ = 0; // seconds, one per tick
};

// Printed on every argument error, which exits with status 2.
const char* usage_line =
    "Utilisation : trazel-cli simulate FICHIER|DOSSIER_DU_COURS --exercise N [--home DOSSIER]\n"
    "              [--script FICHIER | --do \"ÉTAPE; ÉTAPE; ...\"] [--json]\n"
    "              [--chronogram SORTIE.csv|.svg|.png|.pdf [--trace NOM,NOM...]]\n";

// Splits on commas: "KM1,KM2" gives {"KM1", "KM2"}, "A,,B" keeps an empty middle piece, a trailing
// comma adds nothing, and empty text gives an empty list.
std::vector<std::string> split_list(const std::string& text) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, ','))
        out.push_back(piece);
    return out;
}

// Exits with 2 for argument, script, schematic and chronogram-setup errors and for scenario errors
// while running, 1 when writing the chronogram fails, and 0 otherwise.
int simulate(const cli_context& ctx) {
    options opt;
    opt.home = ctx.home;
    std::vector<std::string> a = ctx.args;
    std::optional<int> exercise;
    std::string exercise_error_text;
    // Called without the solution pointer, so "--solution" stays in the list and the loop below
    // rejects it as an unknown argument.
    if (!take_exercise_option(a, exercise, exercise_error_text)) {
        std::cerr << exercise_error_text << '\n' << usage_line;
        return 2;
    }
    // An option that takes a value needs a following argument, or it falls through to the usage
    // error. A repeated option keeps its last value. The first argument not starting with '-' is
    // the file, and any second such argument is an error.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--json") {
            opt.json = true;
        } else if ((a[i] == "--home" || a[i] == "--script" || a[i] == "--do" ||
                    a[i] == "--chronogram" || a[i] == "--trace") &&
                   i + 1 < a.size()) {
            if (a[i] == "--home")
                opt.home = a[++i];
            else if (a[i] == "--script")
                opt.script = fs::path(a[++i]);
            else if (a[i] == "--chronogram")
                opt.chronogram = fs::path(a[++i]);
            else if (a[i] == "--trace")
                opt.traces = split_list(a[++i]);
            else
                opt.inline_steps = a[++i];
        } else if (opt.file.empty() && !a[i].empty() && a[i][0] != '-') {
            opt.file = a[i];
        } else {
            std::cerr << usage_line;
            return 2;
        }
    }
    // A file or course folder is required, --script and --do exclude each other, and --trace needs
    // --chronogram.
    if (opt.file.empty() || (opt.script && opt.inline_steps) ||
        (!opt.traces.empty() && !opt.chronogram)) {
        std::cerr << usage_line;
        return 2;
    }
    if (opt.chronogram) {
        // The output format comes from the chronogram file's extension; an unknown one stops
        // before any reading or simulation.
        opt.chronogram_as = chronogram_format_of(*opt.chronogram);
        if (!opt.chronogram_as) {
            std::cerr << "Chronogramme : extension inconnue (.csv, .svg, .png ou .pdf) : "
                      << opt.chronogram->string() << "\n";
            return 2;
        }
        if (opt.traces.size() > static_cast<std::size_t>(max_traces)) {
            std::cerr << "Chronogramme : neuf traces au plus\n";
            return 2;
        }
    }

    std::vector<scenario_step> steps;
    try {
        scenario_options o;
        // Scripts here may print states with "show" but may not state expectations.
        o.allow_show = true;
        o.allow_expect = false;
        if (opt.script) {
            std::ifstream in(*opt.script, std::ios::binary);
            if (!in) {
                std::cerr << "Script illisible : " << opt.script->string() << "\n";
                return 2;
            }
            std::string text((std::istreambuf_iterator<char>(in)), {});
            // Every carriage return becomes a line break, so files with CRLF or CR-only line ends
            // split into lines.
            for (char& ch : text)
                if (ch == '\r') ch = '\n';
            steps = parse_scenario(text, o);
        } else if (opt.inline_steps) {
            o.separator = ';';
            // Steps given with --do are separated by ';'. With neither option, steps stays empty
            // and the run prints only its final state.
            steps = parse_scenario(*opt.inline_steps, o);
        }
    } catch (const scenario_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    schematic s;
    const schematic_source source{opt.file, exercise};
    // For an exercise the course folder is passed to the library loader; otherwise the home folder
    // is passed in both places.
    trazel_library lib = load_trazel_library(opt.home, exercise ? opt.file : opt.home);
    try {
        read_report report;
        s = read_source(source, lib.table, report);
    } catch (const std::exception& e) {
        // Any exception from reading is reported with the source label; the read report itself is
        // not printed by this command.
        std::cerr << "Schéma illisible : " << source.label() << " (" << e.what() << ")\n";
        return 2;
    }
    message_table messages;
    try {
        // The message file is optional: not found, or failing to read, leaves the table empty.
        if (auto f = find_nocase(opt.home, "texte.rst"))
            messages.read_messages(*f, 1, last_trazel_message);
    } catch (const std::exception&) {
        // Without the message file the events print their kinds only.
    }

    session run(s, lib.table, messages, opt.json);
    if (opt.chronogram) {
        try {
            run.record_chronogram(opt.traces);
        } catch (const std::invalid_argument& e) {
            std::cerr << "Chronogramme : " << e.what() << "\n";
            return 2;
        }
        // A recording with no traces is refused before the script runs.
        if (run.recording()->traces().empty()) {
            std::cerr << "Chronogramme : aucun composant à tracer dans ce schéma\n";
            return 2;
        }
    }
    try {
        // A scenario error during the run exits with 2; whatever was already printed stays on the
        // output.
        run.run(steps);
    } catch (const scenario_error& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    if (opt.chronogram) {
        const std::string error =
            write_chronogram_output(*opt.chronogram, *opt.chronogram_as, *run.recording());
        if (!error.empty()) {
            std::cerr << "Chronogramme : " << error << "\n";
            return 1;
        }
    }
    return 0;
}

// The registrar is built during static initialisation, so the command is in the registry before
// main looks it up.
const cli_registrar simulate_reg{
    {"simulate",
     "simulate FICHIER|DOSSIER_DU_COURS --exercise N [--script FICHIER | --do \"ÉTAPES\"] "
     "[--json] [--chronogram SORTIE [--trace NOMS]]",
     "simule un schéma selon un script d'actions et affiche les états", simulate}};

} // namespace

} // namespace pelor::cli
