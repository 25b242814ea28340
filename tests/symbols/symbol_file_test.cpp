// The 2576-byte symbol record: layout, round trips, texts, the end mark, equality and the
// sanitising of untrusted records.

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/record_file.h"
#include "symbols/symbol_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace pelor {
namespace {

// A definition with every field set to a value of its own.
symbol_definition full_symbol() {
    symbol_definition d = blank_symbol();
    d.texts = {"état", ".", "..", ":"};
    float v = 0.25f;
    for (auto& place : d.text_places)
        for (auto& x : place)
            x = (v += 0.5f);
    d.description = "Contacteur à fermeture é";
    d.name_prefixes[0] = "KA";
    d.name_prefixes[1] = "Qé";
    d.name_prefixes[10] = "Z";
    for (auto& set : d.sets) {
        for (auto& l : set.lines)
            for (auto& x : l)
                x = (v += 0.125f);
        for (auto& a : set.arcs)
            for (auto& x : a)
                x = -(v += 0.0625f);
        for (auto& r : set.rectangles)
            for (auto& x : r)
                x = (v += 1.0f);
    }
    for (int i = 0; i < 17; ++i)
        d.terminal_labels[i] = std::to_string(i % 10) + "à";
    for (int i = 0; i < 17; ++i)
        d.connection_list[i] = i;
    d.behaviour_mode = 27;
    d.sub_kind = -5;
    d.default_preset = -4540;
    for (int i = 0; i < 11; ++i)
        d.params[i] = 100 * i - 300;
    return d;
}

float f32_at(const bytes& b, std::size_t offset) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | b[offset + i];
    return std::bit_cast<float>(u);
}

int i16_at(const bytes& b, std::size_t offset) {
    return static_cast<std::int16_t>(b[offset] | (b[offset + 1] << 8));
}

TEST(SymbolFile, RecordRoundTripIsByteIdentical) {
    const symbol_definition d = full_symbol();
    const bytes b = encode_symbol(d);
    ASSERT_EQ(b.size(), symbol_record_length);
    const symbol_definition back = decode_symbol(b);
    // Texts come back blank-padded to their field length, all else unchanged.
    EXPECT_EQ(encode_symbol(back), b);
    EXPECT_EQ(trim(back.description), "Contacteur à fermeture é");
    EXPECT_EQ(back.texts[0], "état      ");
    EXPECT_EQ(back.sets, d.sets);
    EXPECT_EQ(back.connection_list, d.connection_list);
    EXPECT_EQ(back.params, d.params);
    EXPECT_EQ(back.default_preset, -4540);

    test::temp_dir dir;
    write_syp(dir / "Un.syp", d);
    EXPECT_EQ(std::filesystem::file_size(dir / "Un.syp"), symbol_record_length);
    EXPECT_EQ(encode_symbol(read_syp(dir / "Un.syp")), b);
}

TEST(SymbolFile, AnyBytesSurviveDecodeAndEncode) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        bytes b(symbol_record_length);
        for (auto& x : b)
            x = static_cast<std::uint8_t>(rng());
        EXPECT_EQ(encode_symbol(decode_symbol(b)), b) << "round " << round;
    }
}

TEST(SymbolFile, FieldsSitAtTheirOffsetsFirstIndexFastest) {
    const symbol_definition d = full_symbol();
    const bytes b = encode_symbol(d);
    struct field {
        const char* name;
        std::size_t offset;
        float expected;
    };
    const field floats[] = {
        {"text_places(1,0)", 40 + 4 * 1, d.text_places[1][0]},
        {"text_places(0,1)", 40 + 4 * 4, d.text_places[0][1]},
        {"text_places(3,2)", 40 + 4 * (3 + 4 * 2), d.text_places[3][2]},
        {"set1 lines(1,0)", 140 + 4 * 1, d.sets[0].lines[1][0]},
        {"set1 lines(0,1)", 140 + 4 * 26, d.sets[0].lines[0][1]},
        {"set1 lines(25,4)", 140 + 4 * (25 + 26 * 4), d.sets[0].lines[25][4]},
        {"set1 arcs(2,3)", 140 + 520 + 4 * (2 + 9 * 3), d.sets[0].arcs[2][3]},
        {"set1 rectangles(3,1)", 140 + 700 + 4 * (3 + 4 * 1), d.sets[0].rectangles[3][1]},
        {"set2 lines(0,0)", 920, d.sets[1].lines[0][0]},
        {"set3 rectangles(3,4)", 1700 + 700 + 4 * (3 + 4 * 4), d.sets[2].rectangles[3][4]},
    };
    for (const auto& f : floats)
        EXPECT_EQ(f32_at(b, f.offset), f.expected) << f.name;

    EXPECT_EQ(std::string(b.begin() + 88, b.begin() + 98), "Contacteur");
    EXPECT_EQ(b[118], 'K');
    EXPECT_EQ(b[120], 'Q');
    EXPECT_EQ(b[121], 0xE9); // é in Windows-1252
    EXPECT_EQ(b[2480 + 2 * 3], '3');
    EXPECT_EQ(i16_at(b, 2514 + 2 * 16), 16);
    EXPECT_EQ(i16_at(b, 2548), 27);
    EXPECT_EQ(i16_at(b, 2550), -5);
    EXPECT_EQ(i16_at(b, 2552), -4540);
    EXPECT_EQ(i16_at(b, 2554 + 2 * 10), 700);
}

TEST(SymbolFile, TextsAreCutOrPaddedToTheirFields) {
    symbol_definition d = blank_symbol();
    d.texts[0] = "ABCDEFGHIJKL"; // 12 characters into 10
    d.texts[1] = "é";            // one character, one byte
    d.description = std::string(35, 'x');
    d.name_prefixes[0] = "S";
    const bytes b = encode_symbol(d);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 10), "ABCDEFGHIJ");
    EXPECT_EQ(b[10], 0xE9);
    EXPECT_EQ(std::string(b.begin() + 11, b.begin() + 20), std::string(9, ' '));
    EXPECT_EQ(std::string(b.begin() + 88, b.begin() + 118), std::string(30, 'x'));
    EXPECT_EQ(std::string(b.begin() + 118, b.begin() + 120), "S ");
}

TEST(SymbolFile, EndMarkIsTheTrimmedDescriptionFin) {
    const struct {
        const char* description;
        bool ends;
    } cases[] = {{"FIN", true},  {"FIN   ", true}, {"   FIN", true}, {"FINAL", false},
                 {"fin", false}, {"", false},      {"FIN.", false}};
    for (const auto& c : cases) {
        symbol_definition d = blank_symbol();
        d.description = c.description;
        EXPECT_EQ(is_end_record(decode_symbol(encode_symbol(d))), c.ends) << c.description;
    }
    const symbol_definition end = make_end_record();
    EXPECT_TRUE(is_end_record(end));
    EXPECT_EQ(end.library_section(), custom_library_section);
}

TEST(SymbolFile, EqualityComparesEveryFieldGroup) {
    const symbol_definition base = full_symbol();
    const std::pair<const char*, std::function<void(symbol_definition&)>> changes[] = {
        {"terminal label", [](auto& d) { d.terminal_labels[16] = "ZZ"; }},
        {"arc of set 3", [](auto& d) { d.sets[2].arcs[8][4] += 1; }},
        {"description", [](auto& d) { d.description = "Autre"; }},
        {"connection list", [](auto& d) { d.connection_list[16] = 3; }},
        {"sub_kind", [](auto& d) { d.sub_kind = 0; }},
        {"default_preset", [](auto& d) { d.default_preset = 1; }},
        {"behaviour_mode", [](auto& d) { d.behaviour_mode = 1; }},
        {"name prefix", [](auto& d) { d.name_prefixes[10] = "Y"; }},
        {"params", [](auto& d) { d.params[10] = 1; }},
        {"line of set 2", [](auto& d) { d.sets[1].lines[25][0] = 0; }},
        {"text", [](auto& d) { d.texts[3] = "*"; }},
        {"text place (i, 0)", [](auto& d) { d.text_places[2][0] += 1; }},
        {"rectangle of set 1", [](auto& d) { d.sets[0].rectangles[0][3] = -1; }},
    };
    EXPECT_EQ(base, full_symbol());
    for (const auto& [name, change] : changes) {
        symbol_definition d = base;
        change(d);
        EXPECT_NE(decode_symbol(encode_symbol(d)), decode_symbol(encode_symbol(base))) << name;
    }
}

TEST(SymbolFile, SanitizeMakesHostileValuesHarmless) {
    symbol_definition d = blank_symbol();
    d.connection_list = {1, 17, -1, 16, 300, 0};
    d.sets[1].lines[0] = {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f,
                          std::numeric_limits<float>::infinity(), 4.5f};
    d.sets[2].arcs[0][2] = -std::numeric_limits<float>::infinity();
    d.text_places[0][1] = std::numeric_limits<float>::quiet_NaN();
    d.params[param_macro_index] = 5000;
    EXPECT_TRUE(sanitize_symbol(d));
    EXPECT_EQ(d.connection_list[0], 1);
    EXPECT_EQ(d.connection_list[1], 0);
    EXPECT_EQ(d.connection_list[2], 0);
    EXPECT_EQ(d.connection_list[3], 16);
    EXPECT_EQ(d.connection_list[4], 0);
    const auto& l = d.sets[1].lines[0];
    EXPECT_EQ(l[0], 0.0f);
    EXPECT_EQ(l[1], symbol_coordinate_limit);
    EXPECT_EQ(l[2], -symbol_coordinate_limit);
    EXPECT_EQ(l[3], 0.0f);
    EXPECT_EQ(l[4], 4.5f);
    EXPECT_EQ(d.sets[2].arcs[0][2], 0.0f);
    EXPECT_EQ(d.text_places[0][1], 0.0f);
    EXPECT_EQ(d.macro_index(), 0);

    symbol_definition clean = full_symbol();
    for (auto& s : clean.sets)
        s = drawing_set{};
    clean.params[param_macro_index] = 7;
    EXPECT_FALSE(sanitize_symbol(clean));
}

TEST(SymbolFile, ConnectionPositionsNameThePointsOfTheSquare) {
    const struct {
        int position;
        float x, y;
    } cases[] = {{5, -3, -3},  {9, -3, -3}, {1, -3, -1}, {13, -3, 1}, {8, -3, 3}, {11, -3, 3},
                 {6, 3, -3},   {10, 3, -3}, {2, 3, -1},  {14, 3, 1},  {7, 3, 3},  {12, 3, 3},
                 {15, -1, -3}, {3, 1, -3},  {16, -1, 3}, {4, 1, 3},   {0, 0, 0},  {17, 0, 0}};
    for (const auto& c : cases) {
        const symbol_point p = connection_point(c.position);
        EXPECT_EQ(p.x, c.x) << c.position;
        EXPECT_EQ(p.y, c.y) << c.position;
    }
}

TEST(SymbolFile, SypReadOfAShortOrMissingFile) {
    test::temp_dir dir;
    const bytes full = encode_symbol(full_symbol());
    test::write_bytes(dir / "court.syp", std::string(full.begin(), full.begin() + 100));
    const symbol_definition d = read_syp(dir / "court.syp");
    EXPECT_EQ(d.texts[0], "état      ");
    EXPECT_EQ(d.behaviour_mode, 0);
    EXPECT_THROW(read_syp(dir / "absent.syp"), file_error);
}

} // namespace
} // namespace pelor
