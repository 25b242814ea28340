// pelor-data: compiles the readable sources of data/ into the files the programs read.
//
//   pelor-data messages SOURCE.txt OUT.rst   message file (UTF-8 source -> Windows-1252)
//   pelor-data macros SOURCE.txt OUT.mac     black-box models
//   pelor-data course SOURCE.txt OUTDIR      a course's descrip.men
//   pelor-data text SOURCE.txt OUT           a text file (UTF-8 -> Windows-1252, CR LF)
//   pelor-data exercises SOURCEDIR OUTDIR    a course's exercise collection: SOURCEDIR holds
//                                            one folder per exercise, "NN-name", each with
//                                            depart.json (the pupil's starting schematic,
//                                            its title block giving title and statement),
//                                            solution.json and scenario.txt (the solution
//                                            ships as the exercise's exercice.kNN)

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/record_file.h"
#include "document/course.h"
#include "document/exercise_collection.h"
#include "document/macro_table.h"
#include "document/schematic_json.h"
#include "teaching/scenario.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace pelor;

namespace {

struct source_error : std::runtime_error {
    source_error(const fs::path& file, int line, const std::string& what)
        : std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what) {}
};

std::vector<std::string> read_lines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot open");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Every character must exist in Windows-1252, or the program would show '?'.
void check_encodable(const fs::path& file, int line_no, const std::string& text) {
    const std::string back = cp1252_to_utf8(utf8_to_cp1252(text));
    if (back != text) throw source_error(file, line_no, "character outside Windows-1252: " + text);
}

int compile_messages(const fs::path& src, const fs::path& out) {
    const auto lines = read_lines(src);
    std::string result;
    std::set<long> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("ID_", 0) != 0) {
            if (!trim(l).empty() && l[0] != '#')
                throw source_error(src, static_cast<int>(i + 1),
                                   "stray line (comments start with #)");
            continue;
        }
        long id = 0;
        try {
            id = std::stol(l.substr(3));
        } catch (...) {
            throw source_error(src, static_cast<int>(i + 1), "key without a number");
        }
        if (!seen.insert(id).second)
            throw source_error(src, static_cast<int>(i + 1),
                               "duplicate message " + std::to_string(id));
        if (i + 1 >= lines.size())
            throw source_error(src, static_cast<int>(i + 1), "key without a text line");
        const std::string& text = lines[++i];
        check_encodable(src, static_cast<int>(i + 1), text);
        result += "ID_" + std::to_string(id) + "\r\n" + utf8_to_cp1252(text) + "\r\n";
    }
    write_file_atomic(out, std::vector<std::uint8_t>(result.begin(), result.end()));
    return 0;
}

std::string value_after(const std::string& line, const std::string& key) {
    return trim(line.substr(key.size()));
}

int compile_macros(const fs::path& src, const fs::path& out) {
    const auto lines = read_lines(src);
    std::vector<macro_model> models;
    macro_model cur;
    bool open = false;
    int cell_symbol = -1, rangc = 0;
    std::map<std::pair<int, int>, std::pair<int, int>> cells;
    auto finish = [&](int line_no) {
        if (!open) return;
        if (cur.columns < 1 || cur.columns > 2 || cur.rows < 1 || cur.rows > 13)
            throw source_error(src, line_no, "model size out of range (2 columns, 1 to 13 rows)");
        if (utf8_length(cur.name) > 20)
            throw source_error(src, line_no, "name longer than 20 characters");
        for (int r = 0; r < cur.rows; ++r)
            for (int c = 0; c < cur.columns; ++c) {
                auto it = cells.find({r, c});
                const int sym = it != cells.end() ? it->second.first : cell_symbol;
                const int val = it != cells.end() ? it->second.second : rangc;
                if (sym < 0) throw source_error(src, line_no, "cell without a symbol");
                cur.cells[r * 2 + c] = static_cast<std::int16_t>(sym + 1);
                cur.cells[26 + r * 2 + c] = static_cast<std::int16_t>(val);
            }
        models.push_back(cur);
        open = false;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string l = trim(lines[i]);
        const int n = static_cast<int>(i + 1);
        if (l.empty() || l[0] == '#') continue;
        if (l.rfind("modele:", 0) == 0) {
            finish(n);
            cur = macro_model{};
            cur.name = value_after(l, "modele:");
            check_encodable(src, n, cur.name);
            cell_symbol = -1;
            rangc = 0;
            cells.clear();
            open = true;
        } else if (!open) {
            throw source_error(src, n, "line outside a model");
        } else if (l.rfind("colonnes:", 0) == 0) {
            cur.columns = std::stoi(value_after(l, "colonnes:"));
        } else if (l.rfind("lignes:", 0) == 0) {
            cur.rows = std::stoi(value_after(l, "lignes:"));
        } else if (l.rfind("symbole:", 0) == 0) {
            cell_symbol = std::stoi(value_after(l, "symbole:"));
        } else if (l.rfind("rangc:", 0) == 0) {
            rangc = std::stoi(value_after(l, "rangc:"));
        } else if (l.rfind("cellule:", 0) == 0) {
            std::istringstream ss(value_after(l, "cellule:"));
            int r, c, sym, val;
            if (!(ss >> r >> c >> sym >> val) || r < 0 || r > 12 || c < 0 || c > 1)
                throw source_error(src, n, "expected: cellule: ROW COLUMN SYMBOL RANGC");
            cells[{r, c}] = {sym, val};
        } else {
            throw source_error(src, n, "unknown line: " + l);
        }
    }
    finish(static_cast<int>(lines.size()));
    if (models.size() >= static_cast<std::size_t>(macro_count))
        throw std::runtime_error("too many models (at most 99)");
    record_file f(macro_record_length);
    int k = 1;
    for (const auto& m : models)
        f.write(k++, encode_macro(m));
    macro_model end;
    end.end_mark = macro_end_mark;
    f.write(k, encode_macro(end));
    f.save(out);
    return 0;
}

int compile_course(const fs::path& src, const fs::path& outdir) {
    course_description d;
    int line_no = 0;
    for (const auto& raw : read_lines(src)) {
        ++line_no;
        const std::string l = trim(raw);
        if (l.empty() || l[0] == '#') continue;
        if (l.rfind("type:", 0) == 0)
            d.kind = value_after(l, "type:");
        else if (l.rfind("nom:", 0) == 0)
            d.name = value_after(l, "nom:");
        else
            throw source_error(src, line_no, "unknown line: " + l);
        check_encodable(src, line_no, l);
    }
    if (d.name.empty()) throw std::runtime_error(src.string() + ": the course has no name");
    fs::create_directories(outdir);
    write_course_description(outdir, d);
    return 0;
}

int compile_text(const fs::path& src, const fs::path& out) {
    std::string result;
    int line_no = 0;
    for (const auto& l : read_lines(src)) {
        check_encodable(src, ++line_no, l);
        result += utf8_to_cp1252(l) + "\r\n";
    }
    write_file_atomic(out, std::vector<std::uint8_t>(result.begin(), result.end()));
    return 0;
}

std::string read_text(const fs::path& file) {
    const bytes b = read_whole_file(file);
    return std::string(b.begin(), b.end());
}

schematic read_json_source(const fs::path& file) {
    try {
        return read_schematic_json(read_text(file));
    } catch (const json_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

int compile_exercises(const fs::path& src, const fs::path& outdir) {
    std::vector<fs::path> folders;
    for (const auto& e : fs::directory_iterator(src))
        if (e.is_directory()) folders.push_back(e.path());
    std::sort(folders.begin(), folders.end());
    fs::create_directories(outdir);
    // The collection is made anew: what an earlier build wrote goes first.
    for (const auto& e : fs::directory_iterator(outdir)) {
        const std::string name = cp1252_lower(e.path().filename().string());
        if (name.rfind("exercice.", 0) == 0) fs::remove(e.path());
    }
    int n = 0;
    for (const auto& folder : folders) {
        ++n;
        const std::string name = folder.filename().string();
        if (name.size() < 3 || std::stoi("0" + name.substr(0, 2)) != n || name[2] != '-')
            throw std::runtime_error(folder.string() + ": expected the folder of exercise " +
                                     std::to_string(n) + " (\"" + exercise_number_suffix(n) +
                                     "-...\")");
        schematic start = read_json_source(folder / "depart.json");
        if (trim(start.title.title).empty())
            throw std::runtime_error((folder / "depart.json").string() +
                                     ": the title block has no title (the exercise's title)");
        // The solution must read too: a broken solution is found at build time. It ships
        // with the course, for the teacher.
        const schematic solution = read_json_source(folder / "solution.json");
        std::optional<std::string> scenario;
        if (fs::exists(folder / "scenario.txt")) {
            scenario = read_text(folder / "scenario.txt");
            try {
                parse_scenario(*scenario);
            } catch (const scenario_error& e) {
                throw std::runtime_error((folder / "scenario.txt").string() + ": " + e.what());
            }
        }
        save_exercise(outdir, n, start, scenario);
        save_solution(outdir, n, solution);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pelor-data messages|macros|course|text|exercises SOURCE OUT\n";
        return 2;
    }
    const std::string cmd = argv[1];
    try {
        if (cmd == "messages") return compile_messages(argv[2], argv[3]);
        if (cmd == "macros") return compile_macros(argv[2], argv[3]);
        if (cmd == "course") return compile_course(argv[2], argv[3]);
        if (cmd == "text") return compile_text(argv[2], argv[3]);
        if (cmd == "exercises") return compile_exercises(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "pelor-data: " << e.what() << '\n';
        return 1;
    }
    std::cerr << "pelor-data: unknown command " << cmd << '\n';
    return 2;
}
