// Writes the seed corpora of the fuzz targets from the shipped data: the courses' exercises
// (JSON schematics and their scenarios) and the files of a program home the build assembled
// (message file, libraries, menu, help, models, preferences, course descriptions).
//
//   fuzz_make_seeds HOME DATA CORPUS
//
// HOME is a built program home, DATA the data/ folder of the sources, CORPUS fuzz/corpus.
// Seeds are cut to a few records each, so that the corpus stays small.

#include "simulator_input.h"

#include "common/codepage.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "document/chronogram_file.h"
#include "document/schematic_file.h"
#include "document/schematic_json.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "teaching/scenario.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace pelor;
using namespace pelor::fuzz;

namespace {

// Root of the corpus, set from the third argument in main before any seed is written; each target
// gets its own subfolder under it.
fs::path corpus;

// Writes one seed as corpus/target/name and creates the target's folder on first use; a later seed
// with the same name replaces it.
void seed(const std::string& target, const std::string& name, const bytes& data) {
    const fs::path dir = corpus / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

bytes text_bytes(std::string_view t) {
    return bytes(t.begin(), t.end());
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Up to n bytes from offset from, clamped to the end: for 100 bytes, from 90 and n 20 give bytes
// 90..99, and any from at or past the end gives nothing.
bytes slice(const bytes& b, std::size_t from, std::size_t n) {
    if (from >= b.size()) return {};
    return bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
                 b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), from + n)));
}

// Appends v low byte first and keeps only its low 16 bits: 0x1234 gives 0x34 then 0x12.
void put_u16(bytes& out, std::size_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The family container of the schematic_family and exercise_collection targets.
bytes family_container(const family_image& img) {
    // Layout: one byte with bit k set when side k is present, then each present side in bit order
    // as a 16-bit length and its bytes, cut to 65535 so the length fits; sides 0 and 2 give a
    // first byte of 5.
    bytes out;
    int present = 0;
    for (int k = 0; k < side_file_count; ++k)
        if (img.sides[static_cast<std::size_t>(k)]) present |= 1 << k;
    out.push_back(static_cast<std::uint8_t>(present));
    for (const auto& side : img.sides)
        if (side) {
            const bytes b = slice(*side, 0, 65535);
            put_u16(out, b.size());
            out.insert(out.end(), b.begin(), b.end());
        }
    return out;
}

// One exercise folder: its start and solution schematics, and its scenario text, which stays empty
// when the folder has no scenario.txt.
struct exercise {
    std::string name;
    schematic start, solution;
    std::string scenario;
};

std::vector<exercise> course_exercises(const fs::path& data) {
    std::vector<exercise> out;
    std::vector<fs::path> dirs;
    for (const auto& course : fs::directory_iterator(data / "courses"))
        if (fs::is_directory(course.path() / "exercices"))
            for (const auto& e : fs::directory_iterator(course.path() / "exercices"))
                dirs.push_back(e.path());
    // Directory order is unspecified, so sorting keeps the seed names, and which exercises get
    // family seeds, the same on every run.
    std::sort(dirs.begin(), dirs.end());
    for (const fs::path& d : dirs) {
        exercise e;
        e.name = d.filename().string();
        e.start = read_schematic_json(read_text(d / "depart.json"));
        e.solution = read_schematic_json(read_text(d / "solution.json"));
        if (fs::exists(d / "scenario.txt")) e.scenario = read_text(d / "scenario.txt");
        out.push_back(std::move(e));
    }
    return out;
}

// A shipped circuit as the simulator target's input, its scenario as the actions.
bytes circuit_seed(const schematic& s, const std::string& scenario,
                   const std::vector<symbol_definition>& table) {
    // Renumbering is asked for, so the wires' equipotentials, all written as 0 here, are not kept.
    circuit_input c;
    c.renumber = true;
    // Maps each instance to the index of its first cell; try_emplace keeps the first, so a
    // conductor end on a shared instance joins that cell.
    std::map<int, int> cell_of_instance;
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < 15; ++col)
            for (int r = 0; r < 10; ++r) {
                const cell& x = s.at(f, col, r);
                // Skips empty cells (negative symbol) and symbols past 200, and takes no cell past
                // the 255th, the most write_circuit_input keeps.
                if (x.symbol < 0 || x.symbol > 200 || c.cells.size() >= 255) continue;
                circuit_input::placed_cell p;
                p.folio = f;
                p.column = col;
                p.row = r;
                p.symbol = x.symbol;
                // Only orientation 1 survives; any other value becomes 0, since the reader takes
                // just the low bit.
                p.orientation = x.orientation == 1 ? 1 : 0;
                p.instance = x.instance;
                p.name = trim(x.functional_name);
                p.preset = x.preset;
                // The cell's values 1..8 go to values 0..7; entry 0 is not carried.
                for (int k = 0; k < 8; ++k)
                    p.values[static_cast<std::size_t>(k)] =
                        x.cell_values[static_cast<std::size_t>(k + 1)];
                cell_of_instance.try_emplace(x.instance, static_cast<int>(c.cells.size()));
                c.cells.push_back(p);
            }
    // Conductors sit in rows 1..conductor_count; one whose start or end instance has no kept cell
    // is dropped, not pointed at a wrong cell.
    for (int i = 1; i <= s.conductor_count; ++i) {
        const conductor& k = s.conductor_table[static_cast<std::size_t>(i)];
        const auto a = cell_of_instance.find(static_cast<int>(k.start_instance));
        const auto b = cell_of_instance.find(static_cast<int>(k.end_instance));
        if (a == cell_of_instance.end() || b == cell_of_instance.end()) continue;
        c.wires.push_back({a->second, static_cast<int>(k.start_point), b->second,
                           static_cast<int>(k.end_point), 0});
    }
    // The cell an operator's step acts on: the first of that name that can be operated.
    auto operated = [&](const std::string& name) {
        // Returns the first name match whose behaviour mode is 0, 11 or 13, else the first match
        // of any mode, else -1, so that step is skipped.
        int any = -1;
        for (std::size_t k = 0; k < c.cells.size(); ++k) {
            if (name_key(c.cells[k].name) != name) continue;
            const int mode = table[static_cast<std::size_t>(c.cells[k].symbol)].behaviour_mode;
            if (mode == 0 || mode == 11 || mode == 13) return static_cast<int>(k);
            if (any < 0) any = static_cast<int>(k);
        }
        return any;
    };
    if (!scenario.empty())
        for (const scenario_step& st : parse_scenario(scenario)) {
            const std::string& v = st.verb();
            // A third word right sets the action's b to 1, else 0; pressure uses that third word
            // as its value instead.
            const bool right = st.words.size() > 2 && st.words[2] == "right";
            if (v == "press" || v == "release" || v == "click" || v == "pressure") {
                const component_target t = parse_target(st, 1);
                const int k = operated(t.name);
                if (k < 0) continue;
                if (v == "pressure")
                    c.actions.push_back({circuit_input::pressure, k, std::stoi(st.words[2])});
                else
                    c.actions.push_back({v == "press"     ? circuit_input::press
                                         : v == "release" ? circuit_input::release
                                                          : circuit_input::click,
                                         k, right ? 1 : 0});
            } else if (v == "tick") {
                // Splits a tick count into actions of at most 8 ticks, each storing its count less
                // one: tick 20 gives 7, 7 and 3, and a bare tick gives one action of 0.
                for (int n = st.words.size() > 1 ? std::stoi(st.words[1]) : 1; n > 0; n -= 8)
                    c.actions.push_back({circuit_input::tick, std::min(n, 8) - 1, 0});
            } else if (v == "temperature") {
                // Both numbers are stored as read; the writer adds 20 to the second, and the
                // reader's -20..60 range takes it off again.
                c.actions.push_back(
                    {circuit_input::temperature, std::stoi(st.words[1]), std::stoi(st.words[2])});
            } else if (v == "answer") {
                c.actions.push_back({circuit_input::answer, st.words[1] == "yes" ? 1 : 0, 0});
            }
        }
    c.actions.push_back({circuit_input::blink, 0, 1});
    c.actions.push_back({circuit_input::leave_and_enter, 0, 0});
    return write_circuit_input(c);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: fuzz_make_seeds HOME DATA CORPUS\n";
        return 2;
    }
    const fs::path home = argv[1], data = argv[2];
    corpus = argv[3];
    // Its symbol table is used by circuit_seed's choice of operated cells and gives the two
    // symbols written into the glyphor seed below.
    const trazel_library lib = load_trazel_library(home, home / "Initiation");

    // Courses: schematics in JSON and as files, scenarios, simulated circuits.
    const auto exercises = course_exercises(data);
    // Each exercise gives a scenario seed, which is an empty file when there is no scenario, and a
    // simulator seed built from its solution.
    for (const exercise& e : exercises) {
        seed("scenario", e.name + ".txt", text_bytes(e.scenario));
        seed("simulator", e.name, circuit_seed(e.solution, e.scenario, lib.table));
    }
    int n = 0;
    for (const exercise& e : exercises) {
        // A few of them in full: a family is some thirty kilobytes.
        if (n++ % 4 != 0) continue;
        schematic s = e.solution;
        const family_image img = encode_family(s);
        bytes container = family_container(img);
        container.insert(container.end(), img.main.begin(), img.main.end());
        container[0] |= 0x80; // the JSON form checked too
        seed("schematic_family", e.name, container);
        seed("schematic_json", e.name + ".json", text_bytes(schematic_json(e.solution)));
    }
    // A hand-written schematic with one cell, one conductor and one text, so each of the three
    // JSON arrays is seeded whatever the exercises hold.
    seed("schematic_json", "minimal.json",
         text_bytes(R"({"cells":[{"folio":0,"column":1,"row":2,"symbol":3,"orientation":1,)"
                    R"("functional_name":"KM1"}],"conductors":[{"number":1,"start":[0,1,1],)"
                    R"("end":[0,1,2]}],"texts":[{"index":1,"text":"Note","position":[1,2]}]})"));

    // The first exercise of a course folder: two headers, its record, its side files.
    {
        // Container: the exercise number byte, a 16-bit length with up to two 1076-byte header
        // records, a family container for a default family_image, then one document record.
        const fs::path course = home / "Initiation";
        const bytes tx = read_whole_file(course / "exercice.tx");
        const bytes ex = read_whole_file(course / "exercice.ex");
        family_image sides;
        bytes container;
        container.push_back(1); // exercise 1
        const bytes headers = slice(tx, 0, 2 * 1076);
        put_u16(container, headers.size());
        container.insert(container.end(), headers.begin(), headers.end());
        const bytes rest = family_container(sides);
        container.insert(container.end(), rest.begin(), rest.end());
        const bytes record = slice(ex, 0, document_record_length);
        container.insert(container.end(), record.begin(), record.end());
        seed("exercise_collection", "initiation-1", container);
    }

    // Files of the home.
    const std::string messages = read_text(home / "texte.rst");
    for (const auto& [name, from, length] :
         {std::tuple{"start", std::size_t{0}, std::size_t{3000}},
          std::tuple{"middle", messages.size() / 2, std::size_t{3000}}}) {
        bytes b;
        put_u16(b, 1);
        put_u16(b, last_trazel_message);
        const std::string part = messages.substr(std::min(from, messages.size()), length);
        b.insert(b.end(), part.begin(), part.end());
        seed("message_table", name, b);
    }
    const bytes library = read_whole_file(home / "biblio.sym");
    // Windows of up to three records from records 0, 12, 40, 77 and 120, each after a 0 byte;
    // symbol_syp takes each window's first record after the byte k % 5, which is 0, 2, 0, 2, 0.
    for (std::size_t k : {0, 12, 40, 77, 120}) {
        bytes b{0};
        const bytes records = slice(library, k * symbol_record_length, 3 * symbol_record_length);
        b.insert(b.end(), records.begin(), records.end());
        seed("symbol_library", "biblio-" + std::to_string(k), b);
        seed("symbol_syp", "symbol-" + std::to_string(k), [&] {
            bytes s{static_cast<std::uint8_t>(k % 5)};
            const bytes r = slice(library, k * symbol_record_length, symbol_record_length);
            s.insert(s.end(), r.begin(), r.end());
            return s;
        }());
    }
    {
        bytes custom{1};
        const bytes perso = read_whole_file(home / "perso" / "bibliop.sym");
        custom.insert(custom.end(), perso.begin(), perso.end());
        seed("symbol_library", "bibliop", custom);
        seed("glyphor_library", "empty", perso);
        // Records 1 and 2 hold shipped symbols 3 and 20, and record 3 holds the end record.
        record_file two(symbol_record_length);
        write_symbol(two, 1, lib.table[3]);
        write_symbol(two, 2, lib.table[20]);
        write_symbol(two, 3, make_end_record());
        seed("glyphor_library", "two-symbols", two.contents());
    }
    for (const char* course : {"Initiation", "Evaluation"}) {
        seed("library_menu", course, read_whole_file(resolve_nocase(home / course, "bibli.su")));
        seed("course_description", course,
             read_whole_file(resolve_nocase(home / course, "descrip.men")));
    }
    const bytes help = read_whole_file(home / "biblio1.aid");
    for (std::size_t k : {1, 30}) {
        // Two windows of up to two help records, from records 1 and 30, each after the byte 8.
        bytes b{static_cast<std::uint8_t>(8)};
        const bytes records = slice(help, k * help_record_length, 2 * help_record_length);
        b.insert(b.end(), records.begin(), records.end());
        seed("symbol_help", "biblio1-" + std::to_string(k), b);
    }
    seed("macro_table", "Macrocop", read_whole_file(home / "Macrocop.mac"));
    {
        const std::string ini = read_text(data / "pelor.ini");
        bytes b{0};
        b.insert(b.end(), ini.begin(), ini.end());
        seed("preferences", "shipped", b);
        b[0] = 1;
        seed("preferences", "named", b);
    }
    {
        // Traces fill slots 1 and 2 and every later slot up to max_traces is an empty trace, which
        // is the packed shape the chronogram target checks; the second trace has its own instance,
        // name, empty label and kind 0.
        record_file chr(chronogram_record_length);
        trace a;
        a.folio = 1;
        a.column = 4;
        a.row = 2;
        a.instance = 12;
        a.name = "KM1";
        a.label = "(13-14)";
        a.level = 1;
        a.kind = 2;
        trace b = a;
        b.instance = 3;
        b.name = "S1";
        b.label = "";
        b.kind = 0;
        chr.write(1, encode_trace(a));
        chr.write(2, encode_trace(b));
        for (int k = 3; k <= max_traces; ++k)
            chr.write(k, encode_trace(trace{}));
        seed("chronogram_file", "two-traces", chr.contents());
    }
    std::cout << "seeds written to " << corpus.string() << '\n';
    return 0;
}
