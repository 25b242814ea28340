// Building a small circuit on the canvas with the mouse, as a pupil does.

#include "common/codepage.h"
#include "common/user_prompt.h"
#include "document/open_schematics.h"
#include "editor/instances.h"
#include "editor/placing.h"
#include "simulator/simulation.h"
#include "ui/editor/canvas.h"
#include "ui/editor/nomfonc_dialog.h"
#include "ui/frame/commande.h"
#include "ui/shipped_home.h"
#include "ui/symbols/palette_widget.h"
#include "ui_fixtures.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QStatusBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;
namespace fs = std::filesystem;

namespace {

constexpr int supply = supply_symbol, push_button = push_button_symbol, lamp = lamp_symbol;

void accept_naming_dialog_when_shown(bool* shown = nullptr) {
    answer_naming_dialog(true, shown);
}

} // namespace

TEST(EditingUi, SupplyPushButtonAndLampWiredWithTheMouse) {
    shipped_home h;
    Commande w(h.ctx);
    w.resize(1400, 900);
    w.show();
    QApplication::processEvents();
    // Zoom 200 and a scrollbar at 0 put the target cells at a known place on screen before any
    // click.
    w.apply_zoom(200);
    w.canvas().horizontal()->setValue(0);

    // Cells are {folio, column, row}: supply at top left, button at column 3 row 2, lamp at column
    // 3 row 5.
    const cell_ref s_cell{0, 0, 0}, b_cell{0, 3, 2}, l_cell{0, 3, 5};
    ASSERT_TRUE(click_palette(w, supply));
    EXPECT_EQ(w.armed_symbol(), supply);
    // A successful placement disarms the palette; a refused one at an occupied cell leaves the
    // symbol armed, as the next test shows.
    click_cell(w, s_cell);
    // The orientation chosen here applies to the button placed next, which then reads orientation
    // 1.
    w.action(QStringLiteral("Orienta(1)"))->trigger(); // vertical for the branch
    ASSERT_TRUE(click_palette(w, push_button));
    // The handler is registered before the click because placing the button opens the naming
    // dialog.
    accept_naming_dialog_when_shown();
    click_cell(w, b_cell);
    ASSERT_TRUE(click_palette(w, lamp));
    click_cell(w, l_cell);

    const schematic& s = w.document();
    EXPECT_EQ(s.at(0, 0, 0).symbol, supply);
    EXPECT_EQ(s.at(0, 3, 2).symbol, push_button);
    EXPECT_EQ(s.at(0, 3, 2).orientation, 1);
    EXPECT_EQ(trim(s.at(0, 3, 2).functional_name), "S 1");
    EXPECT_EQ(s.at(0, 3, 5).symbol, lamp);
    EXPECT_EQ(trim(s.at(0, 3, 5).functional_name), "H 1");
    EXPECT_EQ(w.armed_symbol(), -1);

    // L -> button, button -> lamp, lamp -> N.
    click_world(w, point_of(w, s_cell, 1));
    click_world(w, point_of(w, b_cell, 1));
    click_world(w, point_of(w, b_cell, 2));
    click_world(w, point_of(w, l_cell, 1));
    click_world(w, point_of(w, l_cell, 2));
    click_world(w, point_of(w, s_cell, 2));
    ASSERT_EQ(s.conductor_count, 3);
    const int supply_instance = s.at(0, 0, 0).instance, lamp_instance = s.at(0, 3, 5).instance;
    EXPECT_EQ(s.conductor_table[1].start_instance, supply_instance);
    EXPECT_EQ(s.conductor_table[3].end_instance, supply_instance);
    EXPECT_EQ(s.conductor_table[2].end_instance, lamp_instance);
    // Three separate equipotentials: the open button and the lamp separate them.
    EXPECT_NE(s.conductor_table[1].equipotential, s.conductor_table[2].equipotential);
    EXPECT_NE(s.conductor_table[2].equipotential, s.conductor_table[3].equipotential);
    // The status line names the terminal under the pointer as the drawing labels it.
    const auto status_over = [&](world_point at) {
        canvas_picture* pic = w.canvas().picture();
        QMouseEvent move(QEvent::MouseMove, QPointF(pixel_of(w, at)),
                         pic->mapToGlobal(QPointF(pixel_of(w, at))), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &move);
        return w.statusBar()->findChild<QLabel*>(QStringLiteral("Etiquette1"))->text().toStdString();
    };
    EXPECT_NE(status_over(point_of(w, l_cell, 1)).find("H1 borne X1"), std::string::npos);
    EXPECT_NE(status_over(point_of(w, s_cell, 2)).find("AL borne N"), std::string::npos);
    // An empty cell shows no terminal in the status line.
    EXPECT_EQ(status_over(cell_to_world({0, 8, 8})).find("borne"), std::string::npos);
    // PELOR_SCREENSHOT_DIR keeps a picture of the window for a look by eye.
    if (const char* shots = std::getenv("PELOR_SCREENSHOT_DIR"))
        w.grab().save(QString::fromUtf8(shots) + QStringLiteral("/circuit.png"));
    // The working copy follows the edits, for a crash.
    EXPECT_TRUE(fs::exists(working_copy_path(h.dir.path(), 1)));
    EXPECT_TRUE(h.prompt.log.empty());

    // A double click on the lamp opens its functional-name dialog and leaves it in place.
    bool dialog_shown = false;
    // Registered before the double click, which opens the dialog.
    accept_naming_dialog_when_shown(&dialog_shown);
    {
        canvas_picture* p = w.canvas().picture();
        const QPoint px = p->world_to_pixel(cell_to_world(l_cell)).toPoint();
        QTest::mouseClick(p, Qt::LeftButton, {}, px);
        QTest::mouseDClick(p, Qt::LeftButton, {}, px);
    }
    EXPECT_TRUE(dialog_shown);
    // The double click does not move, remove or re-arm the lamp.
    EXPECT_EQ(s.at(0, 3, 5).symbol, lamp);
    EXPECT_EQ(w.armed_symbol(), -1);

    // Simulate: pressing the button lights the lamp and colours the live conductors.
    w.action(QStringLiteral("Simuler"))->trigger();
    ASSERT_TRUE(w.simulating());
    EXPECT_EQ(w.action(QStringLiteral("Simuler"))->text().toStdString(), h.messages.message(149));
    EXPECT_FALSE(w.menu(QStringLiteral("fichiers"))->isEnabled());
    EXPECT_EQ(s.instance_table[lamp_instance][0], 0);
    canvas_picture* pic = w.canvas().picture();
    const QPoint button_px = pic->world_to_pixel(cell_to_world(b_cell)).toPoint();
    // Pressing and holding the button lights the lamp (state 1); releasing turns it back to 0.
    QTest::mousePress(pic, Qt::LeftButton, {}, button_px);
    EXPECT_EQ(s.instance_table[lamp_instance][0], 1);
    EXPECT_NE(s.conductor_table[2].colour, 0); // the wire between the button and the lamp is live
    if (const char* shots = std::getenv("PELOR_SCREENSHOT_DIR"))
        w.grab().save(QString::fromUtf8(shots) + QStringLiteral("/simulation.png"));
    QTest::mouseRelease(pic, Qt::LeftButton, {}, button_px);
    EXPECT_EQ(s.instance_table[lamp_instance][0], 0);
    // Triggering again ends the simulation and clears the conductor colours.
    w.action(QStringLiteral("Simuler"))->trigger();
    EXPECT_FALSE(w.simulating());
    EXPECT_EQ(s.conductor_table[1].colour, 0);
    EXPECT_TRUE(w.menu(QStringLiteral("fichiers"))->isEnabled());
    // The streamed message is built only when the check fails, when the log is not empty, so
    // front() has an element.
    EXPECT_TRUE(h.prompt.log.empty()) << h.prompt.log.front().text;
}

TEST(EditingUi, RubberBandSelectionDeleteAndOccupiedCells) {
    shipped_home h;
    Commande w(h.ctx);
    w.resize(1400, 900);
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(click_palette(w, lamp));
    click_cell(w, {0, 2, 2});
    ASSERT_TRUE(click_palette(w, lamp));
    click_cell(w, {0, 2, 2}); // occupied: refused, still armed
    EXPECT_EQ(w.armed_symbol(), lamp);
    click_cell(w, {0, 4, 2});
    EXPECT_EQ(w.document().at(0, 4, 2).symbol, lamp);

    // A rubber band round both lamps, then "Effacer la sélection".
    canvas_picture* pic = w.canvas().picture();
    // Press, move and release draw a band that must enclose the lamps at columns 2 and 4 of row 2.
    const QPoint from = pic->world_to_pixel({12, 12}).toPoint(),
                 to = pic->world_to_pixel({58, 38}).toPoint();
    QTest::mousePress(pic, Qt::LeftButton, {}, from);
    QTest::mouseMove(pic, to);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, to);
    // The selection holds exactly the two lamp cells.
    EXPECT_EQ(w.selection().cells.size(), 2u);
    w.action(QStringLiteral("effaselec"))->trigger();
    EXPECT_EQ(w.document().at(0, 2, 2).symbol, -1);
    EXPECT_EQ(w.document().at(0, 4, 2).symbol, -1);
}
