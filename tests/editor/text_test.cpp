// Free texts: the editor's rules, keeping a text inside its folio, the rubber band, copies and
// deletion, and the one drawing routine of the canvas and the printed pages.

#include "common/codepage.h"
#include "common/recording_surface.h"
#include "editor/texts.h"

#include <gtest/gtest.h>

using namespace pelor;

namespace {

text_item placed(const std::string& text, int folio, double x, double y, double w = 2,
                 double h = 0.5) {
    text_item t;
    t.text = text;
    t.folio = folio;
    t.x = x;
    t.y = y;
    t.width = w;
    t.height = h;
    t.size = 9;
    t.font = "Arial";
    return t;
}

std::vector<draw_call> texts_of(const recording_surface& r) {
    return r.of_kind(draw_kind::text);
}

} // namespace

TEST(TextEditor, NewTextTakesTheFirstUnusedEntryOrANewOne) {
    schematic s;
    EXPECT_EQ(new_text_entry(s), 1u) << "entry 0 is never a text";
    s.text_table.push_back(placed("Puissance", 0, 1, 1));
    text_item cleared = placed("   ", 0, 4, 4);
    cleared.alignment = 1;
    s.text_table.push_back(cleared);
    EXPECT_EQ(new_text_entry(s), 2u);
    // A reused entry keeps its alignment; everything else starts afresh.
    const text_item reused = text_to_edit(s, 2);
    EXPECT_EQ(reused.alignment, 1);
    EXPECT_EQ(reused.folio, -1);
    EXPECT_EQ(reused.x, -1);
    EXPECT_EQ(reused.size, 9);
    const text_item appended = text_to_edit(s, 3);
    EXPECT_EQ(appended.alignment, 0);
    EXPECT_EQ(trim(appended.font), "Arial");
    // An existing text opens as it is.
    EXPECT_EQ(text_to_edit(s, 1), s.text_table[1]);

    s.text_table[2].text = "Commande";
    s.text_table.resize(max_text_entries, placed("plein", 0, 1, 1));
    EXPECT_EQ(new_text_entry(s), 0u) << "a full table takes no more";
}

TEST(TextEditor, OkStoresThePlaceAndKeepsTheTextInsideItsFolio) {
    struct row {
        const char* what;
        cell_ref cell;
        double width, height; // world units
        double x, y;          // expected, cell units
    } rows[] = {
        {"inside", {1, 3, 2}, 20, 5, 3, 2},
        {"column 14, too wide: ends at 15 cells", {0, 14, 2}, 30, 5, 12, 2},
        {"row 9, too high: ends at 10 cells", {0, 2, 9}, 20, 15, 2, 8.5},
        {"column 0: pulled off the edge", {2, 0, 0}, 20, 5, 0.1, 0.1},
        {"wider than the folio: from the left edge", {0, 5, 3}, 160, 5, 0.1, 3},
    };
    for (const row& r : rows) {
        schematic s;
        text_item t = text_to_edit(s, 1);
        t.text = "Départ moteur";
        const std::size_t i = store_text(s, 1, t, r.width, r.height, new_text_place(r.cell));
        ASSERT_EQ(i, 1u) << r.what;
        const text_item& got = s.text_table[1];
        EXPECT_EQ(got.folio, r.cell.folio) << r.what;
        EXPECT_NEAR(got.x, r.x, 1e-9) << r.what;
        EXPECT_NEAR(got.y, r.y, 1e-9) << r.what;
        EXPECT_NEAR(got.width, r.width / 10, 1e-9) << r.what;
        EXPECT_NEAR(got.height, r.height / 10, 1e-9) << r.what;
    }
    // An existing text keeps its place; only its box follows the new measure.
    schematic s;
    s.text_table.push_back(placed("Note", 1, 4, 5));
    text_item t = text_to_edit(s, 1);
    t.text = "Note plus longue";
    store_text(s, 1, t, 40, 5, new_text_place({0, 0, 0}));
    EXPECT_EQ(s.text_table[1].folio, 1);
    EXPECT_EQ(s.text_table[1].x, 4);
    EXPECT_EQ(s.text_table[1].width, 4);
}

TEST(TextEditor, LinesAreStoredWithCrLfAndHeldTo255Characters) {
    EXPECT_EQ(text_for_storing("a\nb\r\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(text_for_editing("ligne 1  \r\nligne 2\r\n   "), "ligne 1\nligne 2");
    EXPECT_EQ(text_lines("un\rdeux\ntrois\r\n\r\n"),
              (std::vector<std::string>{"un", "deux", "trois"}));
    EXPECT_EQ(stored_length("é\nà"), 4u) << "a line break counts two, an accent one";
    const std::string long_text = std::string(253, 'a') + "\nbc";
    EXPECT_EQ(stored_length(long_text), 257u);
    EXPECT_EQ(cut_to_stored_length(long_text, 255), std::string(253, 'a') + "\n");
    EXPECT_EQ(cut_to_stored_length(std::string(254, 'a') + "\nb", 255), std::string(254, 'a'))
        << "a line break that does not fit whole is left out";
    EXPECT_EQ(cut_to_stored_length(std::string(254, 'a') + "éé", 255), std::string(254, 'a') + "é");
    // The stored field holds what the editor lets through.
    const std::string kept = text_for_storing(cut_to_stored_length(long_text, 255));
    EXPECT_EQ(decode_fixed(encode_fixed(kept, 255)).substr(0, kept.size()), kept);
}

TEST(TextSelection, TheBandTakesTextsOfItsFolioThatOverlapIt) {
    schematic s;
    s.text_table.push_back(placed("A", 0, 1, 1, 2, 0.5));   // 1: inside
    s.text_table.push_back(placed("B", 0, 5, 3, 3, 0.5));   // 2: reaches into the band
    s.text_table.push_back(placed("C", 1, 1, 1, 2, 0.5));   // 3: other folio
    s.text_table.push_back(placed("D", 0, 0, 0, 2, 0.5));   // 4: at x = y = 0
    s.text_table.push_back(placed("   ", 0, 1, 2, 2, 0.5)); // 5: unused
    s.text_table.push_back(placed("F", 0, 9, 1, 2, 0.5));   // 6: outside
    text_item centred = placed("G", 0, 7, 1, 4, 0.5);       // 7: spreads 5..9
    centred.alignment = 1;
    s.text_table.push_back(centred);
    // Band from (5, 5) to (60, 35) world units on folio 0: cells 0.5..6 by 0.5..3.5.
    const text_selection sel = select_texts(s, band_in_cells({5, 5}, {60, 35}, 0), 0);
    EXPECT_EQ(sel.texts, (std::vector<std::size_t>{1, 2, 7}));
    EXPECT_DOUBLE_EQ(sel.box.left, 1);
    EXPECT_DOUBLE_EQ(sel.box.right, 9);
    EXPECT_DOUBLE_EQ(sel.box.top, 1);
    EXPECT_DOUBLE_EQ(sel.box.bottom, 3.5);
    // The same band drawn on folio 2's side of the world selects on folio 1 only there.
    EXPECT_EQ(select_texts(s, band_in_cells({165, 5}, {220, 35}, 1), 1).texts,
              (std::vector<std::size_t>{3}));
}

TEST(TextSelection, CopiesAreAppendedAndDeletedTextsFreeTheirEntries) {
    schematic s;
    s.text_table.push_back(placed("A", 0, 1, 1));
    s.text_table.push_back(placed("B", 0, 4, 2));
    text_selection sel = select_texts(s, band_in_cells({0, 0}, {149, 99}, 0), 0);
    ASSERT_EQ(sel.texts.size(), 2u);
    EXPECT_EQ(duplicate_texts(s, sel), 2u);
    ASSERT_EQ(s.text_table.size(), 5u);
    EXPECT_EQ(sel.texts, (std::vector<std::size_t>{3, 4}));
    EXPECT_EQ(s.text_table[3], s.text_table[1]) << "every field copied";
    delete_texts(s, sel);
    EXPECT_TRUE(sel.empty());
    EXPECT_TRUE(text_unused(s.text_table[3]));
    EXPECT_TRUE(text_unused(s.text_table[4]));
    EXPECT_EQ(trim(s.text_table[1].text), "A") << "the originals stay";
    EXPECT_EQ(new_text_entry(s), 3u);
}

TEST(TextDrawing, CanvasAndPageDrawTheSameLinesInTheirOwnSizes) {
    text_item t = placed("Ligne 1\r\nLigne longue 2  ", 1, 2, 3, 3, 1);
    t.alignment = 1;
    t.size = 9;
    t.bold = -1;
    // Canvas at 150 %: folio offset, the text's face at 13.5 points on the screen, which is
    // 9 points' worth of world units.
    recording_surface canvas;
    draw_text(canvas, t, colour_green, text_drawing::on_canvas(150, 0, 480));
    auto lines = texts_of(canvas);
    ASSERT_EQ(lines.size(), 2u);
    const double em = 9 * millimetres_per_point;
    for (const draw_call& c : lines) {
        EXPECT_EQ(c.font.face, "Arial");
        EXPECT_TRUE(c.font.bold);
        EXPECT_NEAR(c.font.size, em, 1e-9);
        EXPECT_EQ(c.colour, colour_green);
        // Centred on x: the recording surface makes each character half an em wide.
        EXPECT_NEAR(c.v[0] + c.text.size() * em / 4, 180, 1e-9) << c.text;
    }
    EXPECT_NEAR(lines[0].v[1], 30, 1e-9);
    EXPECT_NEAR(lines[1].v[1], 30 + em, 1e-9) << "one line under the other";
    EXPECT_EQ(lines[1].text, "Ligne longue 2") << "trailing blanks removed";

    // The page: no folio offset, its own face, the size times the print scale.
    recording_surface page;
    draw_text(page, t, colour_black, text_drawing::on_page(0.2, 161));
    lines = texts_of(page);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].font.size, 9 * 1.61 * 0.2, 1e-9);
    EXPECT_NEAR(lines[0].v[0] + lines[0].text.size() * lines[0].font.size / 4, 20, 1e-9);
}

TEST(TextDrawing, SmallSizesOnTheCanvasAndWhatIsNotDrawn) {
    const text_item six = placed("petit", 0, 1, 1);
    text_item t = six;
    t.size = 6;
    struct row {
        int zoom;
        const char* face;
    } rows[] = {{100, "Small Fonts"}, {150, "Arial"}};
    for (const row& r : rows) {
        recording_surface s;
        draw_text(s, t, colour_black, text_drawing::on_canvas(r.zoom, 0, 480));
        ASSERT_EQ(texts_of(s).size(), 1u);
        EXPECT_EQ(texts_of(s)[0].font.face, r.face) << r.zoom;
    }
    recording_surface page;
    draw_text(page, t, colour_black, text_drawing::on_page(0.2, 100));
    EXPECT_EQ(texts_of(page)[0].font.face, "Arial") << "a page keeps the text's own face";

    // Skipped: beyond the visible right edge, more than 10 units left of it, unused, unplaced,
    // sizes that are no numbers.
    text_item far = placed("loin", 2, 10, 1); // world x = 420
    text_item nan_size = six;
    nan_size.size = std::numeric_limits<float>::quiet_NaN();
    text_item unplaced = six;
    unplaced.folio = -1;
    for (const text_item& x : {far, placed("   ", 0, 1, 1), unplaced, nan_size}) {
        recording_surface s;
        draw_text(s, x, colour_black, text_drawing::on_canvas(150, 0, 300));
        EXPECT_TRUE(texts_of(s).empty()) << x.text;
    }
    // On a printed page, a damaged file's text so far off that its place overflows.
    text_item overflowing = six;
    overflowing.x = 1e308;
    recording_surface far_page;
    draw_text(far_page, overflowing, colour_black, text_drawing::on_page(0.2, 100));
    EXPECT_TRUE(texts_of(far_page).empty());
    recording_surface left_of_view;
    draw_text(left_of_view, six, colour_black, text_drawing::on_canvas(150, 41, 100));
    EXPECT_TRUE(texts_of(left_of_view).empty()) << "ends at 30, the view starts at 41";
    recording_surface just_left;
    draw_text(just_left, six, colour_black, text_drawing::on_canvas(150, 40, 100));
    EXPECT_EQ(texts_of(just_left).size(), 1u) << "10 units left of the view, not more";
}

TEST(TextDrawing, MeasureGivesTheWidestLineAndTheLines) {
    text_item t = placed("abc\r\nabcdef", 0, 1, 1);
    t.size = 10;
    recording_surface s;
    const font_spec own{"Small Fonts", 1.5};
    s.set_font(own);
    const text_extent e = measure_text(s, t, text_drawing::on_canvas(200, 0, 480));
    const double em = 10 * millimetres_per_point;
    EXPECT_NEAR(e.width, 6 * em / 2, 1e-9);
    EXPECT_NEAR(e.height, 2 * em, 1e-9);
    EXPECT_EQ(s.font(), own) << "the surface's font comes back";
}
