// Photo files: which photo serves a type, and the renames and copies of the assignment
// dialog, in a real folder.

#include "photos/photo_files.h"

#include "common/file_error.h"
#include "test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

TEST(PhotoNames, PatternAroundTheTypeNumber) {
    struct row {
        const char* name;
        int type;
        bool serves;
    };
    const row rows[] = {
        {"ph-3-17-.bmp", 3, true}, {"ph-3-17-.bmp", 17, true}, {"ph-3-17-.bmp", 1, false},
        {"ph-11-.bmp", 1, false},  {"ph-21-.bmp", 1, false},   {"ph-1-.bmp", 1, true},
        {"PH-12-.BMP", 12, true},  {"Ph-4-12-.Bmp", 12, true}, {"ph0.bmp", 0, false},
        {"h3.bmp", 3, false},      {"ph-3-.jpg", 3, false},    {"ph-03-.bmp", 3, false},
        {"phx-3-.bmp", 3, true},   {"ph-3.bmp", 3, false},     {"ph-3-.bmp", -3, false},
        {"xph-3-.bmp", 3, false},  {"ph--3--.bmp", 3, true},   {"ph-3-3-.bmp", 3, true},
    };
    for (const row& r : rows)
        EXPECT_EQ(photo_serves(r.name, r.type), r.serves) << r.name << " " << r.type;
    EXPECT_EQ(photo_types("ph-3-17-.bmp"), (std::vector<int>{3, 17}));
    EXPECT_EQ(photo_types("ph-03-x-5-.BMP"), (std::vector<int>{5}));
    EXPECT_TRUE(photo_types("h1.bmp").empty());
}

TEST(PhotoNames, PhotoShownForAType) {
    temp_dir dir;
    for (const char* f : {"PH0.BMP", "ph-11-.bmp", "ph-4-12-.bmp", "Ph-1-9-.bmp", "ph-9-.bmp"})
        write_bytes(dir / f, "BM");
    EXPECT_EQ(photo_to_show(dir.path(), 11).filename(), "ph-11-.bmp");
    EXPECT_EQ(photo_to_show(dir.path(), 1).filename(), "Ph-1-9-.bmp");
    // Two photos for 9: the first in name order whatever the case.
    EXPECT_EQ(photo_to_show(dir.path(), 9).filename(), "Ph-1-9-.bmp");
    EXPECT_EQ(photo_to_show(dir.path(), 5).filename(), "PH0.BMP");
    EXPECT_EQ(photo_to_show(dir / "missing", 5), dir / "missing" / "ph0.bmp");
}

TEST(PhotoAssignment, RenamesWithinTheFamilyFolder) {
    temp_dir dir;
    const fs::path t = dir / "Photoindus";
    fs::create_directory(t);
    write_bytes(t / "ph0.bmp", "BM0");
    write_bytes(t / "ph-3-.bmp", "BM3");
    write_bytes(t / "h1.bmp", "BMx");

    // 7 joins the photo of 3; unassigning 3 leaves it to 7; unassigning 7 frees it.
    EXPECT_EQ(assign_photo(t / "ph-3-.bmp", t, 7), "ph-3-7-.bmp");
    EXPECT_EQ(names_in(t), (std::set<std::string>{"ph0.bmp", "ph-3-7-.bmp", "h1.bmp"}));
    unassign_photo(t, 3);
    EXPECT_TRUE(names_in(t).count("ph-7-.bmp"));
    unassign_photo(t, 7);
    EXPECT_EQ(names_in(t), (std::set<std::string>{"ph0.bmp", "h2.bmp", "h1.bmp"}));
    EXPECT_EQ(read_bytes(t / "h2.bmp"), "BM3");
    unassign_photo(t, 7); // nothing to do

    // The cut is made where the number stands between its dashes.
    write_bytes(t / "ph-33-3-.bmp", "BM33");
    unassign_photo(t, 3);
    EXPECT_TRUE(names_in(t).count("ph-33-.bmp"));
    // An odd name without its last dash still gets a well-formed one.
    write_bytes(t / "ph-5.bmp", "BM5");
    EXPECT_EQ(assign_photo(t / "ph-5.bmp", t, 6), "ph-5-6-.bmp");

    // What cannot be assigned: ph0.bmp, no type, a photo already serving the type, a
    // file that is not a bitmap.
    EXPECT_FALSE(can_assign_photo(t / "ph0.bmp", t, 4));
    EXPECT_FALSE(can_assign_photo(t / "h1.bmp", t, 0));
    EXPECT_FALSE(can_assign_photo(t / "ph-5-6-.bmp", t, 6));
    EXPECT_TRUE(can_assign_photo(t / "ph-5-6-.bmp", t, 5 + 1 + 10));
    EXPECT_FALSE(can_assign_photo(dir / "photo.png", t, 4));
    EXPECT_THROW(assign_photo(t / "ph0.bmp", t, 4), file_error);
}

TEST(PhotoAssignment, CopiesFromElsewhereAndRefusesToOverwrite) {
    temp_dir dir;
    const fs::path t = dir / "Photodomes"; // missing: made by the first assignment
    const fs::path source = dir / "Mes photos";
    fs::create_directory(source);
    write_bytes(source / "Contacteur.BMP", "BMnew");

    EXPECT_EQ(assign_photo(source / "Contacteur.BMP", t, 12), "ph-12-.bmp");
    EXPECT_EQ(read_bytes(t / "ph-12-.bmp"), "BMnew");
    EXPECT_TRUE(fs::exists(source / "Contacteur.BMP"));

    // Type 12 already on ph-4-12-.bmp: that photo keeps serving 4 only.
    fs::remove(t / "ph-12-.bmp");
    write_bytes(t / "ph-4-12-.bmp", "BM4");
    EXPECT_EQ(assign_photo(source / "Contacteur.BMP", t, 12), "ph-12-.bmp");
    EXPECT_EQ(names_in(t), (std::set<std::string>{"ph-4-.bmp", "ph-12-.bmp"}));
    EXPECT_EQ(read_bytes(t / "ph-4-.bmp"), "BM4");

    // A rename onto an existing name is refused and loses nothing.
    write_bytes(t / "ph-8-.bmp", "BM8a");
    write_bytes(t / "ph-8-9-.bmp", "BM8b");
    try {
        unassign_photo(t, 9);
        FAIL() << "a rename over ph-8-.bmp";
    } catch (const file_error& e) {
        EXPECT_EQ(e.code(), photo_name_taken);
    }
    EXPECT_EQ(read_bytes(t / "ph-8-.bmp"), "BM8a");
    EXPECT_EQ(read_bytes(t / "ph-8-9-.bmp"), "BM8b");
}

} // namespace
} // namespace pelor::test
