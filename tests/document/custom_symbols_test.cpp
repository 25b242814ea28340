#include "common/codepage.h"
#include "document/custom_symbols.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace pelor;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

namespace {

symbol_definition custom(const std::string& description, float x) {
    symbol_definition d = blank_symbol();
    d.description = fit_fixed(description, 30);
    d.sets[0].lines[0] = {-3, 0, x, 0, 0};
    d.connection_list[0] = 1;
    d.params[param_library_section] = custom_library_section;
    return d;
}

// An installation whose custom library holds `symbols`, then its end record.
std::vector<symbol_definition> installation(const std::vector<symbol_definition>& symbols) {
    std::vector<symbol_definition> table(trazel_table_size, blank_symbol());
    int j = custom_first_entry;
    for (const auto& s : symbols)
        table[j++] = s;
    table[j] = make_end_record();
    return table;
}

schematic using_201_twice() {
    schematic s;
    s.at(0, 1, 1).symbol = 201;
    s.at(0, 1, 1).orientation = 0;
    s.at(2, 5, 5).symbol = 201;
    s.at(2, 5, 5).orientation = 1;
    s.at(0, 3, 3).symbol = 12; // a library symbol: nothing beside
    return s;
}

} // namespace

TEST(CustomSymbols, SideFileNames) {
    EXPECT_EQ(custom_symbol_file("/d/PLAN.sch", 201), fs::path("/d/PLAN201.syp"));
    EXPECT_EQ(custom_symbol_file("/h/Temp/temp1.tmp", 203), fs::path("/h/Temp/temp1203.syp"));
    EXPECT_EQ(custom_symbol_file("/d/ex.exo", 400), fs::path("/d/ex400.syp"));
    EXPECT_EQ(custom_symbol_file("/d/", 201), std::nullopt);
}

TEST(CustomSymbols, WrittenOncePerSymbolAndMatchedElsewhere) {
    temp_dir dir;
    const symbol_definition relay = custom("Relais perso", 3);
    const auto here = installation({custom("Autre", 1), relay}); // relay at 201
    schematic s = using_201_twice();
    save_custom_symbols(dir / "PLAN.sch", s, here);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(e.path().filename(), "PLAN201.syp");
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(fs::file_size(dir / "PLAN201.syp"), symbol_record_length);

    // Elsewhere the same symbol sits at 204: both cells are renumbered to it.
    auto there =
        installation({custom("A", 1), custom("B", 2), custom("C", 4), custom("D", 5), relay});
    EXPECT_TRUE(restore_custom_symbols(dir / "PLAN.sch", s, there).empty());
    EXPECT_EQ(s.at(0, 1, 1).symbol, 204);
    EXPECT_EQ(s.at(2, 5, 5).symbol, 204);
    EXPECT_EQ(s.at(0, 3, 3).symbol, 12);
}

TEST(CustomSymbols, UnknownSymbolTakesTheEndRecordsPlace) {
    temp_dir dir;
    const symbol_definition relay = custom("Relais perso", 3);
    schematic s = using_201_twice();
    save_custom_symbols(dir / "PLAN.sch", s, installation({custom("Autre", 1), relay}));

    auto there = installation({custom("A", 1), custom("B", 2), custom("C", 4)}); // end at 203
    EXPECT_EQ(restore_custom_symbols(dir / "PLAN.sch", s, there), (std::vector<int>{203}));
    EXPECT_EQ(s.at(0, 1, 1).symbol, 203);
    EXPECT_EQ(s.at(2, 5, 5).symbol, 203); // the second cell finds it stored
    EXPECT_EQ(there[203], relay);
    EXPECT_TRUE(is_end_record(there[204]));
}

TEST(CustomSymbols, MissingFilesAndFullLibrariesKeepTheNumber) {
    temp_dir dir;
    schematic s = using_201_twice();
    auto table = installation({custom("A", 1)});
    // No side file at all.
    EXPECT_TRUE(restore_custom_symbols(dir / "PLAN.sch", s, table).empty());
    EXPECT_EQ(s.at(0, 1, 1).symbol, 201);
    // A side file but no end record anywhere in 200..399.
    write_syp(dir / "plan201.SYP", custom("Relais perso", 3)); // found whatever its case
    std::vector<symbol_definition> full(trazel_table_size, custom("Plein", 9));
    EXPECT_TRUE(restore_custom_symbols(dir / "PLAN.sch", s, full).empty());
    EXPECT_EQ(s.at(0, 1, 1).symbol, 201);
    // A damaged side file is made harmless before it is stored.
    symbol_definition bad = custom("Abîmé", 3);
    bad.connection_list[0] = 99;
    write_syp(dir / "PLAN201.syp", bad);
    fs::remove(dir / "plan201.SYP");
    EXPECT_EQ(restore_custom_symbols(dir / "PLAN.sch", s, table), (std::vector<int>{201}));
    EXPECT_EQ(table[201].connection_list[0], 0);
}

// A side file whose symbol is described "FIN" reads as an end record: taken in, it would end
// the custom library early and the next symbol adopted would take its entry, changing what
// the first cell shows. It is left out like an unreadable file.
TEST(CustomSymbols, ASymbolDescribedAsTheEndIsNotTakenIn) {
    auto table = installation({custom("A", 1)}); // end record at 201
    const auto before = table;
    EXPECT_EQ(adopt_custom_symbol(table, custom("FIN", 2)).entry, 0);
    EXPECT_TRUE(table == before);

    const adopted_symbol relay = adopt_custom_symbol(table, custom("Relais perso", 3));
    EXPECT_EQ(relay.entry, 201);
    EXPECT_TRUE(relay.added);
    EXPECT_TRUE(is_end_record(table[202]));
}
