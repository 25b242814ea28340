// pelor-library: the symbol library, from its readable source to the files trazel reads,
// and back.
//
//   pelor-library compile SOURCE HOME [COURSE...]
//       SOURCE is a folder of *.txt files (or one file). Writes HOME/biblio.sym,
//       HOME/biblio1.aid, HOME/perso/bibliop.sym (empty: one end record) and
//       HOME/COURSE/bibli.su for every course folder named.
//   pelor-library build SOURCE SYM [AID [MENU]]
//       The same, into the files named (no custom library, one menu).
//   pelor-library dump LIBRARY [--aide FILE.aid] [--menu bibli.su] [-o OUT.txt]
//       Any library (biblio.sym, bibliop.sym, a .syp) back to the source format; with the
//       help file and the menu the dump compiles back to the same three files.
//   pelor-library empty OUT.sym
//       An empty custom library.
//
// Source format (UTF-8; '#' starts a comment line):
//
//   [menu]                          the library menu bibli.su
//   section: "Contacts" 3 4         caption (20 characters at most), then up to 6 codes
//   nombre: 10                      section count (default: the number of section lines)
//   drapeaux: 150=1                 enable flags of entries that have no symbol
//
//   [symbole 12]                    table entry 12 = record 13 of biblio.sym
//   copie: 11                       start from entry 11 (defined earlier in the sources)
//   description: "Contact NO"       30 characters at most
//   prefixes: "KA" "KM"             up to 11 prefixes of 2 characters
//   mode: 0                         behaviour_mode
//   sous_type: 0                    sub_kind
//   preset: 0                       default_preset
//   tension: 24                     params[0], rated voltage
//   courant: 0                      params[6], current kind
//   capteur: 0                      params[8], sensor kind
//   macro: 0                        params[7], black-box model
//   section: 3                      params[3], library section
//   nom: 0 1 1 0                    functional-name place: params 1, 2 (horizontal), 4, 5
//   param9: 0                       params[9] (and param10: params[10])
//   menu: 1                         enable flag in bibli.su (default 1, 0 for "FIN")
//   connexions: 1 2                 connection list
//   bornes: 1="A1" 2="A2"           terminal labels by position (0..16)
//   texte1: "." 0 2                 symbol text 1..4 and its centre x, y [and the (i,0) value]
//   repos: / actif: / actif2:       drawing sets 1, 2, 3; the lines that follow (indented)
//     rect x1 y1 x2 y2 [s]          rectangles, circles and arcs, lines, each kind in order;
//                                   [s] the spare value (i, 4) when it is not 0
//     cercle cx cy r
//     arc cx cy r a1 a2             angles in degrees
//     ligne x1 y1 x2 y2 [s]
//   actif: = repos                  a set copied from another one
//   aide: text                      what the component is (512 characters at most)
//   simulation: text                how it behaves in the simulator
//
// Texts may be quoted; inside quotes \" \\ and \xNN (a Windows-1252 byte) are escapes.
// A number written @XXXXXXXX is the raw bits of a Single (for values the dump cannot write
// otherwise). One "key: value" per line; drawing primitives are indented under their set.

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/record_file.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace pelor;

namespace {

struct source_error : std::runtime_error {
    source_error(const std::string& where, const std::string& what)
        : std::runtime_error(where + ": " + what) {}
};

// ---- numbers ----------------------------------------------------------------------------

float parse_float(const std::string& t, const std::string& where) {
    if (!t.empty() && t[0] == '@') {
        std::uint32_t bits = 0;
        auto [p, ec] = std::from_chars(t.data() + 1, t.data() + t.size(), bits, 16);
        if (ec != std::errc() || p != t.data() + t.size())
            throw source_error(where, "bad raw number: " + t);
        return std::bit_cast<float>(bits);
    }
    float v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size())
        throw source_error(where, "bad number: " + t);
    return v;
}

float degrees_to_record(double deg) {
    return static_cast<float>(deg * std::numbers::pi / 180.0);
}

float parse_angle(const std::string& t, const std::string& where) {
    if (!t.empty() && t[0] == '@') return parse_float(t, where);
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) throw source_error(where, "bad angle: " + t);
    return degrees_to_record(v);
}

int parse_int(const std::string& t, const std::string& where) {
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || v < -32768 || v > 32767)
        throw source_error(where, "bad integer: " + t);
    return v;
}

std::string raw_float(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "@%08x", std::bit_cast<std::uint32_t>(v));
    return buf;
}

std::string format_float(float v) {
    if (!std::isfinite(v)) return raw_float(v);
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

// The shortest number of degrees that compiles back to the same Single.
std::string format_angle(float rad) {
    if (std::bit_cast<std::uint32_t>(rad) == 0) return "0";
    if (!std::isfinite(rad)) return raw_float(rad);
    const double deg = static_cast<double>(rad) * 180.0 / std::numbers::pi;
    for (int prec = 1; prec <= 17; ++prec) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*g", prec, deg);
        double back = 0;
        std::from_chars(buf, buf + std::strlen(buf), back);
        if (std::bit_cast<std::uint32_t>(degrees_to_record(back)) ==
            std::bit_cast<std::uint32_t>(rad))
            return buf;
    }
    return raw_float(rad);
}

bool nonzero_bits(float v) {
    return std::bit_cast<std::uint32_t>(v) != 0;
}

// ---- texts ------------------------------------------------------------------------------

// A source text (UTF-8 with escapes already removed into bytes) is kept as Windows-1252
// bytes; fields in memory are UTF-8.
std::string field_from_bytes(const std::string& cp) {
    return cp1252_to_utf8(cp);
}

// Writes Windows-1252 bytes quoted, escaping what a text file cannot show.
std::string quote(const std::string& cp) {
    static const std::string unassigned = "\x81\x8d\x8f\x90\x9d";
    std::string out = "\"";
    for (unsigned char c : cp) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f ||
                   unassigned.find(static_cast<char>(c)) != std::string::npos) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += cp1252_to_utf8(std::string(1, static_cast<char>(c)));
        }
    }
    return out + "\"";
}

// The bytes of a field as stored, less the blank padding.
std::string stored(const std::string& utf8_field, std::size_t n) {
    std::string b = encode_fixed(utf8_field, n);
    while (!b.empty() && b.back() == ' ')
        b.pop_back();
    return b;
}

// Splits a value into tokens: blanks separate, quotes group; returns Windows-1252 bytes.
std::vector<std::string> tokens(const std::string& s, const std::string& where) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        if (i >= s.size()) break;
        std::string tok;
        std::string plain; // UTF-8 run waiting for conversion
        auto flush = [&] {
            if (!plain.empty()) {
                if (cp1252_to_utf8(utf8_to_cp1252(plain)) != plain)
                    throw source_error(where, "character outside Windows-1252: " + plain);
                tok += utf8_to_cp1252(plain);
                plain.clear();
            }
        };
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
            if (s[i] != '"') {
                plain += s[i++];
                continue;
            }
            ++i;
            for (;;) {
                if (i >= s.size()) throw source_error(where, "unterminated quote");
                const char c = s[i++];
                if (c == '"') break;
                if (c != '\\') {
                    plain += c;
                    continue;
                }
                if (i >= s.size()) throw source_error(where, "bad escape");
                const char e = s[i++];
                if (e == 'x' || e == 'X') {
                    if (i + 2 > s.size()) throw source_error(where, "bad \\x escape");
                    unsigned v = 0;
                    auto [p, ec] = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
                    if (ec != std::errc() || p != s.data() + i + 2)
                        throw source_error(where, "bad \\x escape");
                    flush();
                    tok += static_cast<char>(v);
                    i += 2;
                } else {
                    plain += e;
                }
            }
        }
        flush();
        out.push_back(tok);
    }
    return out;
}

// A text value: quoted, or the rest of the line as it stands.
std::string text_value(const std::string& v, const std::string& where) {
    const std::string t = trim(v);
    if (!t.empty() && t[0] == '"') {
        auto toks = tokens(t, where);
        if (toks.size() != 1) throw source_error(where, "one quoted text expected");
        return toks[0];
    }
    return tokens(
        "\"" +
            [&] {
                std::string esc;
                for (char c : t) {
                    if (c == '"' || c == '\\') esc += '\\';
                    esc += c;
                }
                return esc;
            }() +
            "\"",
        where)[0];
}

void check_length(const std::string& cp, std::size_t n, const std::string& what,
                  const std::string& where) {
    if (cp.size() > n)
        throw source_error(where, what + " longer than " + std::to_string(n) + " characters");
}

// ---- the source -------------------------------------------------------------------------

struct entry {
    symbol_definition def = blank_symbol();
    symbol_help help;
    std::optional<int> menu_flag;
};

struct source {
    std::map<int, entry> entries;
    library_menu_file menu;
    bool has_menu = false;
    std::optional<int> section_count;
    int section_lines = 0;
    std::map<int, int> extra_flags;
};

struct line_in {
    std::string text;
    std::string where;
};

std::vector<line_in> read_source_lines(const fs::path& src) {
    std::vector<fs::path> files;
    if (fs::is_directory(src)) {
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(src);
    }
    std::vector<line_in> out;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) throw std::runtime_error(f.string() + ": cannot open");
        std::string l;
        int n = 0;
        while (std::getline(in, l)) {
            ++n;
            if (!l.empty() && l.back() == '\r') l.pop_back();
            out.push_back({l, f.filename().string() + ":" + std::to_string(n)});
        }
    }
    return out;
}

void add_primitive(drawing_set& set, int counts[3], const std::vector<std::string>& t,
                   const std::string& where) {
    const std::string& kind = t[0];
    auto values = [&](std::size_t first, std::size_t n) {
        std::vector<float> v;
        for (std::size_t i = first; i < first + n; ++i)
            v.push_back(parse_float(t[i], where));
        return v;
    };
    auto expect = [&](std::size_t lo, std::size_t hi) {
        if (t.size() < lo || t.size() > hi)
            throw source_error(where, "wrong number of values for " + kind);
    };
    if (kind == "ligne") {
        expect(5, 6);
        if (counts[0] >= 26) throw source_error(where, "more than 26 lines");
        auto& l = set.lines[counts[0]++];
        auto v = values(1, t.size() - 1);
        std::copy(v.begin(), v.end(), l.begin());
    } else if (kind == "rect") {
        expect(5, 6);
        if (counts[2] >= 4) throw source_error(where, "more than 4 rectangles");
        auto& r = set.rectangles[counts[2]++];
        auto v = values(1, t.size() - 1);
        std::copy(v.begin(), v.end(), r.begin());
    } else if (kind == "cercle" || kind == "arc") {
        expect(kind == "cercle" ? 4 : 6, kind == "cercle" ? 4 : 6);
        if (counts[1] >= 9) throw source_error(where, "more than 9 circles and arcs");
        auto& a = set.arcs[counts[1]++];
        auto v = values(1, 3);
        std::copy(v.begin(), v.end(), a.begin());
        if (kind == "arc") {
            a[3] = parse_angle(t[4], where);
            a[4] = parse_angle(t[5], where);
        }
    } else {
        throw source_error(where, "unknown drawing primitive: " + kind);
    }
}

source parse_source(const fs::path& path) {
    source src;
    const auto lines = read_source_lines(path);
    entry* cur = nullptr;
    int cur_index = -1;
    bool in_menu = false;
    drawing_set* set = nullptr;
    int counts[3] = {0, 0, 0};

    for (const auto& line : lines) {
        // Named, not bound: the lambdas below capture them.
        const auto& raw = line.text;
        const auto& where = line.where;
        const std::string l = trim(raw);
        if (l.empty() || l[0] == '#') continue;
        const bool indented = raw[0] == ' ' || raw[0] == '\t';
        if (indented && set) {
            add_primitive(*set, counts, tokens(l, where), where);
            continue;
        }
        set = nullptr;
        if (l[0] == '[') {
            if (l == "[menu]") {
                in_menu = true;
                src.has_menu = true;
                cur = nullptr;
                continue;
            }
            in_menu = false;
            if (l.rfind("[symbole ", 0) != 0 || l.back() != ']')
                throw source_error(where, "expected [symbole N] or [menu]");
            cur_index = parse_int(trim(l.substr(9, l.size() - 10)), where);
            if (cur_index < 0 || cur_index >= library_max_records)
                throw source_error(where, "entry index outside 0..200");
            if (src.entries.count(cur_index))
                throw source_error(where, "entry " + std::to_string(cur_index) + " defined twice");
            cur = &src.entries[cur_index];
            continue;
        }
        const auto colon = l.find(':');
        if (colon == std::string::npos) throw source_error(where, "expected key: value");
        const std::string key = trim(l.substr(0, colon));
        const std::string value = trim(l.substr(colon + 1));

        if (in_menu) {
            if (key == "section") {
                auto t = tokens(value, where);
                if (t.empty() || t.size() > 1 + menu_code_slots)
                    throw source_error(where, "section: caption and up to 6 codes");
                if (src.section_lines >= menu_section_slots)
                    throw source_error(where, "more than 21 sections");
                check_length(t[0], 20, "caption", where);
                auto& caption = src.menu.captions[src.section_lines];
                caption = field_from_bytes(t[0]);
                for (std::size_t j = 1; j < t.size(); ++j) {
                    check_length(t[j], 3, "code", where);
                    src.menu.codes[src.section_lines][j - 1] = field_from_bytes(t[j]);
                }
                ++src.section_lines;
            } else if (key == "nombre") {
                src.section_count = parse_int(value, where);
            } else if (key == "drapeaux") {
                for (const auto& t : tokens(value, where)) {
                    const auto eq = t.find('=');
                    if (eq == std::string::npos) throw source_error(where, "expected N=FLAG");
                    const int k = parse_int(t.substr(0, eq), where);
                    if (k < 0 || k >= menu_enable_slots)
                        throw source_error(where, "entry outside 0..200");
                    src.extra_flags[k] = parse_int(t.substr(eq + 1), where);
                }
            } else {
                throw source_error(where, "unknown menu key: " + key);
            }
            continue;
        }
        if (!cur) throw source_error(where, "key outside [symbole N]");
        symbol_definition& d = cur->def;
        auto ints = [&] {
            std::vector<int> v;
            for (const auto& t : tokens(value, where))
                v.push_back(parse_int(t, where));
            return v;
        };
        auto one_int = [&] {
            auto v = ints();
            if (v.size() != 1) throw source_error(where, key + ": one integer expected");
            return v[0];
        };
        if (key == "copie") {
            const int from = one_int();
            if (!src.entries.count(from) || from == cur_index)
                throw source_error(where,
                                   "copie: entry " + std::to_string(from) + " not defined before");
            *cur = src.entries.at(from);
        } else if (key == "description") {
            auto t = text_value(value, where);
            check_length(t, 30, "description", where);
            d.description = field_from_bytes(t);
        } else if (key == "prefixes") {
            auto t = tokens(value, where);
            if (t.size() > 11) throw source_error(where, "more than 11 prefixes");
            for (auto& p : d.name_prefixes)
                p = "  ";
            for (std::size_t i = 0; i < t.size(); ++i) {
                check_length(t[i], 2, "prefix", where);
                d.name_prefixes[i] = field_from_bytes(t[i]);
            }
        } else if (key == "mode") {
            d.behaviour_mode = one_int();
        } else if (key == "sous_type") {
            d.sub_kind = one_int();
        } else if (key == "preset") {
            d.default_preset = one_int();
        } else if (key == "tension") {
            d.params[param_rated_voltage] = one_int();
        } else if (key == "section") {
            d.params[param_library_section] = one_int();
        } else if (key == "courant") {
            d.params[param_current_kind] = one_int();
        } else if (key == "macro") {
            d.params[param_macro_index] = one_int();
        } else if (key == "capteur") {
            d.params[param_sensor_kind] = one_int();
        } else if (key == "param9") {
            d.params[9] = one_int();
        } else if (key == "param10") {
            d.params[10] = one_int();
        } else if (key == "nom") {
            auto v = ints();
            if (v.size() != 4)
                throw source_error(where, "nom: x y (horizontal) right y (vertical)");
            d.params[param_name_x] = v[0];
            d.params[param_name_y] = v[1];
            d.params[param_name_v_right] = v[2];
            d.params[param_name_v_y] = v[3];
        } else if (key == "menu") {
            cur->menu_flag = one_int();
        } else if (key == "connexions") {
            auto v = ints();
            if (v.size() > 17) throw source_error(where, "more than 17 connections");
            d.connection_list.fill(0);
            std::copy(v.begin(), v.end(), d.connection_list.begin());
        } else if (key == "bornes") {
            for (auto& b : d.terminal_labels)
                b = "  ";
            for (const auto& t : tokens(value, where)) {
                const auto eq = t.find('=');
                if (eq == std::string::npos) throw source_error(where, "expected POSITION=LABEL");
                const int p = parse_int(t.substr(0, eq), where);
                if (p < 0 || p > 16) throw source_error(where, "position outside 0..16");
                check_length(t.substr(eq + 1), 2, "terminal label", where);
                d.terminal_labels[p] = field_from_bytes(t.substr(eq + 1));
            }
        } else if (key.size() == 6 && key.rfind("texte", 0) == 0 && key[5] >= '1' &&
                   key[5] <= '4') {
            const int i = key[5] - '1';
            auto t = tokens(value, where);
            if (t.size() != 3 && t.size() != 4) throw source_error(where, "texteN: TEXT X Y [P0]");
            check_length(t[0], 10, "symbol text", where);
            d.texts[i] = field_from_bytes(t[0]);
            d.text_places[i][1] = parse_float(t[1], where);
            d.text_places[i][2] = parse_float(t[2], where);
            d.text_places[i][0] = t.size() == 4 ? parse_float(t[3], where) : 0.0f;
        } else if (key == "repos" || key == "actif" || key == "actif2") {
            const int s = key == "repos" ? 0 : key == "actif" ? 1 : 2;
            if (value.empty()) {
                d.sets[s] = drawing_set{};
                set = &d.sets[s];
                counts[0] = counts[1] = counts[2] = 0;
            } else if (value == "= repos" || value == "= actif") {
                d.sets[s] = d.sets[value == "= repos" ? 0 : 1];
            } else {
                throw source_error(where, key + ": nothing, \"= repos\" or \"= actif\" expected");
            }
        } else if (key == "aide" || key == "simulation") {
            auto t = text_value(value, where);
            check_length(t, help_text_length, key, where);
            (key == "aide" ? cur->help.description : cur->help.behaviour) = field_from_bytes(t);
        } else {
            throw source_error(where, "unknown key: " + key);
        }
    }
    return src;
}

struct compiled {
    record_file sym{symbol_record_length};
    record_file aid{help_record_length};
    library_menu_file menu;
};

compiled compile(const source& src) {
    compiled out;
    if (src.entries.empty()) throw std::runtime_error("the library has no symbol");
    std::map<int, entry> entries = src.entries;
    // The library ends at its first "FIN" record; add one after the last entry if needed.
    const bool has_end = std::any_of(entries.begin(), entries.end(),
                                     [](const auto& e) { return is_end_record(e.second.def); });
    if (!has_end) {
        const int last = entries.rbegin()->first;
        if (last + 1 >= library_max_records)
            throw std::runtime_error("no room for the end record after entry " +
                                     std::to_string(last));
        entry end;
        end.def.description = fit_fixed("FIN", 30);
        entries[last + 1] = end;
    }
    const int last = entries.rbegin()->first;
    for (int k = 0; k <= last; ++k) {
        auto it = entries.find(k);
        const entry e = it != entries.end() ? it->second : entry{};
        out.sym.write(k + 1, encode_symbol(e.def));
        out.aid.write(k + 1, encode_help(e.help));
    }
    out.menu = src.menu;
    out.menu.section_count = src.section_count.value_or(src.section_lines);
    for (const auto& [k, e] : entries) {
        if (k >= menu_enable_slots) continue;
        out.menu.enable_flags[k] = e.menu_flag.value_or(is_end_record(e.def) ? 0 : 1);
    }
    for (const auto& [k, f] : src.extra_flags)
        out.menu.enable_flags[k] = f;
    return out;
}

// ---- the dump ---------------------------------------------------------------------------

std::string raw_help_field(const bytes& rec, std::size_t offset) {
    std::string b(rec.begin() + offset, rec.begin() + offset + help_text_length);
    while (!b.empty() && b.back() == ' ')
        b.pop_back();
    return b;
}

template <std::size_t N> int used_slots(const std::array<std::array<float, 5>, N>& grid) {
    int n = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (std::any_of(grid[i].begin(), grid[i].end(), nonzero_bits)) n = static_cast<int>(i) + 1;
    return n;
}

void dump_set(std::ostream& os, const char* name, const drawing_set& s) {
    const int nr = used_slots(s.rectangles), na = used_slots(s.arcs), nl = used_slots(s.lines);
    os << name << ":\n";
    for (int i = 0; i < nr; ++i) {
        const auto& r = s.rectangles[i];
        os << "  rect " << format_float(r[0]) << ' ' << format_float(r[1]) << ' '
           << format_float(r[2]) << ' ' << format_float(r[3]);
        if (nonzero_bits(r[4])) os << ' ' << format_float(r[4]);
        os << '\n';
    }
    for (int i = 0; i < na; ++i) {
        const auto& a = s.arcs[i];
        const bool circle = !nonzero_bits(a[3]) && !nonzero_bits(a[4]);
        os << (circle ? "  cercle " : "  arc ") << format_float(a[0]) << ' ' << format_float(a[1])
           << ' ' << format_float(a[2]);
        if (!circle) os << ' ' << format_angle(a[3]) << ' ' << format_angle(a[4]);
        os << '\n';
    }
    for (int i = 0; i < nl; ++i) {
        const auto& l = s.lines[i];
        os << "  ligne " << format_float(l[0]) << ' ' << format_float(l[1]) << ' '
           << format_float(l[2]) << ' ' << format_float(l[3]);
        if (nonzero_bits(l[4])) os << ' ' << format_float(l[4]);
        os << '\n';
    }
}

void dump_entry(std::ostream& os, int k, const symbol_definition& d, const symbol_help* help,
                const library_menu_file* menu) {
    os << "[symbole " << k << "]\n";
    os << "description: " << quote(stored(d.description, 30)) << '\n';
    int np = 0;
    for (int i = 0; i < 11; ++i)
        if (!stored(d.name_prefixes[i], 2).empty()) np = i + 1;
    if (np > 0) {
        os << "prefixes:";
        for (int i = 0; i < np; ++i)
            os << ' ' << quote(stored(d.name_prefixes[i], 2));
        os << '\n';
    }
    os << "mode: " << d.behaviour_mode << "\nsous_type: " << d.sub_kind << '\n';
    if (d.default_preset) os << "preset: " << d.default_preset << '\n';
    const auto& p = d.params;
    if (p[param_rated_voltage]) os << "tension: " << p[param_rated_voltage] << '\n';
    if (p[param_current_kind]) os << "courant: " << p[param_current_kind] << '\n';
    if (p[param_sensor_kind]) os << "capteur: " << p[param_sensor_kind] << '\n';
    if (p[param_macro_index]) os << "macro: " << p[param_macro_index] << '\n';
    os << "section: " << p[param_library_section] << '\n';
    if (p[1] || p[2] || p[4] || p[5])
        os << "nom: " << p[1] << ' ' << p[2] << ' ' << p[4] << ' ' << p[5] << '\n';
    if (p[9]) os << "param9: " << p[9] << '\n';
    if (p[10]) os << "param10: " << p[10] << '\n';
    if (menu && k < menu_enable_slots) os << "menu: " << menu->enable_flags[k] << '\n';
    int nc = 0;
    for (int i = 0; i < 17; ++i)
        if (d.connection_list[i]) nc = i + 1;
    if (nc > 0) {
        os << "connexions:";
        for (int i = 0; i < nc; ++i)
            os << ' ' << d.connection_list[i];
        os << '\n';
    }
    std::string labels;
    for (int i = 0; i < 17; ++i) {
        const std::string b = stored(d.terminal_labels[i], 2);
        if (!b.empty()) labels += ' ' + std::to_string(i) + '=' + quote(b);
    }
    if (!labels.empty()) os << "bornes:" << labels << '\n';
    for (int i = 0; i < 4; ++i) {
        const std::string t = stored(d.texts[i], 10);
        const auto& pl = d.text_places[i];
        if (t.empty() && !nonzero_bits(pl[0]) && !nonzero_bits(pl[1]) && !nonzero_bits(pl[2]))
            continue;
        os << "texte" << i + 1 << ": " << quote(t) << ' ' << format_float(pl[1]) << ' '
           << format_float(pl[2]);
        if (nonzero_bits(pl[0])) os << ' ' << format_float(pl[0]);
        os << '\n';
    }
    dump_set(os, "repos", d.sets[0]);
    dump_set(os, "actif", d.sets[1]);
    dump_set(os, "actif2", d.sets[2]);
    if (help) {
        os << "aide: " << quote(help->description) << '\n';
        os << "simulation: " << quote(help->behaviour) << '\n';
    }
    os << '\n';
}

int dump(const fs::path& lib, const std::optional<fs::path>& aid_path,
         const std::optional<fs::path>& menu_path, std::ostream& os) {
    const record_file sym = record_file::load(lib, symbol_record_length);
    std::optional<record_file> aid;
    if (aid_path) aid = record_file::load(*aid_path, help_record_length);
    std::optional<library_menu_file> menu;
    if (menu_path) menu = decode_menu(record_file::load(*menu_path, menu_record_length).read(1));

    os << "# Bibliothèque de symboles : " << lib.filename().string() << "\n\n";
    const int n = static_cast<int>(std::min<std::int64_t>(sym.record_count(), library_max_records));
    if (menu) {
        os << "[menu]\nnombre: " << menu->section_count << '\n';
        int used = 0;
        for (int s = 0; s < menu_section_slots; ++s) {
            bool any = !stored(menu->captions[s], 20).empty();
            for (const auto& c : menu->codes[s])
                any |= !stored(c, 3).empty();
            if (any) used = s + 1;
        }
        for (int s = 0; s < used; ++s) {
            os << "section: " << quote(stored(menu->captions[s], 20));
            int nc = 0;
            for (int j = 0; j < menu_code_slots; ++j)
                if (!stored(menu->codes[s][j], 3).empty()) nc = j + 1;
            for (int j = 0; j < nc; ++j)
                os << ' ' << quote(stored(menu->codes[s][j], 3));
            os << '\n';
        }
        std::string extra;
        for (int k = n; k < menu_enable_slots; ++k)
            if (menu->enable_flags[k])
                extra += ' ' + std::to_string(k) + '=' + std::to_string(menu->enable_flags[k]);
        if (!extra.empty()) os << "drapeaux:" << extra << '\n';
        os << '\n';
    }
    for (int k = 0; k < n; ++k) {
        const symbol_definition d = read_symbol(sym, k + 1);
        std::optional<symbol_help> h;
        if (aid) {
            const bytes rec = aid->read(k + 1);
            h = symbol_help{raw_help_field(rec, 0), raw_help_field(rec, help_text_length)};
        }
        dump_entry(os, k, d, h ? &*h : nullptr, menu ? &*menu : nullptr);
        // Records after the end record are kept too, so that the dump compiles back to the
        // same file; trazel never reads them.
    }
    return 0;
}

void write_outputs(const compiled& c, const fs::path& sym, const std::optional<fs::path>& aid,
                   const std::vector<fs::path>& menus) {
    c.sym.save(sym);
    if (aid) c.aid.save(*aid);
    for (const auto& m : menus) {
        fs::create_directories(m.parent_path());
        write_menu(m, c.menu);
    }
}

void write_empty_custom(const fs::path& out) {
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    write_syp(out, make_end_record());
}

int usage() {
    std::cerr << "usage: pelor-library compile SOURCE HOME [COURSE...]\n"
                 "       pelor-library build SOURCE SYM [AID [MENU]]\n"
                 "       pelor-library dump LIBRARY [--aide FILE.aid] [--menu bibli.su] [-o OUT]\n"
                 "       pelor-library empty OUT.sym\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    try {
        const std::string& cmd = args[0];
        if (cmd == "compile" && args.size() >= 3) {
            const compiled c = compile(parse_source(args[1]));
            const fs::path home = args[2];
            fs::create_directories(home / "perso");
            std::vector<fs::path> menus;
            for (std::size_t i = 3; i < args.size(); ++i)
                menus.push_back(home / args[i] / "bibli.su");
            write_outputs(c, home / "biblio.sym", home / "biblio1.aid", menus);
            write_empty_custom(home / "perso" / "bibliop.sym");
            return 0;
        }
        if (cmd == "build" && args.size() >= 3 && args.size() <= 5) {
            const compiled c = compile(parse_source(args[1]));
            std::optional<fs::path> aid;
            if (args.size() >= 4) aid = fs::path(args[3]);
            std::vector<fs::path> menus;
            if (args.size() == 5) menus.push_back(args[4]);
            write_outputs(c, args[2], aid, menus);
            return 0;
        }
        if (cmd == "dump" && args.size() >= 2) {
            std::optional<fs::path> aid, menu, out;
            for (std::size_t i = 2; i < args.size(); ++i) {
                if (i + 1 >= args.size()) return usage();
                if (args[i] == "--aide")
                    aid = fs::path(args[++i]);
                else if (args[i] == "--menu")
                    menu = fs::path(args[++i]);
                else if (args[i] == "-o")
                    out = fs::path(args[++i]);
                else
                    return usage();
            }
            if (out) {
                std::ostringstream os;
                dump(args[1], aid, menu, os);
                const std::string s = os.str();
                write_file_atomic(*out, std::vector<std::uint8_t>(s.begin(), s.end()));
                return 0;
            }
            return dump(args[1], aid, menu, std::cout);
        }
        if (cmd == "empty" && args.size() == 2) {
            write_empty_custom(args[1]);
            return 0;
        }
        return usage();
    } catch (const std::exception& e) {
        std::cerr << "pelor-library: " << e.what() << '\n';
        return 1;
    }
}
