// The chronogram in the window: shown when a simulation starts with "Visualiser le
// chronogramme" ticked, sampled by Timer1 and after each operator action, its menu "Liste
// visu", its buttons, its widening, its traces following each open schematic.

#include "document/schematic_file.h"
#include "simulator/simulation.h"
#include "simulator/textbook_circuits.h"
#include "ui/editor/canvas.h"
#include "ui/shipped_home.h"
#include "ui/simulator/chronogram_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

// An impulse relay TE1 worked by two push buttons S1 and S2; its contact lights H1.
struct impulse_relay {
    library_circuit c;
    part s1, s2, coil, contact, lamp;
    impulse_relay() {
        const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        s1 = c.place(lib::push_no, 0, 2, 1, "S 1");
        s2 = c.place(lib::push_no, 0, 2, 3, "S 2");
        coil = c.place(57, 0, 5, 1, "TE1");
        contact = c.place(44, 0, 2, 6, "TE1");
        c.tables().at(0, 2, 6).rank = 1;
        lamp = c.place(lib::lamp_230, 0, 5, 6, "H 1");
        c.wire(q, 14, s1, c.point(s1, "X3"));
        c.wire(q, 14, s2, c.point(s2, "X3"));
        c.link(s1, "X4", coil, "A1");
        c.link(s2, "X4", coil, "A1");
        c.wire(coil, c.point(coil, "A2"), q, 7);
        c.wire(q, 14, contact, c.point(contact, "X3"));
        c.link(contact, "X4", lamp, "X1");
        c.wire(lamp, c.point(lamp, "X2"), q, 7);
    }
};

std::filesystem::path save(library_circuit& c, const shipped_home& h, const std::string& name) {
    number_equipotentials(c.tables(), c.symbols());
    const auto file = h.dir / name;
    save_schematic(file, c.tables());
    return file;
}

struct window {
    shipped_home h;
    Commande w{h.ctx};
    chronogram_panel* panel = nullptr;
    QTimer* timer = nullptr;
    window() {
        w.resize(1400, 900);
        w.show();
        QApplication::processEvents();
        panel = w.findChild<chronogram_panel*>(QStringLiteral("Picture2"));
        timer = w.findChild<QTimer*>(QStringLiteral("Timer1"));
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (int k = 1; k <= panel->model().used(); ++k)
            out.push_back(trace_caption(panel->model().slot_table()[k]));
        return out;
    }
    int level(const std::string& caption) const {
        for (int k = 1; k <= panel->model().used(); ++k)
            if (trace_caption(panel->model().slot_table()[k]) == caption)
                return panel->model().slot_table()[k].level;
        return -1;
    }
    // A click on the name of trace `slot`.
    void click_name(int slot) {
        const double ppm = panel->pixels_per_mm();
        QTest::mouseClick(
            panel, Qt::LeftButton, {},
            QPoint(static_cast<int>(5 * ppm), static_cast<int>((6 * slot + 2.5) * ppm)));
    }
    QMenu* menu() const { return panel->findChild<QMenu*>(QStringLiteral("Liste_visu")); }
};

TEST(ChronogramWindow, ShownAtStartSampledAndHiddenAtTheEnd) {
    window x;
    impulse_relay r;
    ASSERT_TRUE(x.w.open_schematic_file(save(r.c, x.h, "tele.sch")));
    ASSERT_NE(x.panel, nullptr);
    ASSERT_NE(x.timer, nullptr);
    QAction* item = x.w.action(QStringLiteral("listevisu_chrono"));
    ASSERT_TRUE(item->isChecked()); // as the shipped preferences say
    EXPECT_TRUE(x.panel->isHidden());

    x.w.action(QStringLiteral("Simuler"))->trigger();
    ASSERT_TRUE(x.w.simulating());
    EXPECT_FALSE(x.panel->isHidden());
    EXPECT_TRUE(x.timer->isActive());
    EXPECT_EQ(x.timer->interval(), 100);
    EXPECT_FALSE(x.panel->paused());
    EXPECT_EQ(x.shown(), (std::vector<std::string>{"AL1", "H 1(X1-X2)", "S 1(X3-X4)", "S 2(X3-X4)",
                                                   "TE1(13-14)", "TE1(A1-A2)"}));
    // The panel's height follows its traces: 6n + 10 mm, the button bar at the bottom.
    EXPECT_NEAR(x.panel->height() / x.panel->pixels_per_mm(), 6 * 6 + 10, 2.5);

    // Timer1 samples on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.panel->model().marks().size() >= 2; }, 5000));

    // Each press and release is sampled: the relay toggles on each press of either button.
    x.panel->set_paused(false);
    auto click = [&](const part& p) {
        const std::size_t before = x.panel->model().marks().size();
        x.w.sim()->operator_action_at(p.folio, p.column, p.row, 1, 1);
        EXPECT_EQ(x.level("TE1(A1-A2)"), 1);
        x.w.sim()->operator_action_at(p.folio, p.column, p.row, 0, 1);
        EXPECT_GE(x.panel->model().marks().size(), before + 2);
    };
    click(r.s1);
    EXPECT_EQ(x.level("H 1(X1-X2)"), 1);
    EXPECT_EQ(x.level("TE1(13-14)"), 1);
    EXPECT_EQ(x.level("TE1(A1-A2)"), 0);
    click(r.s2);
    EXPECT_EQ(x.level("H 1(X1-X2)"), 0);
    click(r.s1);
    EXPECT_EQ(x.level("H 1(X1-X2)"), 1);
    if (const char* shots = std::getenv("PELOR_SCREENSHOT_DIR"))
        x.w.grab().save(QString::fromUtf8(shots) + QStringLiteral("/chronogram_impulse_relay.png"));

    // Pause: neither the timer nor the actions add samples.
    x.panel->findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
    const std::size_t frozen = x.panel->model().marks().size();
    x.w.sim()->operator_action_at(r.s2.folio, r.s2.column, r.s2.row, 1, 1);
    QTest::qWait(250);
    EXPECT_EQ(x.panel->model().marks().size(), frozen);
    x.w.sim()->operator_action_at(r.s2.folio, r.s2.column, r.s2.row, 0, 1);

    // F12 hides it, with the toolbar button; no samples then.
    item->trigger();
    EXPECT_TRUE(x.panel->isHidden());
    EXPECT_FALSE(x.timer->isActive());
    EXPECT_FALSE(x.w.tool(23)->isChecked());
    EXPECT_FALSE(x.w.sim()->chronogram_visible);
    // The toolbar button shows it again, the traces kept.
    x.w.tool(23)->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(x.panel->isHidden());
    EXPECT_EQ(x.shown().size(), 6u);
    // The close button acts as the menu.
    QTest::mouseClick(x.panel->findChild<QToolButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(x.panel->isHidden());
    item->trigger();

    x.w.action(QStringLiteral("Simuler"))->trigger();
    EXPECT_FALSE(x.w.simulating());
    EXPECT_TRUE(x.panel->isHidden());
    EXPECT_FALSE(x.timer->isActive());
    // Outside a simulation the menu only ticks.
    item->trigger();
    item->trigger();
    EXPECT_TRUE(x.panel->isHidden());
}

TEST(ChronogramWindow, NothingToTraceShowsNothing) {
    window x;
    library_circuit c;
    c.place(110, 0, 0, 0, "X 1");
    c.place(110, 0, 0, 1, "X 2");
    ASSERT_TRUE(x.w.open_schematic_file(save(c, x.h, "bornes.sch")));
    x.w.action(QStringLiteral("Simuler"))->trigger();
    ASSERT_TRUE(x.w.simulating());
    EXPECT_TRUE(x.panel->isHidden());
    EXPECT_FALSE(x.timer->isActive());
    EXPECT_EQ(x.panel->model().used(), 0);
}

TEST(ChronogramWindow, MenuAndButtonsChangeTheTraces) {
    window x;
    library_circuit c;
    for (int k = 1; k <= 11; ++k)
        c.place(lib::lamp_230, 0, k, 1, "H" + std::to_string(k));
    ASSERT_TRUE(x.w.open_schematic_file(save(c, x.h, "lampes.sch")));
    x.w.action(QStringLiteral("Simuler"))->trigger();
    ASSERT_EQ(x.panel->model().used(), 9);
    ASSERT_EQ(x.shown()[1], "H10(X1-X2)");

    // Nine traces: "Ajouter" is disabled, the entries of the traces shown are ticked.
    x.click_name(2);
    QMenu* m = x.menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(x.panel->selected_slot(), 2);
    QMenu* add = m->findChild<QMenu*>(QStringLiteral("listajout"));
    EXPECT_FALSE(add->menuAction()->isEnabled());
    QMenu* change = m->findChild<QMenu*>(QStringLiteral("listcomp"));
    EXPECT_EQ(change->title(), QStringLiteral("Modifier  : H10(X1-X2)"));
    QAction* h1 = change->findChild<QAction*>(QStringLiteral("listcompx(1)"));
    QAction* h10 = change->findChild<QAction*>(QStringLiteral("listcompx(2)"));
    // Candidates in order: H1, H10, H11, H2 ... H9; the first nine are shown.
    QAction* h8 = change->findChild<QAction*>(QStringLiteral("listcompx(10)"));
    ASSERT_TRUE(h1 && h10 && h8);
    EXPECT_TRUE(h1->isChecked() && !h1->isEnabled());
    EXPECT_TRUE(!h10->isChecked() && h10->isEnabled()); // the selected trace's own entry
    EXPECT_TRUE(!h8->isChecked() && h8->isEnabled());
    h8->trigger(); // H8 in place of H10
    EXPECT_EQ(x.shown()[1], "H8(X1-X2)");
    EXPECT_TRUE(x.panel->model().marks().empty()); // the picture starts again

    // "Supprimer" on slot 1, then "Ajouter" H10 back on top.
    x.click_name(1);
    x.menu()->findChild<QAction*>(QStringLiteral("listsupp"))->trigger();
    EXPECT_EQ(x.panel->model().used(), 8);
    EXPECT_EQ(x.shown()[0], "H8(X1-X2)");
    x.click_name(1);
    add = x.menu()->findChild<QMenu*>(QStringLiteral("listajout"));
    EXPECT_TRUE(add->menuAction()->isEnabled());
    add->findChild<QAction*>(QStringLiteral("listajoutx(2)"))->trigger();
    EXPECT_EQ(x.shown()[0], "H10(X1-X2)");
    EXPECT_EQ(x.shown()[1], "H8(X1-X2)");

    // Remove drops the last trace, Add offers the list for the slot after the last.
    QTest::mouseClick(x.panel->findChild<QPushButton*>(QStringLiteral("Command2(1)")),
                      Qt::LeftButton);
    EXPECT_EQ(x.panel->model().used(), 8);
    QMenu* list = x.panel->add_trace(QPoint(0, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(x.panel->selected_slot(), 9);
    list->findChild<QAction*>(QStringLiteral("listcompx(1)"))->trigger(); // H1
    EXPECT_EQ(x.shown().back(), "H1(X1-X2)");
    EXPECT_EQ(x.panel->add_trace(QPoint(0, 0)), nullptr); // nine again

    // The last trace stays.
    for (int k = 0; k < 10; ++k)
        QTest::mouseClick(x.panel->findChild<QPushButton*>(QStringLiteral("Command2(1)")),
                          Qt::LeftButton);
    EXPECT_EQ(x.panel->model().used(), 1);
    x.click_name(1);
    EXPECT_FALSE(x.menu()->findChild<QAction*>(QStringLiteral("listsupp"))->isEnabled());
    x.menu()->close();

    // A press near the right edge widens (or narrows) the panel.
    const double ppm = x.panel->pixels_per_mm();
    const double before = x.panel->width_mm();
    const QPoint edge(x.panel->width() - 2, x.panel->height() / 2);
    QTest::mousePress(x.panel, Qt::LeftButton, {}, edge);
    QTest::mouseMove(x.panel, edge - QPoint(static_cast<int>(30 * ppm), 0));
    QTest::mouseRelease(x.panel, Qt::LeftButton, {}, edge - QPoint(static_cast<int>(30 * ppm), 0));
    EXPECT_NEAR(x.panel->width_mm(), before - 30, 1.5);
    EXPECT_NEAR(x.panel->width() / ppm, x.panel->width_mm(), 1);

    // Printed: a PDF page.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((x.h.dir / "chrono.pdf").string()));
    x.panel->print_to(printer);
    EXPECT_EQ(read_bytes(x.h.dir / "chrono.pdf").substr(0, 5), "%PDF-");
    // A printer with nowhere to print: said.
    QPrinter nowhere;
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    x.panel->print_to(nowhere);
    ASSERT_FALSE(x.h.prompt.log.empty());
    EXPECT_EQ(x.h.prompt.log.back().text, x.h.messages.message(660));
}

TEST(ChronogramWindow, TracesFollowTheirSchematic) {
    window x;
    impulse_relay r;
    ASSERT_TRUE(x.w.open_schematic_file(save(r.c, x.h, "tele.sch")));
    x.w.action(QStringLiteral("Simuler"))->trigger();
    x.click_name(1);
    x.menu()->findChild<QAction*>(QStringLiteral("listsupp"))->trigger(); // AL1 goes
    const std::vector<std::string> chosen = x.shown();
    ASSERT_EQ(chosen.front(), "H 1(X1-X2)");
    x.w.action(QStringLiteral("Simuler"))->trigger();

    // "Nouveau" starts without traces; coming back brings the chosen ones.
    x.w.new_schematic();
    EXPECT_EQ(x.panel->model().used(), 0);
    x.w.switch_schematic(1);
    EXPECT_EQ(x.shown(), chosen);
    // Kept at the next simulation.
    x.w.action(QStringLiteral("Simuler"))->trigger();
    EXPECT_EQ(x.shown(), chosen);
    x.w.action(QStringLiteral("Simuler"))->trigger();

    // "Ouvrir" starts again from the first candidates.
    impulse_relay other;
    ASSERT_TRUE(x.w.open_schematic_file(save(other.c, x.h, "autre.sch")));
    EXPECT_EQ(x.panel->model().used(), 0);
    x.w.action(QStringLiteral("Simuler"))->trigger();
    EXPECT_EQ(x.shown().front(), "AL1");
}

} // namespace
