#include "common/codepage.h"
#include "common/file_error.h"
#include "common/message_table.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace pelor;

namespace {
message_table load(const std::string& utf8_text, int first = 1, int last = 700) {
    message_table m;
    std::istringstream in(utf8_to_cp1252(utf8_text));
    m.read_messages(in, first, last);
    return m;
}
} // namespace

TEST(MessageTable, KeyLinesAndTheirTexts) {
    const auto m = load("Commentaire\r\n"
                        "ID_5 et d'autres mots\r\n"
                        "Texte cinq\r\n"
                        "ID_6\r\n"
                        "  texte non rogné  \r\n"
                        "ID_7\r\n"
                        "\r\n"
                        "  ID_8  \r\n"
                        "huit\r\n"
                        "id_9\r\n"
                        "neuf\r\n");
    EXPECT_EQ(m.message(5), "Texte cinq");          // words after the number are ignored
    EXPECT_EQ(m.message(6), "  texte non rogné  "); // the text is taken unchanged
    EXPECT_EQ(m.message(7), "");                    // an empty text is a text
    EXPECT_EQ(m.message(9), "");                    // the key is case-sensitive
    EXPECT_EQ(m.message(0), "");
    EXPECT_EQ(m.message(12345), "");
    // "  ID_8  " is a key line, but its number is read from the untrimmed line less its
    // first three characters, "D_8  ": no number, so the entry is dropped.
    EXPECT_EQ(m.message(8), "");
}

TEST(MessageTable, LeadingBlanksLoseTheNumber) {
    const auto m = load("  ID_12\nDouze\nID_13\nTreize\n");
    EXPECT_EQ(m.message(12), "");
    EXPECT_EQ(m.message(13), "Treize");
}

TEST(MessageTable, OutOfRangeKeysAreSkippedAndTheirTextReadAgain) {
    // ID_701 is outside 1..700: its text line is then examined as an ordinary line, so the
    // key written as text of 701 counts as a key.
    const auto m = load("ID_701\nID_3\nTrois\nID_0\nZéro\n");
    EXPECT_EQ(m.message(3), "Trois");
    EXPECT_EQ(m.message(701), "");
    EXPECT_EQ(m.message(0), "");
    const auto narrow = load("ID_1\nun\nID_2\ndeux\nID_3\ntrois\n", 2, 2);
    EXPECT_EQ(narrow.message(1), "");
    EXPECT_EQ(narrow.message(2), "deux");
    EXPECT_EQ(narrow.message(3), "");
}

TEST(MessageTable, FirstOfTwoEqualIdsWins) {
    const auto m = load("ID_40\npremier\nID_40\nsecond\n");
    EXPECT_EQ(m.message(40), "premier");
    EXPECT_EQ(m.entries().size(), 3u); // entry 0 and both blocks
}

TEST(MessageTable, DecimalNumbersAreRoundedHalfToEven) {
    const auto m = load("ID_2.5\ndeux et demi\nID_3.5\ntrois et demi\n");
    EXPECT_EQ(m.message(2), "deux et demi");
    EXPECT_EQ(m.message(4), "trois et demi");
}

TEST(MessageTable, LastLineKeyIsIgnored) {
    const auto m = load("ID_1\nun\nID_2");
    EXPECT_EQ(m.message(1), "un");
    EXPECT_EQ(m.message(2), "");
    EXPECT_EQ(m.dangling_keys(), 1);
}

TEST(MessageTable, LineEndsOfEveryKind) {
    const auto m = load("ID_1\rCR\rID_2\nLF\nID_3\r\nCRLF\r\nID_4\r\nlast without end");
    EXPECT_EQ(m.message(1), "CR");
    EXPECT_EQ(m.message(2), "LF");
    EXPECT_EQ(m.message(3), "CRLF");
    EXPECT_EQ(m.message(4), "last without end");
}

TEST(MessageTable, AccentedTextsComeBackInUtf8) {
    const auto m = load("ID_236\nVoulez-vous quitter l'éditeur ? Œuvre à 20 °C, 5 €\n");
    EXPECT_EQ(m.message(236), "Voulez-vous quitter l'éditeur ? Œuvre à 20 °C, 5 €");
}

TEST(MessageTable, MissingFileIsReportedAndTheTableKeepsEntryZero) {
    test::temp_dir dir;
    message_table m;
    try {
        m.read_messages(dir / "texte.rst", 1, 700);
        FAIL() << "no error";
    } catch (const file_error& e) {
        EXPECT_EQ(e.code(), err_file_not_found);
    }
    EXPECT_EQ(m.message(0), "");
    EXPECT_EQ(m.entries().size(), 1u);
    // Reading again starts from an empty table.
    test::write_bytes(dir / "texte.rst", "ID_1\r\nun\r\n");
    m.read_messages(dir / "texte.rst", 1, 700);
    m.read_messages(dir / "texte.rst", 1, 700);
    EXPECT_EQ(m.entries().size(), 2u);
}

// What the start-up says of a message file: nothing for a sound one, that it is damaged
// when cut after a key line or holding binary lines, that it is unusable without a message.
TEST(MessageTable, CheckOfTheFileJustRead) {
    using verdict = message_file_check::verdict;
    struct file_case {
        std::string text;
        verdict expected;
    };
    for (const file_case& c : std::vector<file_case>{
             {"ID_1\nUn\nID_2\nDeux\n", verdict::sound},
             {"ID_1\nUn\nID_2", verdict::damaged},
             {std::string("ID_1\nUn\n\0\x01\x02\n", 11), verdict::damaged},
             {std::string("ID_1\nU\0n\n", 8), verdict::damaged},
             {"", verdict::unusable},
             {"ID_900\nHors de la plage\n", verdict::unusable},
             {std::string(64, '\0'), verdict::unusable},
         }) {
        std::istringstream in(c.text);
        message_table m;
        m.read_messages(in, 1, 700);
        const message_file_check check = check_message_file(m, "home/texte.rst");
        EXPECT_EQ(check.what, c.expected) << c.text;
        // The text names the file whenever something is wrong.
        EXPECT_EQ(check.text.find("home/texte.rst") != std::string::npos,
                  c.expected != verdict::sound)
            << c.text;
    }
}
