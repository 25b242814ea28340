// The page system, which pages a schematic has and the pages of a printing run.
#include "printing/page_layout.h"

#include <gtest/gtest.h>

using namespace pelor;

TEST(PageMapping, PageSystemOntoTheTargetWithAndWithoutMargins) {
    struct cse {
        bool margins;
        double x, y;               // page units
        double device_x, device_y; // on a 1625 x 1185 target
    };
    const cse cases[] = {
        // Without margins the frame's outer corner is the target's corner.
        {false, -6, -6, 0, 0},
        {false, 156.5, 112.5, 1625, 1185},
        {false, 0, 0, 60, 60},
        {false, 150, 100, 1560, 1060},
        // With margins the whole page shrinks inside 5 units on every side.
        {true, -11, -11, 0, 0},
        {true, 161.5, 117.5, 1625, 1185},
        {true, -6, -6, 5 * 1625 / 172.5, 5 * 1185 / 128.5},
    };
    for (const cse& c : cases) {
        const page_mapping m(page_coordinates(c.margins), 1625, 1185);
        const world_point d = m.to_device(c.x, c.y);
        EXPECT_NEAR(d.x, c.device_x, 1e-9) << c.margins << " " << c.x;
        EXPECT_NEAR(d.y, c.device_y, 1e-9) << c.margins << " " << c.y;
        const world_point back = m.to_page(d.x, d.y);
        EXPECT_NEAR(back.x, c.x, 1e-9);
        EXPECT_NEAR(back.y, c.y, 1e-9);
    }
    // Across and down are scaled independently (an A4 sheet is not the page's shape).
    const page_mapping a4(page_coordinates(false), 297, 210);
    EXPECT_NEAR(a4.scale_x(), 297 / 162.5, 1e-12);
    EXPECT_NEAR(a4.scale_y(), 210 / 118.5, 1e-12);
}

TEST(PagePresence, FoliosWithACellOrATextAndTheNomenclatureWithThem) {
    schematic s;
    page_presence p = compute_page_presence(s, false);
    EXPECT_FALSE(p.any_folio());
    EXPECT_FALSE(p.nomenclature);
    EXPECT_FALSE(p.terminal_blocks);

    s.at(1, 14, 9).symbol = 3;
    text_item blank;
    blank.text = "     ";
    blank.folio = 0;
    text_item note;
    note.text = "Note";
    note.folio = 2;
    s.text_table.push_back(blank);
    s.text_table.push_back(note);
    p = compute_page_presence(s, true);
    EXPECT_EQ(p.folios, (std::array<bool, 3>{false, true, true}));
    EXPECT_TRUE(p.nomenclature);
    EXPECT_TRUE(p.terminal_blocks);
}

TEST(PageCount, ThirtyFiveNomenclatureLinesToAPage) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {35, 1}, {36, 2}, {70, 2}, {71, 3}};
    for (const auto& [items, pages] : cases)
        EXPECT_EQ(nomenclature_page_count(items), pages) << items;
}

TEST(DossierPages, SelectedFoliosNomenclatureAndStripsInPrintingOrder) {
    page_selection sel;
    sel.folios = {true, false, true};
    sel.nomenclature = true;
    sel.terminal_blocks = true;
    sel.strips = {true, false, true};
    using k = dossier_page::kind;
    const std::vector<dossier_page> expected = {
        {k::folio, 0, "1  Page 1/2"}, {k::folio, 2, "3  Page 2/2"}, {k::nomenclature, 1, ""},
        {k::nomenclature, 2, ""},     {k::terminal_block, 0, ""},   {k::terminal_block, 2, ""},
    };
    EXPECT_EQ(dossier_pages(sel, 36, 3), expected);

    // An empty list still prints one page (its title and comments); no strips selected, or
    // the terminal-block pages not wanted, print none.
    page_selection only_list;
    only_list.nomenclature = true;
    only_list.strips = {true};
    EXPECT_EQ(dossier_pages(only_list, 0, 1),
              (std::vector<dossier_page>{{k::nomenclature, 1, ""}}));
    EXPECT_TRUE(dossier_pages(page_selection{}, 10, 2).empty());
}

TEST(PageLabel, FolioTwoOfThree) {
    EXPECT_EQ(folio_page_label(2, 2, 3), "2  Page 2/3");
}
