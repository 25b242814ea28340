#include "common/codepage.h"
#include "document/open_schematics.h"
#include "test_support.h"

#include <algorithm>
#include <memory>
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

TEST(OpenSchematics, ASecondProgramOnTheSameHomeKeepsToItsOwnWorkingCopies) {
    home h;
    auto first = std::make_unique<open_schematics>(h.path());
    schematic live1 = titled("un");
    ASSERT_EQ(first->new_schematic(live1), 2); // "un" parked in copy 1
    live1 = titled("deux");
    first->record_change(live1); // copy 2 follows the edit
    ASSERT_TRUE(fs::exists(working_copy_path(h.path(), 1)));
    ASSERT_TRUE(fs::exists(working_copy_path(h.path(), 2)));

    // A second program on the same home: its copies take other numbers, it recovers
    // nothing of the first, and closing deletes only its own.
    {
        open_schematics second(h.path());
        schematic live2 = titled("autre");
        read_report report;
        EXPECT_TRUE(second.recover(live2, report).empty());
        EXPECT_EQ(trim(live2.title.title), "autre");
        EXPECT_EQ(second.entries().size(), 1u);
        const int copy_a = second.active().copy;
        EXPECT_TRUE(copy_a != 1 && copy_a != 2) << copy_a;
        second.new_schematic(live2);
        const int copy_b = second.active().copy;
        EXPECT_TRUE(copy_b != 1 && copy_b != 2 && copy_b != copy_a) << copy_b;
        EXPECT_TRUE(fs::exists(working_copy_path(h.path(), copy_a)));
        second.close_all();
        EXPECT_FALSE(fs::exists(working_copy_path(h.path(), copy_a)));
    }
    EXPECT_TRUE(fs::exists(working_copy_path(h.path(), 1)));
    EXPECT_TRUE(fs::exists(working_copy_path(h.path(), 2)));
    read_report report;
    EXPECT_TRUE(first->switch_to(1, live1, report));
    EXPECT_EQ(trim(live1.title.title), "un");

    // The first program ends without closing (a crash): its copies are free to recover.
    first.reset();
    open_schematics third(h.path());
    schematic live3;
    EXPECT_EQ(third.recover(live3, report), (std::vector<int>{1, 2}));
    EXPECT_EQ(numbers(third), (std::vector<int>{1, 2}));
    EXPECT_EQ(trim(live3.title.title), "deux");
    EXPECT_TRUE(third.active().history.modified()); // never saved
    third.switch_to(1, live3, report);
    EXPECT_EQ(trim(live3.title.title), "un");
    EXPECT_TRUE(report.errors.empty());
}

TEST(OpenSchematics, AWorkingCopyThatCannotBeWrittenKeepsTheSchematic) {
    temp_dir dir;
    test::write_bytes(dir / "Temp", "not a folder"); // nothing can be written there
    open_schematics o(dir.path());
    schematic live = titled("travail");
    o.has_content = true;
    EXPECT_FALSE(o.save_working_copy(live));
    EXPECT_EQ(o.new_schematic(live), 0);
    EXPECT_EQ(o.entry_for_opened_file("/x/plan.sch", mode_normal, live), 0);
    EXPECT_EQ(o.entries().size(), 1u);
    EXPECT_TRUE(o.active().file.empty());
    EXPECT_EQ(trim(live.title.title), "travail");
    EXPECT_EQ(live.at(0, 1, 1).symbol, 3);
}

TEST(OpenSchematics, AFileIsKnownByWhateverPathNamesIt) {
    home h;
    fs::create_directory(h.dir / "plans");
    test::write_bytes(h.dir / "plans" / "lampe.sch", "x");
    open_schematics o(h.path());
    schematic live;
    o.entry_for_opened_file(h.dir / "plans" / "lampe.sch", mode_normal, live);
    EXPECT_EQ(o.entry_of_file(h.dir / "plans" / "lampe.sch"), 1);
    EXPECT_EQ(o.entry_of_file(h.dir / "plans" / ".." / "plans" / "lampe.sch"), 1);
    EXPECT_EQ(o.entry_of_file(h.dir / "plans" / "autre.sch"), 0);
}
