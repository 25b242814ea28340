// Checks over the files the build ships in the program home.

#include "common/codepage.h"
#include "common/message_table.h"
#include "document/course.h"
#include "document/macro_table.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace pelor;
namespace fs = std::filesystem;

namespace {
const fs::path home = PELOR_TEST_HOME;

const message_table& shipped_messages() {
    static const message_table m = [] {
        message_table t;
        t.read_messages(home / "texte.rst", 1, 700);
        return t;
    }();
    return m;
}
} // namespace

TEST(ShippedMessages, TheCaptionsTheProgramBuildsWith) {
    const auto& m = shipped_messages();
    // The new-exercise entry is recognised by comparing the two texts.
    EXPECT_FALSE(m.message(22).empty());
    EXPECT_EQ(m.message(22), m.message(56));
    // The simulation command changes its caption while it runs.
    EXPECT_NE(m.message(146), m.message(149));
    EXPECT_NE(m.message(146).find('&'), std::string::npos);
    // Menu captions that carry an accelerator in the design.
    for (int n : {101, 102, 103, 106, 108, 109, 110, 112, 118, 119, 134, 146, 147})
        EXPECT_NE(m.message(n).find('&'), std::string::npos) << n;
    // Every file error has its text.
    for (int n : {211, 212, 228, 229, 230, 231, 235, 236})
        EXPECT_FALSE(m.message(n).empty()) << n;
    // Texts the program compares with data stay exactly as the design quotes them.
    EXPECT_EQ(m.message(113).rfind("Dupliquer la sélection", 0), 0u);
}

TEST(ShippedMessages, FileIsWindows1252WithKeyAndTextBlocks) {
    const std::string raw = test::read_bytes(home / "texte.rst");
    ASSERT_FALSE(raw.empty());
    // "é" is one byte E9 in the shipped file, never the two bytes of UTF-8.
    EXPECT_NE(raw.find('\xE9'), std::string::npos);
    EXPECT_EQ(raw.find("\xC3\xA9"), std::string::npos);
    EXPECT_EQ(shipped_messages().dangling_keys(), 0);
}

TEST(ShippedModels, NamedFrenchModelsOfTwoColumns) {
    const macro_table t = read_macro_table(home / "Macrocop.mac");
    ASSERT_GE(t.loaded, 4);
    for (int k = 1; k <= t.loaded; ++k) {
        SCOPED_TRACE(k);
        const auto& m = t.models[k];
        EXPECT_EQ(m.columns, 2);
        EXPECT_GE(m.rows, 1);
        EXPECT_LE(m.rows, 13);
        EXPECT_FALSE(trim(m.name).empty());
        for (int r = 0; r < m.rows; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_GT(m.cells[r * 2 + c], 0) << r << ',' << c;
    }
    EXPECT_EQ(t.models[t.loaded + 1], decode_macro(bytes(macro_record_length, 0)));
}

TEST(ShippedHome, HoldsEveryFileTheProgramsOpen) {
    for (const char* f : {"texte.rst", "Macrocop.mac", "pelor.ini", "titre.bmp", "schema02.bmp",
                          "mot.wav", "mot2.wav", "mot3.wav", "mot4.wav", "carillon.wav",
                          "ronfl.wav", "fin.wav", "courtcc.wav"})
        EXPECT_GT(fs::file_size(home / f), 0u) << f;
    for (const char* d : {"Temp", "perso", "Photoindus", "Photodomes", "Photoperso"})
        EXPECT_TRUE(fs::is_directory(home / d)) << d;
    // At least one course offers free work (its kind is message 53).
    bool free_course = false;
    for (const auto& c : list_courses(home))
        free_course |= c.description.kind == trim_right(shipped_messages().message(53));
    EXPECT_TRUE(free_course);
    // The preferences file is in the code page, 18 lines, "prénom" on line 13.
    const std::string ini = test::read_bytes(home / "pelor.ini");
    EXPECT_NE(ini.find("\r\npr\xE9nom\r\n"), std::string::npos);
}
