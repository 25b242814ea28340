/*
 * Turns scenario text into checked steps and reads the names and cells they carry. parse_scenario
 * cuts the text at the separator and drops what follows '#'. It splits each piece into words and
 * passes each non-empty step to check_step, which throws scenario_error at the first bad verb,
 * number, button or extra word. Numbers are range-checked here because the runner later converts
 * them with std::stoi and no further check.
 */
#include "teaching/scenario.h"

#include <array>
#include <sstream>

namespace pelor {

namespace {

std::vector<std::string> split_words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> w;
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

// Accepts a word only if std::stoi consumed all of it: "12" gives 12, while "12a" and "" fail. A
// value too large for int is caught here rather than passed on.
bool whole_number(const std::string& w, int& v) {
    std::size_t used = 0;
    try {
        v = std::stoi(w, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == w.size();
}

// Callers always pass k of at least 1, so the word before a missing one exists for the message; lo
// and hi are inclusive.
int number_at(const scenario_step& s, std::size_t k, int lo, int hi, const char* what) {
    if (k >= s.words.size())
        throw scenario_error(s.line, std::string(what) + " attendu après " + s.words[k - 1]);
    int v = 0;
    if (!whole_number(s.words[k], v))
        throw scenario_error(s.line, "nombre invalide : " + s.words[k]);
    if (v < lo || v > hi)
        throw scenario_error(s.line, std::string(what) + " hors des limites (" +
                                         std::to_string(lo) + " à " + std::to_string(hi) +
                                         ") : " + s.words[k]);
    return v;
}

void at_most(const scenario_step& s, std::size_t n) {
    if (s.words.size() > n) throw scenario_error(s.line, "mot en trop : " + s.words[n]);
}

// show and expect are known verbs only when the options allow them; otherwise they fall to the
// unknown-step error.
void check_step(const scenario_step& s, const scenario_options& o) {
    const std::string& v = s.verb();
    if (v == "press" || v == "release" || v == "click") {
        parse_target(s, 1);
        if (s.words.size() > 2 && s.words[2] != "left" && s.words[2] != "right")
            throw scenario_error(s.line, "bouton inconnu : " + s.words[2] + " (left ou right)");
        at_most(s, 3);
    } else if (v == "tick") {
        // A bare "tick" is valid, and the runner takes it as one second.
        if (s.words.size() > 1) number_at(s, 1, 0, 100000, "nombre de secondes");
        at_most(s, 2);
    } else if (v == "temperature") {
        number_at(s, 1, 1, 3, "zone");
        number_at(s, 2, -20, 60, "température");
        at_most(s, 3);
    } else if (v == "level") {
        number_at(s, 1, 1, 3, "cuve");
        number_at(s, 2, 0, 100, "niveau");
        at_most(s, 3);
    } else if (v == "pressure") {
        parse_target(s, 1);
        number_at(s, 2, 0, 100, "pression");
        at_most(s, 3);
    } else if (v == "answer") {
        if (s.words.size() < 2 || (s.words[1] != "yes" && s.words[1] != "no"))
            throw scenario_error(s.line, "answer yes ou answer no");
        at_most(s, 2);
    } else if (v == "show" && o.allow_show) {
        at_most(s, 1);
    } else if (v == "expect" && o.allow_expect) {
        if (s.words.size() < 2) throw scenario_error(s.line, "attente incomplète");
        const std::string& w = s.words[1];
        if (w == "short_circuit" || w == "no_event") {
            at_most(s, 2);
        } else if (w == "fault") {
            number_at(s, 2, 1, 12, "numéro de défaut");
            at_most(s, 3);
        } else {
            // Any other first word is a component. Its state must be one of the seven words below
            // or a number from 0 to 4, so "expect KM3 2" passes and "expect KM3 5" fails.
            if (s.words.size() < 3)
                throw scenario_error(s.line, "état attendu après " + w +
                                                 " (on, off, forward, reverse, stopped, "
                                                 "low_speed, high_speed ou 0 à 4)");
            static const std::array<const char*, 7> words = {
                "on", "off", "forward", "reverse", "stopped", "low_speed", "high_speed"};
            bool known = false;
            for (const char* k : words)
                known = known || s.words[2] == k;
            if (!known) number_at(s, 2, 0, 4, "état");
            at_most(s, 3);
        }
    } else {
        throw scenario_error(s.line, "étape inconnue : " + v);
    }
}

} // namespace

std::string scenario_step::text() const {
    std::string t;
    for (const std::string& w : words)
        t += (t.empty() ? "" : " ") + w;
    return t;
}

scenario_error::scenario_error(int line, const std::string& what)
    : std::runtime_error("ligne " + std::to_string(line) + " : " + what), line_(line) {}

// Every piece is numbered, blank and comment-only ones too, so errors name the teacher's line. The
// loop runs while at <= size so that a last piece without a separator is read; a trailing
// separator only adds an empty piece, which is skipped.
std::vector<scenario_step> parse_scenario(std::string_view text, const scenario_options& o) {
    std::vector<scenario_step> out;
    int number = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(o.separator, at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (const auto hash = piece.find('#'); hash != std::string_view::npos)
            piece = piece.substr(0, hash);
        scenario_step s{number, split_words(piece)};
        if (s.words.empty()) continue;
        check_step(s, o);
        out.push_back(std::move(s));
    }
    return out;
}

component_target parse_target(const scenario_step& s, std::size_t k) {
    if (k >= s.words.size()) throw scenario_error(s.line, "nom de composant attendu");
    const std::string& w = s.words[k];
    component_target t;
    t.written = w;
    // A name may be NAME:TERMINAL, and both halves must be non-empty after name_key, so "Ze1:" is
    // rejected.
    if (w.empty() || w[0] != '@') {
        const std::size_t colon = w.find(':');
        t.name = name_key(w.substr(0, colon));
        if (colon != std::string::npos) {
            t.terminal = name_key(w.substr(colon + 1));
            if (t.name.empty() || t.terminal.empty())
                throw scenario_error(s.line, "composant invalide : " + w + " (NOM:BORNE)");
        }
        return t;
    }
    // A cell needs three comma-separated integers with nothing after them, within folio 1 to 3,
    // column 1 to 15 and row 1 to 10. It is stored 0-based, so "@1,3,2" becomes folio 0, column 2,
    // row 1.
    std::array<int, 3> v{};
    std::istringstream in(w.substr(1));
    char comma1 = 0, comma2 = 0;
    if (!(in >> v[0] >> comma1 >> v[1] >> comma2 >> v[2]) || comma1 != ',' || comma2 != ',' ||
        v[0] < 1 || v[0] > 3 || v[1] < 1 || v[1] > 15 || v[2] < 1 || v[2] > 10 || !in.eof())
        throw scenario_error(s.line, "cellule invalide : " + w + " (@folio,colonne,ligne)");
    t.by_cell = true;
    t.folio = v[0] - 1;
    t.column = v[1] - 1;
    t.row = v[2] - 1;
    return t;
}

// Only ASCII letters are upper-cased, so the bytes of accented letters pass unchanged.
std::string name_key(std::string_view name) {
    std::string out;
    for (char ch : name) {
        if (ch == ' ' || ch == '\t') continue;
        out += ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
    return out;
}

} // namespace pelor
