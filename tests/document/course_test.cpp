/*
 * Runs list_courses and read_course_description on course folders built in a temporary home. A
 * folder becomes a course only when a description file is found in it, whatever its letter case,
 * and the list comes back sorted by folder name in plain character order.
 */
#include "document/course.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace pelor;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

TEST(Courses, FoldersWithADescriptionInNameOrder) {
    temp_dir home;
    for (const char* d : {"B10", "B2", "A", "sans", "avec.point"})
        fs::create_directory(home / d);
    write_course_description(home / "B10", {"Cours", "Dix"});
    write_course_description(home / "B2", {"Cours", "Deux"});
    // The first string is the course's kind and the second its name, as the checks on courses[0]
    // below confirm.
    write_course_description(home / "A", {"Cours indisponible", "Électrotechnique"});
    // This folder has a description yet is left out of the three courses expected below: a dot in
    // the folder name keeps it from being listed.
    write_course_description(home / "avec.point", {"Cours", "Point"});
    // A description-named file lying in the home itself, not in a folder, must be neither a course
    // nor an error.
    test::write_bytes(home / "descrip.men", std::string(100, ' ')); // a file, not a folder

    const auto courses = list_courses(home.path());
    ASSERT_EQ(courses.size(), 3u);
    EXPECT_EQ(courses[0].directory.filename(), "A");
    EXPECT_EQ(courses[0].description.name, "Électrotechnique");
    EXPECT_EQ(courses[0].description.kind, "Cours indisponible");
    EXPECT_EQ(courses[1].directory.filename(), "B10"); // character order: B10 before B2
    EXPECT_EQ(courses[2].directory.filename(), "B2");
}

TEST(Courses, DescriptionFoundWhateverItsCase) {
    temp_dir home;
    fs::create_directory(home / "Cours");
    write_course_description(home / "Cours", {"Cours", "Nom"});
    // The rename leaves only an upper-case file name, so the read below succeeds only if the file
    // is matched without regard to case.
    fs::rename(home / "Cours" / "descrip.men", home / "Cours" / "DESCRIP.MEN");
    const auto d = read_course_description(home / "Cours");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "Nom");
    // A folder that does not exist gives an empty result rather than an exception.
    EXPECT_FALSE(read_course_description(home / "nothing"));
}
