// The chronogram file of the working copies: slots 1..9 written and read back, a short or
// damaged file read as far as it holds traces, and the traces following their schematic
// when the user switches between open schematics.

#include "document/chronogram_file.h"
#include "document/open_schematics.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

trace make(int instance, const std::string& name, const std::string& label, int kind = 1,
           int level = 0) {
    trace t;
    t.folio = 1;
    t.column = instance % 15;
    t.row = instance % 10;
    t.instance = instance;
    t.name = name;
    t.label = label;
    t.kind = kind;
    t.level = level;
    return t;
}

trace_slots three() {
    trace_slots s{};
    s[1] = make(4, "KM1", "(13-14)", 1, 1);
    s[2] = make(7, "S 2", "(23-24)", 4);
    s[3] = make(12, "Hé1", "", 0); // an accent survives the Windows code page
    return s;
}

TEST(ChronogramFile, RoundTripAndRecordLayout) {
    temp_dir dir;
    const fs::path f = dir / "temp1.chr";
    write_chronogram_file(f, three());
    const std::string bytes = read_bytes(f);
    ASSERT_EQ(bytes.size(), 9u * 200u);
    // Record 2: folio, column, row, instance, then the name with its length.
    EXPECT_EQ(bytes.substr(200, 8), std::string("\x01\x00\x07\x00\x07\x00\x07\x00", 8));
    EXPECT_EQ(bytes.substr(208, 5), std::string("\x03\x00S 2", 5));

    trace_slots back{};
    back[0] = make(99, "keep", "");
    back[10] = make(98, "keep too", "");
    back[5] = make(3, "gone", ""); // every slot 1..9 comes from the file
    read_report report;
    ASSERT_TRUE(read_chronogram_file(f, back, report));
    EXPECT_TRUE(report.dropped.empty());
    const trace_slots expected = three();
    for (int k = 1; k <= max_traces; ++k)
        EXPECT_EQ(back[k], expected[k]) << k;
    EXPECT_EQ(back[0].name, "keep");
    EXPECT_EQ(back[10].name, "keep too");
    // The file is found whatever the case of its name (written .chr, looked up as .Chr).
    EXPECT_EQ(chronogram_file_path(dir / "TEMP1.tmp"), f);

    // No file: the slots stay as they are.
    trace_slots untouched = three();
    EXPECT_FALSE(read_chronogram_file(dir / "none.chr", untouched, report));
    EXPECT_EQ(untouched, three());
}

TEST(ChronogramFile, ShortAndDamagedFiles) {
    temp_dir dir;
    const fs::path f = dir / "temp1.chr";
    struct patch {
        const char* what;
        std::size_t offset; // into the file
        std::string bytes;  // written there; empty = the file cut at offset
        std::vector<std::string> kept;
        bool reported; // a line says what was dropped
    };
    const std::vector<patch> cases = {
        {"cut after record 2", 400, "", {"KM1", "S 2"}, false},
        {"cut inside record 3's name", 400 + 10, "", {"KM1", "S 2"}, true},
        {"cut inside record 1", 5, "", {}, true},
        {"name longer than the record", 200 + 8, "\xFF\x7F", {"KM1", "Hé1"}, true},
        {"negative name length", 8, "\xFE\xFF", {"S 2", "Hé1"}, true},
        {"folio 7", 200, "\x07\x00", {"KM1", "Hé1"}, true},
        {"instance 401", 400 + 6, "\x91\x01", {"KM1", "S 2"}, true},
        {"kind 9", 200 + 8 + 2 + 3 + 2 + 2 + 7, "\x09\x00", {"KM1", "Hé1"}, true},
    };
    for (const patch& p : cases) {
        write_chronogram_file(f, three());
        std::string bytes = read_bytes(f);
        if (p.bytes.empty())
            bytes.resize(p.offset);
        else
            bytes.replace(p.offset, p.bytes.size(), p.bytes);
        write_bytes(f, bytes);
        trace_slots back = three();
        read_report report;
        ASSERT_TRUE(read_chronogram_file(f, back, report)) << p.what;
        std::vector<std::string> kept;
        for (int k = 1; k <= max_traces; ++k)
            if (!back[k].empty()) kept.push_back(back[k].name);
        EXPECT_EQ(kept, p.kept) << p.what;
        EXPECT_EQ(!report.dropped.empty(), p.reported) << p.what;
    }
}

TEST(ChronogramFile, TracesTravelWithTheirWorkingCopy) {
    temp_dir home;
    fs::create_directory(home / "Temp");
    open_schematics docs(home.path());
    trace_slots slots = three();
    docs.use_trace_slots(&slots);
    schematic live;

    // "Nouveau" parks schematic 1 with its traces; the new one starts without any.
    docs.new_schematic(live);
    EXPECT_TRUE(fs::exists(home / "Temp" / "temp1.chr"));
    slots = trace_slots{};
    slots[1] = make(2, "H1", "(X1-X2)", 0);

    read_report report;
    docs.switch_to(1, live, report);
    EXPECT_EQ(slots, three());
    docs.switch_to(2, live, report);
    EXPECT_EQ(slots[1].name, "H1");
    EXPECT_TRUE(slots[2].empty());
    EXPECT_TRUE(report.dropped.empty());

    // Closing a schematic removes its chronogram file with the rest of its working copy.
    docs.close_active(live, report);
    EXPECT_FALSE(fs::exists(home / "Temp" / "temp2.chr"));
    EXPECT_EQ(slots, three());
}

} // namespace
} // namespace pelor::test
