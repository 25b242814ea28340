// "Copi" and "Coll": a selection copied from one schematic and pasted into another, with new
// names, its conductors, texts and frames, at the first free place.

#include "common/codepage.h"
#include "editor/clipboard.h"
#include "simulator/circuit_builder.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

text_item text_at(int folio, double x, double y, double w, double h, const char* words) {
    text_item t;
    t.text = words;
    t.folio = folio;
    t.x = x;
    t.y = y;
    t.width = w;
    t.height = h;
    t.size = 9;
    t.font = "Arial";
    return t;
}

rectangle_item frame_at(int folio, double x, double y, double w, double h) {
    rectangle_item r;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    set_frame_folio(r, folio);
    return r;
}

const cell& at(const schematic& s, cell_ref c) {
    return s.at(c.folio, c.column, c.row);
}

// The source: SB1 and KM1 wired on row 2, a lamp elsewhere wired to SB1, a text and a frame
// over the pair. The band from (15, 9) to (58, 29) takes the pair, the text and the frame.
struct source_schematic {
    circuit c;
    part sb, km, hl;
    component_selection sel;
    source_schematic() {
        sb = c.place(push_no, 0, 2, 2, "SB1");
        km = c.place(coil_230, 0, 4, 2, "KM1");
        hl = c.place(lamp_230, 0, 8, 8, "HL1");
        c.wire(sb, 2, km, 1);
        c.wire(sb, 1, hl, 1); // one end outside the selection: not copied
        schematic& s = c.tables();
        number_equipotentials(s, c.symbols());
        s.functional_names[0] = "KM1  Contacteur de ligne";
        s.text_table.push_back(text_at(0, 2.2, 1.2, 2, 0.5, "Commande"));
        s.rectangle_table.push_back(frame_at(0, 1.5, 1, 4, 2));
        sel = select_rectangle(s, {15, 9}, {58, 29}, 0, selection_filters{});
    }
};

} // namespace

TEST(Clipboard, ASelectionPastedIntoAnotherSchematicGetsNewNamesAndItsConductor) {
    source_schematic src;
    ASSERT_EQ(src.sel.cells.size(), 2u);
    ASSERT_EQ(src.sel.items.texts.texts.size(), 1u);
    ASSERT_EQ(src.sel.items.frames.frames.size(), 1u);
    const schematic_clipboard clip = copy_selection(src.c.tables(), src.sel, src.sel.items);
    EXPECT_EQ(clip.conductors.size(), 1u) << "the lamp's conductor has one end outside";
    EXPECT_EQ(clip.texts.size(), 1u);
    EXPECT_EQ(clip.frames.size(), 1u);
    const clipboard_block b = block_of(clip);
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.right, 5) << "the frame reaches into column 5";
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(b.bottom, 2);

    // The other schematic already has an SB1 and a KM1 in its first row.
    circuit other;
    other.place(push_no, 0, 0, 0, "SB1");
    other.place(coil_230, 0, 1, 0, "KM1");
    schematic& s = other.tables();
    const paste_result r = paste_clipboard(s, other.symbols(), clip);
    ASSERT_TRUE(r.pasted);
    EXPECT_EQ(r.place, (cell_ref{0, 0, 1})) << "row 0 is taken: the block goes one row down";
    const cell_ref sb{0, 0, 2}, km{0, 2, 2};
    EXPECT_EQ(at(s, sb).symbol, push_no);
    EXPECT_EQ(at(s, km).symbol, coil_230);
    EXPECT_EQ(trim(at(s, sb).functional_name), "SB2");
    EXPECT_EQ(trim(at(s, km).functional_name), "KM2");
    EXPECT_NE(at(s, sb).instance, at(s, km).instance);
    const int line = find_nomenclature_line(s, "KM2");
    ASSERT_GE(line, 0);
    EXPECT_EQ(trim(s.functional_names[static_cast<std::size_t>(line)]), "KM2  Contacteur de ligne")
        << "the description comes along";

    // Its conductor joins the new components, routed from SB2's right point and numbered.
    ASSERT_EQ(s.conductor_count, 1);
    const conductor& w = s.conductor_table[1];
    EXPECT_EQ(static_cast<int>(w.start_instance), at(s, sb).instance);
    EXPECT_EQ(static_cast<int>(w.end_instance), at(s, km).instance);
    EXPECT_FLOAT_EQ(w.vertices[0], 8);
    EXPECT_FLOAT_EQ(w.vertices[1], 24);
    EXPECT_FLOAT_EQ(w.vertices[10], 22);
    EXPECT_EQ(w.start_folio, 0);
    EXPECT_EQ(w.end_folio, 0);
    EXPECT_GT(w.equipotential, 0);
    EXPECT_EQ(w.colour, 0);

    // The text and the frame at the same offset, kept inside the folio.
    ASSERT_EQ(s.text_table.size(), 2u);
    EXPECT_EQ(trim(s.text_table[1].text), "Commande");
    EXPECT_NEAR(s.text_table[1].x, 0.2, 1e-9);
    EXPECT_NEAR(s.text_table[1].y, 1.2, 1e-9);
    ASSERT_EQ(s.rectangle_table.size(), 3u);
    EXPECT_NEAR(s.rectangle_table[2].x, 0.1, 1e-9) << "pulled back from x = -0.5";
    EXPECT_EQ(s.text_backup, s.text_table);

    // The clipboard is the window's: pasting it again makes a second copy elsewhere.
    const paste_result again = paste_clipboard(s, other.symbols(), clip);
    ASSERT_TRUE(again.pasted);
    EXPECT_NE(again.place, r.place);
    EXPECT_EQ(trim(at(s, {0, 0, again.place.row + 1}).functional_name), "SB3");
    EXPECT_EQ(s.conductor_count, 2);
}

TEST(Clipboard, NoFreePlaceLeavesTheSchematicAsItWas) {
    source_schematic src;
    const schematic_clipboard clip = copy_selection(src.c.tables(), src.sel, src.sel.items);
    circuit full;
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < edit_columns; ++col)
            for (int row = 0; row < edit_rows; ++row)
                if ((col + row) % 3 == 0) full.place(push_no, f, col, row, "SB1");
    schematic& s = full.tables();
    const schematic before = s;
    EXPECT_FALSE(find_paste_place(s, clip));
    const paste_result r = paste_clipboard(s, full.symbols(), clip);
    EXPECT_FALSE(r.pasted);
    EXPECT_EQ(s.cell_grid, before.cell_grid);
    EXPECT_EQ(s.text_table, before.text_table);
    EXPECT_EQ(s.rectangle_table, before.rectangle_table);

    // Texts and frames also keep a place taken.
    schematic covered;
    for (int f = 0; f < folio_count; ++f)
        covered.rectangle_table.push_back(frame_at(f, 0.1, 0.1, 14.8, 9.8));
    EXPECT_TRUE(cell_covered(covered, 1, 7, 4));
    EXPECT_FALSE(find_paste_place(covered, clip));
}

TEST(Clipboard, TextsAndFramesAloneAndBlackBoxesThatShareOneName) {
    // Only items: they go to the first place, kept inside the folio.
    schematic src;
    src.text_table.push_back(text_at(1, 12.6, 4, 2.3, 0.5, "Note"));
    component_selection sel = select_rectangle(src, {280, 35}, {309, 49}, 1, selection_filters{});
    ASSERT_TRUE(sel.empty());
    ASSERT_EQ(sel.items.texts.texts.size(), 1u);
    const schematic_clipboard items = copy_selection(src, sel, sel.items);
    EXPECT_EQ(items.folio, 1);
    schematic dst;
    const paste_result r = paste_clipboard(dst, test_symbols(), items);
    ASSERT_TRUE(r.pasted);
    EXPECT_EQ(r.place, (cell_ref{0, 0, 0}));
    ASSERT_EQ(dst.text_table.size(), 2u);
    EXPECT_EQ(dst.text_table[1].folio, 0);
    EXPECT_NEAR(dst.text_table[1].x, 0.1, 1e-9) << "12.6 - 13 is pulled back inside";
    EXPECT_NEAR(dst.text_table[1].y, 0.1, 1e-9) << "from row 4 to row 0, off the top edge";

    // The two cells of one black box keep one name between them: the next free one.
    circuit a;
    a.place(push_no, 0, 3, 3, "BX1", 1003);
    a.place(push_no, 0, 4, 3, "BX1", 1003);
    a.place(push_no, 0, 6, 3, "KA7", 1000); // exactly 1000: the name as copied
    a.place(on_delay_no, 0, 7, 3, "KA8", 30);
    const component_selection boxes =
        select_rectangle(a.tables(), {31, 31}, {78, 38}, 0, selection_filters{});
    ASSERT_EQ(boxes.cells.size(), 4u);
    const schematic_clipboard clip = copy_selection(a.tables(), boxes, boxes.items);
    circuit b;
    b.place(push_no, 0, 0, 0, "BX1", 1003);
    const paste_result p = paste_clipboard(b.tables(), b.symbols(), clip);
    ASSERT_TRUE(p.pasted);
    ASSERT_EQ(p.cells.size(), 4u);
    const schematic& t = b.tables();
    EXPECT_EQ(trim(at(t, p.cells[0]).functional_name), "BX2");
    EXPECT_EQ(trim(at(t, p.cells[1]).functional_name), "BX2");
    EXPECT_EQ(at(t, p.cells[0]).preset, 1003);
    EXPECT_EQ(trim(at(t, p.cells[2]).functional_name), "KA7");
    // Below 1000: a new name of the prefix, rank and preset back to 0.
    EXPECT_EQ(trim(at(t, p.cells[3]).functional_name), "KA1");
    EXPECT_EQ(at(t, p.cells[3]).preset, 0);
}

} // namespace pelor::test
