// Connection positions, the connection list and grabbing the texts of a symbol.

#include "common/codepage.h"
#include "symbol_editor/symbol_texts.h"
#include "symbols/symbol_file.h"

#include <gtest/gtest.h>

namespace pelor {
namespace {

TEST(GlyphorConnections, OnlyTheSidePositionsArePicked) {
    const struct {
        double x, y;
        int position;
    } cases[] = {
        {2, 2, 5}, {2.1, 4.1, 1}, {1.85, 6, 13}, {2, 8, 8},   {8, 2, 6},
        {8, 4, 2}, {8.19, 6, 14}, {8, 7.9, 7},   {2.2, 2, 0}, // 0.2 away: strict
        {6, 2, 0}, {5, 2, 0},     {4, 2, 0},     {6, 8, 0},   // top and bottom
        {5, 5, 0}, {2, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pick_side_position(c.x, c.y), c.position) << c.x << "," << c.y;
    // Every point of a position: the side number there, so the corners (9 to 12 share their
    // points with 5 to 8) give the side position, the other top and bottom points nothing.
    for (int p = 1; p <= 16; ++p) {
        const symbol_point r = connection_point(p);
        int side_here = 0;
        for (int q : {1, 2, 5, 6, 7, 8, 13, 14})
            if (connection_point(q).x == r.x && connection_point(q).y == r.y) side_here = q;
        EXPECT_EQ(pick_side_position(r.x + 5, r.y + 5), side_here) << p;
        EXPECT_EQ(is_side_position(p), side_here == p) << p;
        if (side_here == p) {
            const area_point a = side_position_point(p);
            EXPECT_DOUBLE_EQ(a.x, r.x + 5);
            EXPECT_DOUBLE_EQ(a.y, r.y + 5);
        }
    }
}

TEST(GlyphorConnections, TheListKeepsTheOrderOfSelection) {
    std::array<int, 17> list{};
    for (int p : {2, 1, 6})
        toggle_connection(list, p);
    toggle_connection(list, 1);
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(list[1], 6);
    EXPECT_EQ(list[2], 0);
    toggle_connection(list, 1);
    EXPECT_EQ(list[2], 1) << "selected again: at the end";

    std::array<int, 17> full{};
    full.fill(3);
    full[16] = 9;
    toggle_connection(full, 5);
    EXPECT_EQ(full[16], 9) << "no free entry: nothing written";
    toggle_connection(full, 9);
    EXPECT_EQ(full[16], 0);
}

TEST(GlyphorTexts, GrabbingTheNameFirstThenTheLowerNumberedText) {
    const simple_text_measure m; // half an em per character, one em per line
    const area_fonts f{1.0, 2.0};
    symbol_definition d = blank_symbol();
    d.name_prefixes[0] = "KA"; // 2 characters at em 2: 2 wide, 2 high
    d.params[param_name_x] = 0;
    d.params[param_name_y] = -2;        // box x 4..6, y 3..5
    d.texts[0] = fit_fixed("abcd", 10); // 2 wide, 1 high, centred on its place
    d.text_places[0] = {0, 0, -1.5f};   // box x 4..6, y 3..4 (under the name)
    d.texts[1] = fit_fixed("ab", 10);
    d.text_places[1] = {0, 2, 2}; // box x 6.5..7.5, y 6.5..7.5
    d.texts[2] = fit_fixed("abcdef", 10);
    d.text_places[2] = {0, 2, 2}; // overlaps text 2
    const struct {
        double x, y;
        int phase;
    } cases[] = {
        {5, 3.5, 1},              // name and text 1 overlap: the name
        {5, 4.9, 1}, {5, 5.1, 0}, // below the name
        {7, 7, 3},                // texts 2 and 3 overlap: the lower-numbered
        {8.2, 7, 4},              // only text 3 reaches there
        {6.5, 7, 4},              // text 2's bound is strict
        {5, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grab_text(d, c.x, c.y, f, m), c.phase) << c.x << "," << c.y;
    d.name_prefixes[0] = "  ";
    d.texts[0] = std::string(10, ' ');
    EXPECT_EQ(grab_text(d, 5, 3.5, f, m), 0) << "empty texts are never grabbed";
}

TEST(GlyphorTexts, DraggingStoresTheNameInWholeUnits) {
    symbol_definition d = blank_symbol();
    drag_text(d, 1, 7.4, 2.6);
    EXPECT_EQ(d.params[param_name_x], 2);
    EXPECT_EQ(d.params[param_name_y], -2);
    drag_text(d, 1, 7.6, 7.5);
    EXPECT_EQ(d.params[param_name_x], 3);
    EXPECT_EQ(d.params[param_name_y], 2) << "a half goes to the even neighbour";
    drag_text(d, 3, 7.3, 1.1);
    EXPECT_FLOAT_EQ(d.text_places[1][1], 2.3f);
    EXPECT_FLOAT_EQ(d.text_places[1][2], -3.9f);
    EXPECT_FLOAT_EQ(d.text_places[1][0], 0.0f);

    // Vertical view: the name's right end at 5 - params 4, its centre at params 5 + 5.
    drag_name_vertical(d, 1.6, 6.4);
    EXPECT_EQ(d.params[param_name_v_right], 3);
    EXPECT_EQ(d.params[param_name_v_y], 1);
    d.name_prefixes[0] = "KA";
    const simple_text_measure m;
    const area_fonts f{1.0, 2.0};
    EXPECT_EQ(grab_name_vertical(d, 1.5, 6.4, f, m), 1); // box x 0..2, y 5..7
    EXPECT_EQ(grab_name_vertical(d, 2.1, 6.4, f, m), 0);
}

} // namespace
} // namespace pelor
