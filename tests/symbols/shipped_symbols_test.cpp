// Stored schematics and exercises name symbols by their entry index and wire them by
// connection position: every shipped symbol keeps both for ever, with the fields the
// simulator and the naming rules read. The table they are checked against was written once
// from the library (shipped_symbols.golden); drawings and help texts may change freely.

#include "common/codepage.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace pelor {
namespace {

namespace fs = std::filesystem;

// One entry in the golden table's own words.
std::string pinned_line(int index, const symbol_definition& d) {
    std::ostringstream s;
    s << index << " | " << trim(d.description) << " | mode=" << d.behaviour_mode
      << " sub=" << d.sub_kind << " preset=" << d.default_preset
      << " rated=" << d.params[param_rated_voltage]
      << " section=" << d.params[param_library_section]
      << " current=" << d.params[param_current_kind] << " macro=" << d.params[param_macro_index]
      << " sensor=" << d.params[param_sensor_kind] << " p9=" << d.params[9]
      << " p10=" << d.params[10] << " | points=";
    for (std::size_t i = 0; i < d.connection_list.size() && d.connection_list[i] != 0; ++i)
        s << (i ? "," : "") << d.connection_list[i];
    s << " | prefixes=";
    for (std::size_t i = 0; i < d.name_prefixes.size(); ++i) {
        const std::string p = trim(d.name_prefixes[i]);
        if (p.empty()) break;
        s << (i ? "," : "") << p;
    }
    return s.str();
}

std::map<int, std::string> golden_table() {
    std::ifstream in(fs::path(PELOR_SOURCE_DIR) / "tests" / "symbols" / "shipped_symbols.golden");
    std::map<int, std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        out[std::stoi(line)] = line;
    }
    return out;
}

TEST(ShippedSymbols, EveryEntryKeepsItsIndexBehaviourAndConnectionPoints) {
    const std::map<int, std::string> golden = golden_table();
    ASSERT_FALSE(golden.empty()) << "the golden table is missing";
    const fs::path home = PELOR_TEST_HOME;
    const trazel_library lib = load_trazel_library(home, home / "Initiation");
    for (const auto& [index, expected] : golden) {
        ASSERT_LT(index, lib.library_count) << "entry " << index << " is gone";
        EXPECT_EQ(pinned_line(index, lib.table[static_cast<std::size_t>(index)]), expected);
    }
}

} // namespace
} // namespace pelor
