// Two push buttons pressed at once with one mouse: Ctrl + click lays a hand on the first,
// the next press presses both together and its release releases both; a two-hand safety
// module sees its inputs arrive together.

#include "document/schematic_file.h"
#include "editor/nets.h"
#include "simulator/simulation.h"
#include "simulator/textbook_circuits.h"
#include "ui/editor/canvas.h"
#include "ui/ui_fixtures.h"

#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

TEST(TwoHandsWindow, CtrlClickLaysAHandThatTheNextPressTakesAlong) {
    window_home h;
    two_hand_circuit k;
    number_equipotentials(k.c.tables(), k.c.symbols());
    const auto file = h.dir / "deux_mains.sch";
    save_schematic(file, k.c.tables());

    Commande w(h.ctx);
    show_window(w);
    ASSERT_TRUE(w.open_schematic_file(file));
    w.canvas().horizontal()->setValue(0);
    w.toggle_simulation();
    ASSERT_TRUE(w.simulating());
    QWidget* canvas = w.canvas().picture();
    const QPoint s1 = pixel_of(w, cell_to_world({0, 4, 1}));
    const QPoint s2 = pixel_of(w, cell_to_world({0, 4, 4}));
    const int lamp = w.document().at(0, 7, 7).instance;

    // One hand alone does nothing.
    QTest::mousePress(canvas, Qt::LeftButton, {}, s1);
    EXPECT_EQ(w.sim()->state_of(lamp), 0);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, s1);

    // A hand laid on S1, then S2 pressed: both at once.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, s1);
    EXPECT_EQ(w.sim()->state_of(w.document().at(0, 4, 1).instance), 0) << "laid, not pressed";
    EXPECT_TRUE(w.statusBar()->currentMessage().contains(QStringLiteral("S1")))
        << w.statusBar()->currentMessage().toStdString();
    QTest::mousePress(canvas, Qt::LeftButton, {}, s2);
    EXPECT_EQ(w.sim()->state_of(w.document().at(0, 4, 1).instance), 1);
    EXPECT_EQ(w.sim()->state_of(lamp), 1);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, s2);
    EXPECT_EQ(w.sim()->state_of(w.document().at(0, 4, 1).instance), 0) << "released together";
    EXPECT_EQ(w.sim()->state_of(lamp), 0);

    // Ctrl + click again takes the hand off.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, s1);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, s1);
    QTest::mousePress(canvas, Qt::LeftButton, {}, s2);
    EXPECT_EQ(w.sim()->state_of(lamp), 0);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, s2);
    w.toggle_simulation();
}

} // namespace
