// Texts and frames made with their toolbar buttons, moved and resized with the mouse, the
// clipboard carried from one open schematic to another, and "Renuméroter" from its menu:
// each change one step of the undo history.

#include "editor/frames.h"
#include "editor/texts.h"
#include "ui/common/qt_text.h"
#include "ui/editor/editext.h"
#include "ui_fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

constexpr int text_button = 16, frame_button = 17;

void drag(Commande& w, world_point from, world_point to) {
    canvas_picture* pic = w.canvas().picture();
    QTest::mouseMove(pic, pixel_of(w, from));
    QTest::mousePress(pic, Qt::LeftButton, {}, pixel_of(w, from));
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel_of(w, to)),
                     pic->mapToGlobal(QPointF(pixel_of(w, to))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pic, &move);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, pixel_of(w, to));
}

// The pointer resting over a place without a button (a frame's edge is named this way).
void hover(Commande& w, world_point at) {
    canvas_picture* pic = w.canvas().picture();
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel_of(w, at)),
                     pic->mapToGlobal(QPointF(pixel_of(w, at))), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pic, &move);
}

// The text editor answered as it shows: `typed` in the text box, bold ticked when asked.
void answer_editext(const QString& typed, bool bold, bool accept = true, int* message = nullptr) {
    when_shown<Editext>([=](Editext& d) {
        auto* box = d.findChild<QPlainTextEdit*>(QStringLiteral("Texte1"));
        box->selectAll();
        QTest::keyClicks(box, typed);
        if (bold) d.findChild<QCheckBox*>(QStringLiteral("Coche1"))->setChecked(true);
        if (message) *message = d.shown_message();
        d.findChild<QPushButton*>(QString::fromLatin1(accept ? "Commande1" : "Commande2"))->click();
        if (d.isVisible()) d.reject();
    });
}

std::vector<std::size_t> used_texts(const schematic& s) {
    std::vector<std::size_t> v;
    for (std::size_t i = 1; i < s.text_table.size(); ++i)
        if (!text_unused(s.text_table[i])) v.push_back(i);
    return v;
}

std::size_t frame_count(const schematic& s) {
    return s.rectangle_table.size() > first_frame ? s.rectangle_table.size() - first_frame : 0;
}

struct window_fixture {
    window_home h;
    Commande w{h.ctx};
    window_fixture() {
        show_window(w);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void undo() { type_key(w, Qt::Key_Z, Qt::ControlModifier); }
    void redo() { type_key(w, Qt::Key_Y, Qt::ControlModifier); }
};

} // namespace

TEST(ItemsUi, ATextWrittenInItsEditorMovedAndDeletedEachOneStep) {
    window_fixture f;
    Commande& w = f.w;
    click_cell(w, {0, 3, 2}); // the current cell
    bool seen = false;
    when_shown<Editext>(
        [&](Editext& d) {
            seen = true;
            auto* box = d.findChild<QPlainTextEdit*>(QStringLiteral("Texte1"));
            QTest::keyClicks(box, QStringLiteral("Circuit de commande"));
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, QStringLiteral("24 V"));
            d.findChild<QCheckBox*>(QStringLiteral("Coche1"))->setChecked(true);
            auto* sizes = d.findChild<QComboBox*>(QStringLiteral("ListeModifiable2"));
            EXPECT_EQ(sizes->currentText(), QStringLiteral("9"));
            d.findChild<QPushButton*>(QStringLiteral("Commande1"))->click();
        },
        nullptr);
    ASSERT_TRUE(tool_button(w, text_button)->isEnabled());
    click_tool(w, text_button);
    EXPECT_TRUE(seen) << "the editor showed";
    const std::vector<std::size_t> made = used_texts(w.document());
    ASSERT_EQ(made.size(), 1u);
    const text_item t = w.document().text_table[made[0]];
    EXPECT_EQ(text_lines(t.text), (std::vector<std::string>{"Circuit de commande", "24 V"}));
    EXPECT_EQ(t.folio, 0);
    EXPECT_DOUBLE_EQ(t.x, 3);
    EXPECT_DOUBLE_EQ(t.y, 2);
    EXPECT_EQ(t.bold, -1);
    EXPECT_FLOAT_EQ(t.size, 9);
    EXPECT_GT(t.width, 1);
    EXPECT_GT(t.height, 0.3);

    f.undo();
    EXPECT_TRUE(used_texts(w.document()).empty());
    f.redo();
    ASSERT_EQ(used_texts(w.document()).size(), 1u);

    // The rubber band takes it; the pointer on it carries it three cells right.
    drag(w, {25, 15}, {40, 25});
    EXPECT_TRUE(w.action(QStringLiteral("effaselec"))->isEnabled());
    EXPECT_FALSE(tool_button(w, text_button)->isEnabled()) << "no new text over a selection";
    const world_point on_text{10 * t.x + 3, 10 * t.y + 2};
    drag(w, on_text, {on_text.x + 30, on_text.y});
    // The pointer moves by whole pixels: within a pixel of three cells.
    EXPECT_NEAR(w.document().text_table[made[0]].x, 6, 0.05);
    EXPECT_NEAR(w.document().text_table[made[0]].y, 2, 0.05);
    f.undo();
    EXPECT_NEAR(w.document().text_table[made[0]].x, 3, 1e-6);
    f.redo();

    // A double click opens it again; Cancel changes nothing.
    answer_editext(QStringLiteral("autre"), false, false);
    QTest::mouseDClick(w.canvas().picture(), Qt::LeftButton, {},
                       pixel_of(w, {on_text.x + 30, on_text.y}));
    EXPECT_EQ(text_lines(w.document().text_table[made[0]].text).front(), "Circuit de commande");

    // Selected and deleted with the key.
    drag(w, {55, 15}, {70, 25});
    type_key(w, Qt::Key_Delete);
    EXPECT_TRUE(used_texts(w.document()).empty());
    f.undo();
    EXPECT_EQ(used_texts(w.document()).size(), 1u);
}

TEST(ItemsUi, TheEditorRefusesWhatCannotFitAndHoldsTheLength) {
    window_home h;
    const schematic empty;
    text_item start = text_to_edit(empty, 1);
    Editext d(h.messages, start, 150);
    auto* box = d.findChild<QPlainTextEdit*>(QStringLiteral("Texte1"));
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("Commande1"));
    auto* sizes = d.findChild<QComboBox*>(QStringLiteral("ListeModifiable2"));
    struct row {
        const char* what;
        QString text;
        int size_entry;
        int message;
    } rows[] = {
        {"a short line", QStringLiteral("KM1"), 3, 0},
        {"a line wider than a folio", QString(60, QLatin1Char('W')), 3, 411},
        {"lines higher than a folio", QStringLiteral("A\nB\nC\nD\nE\nF\nG\nH"), 20, 412},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        sizes->setCurrentIndex(r.size_entry);
        box->setPlainText(r.text);
        EXPECT_EQ(d.shown_message(), r.message);
        EXPECT_EQ(ok->isEnabled(), r.message == 0);
    }
    // Typed beyond its 255 stored characters: held there, and said.
    sizes->setCurrentIndex(0);
    box->setPlainText(QString(300, QLatin1Char('i')));
    EXPECT_EQ(stored_length(ss(box->toPlainText())), max_text_characters);
    EXPECT_EQ(d.shown_message(), 640);

    // A face missing here keeps its name and says so.
    start.text = "Repère";
    start.font = "Police Introuvable";
    Editext other(h.messages, start, 150);
    EXPECT_EQ(other.edited().font, "Police Introuvable");
    EXPECT_FALSE(other.findChild<QLabel*>(QStringLiteral("Etiquette2"))->text().isEmpty());
}

TEST(ItemsUi, AFrameFromItsButtonIsResizedByAnEdge) {
    window_fixture f;
    Commande& w = f.w;
    click_cell(w, {0, 5, 4});
    ASSERT_TRUE(tool_button(w, frame_button)->isEnabled());
    click_tool(w, frame_button);
    ASSERT_EQ(frame_count(w.document()), 1u);
    const rectangle_item r = w.document().rectangle_table[first_frame];
    EXPECT_NEAR(r.x, 5.1, 1e-6);
    EXPECT_NEAR(r.y, 4.1, 1e-6);
    EXPECT_NEAR(r.width, 0.51, 1e-6);
    EXPECT_TRUE(w.action(QStringLiteral("effaselec"))->isEnabled()) << "selected alone";

    // Its right edge, at x = 56.1, dragged to x = 90: the left edge stays.
    const world_point edge{56.1, 43.5};
    hover(w, edge);
    drag(w, edge, {90, 43.5});
    const rectangle_item& now = w.document().rectangle_table[first_frame];
    EXPECT_NEAR(now.x, 5.1, 1e-6);
    EXPECT_NEAR(now.width, 9 - 5.1, 0.05);
    f.undo();
    EXPECT_NEAR(w.document().rectangle_table[first_frame].width, 0.51, 1e-6);
    f.undo();
    EXPECT_EQ(frame_count(w.document()), 0u);
}

TEST(ItemsUi, CopiedFromOneSchematicPastedIntoAnother) {
    window_fixture f;
    Commande& w = f.w;
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 2, 1});
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 4, 1});
    type_key(w, Qt::Key_Escape);
    wire(w, {0, 2, 1}, 2, {0, 4, 1}, 1);
    ASSERT_EQ(w.document().conductor_count, 1);
    click_cell(w, {0, 2, 3});
    answer_editext(QStringLiteral("Éclairage"), false);
    click_tool(w, text_button);
    ASSERT_EQ(used_texts(w.document()).size(), 1u);

    // A band round both lamps and the text; Ctrl+C.
    drag(w, {12, 8}, {58, 36});
    type_key(w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(w.action(QStringLiteral("collschéma"))->isEnabled());

    // A new schematic with a lamp in the top-left corner.
    w.action(QStringLiteral("nouveau"))->trigger();
    ASSERT_EQ(w.schematics().active_number(), 2);
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 0, 0});
    type_key(w, Qt::Key_Escape);
    EXPECT_TRUE(w.action(QStringLiteral("collschéma"))->isEnabled()) << "kept across schematics";
    type_key(w, Qt::Key_V, Qt::ControlModifier);
    const schematic& s = w.document();
    int lamps = 0;
    std::vector<std::string> names;
    for (int c = 0; c < 15; ++c)
        for (int r = 0; r < 10; ++r)
            if (s.at(0, c, r).symbol == lamp_symbol) {
                ++lamps;
                names.push_back(trim(s.at(0, c, r).functional_name));
            }
    EXPECT_EQ(lamps, 3);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "every name its own";
    EXPECT_EQ(s.conductor_count, 1) << "the conductor between the pasted lamps";
    ASSERT_EQ(used_texts(s).size(), 1u);
    EXPECT_EQ(text_lines(s.text_table[used_texts(s)[0]].text).front(), "Éclairage");

    // Pasting is one step; the first schematic is as it was.
    f.undo();
    EXPECT_LE(w.document().conductor_count, 0);
    EXPECT_TRUE(used_texts(w.document()).empty());
    w.switch_schematic(1);
    EXPECT_EQ(w.document().conductor_count, 1);
    EXPECT_EQ(used_texts(w.document()).size(), 1u);
}

TEST(ItemsUi, RenumberingFromItsMenuNumbersLeftToRight) {
    window_fixture f;
    Commande& w = f.w;
    const cell_ref a{0, 8, 1}, b{0, 10, 1}, c{0, 1, 5}, d{0, 3, 5};
    for (cell_ref x : {a, b, c, d}) {
        click_palette(w, lamp_symbol);
        click_cell(w, x);
    }
    type_key(w, Qt::Key_Escape);
    wire(w, a, 2, b, 1); // drawn first, but to the right
    wire(w, c, 2, d, 1);
    const schematic& s = w.document();
    ASSERT_EQ(s.conductor_count, 2);
    QAction* renumber = w.action(QStringLiteral("renumeroter"));
    ASSERT_TRUE(renumber->isEnabled());
    // Not while simulating; back on leaving.
    click_tool(w, 6);
    ASSERT_TRUE(w.simulating());
    EXPECT_FALSE(renumber->isEnabled());
    click_tool(w, 7);
    ASSERT_FALSE(w.simulating());
    ASSERT_TRUE(renumber->isEnabled());
    renumber->trigger();
    // The left conductor, from the lamp at column 1, is equipotential 1.
    for (int i = 1; i <= 2; ++i) {
        const conductor& k = s.conductor_table[i];
        const int left_lamp = s.at(0, 1, 5).instance;
        const bool left = k.start_instance == left_lamp || k.end_instance == left_lamp;
        EXPECT_EQ(static_cast<int>(k.equipotential), left ? 1 : 2) << i;
    }
    const std::vector<conductor> renumbered(s.conductor_table.begin(),
                                            s.conductor_table.begin() + 3);
    f.undo();
    EXPECT_NE(std::vector<conductor>(s.conductor_table.begin(), s.conductor_table.begin() + 3),
              renumbered);
}
