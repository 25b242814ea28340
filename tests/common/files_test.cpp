#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "common/program_home.h"
#include "test_support.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sstream>

using namespace pelor;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

TEST(ProgramHome, ArgumentThenEnvironmentThenExecutableFolder) {
    const fs::path exe = "/opt/pelor";
    EXPECT_EQ(resolve_home({"--home", "/a"}, std::string("/b"), exe), fs::path("/a"));
    EXPECT_EQ(resolve_home({"x", "--home=/c"}, std::string("/b"), exe), fs::path("/c"));
    EXPECT_EQ(resolve_home({"x"}, std::string("/b"), exe), fs::path("/b"));
    EXPECT_EQ(resolve_home({}, std::string(""), exe), exe);
    EXPECT_EQ(resolve_home({}, std::nullopt, exe), exe);
    // A trailing --home without a folder is not a choice.
    EXPECT_EQ(resolve_home({"--home"}, std::nullopt, exe), exe);
    EXPECT_EQ(without_home_argument({"--home", "/a", "dump", "--home=/b", "f.sch"}),
              (std::vector<std::string>{"dump", "f.sch"}));
}

TEST(FileLookup, FindsANameWhateverItsCase) {
    temp_dir dir;
    test::write_bytes(dir / "BIBLIO.SYM", "x");
    test::write_bytes(dir / "Schéma.BNO", "y");
    fs::create_directory(dir / "Temp");
    test::write_bytes(dir / "Temp" / "TEMP1.TMP", "z");

    EXPECT_EQ(find_nocase(dir.path(), "biblio.sym"), dir / "BIBLIO.SYM");
    EXPECT_EQ(find_nocase(dir.path(), "SCHÉMA.bno"), dir / "Schéma.BNO");
    EXPECT_EQ(find_nocase(dir.path(), "absent.sym"), std::nullopt);
    EXPECT_EQ(find_nocase(dir / "nofolder", "a"), std::nullopt);
    // A file to be created keeps the spelling asked for.
    EXPECT_EQ(resolve_nocase(dir.path(), "New.LIG"), dir / "New.LIG");
    EXPECT_EQ(resolve_path_nocase(dir.path(), "temp/temp1.tmp"), dir / "Temp" / "TEMP1.TMP");
}

TEST(FileLookup, ExactSpellingWinsOverOtherCases) {
    temp_dir dir;
    test::write_bytes(dir / "a.sch", "1");
    test::write_bytes(dir / "A.SCH", "2");
    EXPECT_EQ(find_nocase(dir.path(), "A.SCH"), dir / "A.SCH");
    EXPECT_EQ(find_nocase(dir.path(), "a.sch"), dir / "a.sch");
    EXPECT_EQ(find_nocase(dir.path(), "A.sch"), dir / "A.SCH"); // first in name order
}

TEST(FileErrors, OperatingSystemErrorsMapToTheProgramNumbers) {
    struct Case {
        int errno_value;
        int code;
    };
    const Case cases[] = {{ENOENT, 53}, {ENAMETOOLONG, 64}, {ENODEV, 68}, {ENXIO, 68},
                          {EACCES, 70}, {EPERM, 70},        {EROFS, 70},  {EIO, 71},
                          {ENOSPC, 61}, {EMFILE, 57}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errno_value);
        EXPECT_EQ(file_error_code_of(std::error_code(c.errno_value, std::generic_category())),
                  c.code);
    }
}

TEST(FileErrors, EachNumberHasItsMessage) {
    message_table m;
    std::istringstream in(utf8_to_cp1252(
        "ID_211\nErreur n° \nID_212\n lors de l'accès.\nID_228\nAccès refusé\n"
        "ID_229\nDisque pas prêt\nID_230\nPériphérique absent\nID_231\nNom incorrect\n"));
    m.read_messages(in, 1, 700);
    EXPECT_EQ(file_error_text(70, m), "Accès refusé");
    EXPECT_EQ(file_error_text(71, m), "Disque pas prêt");
    EXPECT_EQ(file_error_text(68, m), "Périphérique absent");
    EXPECT_EQ(file_error_text(64, m), "Nom incorrect");
    EXPECT_EQ(file_error_text(61, m), "Erreur n° 61 lors de l'accès.");
}
