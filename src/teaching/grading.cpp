#include "teaching/grading.h"

#include "common/codepage.h"
#include "common/record_file.h"
#include "document/custom_symbols.h"
#include "document/schematic_file.h"
#include "document/schematic_json.h"

#include <algorithm>
#include <system_error>

namespace pelor {

namespace fs = std::filesystem;

namespace {

bool schematic_extension(const fs::path& p) {
    std::string e = p.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e == ".sch" || e == ".exo";
}

} // namespace

std::vector<fs::path> schematic_files(const std::vector<fs::path>& inputs) {
    std::vector<fs::path> out;
    for (const fs::path& in : inputs) {
        std::error_code ec;
        if (!fs::is_directory(in, ec)) {
            out.push_back(in); // a missing or odd file is reported when it is read
            continue;
        }
        std::vector<fs::path> found;
        for (fs::recursive_directory_iterator
                 it(in, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && schematic_extension(it->path()))
                found.push_back(it->path());
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

graded_file grade_file(const fs::path& file, const std::vector<scenario_step>& steps,
                       const std::vector<symbol_definition>& library,
                       const message_table& messages) {
    graded_file g;
    g.file = file;
    schematic s;
    try {
        if (is_json_file(file)) {
            // A schematic kept as text (the JSON of `trazel-cli dump`), given by name.
            const bytes text = read_whole_file(file);
            s = read_schematic_json(
                std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        } else {
            read_report report;
            s = read_schematic(file, report);
        }
    } catch (const std::exception& e) {
        g.readable = false;
        g.error = e.what();
        return g;
    }
    const std::string name = trim(s.title.name), first = trim(s.title.first_name);
    g.pupil = name + (name.empty() || first.empty() ? "" : " ") + first;
    std::vector<symbol_definition> table = library; // custom symbols beside this file only
    try {
        if (!is_json_file(file)) restore_custom_symbols(file, s, table);
    } catch (const std::exception&) {
        // Without its custom symbols the schematic still runs with what it has.
    }
    scenario_runner run(s, table, messages);
    g.outcome = run.run(steps);
    return g;
}

} // namespace pelor
