#include "common/codepage.h"
#include "editor/palette.h"
#include "symbols/symbol_file.h"

#include <gtest/gtest.h>

using namespace pelor;

namespace {

symbol_definition sym(int mode, int sub_kind, int section, const std::string& prefix = "KA") {
    symbol_definition d = blank_symbol();
    d.behaviour_mode = mode;
    d.sub_kind = sub_kind;
    d.params[param_library_section] = section;
    d.name_prefixes[0] = fit_fixed(prefix, 2);
    d.description = fit_fixed("Symbole", 30);
    return d;
}

library_menu_file two_sections() {
    library_menu_file m;
    m.section_count = 2;
    m.captions[0] = fit_fixed("Contacts", 20);
    m.captions[1] = fit_fixed("Commutateurs / inter", 20); // exactly 20 characters
    m.codes[0][0] = "1  ";
    m.codes[0][1] = "120";
    m.codes[1][0] = "  2";
    m.enable_flags.fill(1);
    return m;
}

} // namespace

TEST(LibraryPages, TwoPassesSectionCodesEnableFlagsAndTheCustomPageLast) {
    std::vector<symbol_definition> table(trazel_table_size, blank_symbol());
    table[0] = sym(0, 0, 120); // orange, after the codes below 100
    table[3] = sym(0, 0, 1);
    table[5] = sym(0, 0, 2);
    table[7] = sym(0, 0, 1);
    table[9] = sym(0, 0, 1);
    library_menu_file menu = two_sections();
    menu.enable_flags[9] = 0; // not listed
    table[200] = sym(1, 0, 200);
    table[201] = sym(0, 0, 200);
    table[202] = make_end_record();

    const auto pages = build_library_pages(table, menu, true, "Symboles perso");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].caption, "Contacts");
    EXPECT_EQ(pages[0].symbols, (std::vector<int>{3, 7, 0}));
    EXPECT_EQ(pages[1].caption, "Commutateurs / inter.");
    EXPECT_EQ(pages[1].symbols, (std::vector<int>{5}));
    EXPECT_TRUE(pages[2].custom);
    EXPECT_EQ(pages[2].caption, "Symboles perso");
    EXPECT_EQ(pages[2].symbols, (std::vector<int>{200, 201})); // never the end record
    EXPECT_TRUE(palette_orange(table[0]));
    EXPECT_FALSE(palette_orange(table[3]));
    EXPECT_FALSE(palette_orange(table[201]));

    EXPECT_EQ(build_library_pages(table, menu, false, "x").size(), 2u); // no custom page
}

TEST(Palette, ScrollingStopsWhenTheLastSymbolIsInView) {
    // 20 symbols, 8 visible slots: 12 is the last value accepted.
    EXPECT_EQ(accept_palette_scroll(12, 20, 8, 11), 12);
    EXPECT_EQ(accept_palette_scroll(13, 20, 8, 12), 12);
    EXPECT_EQ(accept_palette_scroll(0, 3, 8, 0), 0);
    EXPECT_EQ(accept_palette_scroll(1, 3, 8, 0), 0);
}

TEST(Demonstration, ButtonCaptionWhenThePanelOpens) {
    struct Case {
        int mode, sub_kind, section;
        std::optional<demo_button> expected;
    };
    const Case cases[] = {
        {0, 0, 1, demo_button{215, true}},   {0, 22, 1, demo_button{215, true}},
        {0, 3, 1, demo_button{249, false}},  {0, 0, 18, demo_button{249, false}},
        {0, 3, 50, demo_button{215, false}}, {7, 0, 1, demo_button{215, true}},
        {5, 0, 1, demo_button{249, false}},  {2, 0, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.sub_kind << "/" << c.section);
        const auto b = demo_button_for(sym(c.mode, c.sub_kind, c.section));
        ASSERT_EQ(b.has_value(), c.expected.has_value());
        if (b) {
            EXPECT_EQ(b->caption, c.expected->caption);
            EXPECT_EQ(b->enabled, c.expected->enabled);
        }
    }
}

TEST(Demonstration, ModeSevenStepsThroughFiveCaptions) {
    const symbol_definition motor = sym(7, 0, 6, "M ");
    int state = 0;
    std::vector<int> captions, etats;
    for (int click = 0; click < 5; ++click) {
        const demo_step s = demonstration_step(motor, state);
        ASSERT_TRUE(s.draws);
        captions.push_back(s.caption);
        etats.push_back(s.etat);
        state = s.state_after;
    }
    EXPECT_EQ(captions, (std::vector<int>{213, 214, 218, 219, 215}));
    EXPECT_EQ(etats, (std::vector<int>{3, 4, 1, 2, 0}));
    EXPECT_EQ(state, 0);
    // A state the mode does not list draws nothing.
    EXPECT_FALSE(demonstration_step(sym(9, 0, 1), 3).draws);
    // Relay coils: the sound depends on the first prefix.
    EXPECT_EQ(demonstration_step(sym(10, 0, 1, "KA"), 0).sound, 1);
    EXPECT_EQ(demonstration_step(sym(10, 0, 1, "KR"), 0).sound, 0);
    // The flashing lamp starts and stops the timer.
    EXPECT_EQ(demonstration_step(sym(18, 0, 1), 0).flashing, 1);
    EXPECT_EQ(demonstration_step(sym(18, 0, 1), 1).flashing, -1);
}

TEST(Demonstration, OperatingThePreviewWithTheMouse) {
    const symbol_definition push = sym(0, 3, 2), latch = sym(0, 5, 2), three = sym(0, 17, 2),
                            step = sym(0, 18, 2), coil = sym(10, 3, 3);
    EXPECT_EQ(preview_press(push, 0, true)->etat, 1);
    EXPECT_EQ(preview_release(push, 0)->etat, 0);
    EXPECT_EQ(preview_release(latch, 0)->state, 1);
    EXPECT_EQ(preview_release(latch, 1)->state, 0);
    EXPECT_EQ(preview_press(three, 0, false)->state, 2);
    EXPECT_EQ(preview_press(three, 2, true)->state, 0);
    EXPECT_EQ(preview_press(step, 2, true)->state, 2);
    EXPECT_EQ(preview_press(step, 1, false)->state, 0);
    EXPECT_FALSE(preview_press(coil, 0, true)); // only passive symbols and modes 11, 13
}
