// "Annuler" and "Rétablir": each change of the schematic is one step back and forth, per
// open schematic, a hundred steps deep.

#include "document/history.h"
#include "editor/routing.h"
#include "document/schematic_file.h"
#include "ui/document/cartouche.h"
#include "ui_fixtures.h"

#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;
namespace fs = std::filesystem;

namespace {

// The schematic as the history keeps it: equal states are equal schematics.
schematic_state state_of(Commande& w) {
    return capture_state(w.document());
}

// A press, a move with the button held and a release: a drag on the canvas.
void drag(Commande& w, world_point from, world_point to) {
    canvas_picture* pic = w.canvas().picture();
    QTest::mousePress(pic, Qt::LeftButton, {}, pixel_of(w, from));
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel_of(w, to)),
                     pic->mapToGlobal(QPointF(pixel_of(w, to))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pic, &move);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, pixel_of(w, to));
}

} // namespace

TEST(UndoUi, EveryChangeIsOneStepBackAndForth) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const cell_ref lamp{0, 4, 5}, button{0, 4, 2}, supply{0, 1, 1};

    struct step {
        const char* what;
        std::function<void()> act;
    };
    const step steps[] = {
        {"placing a supply",
         [&] {
             click_palette(w, supply_symbol);
             click_cell(w, supply);
         }},
        {"placing a lamp",
         [&] {
             click_palette(w, lamp_symbol);
             click_cell(w, lamp);
         }},
        {"placing a push button named in its dialog",
         [&] {
             click_palette(w, push_button_symbol);
             answer_naming_dialog(true);
             click_cell(w, button);
         }},
        {"drawing a conductor", [&] { wire(w, button, 2, lamp, 1); }},
        {"another conductor", [&] { wire(w, supply, 1, button, 1); }},
        {"moving a corner by hand",
         [&] {
             const conductor& c = w.document().conductor_table[1];
             const world_point corner{c.vertices[4], c.vertices[5]};
             drag(w, corner, {corner.x + 3, corner.y});
         }},
        {"moving a segment by hand",
         [&] {
             // The middle of the first long segment of conductor 2 that can be moved.
             const conductor& c = w.document().conductor_table[2];
             std::optional<world_point> middle;
             for (int v = 1; v < 4 && !middle; ++v) {
                 const double x1 = std::abs(c.vertices[2 * v]), y1 = c.vertices[2 * v + 1];
                 const double x2 = c.vertices[2 * v + 2], y2 = c.vertices[2 * v + 3];
                 const world_point m{(x1 + x2) / 2, (y1 + y2) / 2};
                 if (std::abs(x2 - x1) + std::abs(y2 - y1) >= 2 && grab_segment(w.document(), m.x, m.y))
                     middle = m;
             }
             ASSERT_TRUE(middle.has_value());
             const auto g = *grab_segment(w.document(), middle->x, middle->y);
             const world_point to = g.horizontal ? world_point{middle->x, middle->y + 3}
                                                 : world_point{middle->x + 3, middle->y};
             drag(w, *middle, to);
             EXPECT_TRUE(hand_placed(c));
             EXPECT_FLOAT_EQ(g.horizontal ? c.vertices[2 * g.first + 1] : c.vertices[2 * g.first],
                             static_cast<float>(std::floor((g.horizontal ? to.y : to.x) * 2) / 2));
         }},
        {"carrying the lamp to another cell",
         [&] {
             click_cell(w, lamp);
             click_cell(w, {0, 6, 5});
         }},
        {"renaming the lamp",
         [&] {
             answer_naming_dialog(true, nullptr, [](nomfonc& d) {
                 d.findChild<QScrollBar*>(QStringLiteral("DéfilementH1"))->setValue(7);
             });
             QTest::mouseDClick(w.canvas().picture(), Qt::LeftButton, {},
                                pixel_of(w, cell_to_world({0, 6, 5})));
         }},
        {"moving a selection",
         [&] {
             drag(w, {2, 2}, {25, 25}); // a rubber band round the supply
             drag(w, cell_to_world(supply), cell_to_world({0, 1, 3}));
         }},
        {"duplicating a selection",
         [&] {
             drag(w, {2, 31}, {25, 45}); // round the supply, now in row 3
             QTest::keyPress(w.canvas().picture(), Qt::Key_Shift);
             drag(w, cell_to_world({0, 1, 3}), cell_to_world({0, 1, 6}));
             QTest::keyRelease(w.canvas().picture(), Qt::Key_Shift);
             EXPECT_EQ(w.document().at(0, 1, 6).symbol, supply_symbol);
             EXPECT_EQ(w.document().at(0, 1, 3).symbol, supply_symbol);
         }},
        {"turning a component",
         [&] {
             drag(w, {52, 52}, {75, 58}); // round the lamp alone
             w.action(QStringLiteral("Orienta(1)"))->trigger();
             EXPECT_EQ(w.document().at(0, 6, 5).orientation, 1);
         }},
        {"the title block",
         [&] {
             when_shown<Cartouche>([](Cartouche& d) {
                 d.findChild<QLineEdit*>(QStringLiteral("Texte3"))
                     ->setText(QStringLiteral("Va-et-vient"));
                 d.findChild<QPushButton*>(QStringLiteral("Commande1"))->click();
             });
             w.action(QStringLiteral("cartouch"))->trigger();
         }},
        {"deleting a conductor",
         [&] {
             const conductor& c = w.document().conductor_table[1];
             click_world(w, {c.vertices[4], c.vertices[5]}, Qt::RightButton);
             type_key(w, Qt::Key_Delete, Qt::NoModifier);
         }},
        {"deleting the push button",
         [&] {
             drag(w, {31, 11}, {49, 29}); // a rubber band round it
             type_key(w, Qt::Key_Delete, Qt::NoModifier);
         }},
        {"erasing the whole schematic",
         [&] {
             h.prompt.answers = {true};
             w.action(QStringLiteral("effacer"))->trigger();
         }},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        const schematic_state before = state_of(w);
        s.act();
        const schematic_state after = state_of(w);
        ASSERT_FALSE(after == before);
        // Ctrl+Z takes it back, Ctrl+Y and Ctrl+Shift+Z put it again.
        type_key(w, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(state_of(w) == before);
        type_key(w, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(state_of(w) == after);
        type_key(w, Qt::Key_Z, Qt::ControlModifier);
        type_key(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(state_of(w) == after);
    }
    // The menu items say what is possible.
    EXPECT_TRUE(w.action(QStringLiteral("annuler"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("rétablir"))->isEnabled());
    EXPECT_EQ(w.action(QStringLiteral("annuler"))->text().toStdString(), h.message(480));
    EXPECT_EQ(w.action(QStringLiteral("rétablir"))->text().toStdString(), h.message(481));
    // Everything back to the empty schematic, step by step.
    int undone = 0;
    while (w.action(QStringLiteral("annuler"))->isEnabled()) {
        w.action(QStringLiteral("annuler"))->trigger();
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(std::size(steps)));
    EXPECT_EQ(w.document().at(0, 1, 1).symbol, -1);
    // The working copy holds what is shown.
    read_report report;
    EXPECT_EQ(read_schematic(working_copy_path(h.dir.path(), 1), report).at(0, 4, 5).symbol, -1);
}

TEST(UndoUi, AHundredStepsPerSchematicKeptAcrossTabsClearedOnOpening) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    // 101 lamps, each one step.
    click_palette(w, lamp_symbol);
    for (int i = 0; i < 101; ++i) {
        if (w.armed_symbol() != lamp_symbol) click_palette(w, lamp_symbol);
        click_cell(w, {i / 50, i % 15, (i % 50) / 15});
    }
    QAction* undo = w.action(QStringLiteral("annuler"));
    int undone = 0;
    while (undo->isEnabled() && undone < 200) {
        undo->trigger();
        ++undone;
    }
    EXPECT_EQ(undone, undo_steps);
    EXPECT_EQ(w.document().at(0, 0, 0).symbol, lamp_symbol); // the first lamp stays
    EXPECT_EQ(w.document().at(0, 1, 0).symbol, -1);
    w.action(QStringLiteral("rétablir"))->trigger(); // the second lamp again

    // Another schematic has its own history; each is kept across the switches.
    w.action(QStringLiteral("nouveau"))->trigger();
    EXPECT_FALSE(undo->isEnabled());
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 7, 7});
    w.switch_schematic(1);
    EXPECT_TRUE(w.action(QStringLiteral("rétablir"))->isEnabled());
    undo->trigger();
    EXPECT_EQ(w.document().at(0, 1, 0).symbol, -1);
    w.switch_schematic(2);
    ASSERT_EQ(w.schematics().active_number(), 2);
    EXPECT_EQ(w.document().at(0, 7, 7).symbol, lamp_symbol);
    EXPECT_EQ(w.schematics().active().history.undo_count(), 1);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(w.document().at(0, 7, 7).symbol, -1);
    EXPECT_FALSE(undo->isEnabled());

    // Unavailable while simulating.
    w.switch_schematic(1);
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 9, 9});
    ASSERT_TRUE(undo->isEnabled());
    w.action(QStringLiteral("Simuler"))->trigger();
    ASSERT_TRUE(w.simulating());
    EXPECT_FALSE(undo->isEnabled());
    w.undo();
    EXPECT_EQ(w.document().at(0, 9, 9).symbol, lamp_symbol);
    w.action(QStringLiteral("Simuler"))->trigger();
    EXPECT_TRUE(undo->isEnabled());

    // Opening a file starts its schematic's history afresh.
    schematic saved;
    saved.at(0, 2, 2).symbol = lamp_symbol;
    saved.at(0, 2, 2).orientation = 0;
    save_schematic(h.dir / "cours" / "lampe.sch", saved);
    ASSERT_TRUE(w.open_schematic_file(h.dir / "cours" / "lampe.sch"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("rétablir"))->isEnabled());
}
