// Where the simulation found a fault, on the canvas: the conductors of a short circuit
// drawn thick in orange, the components concerned framed in red, until the next action.

#include "document/schematic_file.h"
#include "simulator/textbook_circuits.h"
#include "ui/editor/canvas.h"
#include "ui/shipped_home.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

int orange_pixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(255, 120, 0)) ++n;
    return n;
}

void press_cell(Commande& w, const part& p, bool release = true) {
    canvas_picture* pic = w.canvas().picture();
    const QPoint px = pic->world_to_pixel(cell_to_world({p.folio, p.column, p.row})).toPoint();
    QTest::mousePress(pic, Qt::LeftButton, {}, px);
    if (release) QTest::mouseRelease(pic, Qt::LeftButton, {}, px);
}

TEST(FaultHighlight, ShortCircuitPathShownUntilTheNextAction) {
    shipped_home h;
    reversing r(false, false); // no interlocks: both contactors can be in
    number_equipotentials(r.c.tables(), r.c.symbols());
    const auto file = h.dir / "inversion.sch";
    save_schematic(file, r.c.tables());

    Commande w(h.ctx);
    w.resize(1400, 900);
    w.show();
    ASSERT_TRUE(w.open_schematic_file(file));
    w.apply_zoom(150);
    w.canvas().horizontal()->setValue(0);
    QApplication::processEvents();
    w.action(QStringLiteral("Simuler"))->trigger();
    ASSERT_TRUE(w.simulating());

    // The control circuit is on folio 2: bring it into view to press the buttons.
    w.canvas().go_to_folio(1);
    QApplication::processEvents();
    press_cell(w, r.s2);
    press_cell(w, r.s3, false); // the question is answered No: the simulation goes on
    ASSERT_FALSE(h.prompt.log.empty());
    EXPECT_EQ(h.prompt.log.back().kind, "yes_no");
    EXPECT_NE(h.prompt.log.back().text.find("Court-circuit entre les équipotentielles"),
              std::string::npos);

    // The short lies on folio 1: the canvas went there to show it.
    const auto range = w.canvas().picture()->view().visible();
    EXPECT_EQ(range.first_folio, 0);
    const QImage shown = w.canvas().picture()->grab().toImage();
    EXPECT_GT(orange_pixels(shown), 100) << "the conductors of the short, thick and orange";
    // KM1's power contacts framed in red: the frame's left edge, beside the cell.
    const QPointF corner = w.canvas().picture()->world_to_pixel({10.0 * 3 + 0.4, 10.0 * 2 + 5});
    EXPECT_EQ(shown.pixelColor(corner.toPoint()), QColor(255, 0, 0))
        << corner.x() << "," << corner.y() << " in " << shown.width() << "x" << shown.height();
    if (const char* shots = std::getenv("PELOR_SCREENSHOT_DIR"))
        w.grab().save(QString::fromUtf8(shots) + QStringLiteral("/short_circuit.png"));

    // The stop button is the next action: the highlight goes.
    w.canvas().go_to_folio(1);
    QApplication::processEvents();
    press_cell(w, r.s1);
    w.canvas().go_to_folio(0);
    QApplication::processEvents();
    EXPECT_EQ(orange_pixels(w.canvas().picture()->grab().toImage()), 0);
    w.action(QStringLiteral("Simuler"))->trigger();
}

} // namespace
