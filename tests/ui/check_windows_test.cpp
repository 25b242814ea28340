// The pupil's checks in the window: the wiring check lists what to look at and shows the
// place of a clicked line; the teacher's editor of an expected behaviour says where a
// mistake is and tries the scenario on the schematic shown.

#include "document/schematic_file.h"
#include "simulator/textbook_circuits.h"
#include "ui/editor/canvas.h"
#include "ui/shipped_home.h"
#include "ui/teaching/check_windows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

QColor pixel_at_cell_edge(Commande& w, int folio, int column, int row) {
    canvas_picture* pic = w.canvas().picture();
    const QPointF at = pic->world_to_pixel({160.0 * folio + 10.0 * column + 0.4, 10.0 * row + 5});
    return pic->grab().toImage().pixelColor(at.toPoint());
}

TEST(CheckWindows, WiringCheckListsAndShowsThePlace) {
    shipped_home h;
    self_holding_circuit x(self_holding_variant::no_hold);
    // A relay coil that commands nothing, at folio 1, column 9, row 7.
    const part ka = x.c.place(lib::coil_230, 0, 8, 6, "KA1");
    x.c.wire(x.q, 14, ka, x.c.point(ka, "A1"));
    x.c.wire(ka, x.c.point(ka, "A2"), x.q, 7);
    number_equipotentials(x.c.tables(), x.c.symbols());
    const auto file = h.dir / "plan.sch";
    save_schematic(file, x.c.tables());

    Commande w(h.ctx);
    w.resize(1400, 900);
    w.show();
    ASSERT_TRUE(w.open_schematic_file(file));
    w.canvas().go_to_folio(0);
    QApplication::processEvents();
    w.action(QStringLiteral("verifcablage"))->trigger();
    auto* win = w.findChild<check_window*>(QStringLiteral("Verifcablage"));
    ASSERT_TRUE(win && win->isVisible());
    QListWidget* list = win->list();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(),
              "Folio 1, colonne 9, ligne 7 : La bobine KA1 ne commande rien : aucun contact ne "
              "porte son nom.");
    EXPECT_NE(pixel_at_cell_edge(w, 0, 8, 6), QColor(255, 0, 0)) << "nothing marked yet";

    // A click on the line frames the coil.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(pixel_at_cell_edge(w, 0, 8, 6), QColor(255, 0, 0));

    // Checked again on a mended schematic (its KA1 drives a lamp): nothing left to say.
    const part k = x.c.place(lib::contact_no, 0, 8, 8, "KA1");
    x.c.wire(x.q, 14, k, x.c.point(k, "X3"));
    x.c.wire(k, x.c.point(k, "X4"), x.h1, x.c.point(x.h1, "X1"));
    number_equipotentials(x.c.tables(), x.c.symbols());
    const auto mended = h.dir / "repare.sch";
    save_schematic(mended, x.c.tables());
    ASSERT_TRUE(w.open_schematic_file(mended));
    win->findChild<QPushButton*>(QStringLiteral("Commande1"))->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(win->findChild<QLabel*>(QStringLiteral("Etiquette1"))->text().toStdString(),
              "Aucune anomalie de câblage n'a été trouvée.");
    win->findChild<QPushButton*>(QStringLiteral("Commande2"))->click();
    EXPECT_FALSE(win->isVisible());
    EXPECT_NE(pixel_at_cell_edge(w, 0, 8, 6), QColor(255, 0, 0)) << "the mark goes with it";
}

TEST(CheckWindows, ScenarioEditorSaysWhereTheMistakeIsAndTriesTheScenario) {
    message_table m;
    m.read_messages(std::filesystem::path(PELOR_TEST_HOME) / "texte.rst", 1, last_trazel_message);
    self_holding_circuit x(self_holding_variant::correct);
    number_equipotentials(x.c.tables(), x.c.symbols());
    scenario_editor editor(m, QStringLiteral("press S2\nexpect KM1 maybe\n"),
                           [&](const std::vector<scenario_step>& steps) {
                               scenario_runner run(x.c.tables(), x.c.symbols(), m);
                               return run.run(steps);
                           });
    auto* text = editor.findChild<QPlainTextEdit*>(QStringLiteral("Texte1"));
    auto* verdict = editor.findChild<QLabel*>(QStringLiteral("Etiquette1"));
    auto* results = editor.findChild<QListWidget*>(QStringLiteral("Liste1"));
    auto* try_it = editor.findChild<QPushButton*>(QStringLiteral("Commande1"));
    editor.show();
    try_it->click();
    EXPECT_NE(verdict->text().toStdString().find("ligne 2"), std::string::npos)
        << verdict->text().toStdString();
    EXPECT_EQ(text->textCursor().blockNumber(), 1) << "the cursor on the line at fault";
    EXPECT_EQ(results->count(), 0);

    text->setPlainText(QStringLiteral("press S2\nexpect KM1 on\nexpect H1 off\n"));
    try_it->click();
    EXPECT_EQ(verdict->text().toStdString(), "Attentes remplies : 1 sur 2.");
    ASSERT_EQ(results->count(), 2);
    EXPECT_EQ(results->item(0)->text().toStdString(), "Après « appui sur S2 » : KM1 est attiré.");
    EXPECT_EQ(results->item(1)->text().toStdString(),
              "Après « appui sur S2 » : H1 devrait être éteint, il est allumé. Il reste alimenté : "
              "le contact KM1 est fermé car KM1 est attiré.");

    // A mistake typed afterwards: the verdicts of the earlier try go.
    text->setPlainText(QStringLiteral("press S2\nexpect KM1 on\nexpect H1 of\n"));
    try_it->click();
    EXPECT_NE(verdict->text().toStdString().find("ligne 3"), std::string::npos);
    EXPECT_EQ(results->count(), 0);
}

} // namespace
