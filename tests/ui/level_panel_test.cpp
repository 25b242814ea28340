// The level panel over the float switches of two tanks: it acts on the tank of the switch
// it lies on, its slider fills and empties that tank, and the switches follow.

#include "simulator/library_circuit.h"
#include "simulator/textbook_circuits.h"
#include "ui/simulator/level_panel.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

constexpr int float_closes_high = 81;

constexpr int level_preset(int tank, int low, int high) {
    return -((tank - 1) * 10000 + high * 100 + low);
}

// S1 on tank 1 (closes at 70 %, opens at 30 %) and S2 on tank 2 (at 50 %, 40 %) light H1, H2.
struct two_tanks {
    library_circuit c;
    part s1, s2, h1, h2;
    two_tanks() {
        const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL1");
        s1 = c.place(float_closes_high, 0, 2, 1, "S1", level_preset(1, 30, 70));
        s2 = c.place(float_closes_high, 0, 2, 4, "S2", level_preset(2, 40, 50));
        h1 = c.place(lib::lamp_230, 0, 5, 1, "H1");
        h2 = c.place(lib::lamp_230, 0, 5, 4, "H2");
        for (const auto& [s, h] : {std::pair{s1, h1}, std::pair{s2, h2}}) {
            c.wire(q, L1, s, c.point(s, "X3"));
            c.link(s, "X4", h, "X1");
            c.wire(h, c.point(h, "X2"), q, N);
        }
        c.start();
    }
};

TEST(LevelPanel, TheSliderFillsTheTankOfTheSwitchUnderThePanel) {
    two_tanks t;
    scripted_prompt prompt;
    level_panel panel(shipped_messages(), prompt);
    panel.attach(&t.c.sim(), t.c.symbols());
    panel.show();
    EXPECT_EQ(panel.tank(), 0);

    panel.show_for(t.s2.folio, t.s2.column, t.s2.row);
    EXPECT_EQ(panel.tank(), 2);
    QSignalSpy changed(&panel, &level_panel::changed);
    panel.slider()->setValue(49);
    EXPECT_EQ(t.c.state(t.h2), 0);
    QTest::keyClick(panel.slider(), Qt::Key_Up); // 50 %: S2 closes
    EXPECT_EQ(t.c.sim().level(2), 50);
    EXPECT_EQ(t.c.state(t.h2), 1);
    EXPECT_EQ(t.c.state(t.h1), 0) << "tank 1 is still empty";
    EXPECT_EQ(changed.count(), 2);

    // Dropped on an empty cell it stays on its tank; on S1 it takes tank 1 and its level.
    panel.show_for(0, 10, 8);
    EXPECT_EQ(panel.tank(), 2);
    panel.show_for(t.s1.folio, t.s1.column, t.s1.row);
    EXPECT_EQ(panel.tank(), 1);
    EXPECT_EQ(panel.slider()->value(), 0);
    panel.slider()->setValue(80);
    EXPECT_EQ(t.c.state(t.h1), 1);
    panel.slider()->setValue(35);
    EXPECT_EQ(t.c.state(t.h1), 1) << "above the low set point the switch holds";
    panel.slider()->setValue(30);
    EXPECT_EQ(t.c.state(t.h1), 0);
    EXPECT_EQ(t.c.sim().level(2), 50);

    // Outside a simulation the panel changes nothing.
    t.c.sim().leave();
    panel.attach(nullptr, t.c.symbols());
    panel.slider()->setValue(90);
    EXPECT_EQ(t.c.sim().level(1), 30);
}

} // namespace
