#include "common/codepage.h"
#include "document/open_schematics.h"
#include "test_support.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace pelor;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

namespace {

struct home {
    temp_dir dir;
    home() { fs::create_directory(dir / "Temp"); }
    fs::path path() const { return dir.path(); }
};

schematic titled(const std::string& title) {
    schematic s;
    s.title.title = title;
    s.at(0, 1, 1).symbol = 3;
    s.at(0, 1, 1).orientation = 0;
    return s;
}

std::vector<int> numbers(const open_schematics& o) {
    std::vector<int> v;
    for (const auto& e : o.entries())
        v.push_back(e.number);
    return v;
}

} // namespace

TEST(OpenSchematics, NumbersGrowAndAreNotReusedBelowTheHighest) {
    home h;
    open_schematics o(h.path());
    schematic live = titled("un");
    o.new_schematic(live); // 2
    live = titled("deux");
    o.new_schematic(live); // 3
    live = titled("trois");
    read_report report;
    o.switch_to(2, live, report);
    EXPECT_EQ(trim(live.title.title), "deux");
    ASSERT_TRUE(o.close_active(live, report)); // closes 2, back to 1
    EXPECT_EQ(numbers(o), (std::vector<int>{1, 3}));
    EXPECT_EQ(o.active_number(), 1);
    EXPECT_EQ(trim(live.title.title), "un");
    EXPECT_EQ(o.new_schematic(live), 4);
    EXPECT_EQ(live.at(0, 1, 1).symbol, -1); // a new schematic is empty
    o.switch_to(3, live, report);
    EXPECT_EQ(trim(live.title.title), "trois");
    EXPECT_TRUE(report.errors.empty());
}

TEST(OpenSchematics, TheOnlySchematicIsNotClosedHere) {
    home h;
    open_schematics o(h.path());
    schematic live = titled("seul");
    read_report report;
    EXPECT_FALSE(o.close_active(live, report));
    EXPECT_EQ(trim(live.title.title), "seul");
}

TEST(OpenSchematics, OpeningAFileReusesTheUntouchedFirstEntry) {
    home h;
    open_schematics o(h.path());
    schematic live;
    EXPECT_EQ(o.entry_for_opened_file("/x/plan.sch", mode_normal, live), 1);
    EXPECT_EQ(o.entries().size(), 1u);
    o.has_content = true;
    EXPECT_EQ(o.entry_for_opened_file("/x/autre.exo", mode_exercise_file, live), 2);
    EXPECT_EQ(o.active().mode, mode_exercise_file);
    message_table m;
    EXPECT_EQ(o.tab_caption(o.active(), m), "autre.exo");
}

TEST(OpenSchematics, RecoveryBringsBackLeftWorkingCopies) {
    home h;
    schematic two = titled("deux"), five = titled("cinq");
    save_schematic(working_copy_path(h.path(), 2), two);
    save_schematic(working_copy_path(h.path(), 5), five);
    open_schematics o(h.path());
    schematic live;
    read_report report;
    EXPECT_EQ(o.recover(live, report), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(numbers(o), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(o.active_number(), 5);
    EXPECT_EQ(trim(live.title.title), "cinq");
    EXPECT_TRUE(fs::exists(working_copy_path(h.path(), 1)));
    o.switch_to(2, live, report);
    EXPECT_EQ(trim(live.title.title), "deux");

    open_schematics fresh(h.dir.path() / "nowhere");
    EXPECT_TRUE(fresh.recover(live, report).empty());
}

TEST(OpenSchematics, ClosingDeletesOnlyItsOwnFiles) {
    home h;
    for (const char* f : {"temp1.tmp", "temp1.BNO", "temp1.Chr", "temp1203.syp", "temp12.tmp",
                          "temp12.NOM", "temp12203.syp", "TEMP1.LIG"})
        test::write_bytes(h.dir / "Temp" / f, "x");
    delete_working_copy(h.path(), 1);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(h.dir / "Temp"))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"temp12.NOM", "temp12.tmp", "temp12203.syp"}));
    EXPECT_EQ(list_working_copies(h.path()), (std::vector<int>{12}));
}
