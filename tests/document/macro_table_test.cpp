#include "document/macro_table.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace pelor;
using pelor::test::temp_dir;

namespace {
// What a zero record reads as.
macro_model zero_model() {
    return decode_macro(bytes(macro_record_length, 0));
}

macro_model model(int columns, int rows, const std::string& name, int end_mark = 0) {
    macro_model m;
    m.columns = columns;
    m.rows = rows;
    m.name = name;
    m.end_mark = end_mark;
    for (int i = 0; i < columns * rows; ++i)
        m.cells[i] = 191;
    return m;
}

void write_models(const std::filesystem::path& file, const std::vector<macro_model>& models) {
    record_file f(macro_record_length);
    int k = 1;
    for (const auto& m : models)
        f.write(k++, encode_macro(m));
    f.save(file);
}
} // namespace

TEST(MacroTable, RecordLayout) {
    macro_model m = model(2, 3, "Variateur");
    m.cells[103] = -7;
    m.extra[23] = 0xAB;
    const bytes b = encode_macro(m);
    ASSERT_EQ(b.size(), 258u);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[4], 191);
    EXPECT_EQ(b[4 + 103 * 2], static_cast<std::uint8_t>(-7));
    EXPECT_EQ(b[237], 0xAB);
    EXPECT_EQ(std::string(b.begin() + 238, b.end()), "Variateur           ");
    macro_model back = decode_macro(b);
    back.name = back.name.substr(0, 9);
    EXPECT_EQ(back, m);
}

TEST(MacroTable, StopsAtTheEndMarkWhichIsNotStored) {
    temp_dir dir;
    write_models(dir / "Macrocop.mac",
                 {model(2, 1, "A"), model(2, 2, "B"), model(2, 3, "C", 99), model(2, 4, "D")});
    const macro_table t = read_macro_table(dir / "Macrocop.mac");
    EXPECT_EQ(t.models[1].rows, 1);
    EXPECT_EQ(t.models[2].rows, 2);
    EXPECT_EQ(t.models[3], zero_model());
    EXPECT_EQ(t.models[4], zero_model());
    EXPECT_EQ(t.loaded, 2);
}

TEST(MacroTable, ShortDamagedOrMissingFilesGiveZeroModelsAndAreNotChanged) {
    temp_dir dir;
    // Missing: every entry zero, nothing created.
    const macro_table none = read_macro_table(dir / "Macrocop.mac");
    EXPECT_EQ(none.loaded, 0);
    EXPECT_EQ(none.models[1], zero_model());
    EXPECT_FALSE(std::filesystem::exists(dir / "Macrocop.mac"));

    // Two whole models and half a third, no end mark.
    write_models(dir / "Macrocop.mac", {model(2, 1, "A"), model(2, 2, "B"), model(2, 3, "C")});
    std::filesystem::resize_file(dir / "Macrocop.mac", 258 * 2 + 10);
    const auto before = test::read_bytes(dir / "Macrocop.mac");
    const macro_table t = read_macro_table(dir / "Macrocop.mac");
    EXPECT_EQ(t.models[2].rows, 2);
    EXPECT_EQ(t.models[3].columns, 2); // the part that could be read
    EXPECT_EQ(t.models[3].rows, 3);
    EXPECT_EQ(t.models[3].name, std::string(20, '\0'));
    EXPECT_EQ(t.models[4], zero_model());
    EXPECT_EQ(t.models[100], zero_model());
    EXPECT_EQ(test::read_bytes(dir / "Macrocop.mac"), before);
    EXPECT_EQ(t.find(0), nullptr);
    EXPECT_EQ(t.find(101), nullptr);
    EXPECT_NE(t.find(100), nullptr);
}

// A model that cannot be a block of the grid is kept out: nothing may place it.
TEST(MacroTable, ModelsThatAreNoBlockAreDroppedAndNamed) {
    struct bad_case {
        const char* what;
        macro_model m;
    };
    macro_model wide = model(3, 2, "Trop large");
    macro_model tall = model(2, 14, "Trop haute");
    macro_model negative = model(-1, 2, "Négative");
    macro_model stray = model(2, 2, "Symbole");
    stray.cells[3] = 402; // symbol 401: beyond the table
    macro_model below = model(2, 1, "Symbole");
    below.cells[0] = -3;
    macro_model no_size = model(0, 3, "Sans largeur");
    for (const bad_case& c : std::vector<bad_case>{{"3 columns", wide},
                                                   {"14 rows", tall},
                                                   {"negative size", negative},
                                                   {"symbol beyond the table", stray},
                                                   {"negative symbol", below},
                                                   {"no column", no_size}}) {
        temp_dir dir;
        macro_model end;
        end.end_mark = 99;
        write_models(dir / "Macrocop.mac", {model(2, 1, "A"), c.m, model(2, 13, "B"), end});
        const macro_table t = read_macro_table(dir / "Macrocop.mac");
        EXPECT_EQ(t.damaged, std::vector<int>{2}) << c.what;
        EXPECT_EQ(t.models[2], zero_model()) << c.what;
        EXPECT_EQ(t.models[3].rows, 13) << c.what; // the models after it are read
        EXPECT_TRUE(t.ended) << c.what;
    }
    // Without an end mark the file was cut short; a zero record is no damage.
    temp_dir dir;
    write_models(dir / "Macrocop.mac", {model(2, 1, "A"), zero_model()});
    const macro_table t = read_macro_table(dir / "Macrocop.mac");
    EXPECT_TRUE(t.damaged.empty());
    EXPECT_FALSE(t.ended);
}
