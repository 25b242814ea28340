#include "common/codepage.h"
#include "document/preferences.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace pelor;
using pelor::test::temp_dir;

namespace {
void write_ini(const std::filesystem::path& p, const std::string& utf8_lines) {
    test::write_bytes(p, utf8_to_cp1252(utf8_lines));
}
} // namespace

TEST(Preferences, AbsentLinesKeepTheDesignStates) {
    temp_dir dir;
    write_ini(dir / "pelor.ini", "blanc\r\nfin\r\n");
    preferences p;
    std::string name, first;
    ASSERT_TRUE(read_preferences(dir / "pelor.ini", p, name, first));
    preferences expected;
    expected.white_page = true;
    EXPECT_EQ(preference_lines(p), preference_lines(expected));
}

TEST(Preferences, EveryKeywordAnyOrder) {
    temp_dir dir;
    write_ini(dir / "pelor.ini",
              "photonon\nzoom\n 175 \nsonnon\nmargeoui\nphotoperso\ngrillenon\n"
              "nomennon\nequinon\npointnon\nbornenon\nchrononon\nGRILLEOUI\ninconnu\n");
    preferences p;
    std::string name, first;
    int unusable = -1;
    read_preferences(dir / "pelor.ini", p, name, first, &unusable);
    EXPECT_EQ(p.zoom, 175); // kept, though no zoom item matches it
    EXPECT_EQ(unusable, 2); // GRILLEOUI and inconnu
    EXPECT_FALSE(p.sound);
    EXPECT_EQ(p.margins, 1);
    EXPECT_EQ(p.photo_type, 2);
    EXPECT_FALSE(p.photos);
    EXPECT_FALSE(p.grid); // keywords are case-sensitive
    EXPECT_FALSE(p.nomenclature || p.equipotentials || p.connection_points || p.terminal_numbers ||
                 p.chronogram);
}

// A damaged file: what cannot be used is counted and leaves the setting as designed.
TEST(Preferences, UnusableLinesAreCountedAndChangeNothing) {
    struct ini_case {
        std::string text;
        int unusable;
        int zoom;
    };
    for (const ini_case& c : std::vector<ini_case>{
             {"zoom\n25\nzoom\n1000\nfin\n\n", 0, 1000},
             {"zoom\n24\n", 1, 150},
             {"zoom\n1001\n", 1, 150},
             {"zoom\n32767\n", 1, 150},
             {"zoom\nbeaucoup\n", 1, 150},
             {"zoom\n-200\nzoom\n200\n", 1, 200},
             {"grilleoui\n\x01\x02\x03\nzoom", 2, 150}, // a key without its value is lost too
             {std::string("blanc\n\0\0\0\n", 10), 1, 150},
         }) {
        preferences p;
        std::string name, first;
        EXPECT_EQ(read_preferences_text(c.text, p, name, first), c.unusable) << c.text;
        EXPECT_EQ(p.zoom, c.zoom) << c.text;
    }
}

TEST(Preferences, NameDefaultsFillOnlyBlankFields) {
    temp_dir dir;
    write_ini(dir / "pelor.ini", "nom\n  Durand  \nprénom\nÉlise\nfin\n");
    preferences p;
    std::string name, first = "Déjà";
    read_preferences(dir / "pelor.ini", p, name, first);
    EXPECT_EQ(trim(name), "Durand");
    EXPECT_EQ(p.name_default, "Durand");
    EXPECT_EQ(first, "Déjà"); // the title block already held a first name
    EXPECT_EQ(p.first_name_default, "");
    // A second reading does not apply the name again.
    name = "Martin";
    read_preferences(dir / "pelor.ini", p, name, first);
    EXPECT_EQ(name, "Martin");
}

TEST(Preferences, WritingKeepsTheNameLinesOfTheFile) {
    temp_dir dir;
    write_ini(dir / "pelor.ini", "gris\ngrilleoui\nsonoui\nnomenoui\nequioui\npointoui\nborneoui\n"
                                 "margenon\nzoom\n150\nnom\nDurand\nprénom\nÉlise\nchronooui\n"
                                 "photoindus\nphotooui\nfin\n");
    preferences p;
    p.white_page = true;
    p.zoom = 250;
    p.name_default = "autre"; // not written: the file's line wins
    write_preferences(dir / "pelor.ini", p);
    const std::string text = test::read_bytes(dir / "pelor.ini");
    EXPECT_EQ(cp1252_to_utf8(text),
              "blanc\r\ngrilleoui\r\nsonoui\r\nnomenoui\r\nequioui\r\npointoui\r\n"
              "borneoui\r\nmargenon\r\nzoom\r\n250\r\nnom\r\nDurand\r\nprénom\r\n"
              "Élise\r\nchronooui\r\nphotoindus\r\nphotooui\r\nfin\r\n");

    // Changing the name defaults keeps every other line.
    write_name_defaults(dir / "pelor.ini", " Petit ", "Léa");
    const std::string after = cp1252_to_utf8(test::read_bytes(dir / "pelor.ini"));
    EXPECT_EQ(after, "blanc\r\ngrilleoui\r\nsonoui\r\nnomenoui\r\nequioui\r\npointoui\r\n"
                     "borneoui\r\nmargenon\r\nzoom\r\n250\r\nnom\r\nPetit\r\nprénom\r\n"
                     "Léa\r\nchronooui\r\nphotoindus\r\nphotooui\r\nfin\r\n");
}

TEST(Preferences, MissingFileIsReportedAndWritersRecreateIt) {
    temp_dir dir;
    preferences p;
    std::string name, first;
    EXPECT_FALSE(read_preferences(dir / "pelor.ini", p, name, first));
    write_name_defaults(dir / "pelor.ini", "Nom", "Prénom");
    preferences back;
    ASSERT_TRUE(read_preferences(dir / "pelor.ini", back, name, first));
    EXPECT_EQ(back.name_default, "Nom");
    EXPECT_EQ(back.first_name_default, "Prénom");
    EXPECT_EQ(back.zoom, 150);
}
