// What glyphor's drawing area draws for a record and for the running tool, recorded on a
// surface that keeps every call.

#include "common/codepage.h"
#include "common/recording_surface.h"
#include "symbol_editor/edit_area.h"
#include "symbol_editor/glyphor_fixture.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

bool has_line(const recording_surface& s, double x1, double y1, double x2, double y2,
              rgb_colour c) {
    for (const draw_call& d : s.of_kind(draw_kind::line))
        if (d.colour == c && std::abs(d.v[0] - x1) < 1e-4 && std::abs(d.v[1] - y1) < 1e-4 &&
            std::abs(d.v[2] - x2) < 1e-4 && std::abs(d.v[3] - y2) < 1e-4)
            return true;
    return false;
}

const draw_call* text_call(const recording_surface& s, const std::string& text) {
    for (const draw_call& d : s.calls())
        if (d.kind == draw_kind::text && d.text == text) return &d;
    return nullptr;
}

symbol_definition sample() {
    symbol_definition d = blank_symbol();
    d.sets[0].lines[0] = {-3, -1, 3, -1, 0};
    d.sets[0].arcs[0] = {0, 2, 1, 0, 0};
    d.connection_list = {1, 9, 14};
    d.terminal_labels[1] = "13";
    d.name_prefixes[0] = "SP";
    d.params[param_name_x] = 2;
    d.params[param_name_y] = -4;
    d.params[param_name_v_right] = 3;
    d.params[param_name_v_y] = -2;
    d.texts[0] = fit_fixed("P", 10);
    d.text_places[0] = {0, 1, 2};
    return d;
}

TEST(GlyphorEditArea, TheRecordInBothViews) {
    const area_fonts fonts{1.0, 2.0, 0.1};
    recording_surface h;
    redraw_horizontal(h, sample(), fonts);
    EXPECT_TRUE(has_line(h, 2, 4, 8, 4, colour_black)) << "record values shifted by 5";
    // Markers for the side positions of the list only (9 is a top position).
    int markers = 0;
    for (const draw_call& d : h.of_kind(draw_kind::arc))
        if (d.fill == colour_red) {
            ++markers;
            EXPECT_TRUE((d.v[0] == 2 && d.v[1] == 4) || (d.v[0] == 8 && d.v[1] == 6));
        }
    EXPECT_EQ(markers, 2);
    const draw_call* name = text_call(h, "SP");
    ASSERT_NE(name, nullptr);
    EXPECT_DOUBLE_EQ(name->v[0], 7 - 0.5 * 2 * 2 / 2); // centred on 7 (2 characters, em 2)
    EXPECT_DOUBLE_EQ(name->v[1], 1);                   // its top at 1
    const draw_call* label = text_call(h, "13");
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(label->v[1], 4 - 1.0) << "bottom at dy + 5, less the height of \"1\"";
    EXPECT_EQ(label->rotation, 0);

    recording_surface v;
    redraw_vertical(v, sample(), fonts);
    EXPECT_TRUE(has_line(v, 6, 2, 6, 8, colour_black)) << "(X, Y) drawn at (5 - Y, X + 5)";
    const auto arcs = v.of_kind(draw_kind::arc);
    ASSERT_EQ(arcs.size(), 1u) << "no connection markers in the vertical view";
    EXPECT_DOUBLE_EQ(arcs[0].v[0], 3);
    EXPECT_DOUBLE_EQ(arcs[0].v[1], 5);
    const draw_call* vname = text_call(v, "SP");
    ASSERT_NE(vname, nullptr);
    EXPECT_DOUBLE_EQ(vname->v[0], 5 - 3 - 2); // right end at 5 - params 4
    EXPECT_DOUBLE_EQ(vname->v[1], 3 - 1);     // centred on params 5 + 5
    const draw_call* vlabel = text_call(v, "13");
    ASSERT_NE(vlabel, nullptr);
    EXPECT_EQ(vlabel->rotation, 90) << "terminal labels turn with the symbol";
    const draw_call* vtext = text_call(v, "P");
    ASSERT_NE(vtext, nullptr);
    EXPECT_DOUBLE_EQ(vtext->v[0], 3 - 0.25); // centred on (5 - 2, 1 + 5)
}

TEST(GlyphorEditArea, TheToolDrawsWhatItEdits) {
    glyphor_folder g;
    symbol_editor& e = g.start();
    e.modify_elements(element_kind::line);
    e.add_element(element_kind::line);
    e.pointer_down(5, 5);
    e.pointer_move(8, 4, true);
    recording_surface s;
    draw_edit_area(s, e);
    // The element being dragged is drawn in red only, its dragged handle blue.
    EXPECT_TRUE(has_line(s, 5, 5, 8, 4, colour_red));
    EXPECT_FALSE(has_line(s, 5, 5, 8, 4, colour_black));
    int blue = 0, red = 0;
    for (const draw_call& d : s.of_kind(draw_kind::rectangle)) {
        blue += d.colour == colour_blue;
        red += d.colour == colour_red;
    }
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(red, 1);
    e.pointer_up();
}

// Draws the area when a dialog opens, to see what the editor leaves out meanwhile.
struct drawing_input : text_input {
    const symbol_editor* editor = nullptr;
    std::vector<recording_surface> seen;
    std::deque<std::string> answers;
    std::string ask(const text_request& r) override {
        seen.emplace_back();
        draw_edit_area(seen.back(), *editor);
        if (answers.empty()) return r.text;
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

TEST(GlyphorEditArea, WhatADialogOrADragEditsIsLeftOut) {
    glyphor_folder g;
    drawing_input input;
    symbol_editor e(g.dir.path(), g.messages, g.prompt, input);
    input.editor = &e;
    e.start();
    input.answers = {"21", "22", "P", "Q"};
    e.label_tool();
    e.pointer_down(8, 4);
    e.pointer_down(8, 4);
    ASSERT_EQ(input.seen.size(), 2u);
    EXPECT_EQ(text_call(input.seen[1], "21"), nullptr) << "the old label is erased";
    e.edit_text(0);
    e.edit_text(0);
    EXPECT_EQ(text_call(input.seen[3], "P"), nullptr) << "the edited text is erased";
    recording_surface after;
    draw_edit_area(after, e);
    ASSERT_NE(text_call(after, "22"), nullptr);
    ASSERT_NE(text_call(after, "Q"), nullptr);
    EXPECT_EQ(text_call(after, "Q")->colour, colour_black);

    // Held with the mouse: drawn once, in red, where the pointer took it.
    e.move_texts_tool();
    e.pointer_down(5, 5);
    e.pointer_move(7, 2, true);
    recording_surface held;
    draw_edit_area(held, e);
    const draw_call* q = text_call(held, "Q");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->colour, colour_red);
    EXPECT_NEAR(q->v[1] + q->font.size / 2, 2, 1e-9) << "centred on the pointer";
    int copies = 0;
    for (const draw_call& d : held.of_kind(draw_kind::text))
        copies += d.text == "Q";
    EXPECT_EQ(copies, 1);
}

} // namespace
} // namespace pelor::test
