#include "common/codepage.h"

#include <gtest/gtest.h>

using namespace pelor;

TEST(Codepage, FrenchLettersAndSignsBothWays) {
    struct Case {
        const char* utf8;
        unsigned char byte;
    };
    const Case cases[] = {{"é", 0xE9}, {"è", 0xE8}, {"à", 0xE0}, {"ç", 0xE7}, {"ù", 0xF9},
                          {"ô", 0xF4}, {"œ", 0x9C}, {"Œ", 0x8C}, {"€", 0x80}, {"°", 0xB0},
                          {"É", 0xC9}, {"ï", 0xEF}, {"«", 0xAB}, {"’", 0x92}, {"A", 'A'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const std::string b = utf8_to_cp1252(c.utf8);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(static_cast<unsigned char>(b[0]), c.byte);
        EXPECT_EQ(cp1252_to_utf8(b), c.utf8);
    }
}

TEST(Codepage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(utf8_to_cp1252("Ω=α"), "?=?");
    EXPECT_EQ(utf8_to_cp1252("日本"), "??");
    EXPECT_EQ(utf8_to_cp1252("a😀b"), "a?b");
    // Broken UTF-8: each bad byte is one unknown character.
    EXPECT_EQ(utf8_to_cp1252(std::string("a\xC3") + "b"), "a?b");
    EXPECT_EQ(utf8_to_cp1252("\xE2\x82"), "??");
    EXPECT_EQ(utf8_to_cp1252("\xC0\xAF"), "??"); // overlong '/'
}

TEST(Codepage, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

TEST(Codepage, FixedFieldsArePaddedAndCutInCharacters) {
    EXPECT_EQ(encode_fixed("Contacteur", 12), "Contacteur  ");
    EXPECT_EQ(encode_fixed("Télérupteur 24V", 10), utf8_to_cp1252("Télérupteu"));
    EXPECT_EQ(encode_fixed("", 3), "   ");
    EXPECT_EQ(fit_fixed("KMé12", 3), "KMé");
    EXPECT_EQ(fit_fixed("é", 3), "é  ");
    EXPECT_EQ(decode_fixed(encode_fixed("Moteur à 2 vitesses", 30)),
              "Moteur à 2 vitesses           ");
}

TEST(Codepage, TrimmingRemovesBlanksOnly) {
    EXPECT_EQ(trim("  KM1  "), "KM1");
    EXPECT_EQ(trim("     "), "");
    EXPECT_EQ(trim_right("\tA  "), "\tA");
    EXPECT_EQ(trim_left("  A "), "A ");
    EXPECT_EQ(utf8_length("équipotentielle"), 15u);
}

TEST(Codepage, LowerCaseCoversAccentedCapitals) {
    EXPECT_EQ(cp1252_lower(utf8_to_cp1252("ÉCOLE Œuvre ŠŽŸ")), utf8_to_cp1252("école œuvre šžÿ"));
    EXPECT_EQ(cp1252_lower("\xD7"), "\xD7"); // the multiplication sign has no lower case
}
