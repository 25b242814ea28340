// What the pages draw: the frame and title strip, a folio's drawing shifted onto its page,
// the nomenclature pages and a strip's page, recorded call by call.
#include "print_fixture.h"
#include "printing/dossier.h"
#include "printing/folio_page.h"
#include "printing/nomenclature.h"
#include "printing/nomenclature_page.h"
#include "printing/terminal_block_sheet.h"
#include "symbols/symbole.h"

#include "common/recording_surface.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

page_context context_for(const schematic& s) {
    title_strip strip{"Durand", "Élise", "13/12/2026",
                      "PELORANDIX 3.0 - Schéma : Essai (essai.sch)"};
    return page_context{
        s, shipped_library().table, shipped_messages(), strip, page_style{}, false, true, {}};
}

std::vector<draw_call> texts(const recording_surface& s) {
    return s.of_kind(draw_kind::text);
}

const draw_call* find_text(const recording_surface& s, const std::string& text) {
    for (const draw_call& c : s.calls())
        if (c.kind == draw_kind::text && c.text == text) return &c;
    return nullptr;
}

bool has_text_starting(const recording_surface& s, const std::string& head) {
    const auto t = texts(s);
    return std::any_of(t.begin(), t.end(),
                       [&](const draw_call& c) { return c.text.rfind(head, 0) == 0; });
}

double centre_x(const draw_call& c) {
    return c.v[0] + 0.25 * c.font.size * static_cast<double>(utf8_length(c.text));
}
double centre_y(const draw_call& c) {
    return c.v[1] + 0.5 * c.font.size;
}

// A conductor with the given vertices, on folios `from` and `to`.
conductor wire_through(std::initializer_list<float> xy, int from, int to, float equipotential) {
    conductor c;
    c.start_instance = 1;
    c.start_point = 1;
    c.end_instance = 2;
    c.end_point = 2;
    int k = 0;
    for (float v : xy)
        c.vertices[static_cast<std::size_t>(k++)] = v;
    c.start_folio = static_cast<float>(from);
    c.end_folio = static_cast<float>(to);
    c.equipotential = equipotential;
    return c;
}

} // namespace

TEST(PageFrame, NumbersInTheBandsAndTheTitleStrip) {
    schematic s;
    recording_surface r;
    const page_context ctx = context_for(s);
    draw_page_frame(r, shipped_messages(), ctx.strip, "2  Page 2/3", ctx.style);

    for (int k = 1; k <= 15; ++k) {
        int found = 0;
        for (const draw_call& c : texts(r))
            if (c.text == std::to_string(k) && std::fabs(centre_x(c) - (10 * k - 5)) < 1e-9) {
                EXPECT_TRUE(std::fabs(centre_y(c) + 4.5) < 1e-9 ||
                            std::fabs(centre_y(c) - 104.5) < 1e-9);
                ++found;
            }
        EXPECT_EQ(found, 2) << "column " << k;
    }
    for (int k = 1; k <= 10; ++k) {
        int found = 0;
        for (const draw_call& c : texts(r))
            if (c.text == std::to_string(k) && std::fabs(centre_y(c) - (10 * k - 5)) < 1e-9 &&
                (std::fabs(centre_x(c) + 4.5) < 1e-9 || std::fabs(centre_x(c) - 154.5) < 1e-9))
                ++found;
        EXPECT_EQ(found, 2) << "row " << k;
    }
    const struct {
        double x, y;
        std::string text;
    } strip[] = {
        {-5, 106.5, "Nom : Durand"},
        {51, 106.5, "Prénom : Élise"},
        {91, 106.5, "Date : 13/12/2026"},
        {116, 106.5, "Folio : 2  Page 2/3"},
        {-5, 109.5, "PELORANDIX 3.0 - Schéma : Essai (essai.sch)"},
    };
    for (const auto& e : strip) {
        const draw_call* c = find_text(r, e.text);
        ASSERT_NE(c, nullptr) << e.text;
        EXPECT_DOUBLE_EQ(c->v[0], e.x) << e.text;
        EXPECT_DOUBLE_EQ(c->v[1], e.y) << e.text;
        EXPECT_NEAR(c->font.size, 8.25 * ctx.style.world_per_point, 1e-12);
    }
    // The border, the inner border and the title strip.
    const auto boxes = r.of_kind(draw_kind::rectangle);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(std::vector<double>(boxes[0].v, boxes[0].v + 4),
              (std::vector<double>{-6, -6, 156, 112}));
    EXPECT_EQ(std::vector<double>(boxes[2].v, boxes[2].v + 4),
              (std::vector<double>{-6, 106, 156, 112}));
}

TEST(PageFrame, BlankFieldsAreLeftOutAndLongOnesStayInTheirBox) {
    schematic s;
    page_context ctx = context_for(s);
    ctx.strip.name = " Durand";
    ctx.strip.first_name = std::string(20, 'W');
    ctx.strip.caption = std::string(300, 'M');
    recording_surface r;
    draw_page_frame(r, shipped_messages(), ctx.strip, "Bornier X 1  " + std::string(30, 'W'),
                    ctx.style);
    EXPECT_NE(find_text(r, "Nom : "), nullptr);
    for (const draw_call& c : texts(r)) {
        const double width = 0.5 * c.font.size * static_cast<double>(utf8_length(c.text));
        EXPECT_LE(c.v[0] + width, 156) << c.text;
        if (c.text.rfind("Prénom", 0) == 0) {
            EXPECT_LT(c.v[0] + width, 90);
        }
    }
}

TEST(FolioPage, NeighbouringLeadsDownwardsReadApartAndOffTheWires) {
    // A turned supply's N (14, 8) and L (16, 8) both continue on folio 2, and L also feeds
    // a wire down this folio from the same point.
    drawn_schematic d;
    auto down = [&](float x, int position, int to_folio, float end_x, float equipotential) {
        conductor c = wire_through({x, 8, x, 10, x, 10, x, 20, x, 20, end_x, 30}, 0, to_folio,
                                   equipotential);
        c.start_point = static_cast<float>(position);
        c.end_point = 3;
        return c;
    };
    d.s.conductor_table[1] = down(14, 16, 1, 165, 1);
    d.s.conductor_table[2] = down(16, 4, 1, 175, 2);
    d.s.conductor_table[3] = wire_through({16, 8, 16, 10, 16, 10, 16, 30, 16, 30, 16, 32}, 0, 0, 2);
    d.s.conductor_table[3].start_point = 4;
    d.s.conductor_table[3].end_point = 3;
    d.s.conductor_count = 3;
    recording_surface r;
    draw_folio_page(r, context_for(d.s), 0, "1  Page 1/2");

    const draw_call* n = find_text(r, "\u2192 2.1");
    const draw_call* l = find_text(r, "\u2192 2.2");
    ASSERT_NE(n, nullptr);
    ASSERT_NE(l, nullptr);
    // Turned along their leads; a turned text's box runs from (x, y - width) to (x + height, y).
    struct box {
        double x1, y1, x2, y2;
    };
    const auto box_of = [](const draw_call& c) {
        const double w = 0.5 * c.font.size * static_cast<double>(utf8_length(c.text));
        return box{c.v[0], c.v[1] - w, c.v[0] + c.font.size, c.v[1]};
    };
    const box bn = box_of(*n), bl = box_of(*l);
    EXPECT_EQ(n->rotation, 90);
    EXPECT_EQ(l->rotation, 90);
    // Each beside its own line, on its left, past the arrow; the same distance out.
    EXPECT_LT(bn.x2, 14);
    EXPECT_LT(bl.x2, 16);
    EXPECT_GT(bl.x1, 14) << "L's reference on N's line";
    EXPECT_DOUBLE_EQ(bn.y1, bl.y1);
    EXPECT_GT(bn.y1, 10) << "written on the component";
    EXPECT_FALSE(bn.x2 > bl.x1 && bl.x2 > bn.x1 && bn.y2 > bl.y1 && bl.y2 > bn.y1);
    // Both arrows end at the same height.
    std::vector<double> tips;
    for (const draw_call& c : r.of_kind(draw_kind::line))
        if (c.v[0] == c.v[2] && (c.v[0] == 14 || c.v[0] == 16) && c.v[1] == 8 && c.v[3] > 12)
            tips.push_back(c.v[3]);
    ASSERT_GE(tips.size(), 2u);
    EXPECT_DOUBLE_EQ(tips[0], 13);
    EXPECT_DOUBLE_EQ(tips[1], 13);
}

TEST(FolioPage, TheFoliosDrawingShiftedOntoItsPage) {
    drawn_schematic d;
    const cell_ref km = d.place(contactor_coil_230, 1, 3, 2, "KM1");
    d.place_terminal(1, 6, 4, "X 1", 7);
    d.place(lamp_230_shipped, 0, 3, 2, "H 1");
    d.s.conductor_table[1] =
        wire_through({165, 25, 170, 25, 170, 45, 180, 45, 185, 45, 190, 45}, 1, 1, 3);
    d.s.conductor_table[2] =
        wire_through({20, 25, 30, 25, 30, 25, 40, 25, 50, 25, 60, 25}, 0, 0, 4);
    // Into folio 3: drawn by its lead on folio 2, with a reference to where it goes.
    d.s.conductor_table[3] =
        wire_through({300, 55, 310, 55, 320, 55, 330, 55, 340, 55, 350, 55}, 1, 2, 5);
    d.s.conductor_count = 3;
    text_item note;
    note.text = "Ligne 1\r\nLigne 2   ";
    note.folio = 1;
    note.x = 2;
    note.y = 3;
    note.size = 9;
    note.font = "Arial";
    note.alignment = 1;
    d.s.text_table.push_back(note);
    rectangle_item frame;
    frame.x = 1;
    frame.y = 1;
    frame.width = 2;
    frame.height = 3;
    frame.ints[6] = 1;
    d.s.rectangle_table.push_back(frame);

    page_context ctx = context_for(d.s);
    ctx.equipotentials = true;
    recording_surface r;
    draw_folio_page(r, ctx, 1, "2  Page 1/2");

    // The coil of folio 2 at its cell centre, its name in proportion to the drawing as on
    // the canvas from its default zoom up.
    const draw_call* name = find_text(r, "-KM1");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(centre_x(*name), 35 + d.table[contactor_coil_230].params[param_name_x], 1e-9);
    EXPECT_NEAR(name->font.size, canvas_text_ems(default_zoom).name, 1e-12);
    EXPECT_EQ(find_text(r, "-H1"), nullptr) << "folio 1 is not on this page";
    (void)km;
    // The strip's terminal number in its cell, in 4.5 points.
    int sevens = 0;
    for (const draw_call& c : texts(r))
        if (c.text == "7" && c.v[0] > 60 && c.v[0] < 70 && c.v[1] > 40 && c.v[1] < 50) {
            EXPECT_NEAR(c.font.size, 4.5 * ctx.style.world_per_point, 1e-12);
            ++sevens;
        }
    EXPECT_EQ(sevens, 1);

    // Conductors: shifted by -160, kept within the frame; folio 1's own not drawn.
    std::vector<double> xs;
    for (const draw_call& c : r.of_kind(draw_kind::line))
        if (c.style == line_style::solid && c.v[1] == c.v[3] && (c.v[1] == 25 || c.v[1] == 55))
            xs.push_back(c.v[0]);
    EXPECT_NE(std::find(xs.begin(), xs.end(), 5.0), xs.end());
    EXPECT_EQ(std::find(xs.begin(), xs.end(), 20.0), xs.end());
    // Conductor 3 leaves its point (300, 55) to the left (position 1): a lead out of its
    // cell and three units on, an arrow, "→ 3.4" (folio 3, column 4); nothing along the
    // frame.
    std::vector<std::pair<double, double>> at_55;
    for (const draw_call& c : r.of_kind(draw_kind::line))
        if (c.v[1] == 55 && c.v[3] == 55)
            at_55.push_back({std::min(c.v[0], c.v[2]), std::max(c.v[0], c.v[2])});
    ASSERT_EQ(at_55.size(), 1u);
    EXPECT_DOUBLE_EQ(at_55[0].first, 135);
    EXPECT_DOUBLE_EQ(at_55[0].second, 140);
    const draw_call* reference = find_text(r, "\u2192 3.4");
    ASSERT_NE(reference, nullptr);
    EXPECT_LT(reference->v[0], 135) << "written beyond the arrow";
    // Equipotential numbers in black, 4.5 points.
    const draw_call* three = find_text(r, " 3");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->colour, colour_black);
    EXPECT_EQ(find_text(r, " 4"), nullptr);

    // The free text: lines centred on x = 20 from y = 30, at 161 % of its size.
    const draw_call* l1 = find_text(r, "Ligne 1");
    const draw_call* l2 = find_text(r, "Ligne 2");
    ASSERT_NE(l1, nullptr);
    ASSERT_NE(l2, nullptr);
    EXPECT_NEAR(centre_x(*l1), 20, 1e-9);
    EXPECT_DOUBLE_EQ(l1->v[1], 30);
    EXPECT_DOUBLE_EQ(l2->v[1], 30 + l1->font.size);
    EXPECT_NEAR(l1->font.size, 9 * 1.61 * ctx.style.world_per_point, 1e-12);

    // The frame: four dash-dot lines from (10, 10) down, across, up and back.
    std::vector<std::vector<double>> dashed;
    for (const draw_call& c : r.of_kind(draw_kind::line))
        if (c.style == line_style::dash_dot) dashed.push_back({c.v[0], c.v[1], c.v[2], c.v[3]});
    EXPECT_EQ(dashed, (std::vector<std::vector<double>>{
                          {10, 10, 10, 40}, {10, 40, 30, 40}, {30, 40, 30, 10}, {30, 10, 10, 10}}));

    // Without "Visualiser les équipotentielles" no number is written.
    ctx.equipotentials = false;
    recording_surface plain;
    draw_folio_page(plain, ctx, 1, "2  Page 1/2");
    EXPECT_EQ(find_text(plain, " 3"), nullptr);
}

TEST(NomenclaturePage, ThirtyFiveItemsAPageAfterTheCommentsInColumns) {
    schematic s;
    s.title.comments = "Ligne A\r\nLigne B\r\nLigne C";
    page_context ctx = context_for(s);
    std::vector<std::string> items;
    for (int i = 0; i < 36; ++i)
        items.push_back("KA" + std::to_string(10 + i) + " F-L-C (1-1-1) Relais");
    items.push_back("X 1  F-L-C (1-2-5)(2-4-5) Bornier");

    recording_surface last;
    draw_nomenclature_page(last, ctx, items, 2, 2);
    EXPECT_NE(find_text(last, "Nomenclature - page 2/2"), nullptr);
    EXPECT_NE(find_text(last, "Folio : Nomenclature 2/2"), nullptr);
    EXPECT_NE(find_text(last, "F-L-C : folio - ligne - colonne"), nullptr);
    // Items 35 and 36: two line feeds in the comments put the list at 15 + 4.
    const draw_call* first = find_text(last, "KA45 F-L-C (1-1-1) Relais");
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->v[1], 19);
    // A strip shows its folios.
    const draw_call* strip = find_text(last, "X 1   Folio 1  Folio 2  Bornier");
    ASSERT_NE(strip, nullptr);
    EXPECT_DOUBLE_EQ(strip->v[1], 19 + 2.4);
    EXPECT_FALSE(has_text_starting(last, "KA44"));

    // Ten line feeds: the list starts at 35 and runs into a second column at x = 75.
    s.title.comments = std::string("Ligne\r\n") + std::string(9 * 2, ' ');
    for (int i = 0; i < 9; ++i)
        s.title.comments += "x\r\n";
    s.title.comments += "fin";
    recording_surface columns;
    draw_nomenclature_page(columns, context_for(s), items, 1, 2);
    int second_column = 0;
    for (const draw_call& c : texts(columns))
        if (c.text.rfind("KA", 0) == 0) {
            if (c.v[0] == 75) ++second_column;
            EXPECT_LE(c.v[1], 97.5);
            if (c.v[0] == 0) {
                EXPECT_LT(0.5 * c.font.size * utf8_length(c.text), 75);
            }
        }
    EXPECT_GT(second_column, 0);
}

TEST(NomenclaturePage, CommentsCleanedWrappedAndKeptAboveTheList) {
    std::string comments = "Texte\r\n\r\n   \n";
    clean_comment_end(comments);
    EXPECT_EQ(comments, "Texte" + std::string(8, ' '));
    std::string inside = "A\r\nB";
    clean_comment_end(inside);
    EXPECT_EQ(inside, "A\r\nB");

    schematic s;
    std::string words;
    for (int i = 0; i < 120; ++i)
        words += "mot" + std::to_string(i) + " ";
    s.title.comments = words;
    recording_surface r;
    draw_nomenclature_page(r, context_for(s), {"KM1  F-L-C (1-1-1) Contacteur"}, 1, 1);
    double last_comment = 0;
    for (const draw_call& c : texts(r))
        if (c.text.rfind("mot", 0) == 0) {
            EXPECT_LT(0.5 * c.font.size * utf8_length(c.text), 140) << c.text;
            EXPECT_EQ(c.v[0], 0);
            last_comment = std::max(last_comment, c.v[1]);
        }
    EXPECT_GT(last_comment, 10);
    const draw_call* item = find_text(r, "KM1  F-L-C (1-1-1) Contacteur");
    ASSERT_NE(item, nullptr);
    EXPECT_DOUBLE_EQ(item->v[1], last_comment + 5);

    // Hundreds of lines: the comments stop above the list's room, the item stays on the page.
    s.title.comments.clear();
    for (int i = 0; i < 400; ++i)
        s.title.comments += "l\r\n";
    s.title.comments += "fin";
    recording_surface many;
    draw_nomenclature_page(many, context_for(s), {"KM1  F-L-C (1-1-1) Contacteur"}, 1, 1);
    for (const draw_call& c : texts(many))
        if (c.text == "l") {
            EXPECT_LE(c.v[1], 60);
        }
    const draw_call* kept = find_text(many, "KM1  F-L-C (1-1-1) Contacteur");
    ASSERT_NE(kept, nullptr);
    EXPECT_LT(kept->v[1], 100);
}

TEST(TerminalBlockPage, HeadersRowsPeRowAndCable) {
    self_holding_dossier f;
    dossier d = prepare_dossier(f.d.s, f.d.table, shipped_messages(), context_for(f.d.s).strip, {},
                                false, false);
    recording_surface r;
    draw_dossier_page(r, d, {dossier_page::kind::terminal_block, 0, {}});
    EXPECT_NE(find_text(r, "Folio : Bornier X 1  Bornier de commande"), nullptr);
    // c = 2 x 162.5 / 6 rounded: 54.
    const struct {
        std::string text;
        double x;
    } headers[] = {
        {"Tenants", 14}, {"Équip.", 36}, {"N°", 71}, {"Câble", 84}, {"Aboutissants", 114}};
    for (const auto& h : headers) {
        const draw_call* c = find_text(r, h.text);
        ASSERT_NE(c, nullptr) << h.text;
        EXPECT_DOUBLE_EQ(c->v[0], h.x) << h.text;
        EXPECT_DOUBLE_EQ(c->v[1], 5) << h.text;
    }
    // Row k from y = 10 + 1.5 k: terminal 1 in row 1, the PE row in row 6.
    const draw_call* t1 = find_text(r, "X 1-1");
    ASSERT_NE(t1, nullptr);
    EXPECT_DOUBLE_EQ(t1->v[0], 49);
    EXPECT_DOUBLE_EQ(t1->v[1], 11.7);
    bool pe_row = false;
    for (const draw_call& c : texts(r))
        if (c.text == "PE" && c.v[0] == 49 && std::fabs(c.v[1] - 19.2) < 1e-9) pe_row = true;
    EXPECT_TRUE(pe_row);
    EXPECT_TRUE(has_text_starting(r, "W1    H07RN-F 6G1.5mm²"));
    // The outside components start after the cable, with their descriptions.
    const draw_call* out = find_text(r, "S 1-01   Arrêt");
    ASSERT_NE(out, nullptr);
    EXPECT_DOUBLE_EQ(out->v[0], 54 + 55);

    // With margins the page is wider and the centre column moves: 2 x 172.5 / 6 = 57.5 -> 58.
    d.margins = true;
    recording_surface wide;
    draw_dossier_page(wide, d, {dossier_page::kind::terminal_block, 0, {}});
    EXPECT_DOUBLE_EQ(find_text(wide, "Tenants")->v[0], 18);
}
