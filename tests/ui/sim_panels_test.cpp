// The simulator's floating panels over small circuits built in code: the temperature panel
// drives the zones' sensors, the pressure panel the sensor under it, the equipotential panel
// renumbers a conductor's net; all three are dragged with the mouse.

#include "simulator/circuit_builder.h"
#include "ui/simulator/equipotential_panel.h"
#include "ui/simulator/pressure_panel.h"
#include "ui/simulator/temperature_panel.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace pelor;
using namespace pelor::test;

namespace {

const message_table& shipped_messages() {
    static const message_table table = [] {
        message_table m;
        m.read_messages(std::filesystem::path(PELOR_TEST_HOME) / "texte.rst", 1, 700);
        return m;
    }();
    return table;
}

// Sensor codes: zone 1 + n / 10000, low (n mod 100) - 20, high (n / 100 mod 100) - 20.
constexpr int temperature_code(int zone, int low, int high) {
    return -((zone - 1) * 10000 + (high + 20) * 100 + (low + 20));
}
// Pressure codes: low n mod 100, high (n / 100) mod 100.
constexpr int pressure_code(int low, int high) {
    return -(high * 100 + low);
}

// Sensors in series with lamps, one row each, fed by the mains supply.
struct sensor_bench {
    circuit c;
    part supply;
    std::vector<part> sensors, lamps;
    explicit sensor_bench(std::initializer_list<std::pair<int, int>> symbol_and_preset) {
        supply = c.place(mains_supply, 0, 0, 0, "QS1");
        int row = 1;
        for (const auto& [symbol, preset] : symbol_and_preset) {
            const part s = c.place(symbol, 0, 2, row, "ST" + std::to_string(row), preset);
            const part l = c.place(lamp_230, 0, 4, row, "HL" + std::to_string(row));
            c.wire(supply, 14, s, 1);
            c.wire(s, 2, l, 1);
            c.wire(l, 2, supply, 7);
            sensors.push_back(s);
            lamps.push_back(l);
            row += 2;
        }
        c.start();
    }
    int lamp(int k) { return c.state(lamps[k]); }
};

// A window-sized parent so that the panels can be dragged inside it.
struct host {
    QWidget window;
    host() { window.resize(700, 500); }
};

void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// ---- temperature panel ------------------------------------------------------------------

TEST(SimPanelTemperature, ShowsOnlyTheZonesThatHoldSensorsAndStartsOnTheFirst) {
    struct row {
        std::vector<int> zones;
        std::array<bool, 3> enabled;
        int selected;
    };
    const row rows[] = {
        {{2}, {false, true, false}, 2},
        {{3}, {false, false, true}, 3},
        {{3, 1}, {true, false, true}, 1},
        {{2, 3}, {false, true, true}, 2},
    };
    for (const row& r : rows) {
        circuit c;
        const part q = c.place(mains_supply, 0, 0, 0, "QS1");
        int k = 1;
        for (int z : r.zones) {
            const part s = c.place(temp_sensor, 0, 2, k, "ST" + std::to_string(k),
                                   temperature_code(z, 10, 30));
            c.wire(q, 14, s, 1);
            k += 2;
        }
        c.start();
        scripted_prompt prompt;
        temperature_panel panel(shipped_messages(), prompt);
        panel.attach(&c.sim());
        for (int z = 1; z <= 3; ++z)
            EXPECT_EQ(panel.zone_option(z)->isEnabled(), r.enabled[z - 1]) << "zone " << z;
        EXPECT_EQ(panel.zone(), r.selected);
        EXPECT_TRUE(panel.zone_option(r.selected)->isChecked());
    }
}

TEST(SimPanelTemperature, SliderDrivesTheZoneAndItsSensor) {
    sensor_bench b({{temp_sensor, temperature_code(2, 20, 25)}});
    scripted_prompt prompt;
    temperature_panel panel(shipped_messages(), prompt);
    panel.attach(&b.c.sim());
    QSignalSpy changed(&panel, &temperature_panel::changed);
    // Kind 1 with thresholds 20 and 25: closes at 25, stays closed down to 21, opens at 20.
    const std::pair<int, int> steps[] = {{24, 0}, {25, 1},  {23, 1}, {21, 1},
                                         {20, 0}, {-20, 0}, {60, 1}};
    int expected_signals = 0;
    for (const auto& [t, lamp] : steps) {
        panel.slider()->setValue(t);
        ++expected_signals;
        EXPECT_EQ(b.c.sim().temperature(2), t);
        EXPECT_EQ(b.lamp(0), lamp) << t << "°";
        EXPECT_EQ(panel.zone_label(2)->text(), QString::number(t) + QStringLiteral("°"));
        EXPECT_EQ(changed.count(), expected_signals);
    }
    // The slider stops at its ends.
    panel.slider()->setValue(200);
    EXPECT_EQ(b.c.sim().temperature(2), 60);
    // Only the selected zone moves.
    EXPECT_EQ(panel.zone_label(1)->text(), QStringLiteral("0°"));
    EXPECT_EQ(b.c.sim().temperature(1), 0);
}

TEST(SimPanelTemperature, KeyboardOnTheSliderStepsTheTemperature) {
    sensor_bench b({{temp_sensor, temperature_code(1, 0, 2)}});
    scripted_prompt prompt;
    temperature_panel panel(shipped_messages(), prompt);
    panel.attach(&b.c.sim());
    panel.slider()->setValue(0);
    ASSERT_EQ(b.lamp(0), 0);
    QTest::keyClick(panel.slider(), Qt::Key_Up);
    EXPECT_EQ(b.c.sim().temperature(1), 1);
    EXPECT_EQ(b.lamp(0), 0);
    QTest::keyClick(panel.slider(), Qt::Key_Up);
    EXPECT_EQ(b.c.sim().temperature(1), 2);
    EXPECT_EQ(b.lamp(0), 1);
}

TEST(SimPanelTemperature, ZoneOptionsSwitchTheSliderBetweenZones) {
    // Zone 1: kind 1 closing at 30; zone 3: kind 1 closing at 5.
    sensor_bench b(
        {{temp_sensor, temperature_code(1, 20, 30)}, {temp_sensor, temperature_code(3, 0, 5)}});
    scripted_prompt prompt;
    temperature_panel panel(shipped_messages(), prompt);
    panel.attach(&b.c.sim());
    panel.show();
    ASSERT_EQ(panel.zone(), 1);
    panel.slider()->setValue(35);
    EXPECT_EQ(b.lamp(0), 1);
    EXPECT_EQ(b.lamp(1), 0);

    click(panel.zone_option(3));
    EXPECT_EQ(panel.zone(), 3);
    EXPECT_EQ(panel.slider()->value(), b.c.sim().temperature(3));
    panel.slider()->setValue(10);
    EXPECT_EQ(b.c.sim().temperature(3), 10);
    EXPECT_EQ(b.c.sim().temperature(1), 35);
    EXPECT_EQ(b.lamp(1), 1);
    EXPECT_EQ(b.lamp(0), 1);

    // Zone 2 holds no sensor: its option cannot be chosen.
    click(panel.zone_option(2));
    EXPECT_EQ(panel.zone(), 3);

    // Back on zone 1 the slider shows zone 1's temperature again and leaves zone 3 alone.
    click(panel.zone_option(1));
    EXPECT_EQ(panel.slider()->value(), 35);
    EXPECT_EQ(panel.zone_label(1)->text(), QStringLiteral("35°"));
    EXPECT_EQ(panel.zone_label(3)->text(), QStringLiteral("10°"));
    panel.slider()->setValue(20);
    EXPECT_EQ(b.lamp(0), 0);
    EXPECT_EQ(b.lamp(1), 1);
}

TEST(SimPanelTemperature, ZoneTemperaturesOutliveTheSimulation) {
    sensor_bench b({{temp_sensor, temperature_code(1, 20, 30)}});
    scripted_prompt prompt;
    temperature_panel panel(shipped_messages(), prompt);
    panel.attach(&b.c.sim());
    panel.slider()->setValue(40);
    ASSERT_EQ(b.lamp(0), 1);
    b.c.sim().leave();
    panel.attach(nullptr);
    b.c.sim().enter();
    panel.attach(&b.c.sim());
    EXPECT_EQ(panel.slider()->value(), 40);
    EXPECT_EQ(panel.zone_label(1)->text(), QStringLiteral("40°"));
    EXPECT_EQ(b.lamp(0), 1); // the sensor preparation evaluated the zone again
}

// ---- pressure panel ---------------------------------------------------------------------

TEST(SimPanelPressure, SliderDrivesTheSensorUnderThePanel) {
    sensor_bench b({{pressure_sensor, pressure_code(30, 70)}});
    ASSERT_TRUE(b.c.sim().pressure_panel_shown());
    scripted_prompt prompt;
    pressure_panel panel(shipped_messages(), prompt);
    panel.attach(&b.c.sim(), b.c.symbols());
    const part& s = b.sensors[0];
    panel.show_for(s.folio, s.column, s.row);
    EXPECT_TRUE(panel.on_sensor());
    EXPECT_EQ(panel.value_text(), QStringLiteral("0"));
    QSignalSpy changed(&panel, &pressure_panel::changed);
    // Kind 4, low 30, high 70: closes when the pressure reaches 70, opens again at 30.
    const std::pair<int, int> steps[] = {{50, 0}, {69, 0}, {70, 1}, {100, 1},
                                         {31, 1}, {30, 0}, {0, 0},  {80, 1}};
    for (const auto& [p, lamp] : steps) {
        panel.slider()->setValue(p);
        EXPECT_EQ(b.c.sim().pressure(s.instance), p);
        EXPECT_EQ(b.lamp(0), lamp) << p;
        EXPECT_EQ(panel.value_text(), QString::number(p));
    }
    EXPECT_EQ(changed.count(), static_cast<int>(std::size(steps)));
}

TEST(SimPanelPressure, PlacingThePanelReadsTheSensorsOwnPressure) {
    sensor_bench b(
        {{pressure_sensor, pressure_code(30, 70)}, {pressure_sensor, pressure_code(10, 20)}});
    scripted_prompt prompt;
    pressure_panel panel(shipped_messages(), prompt);
    panel.attach(&b.c.sim(), b.c.symbols());
    const part& first = b.sensors[0];
    const part& second = b.sensors[1];
    panel.show_for(first.folio, first.column, first.row);
    panel.slider()->setValue(75);
    ASSERT_EQ(b.lamp(0), 1);
    ASSERT_EQ(b.lamp(1), 0);

    // Over the second sensor: the slider takes its pressure (still 0) and moves it alone.
    panel.show_for(second.folio, second.column, second.row);
    EXPECT_EQ(panel.slider()->value(), 0);
    EXPECT_EQ(panel.value_text(), QStringLiteral("0"));
    panel.slider()->setValue(25);
    EXPECT_EQ(b.lamp(1), 1);
    EXPECT_EQ(b.c.sim().pressure(first.instance), 75);

    // Over an empty cell nothing is shown and nothing is stored.
    panel.show_for(0, 9, 8);
    EXPECT_FALSE(panel.on_sensor());
    EXPECT_TRUE(panel.value_text().isEmpty());
    panel.slider()->setValue(5);
    EXPECT_EQ(b.c.sim().pressure(first.instance), 75);
    EXPECT_EQ(b.c.sim().pressure(second.instance), 25);
    EXPECT_EQ(b.lamp(0), 1);
    EXPECT_EQ(b.lamp(1), 1);

    // Back over the first sensor: its own 75 comes back into the slider, nothing switches.
    panel.show_for(first.folio, first.column, first.row);
    EXPECT_EQ(panel.slider()->value(), 75);
    EXPECT_EQ(panel.value_text(), QStringLiteral("75"));
    EXPECT_EQ(b.lamp(0), 1);
}

TEST(SimPanelPressure, NothingHappensOutsideASimulation) {
    sensor_bench b({{pressure_sensor, pressure_code(30, 70)}});
    b.c.sim().leave();
    scripted_prompt prompt;
    pressure_panel panel(shipped_messages(), prompt);
    panel.attach(&b.c.sim(), b.c.symbols());
    const part& s = b.sensors[0];
    panel.show_for(s.folio, s.column, s.row);
    panel.slider()->setValue(90);
    EXPECT_EQ(b.c.sim().pressure(s.instance), 0);
    EXPECT_EQ(b.lamp(0), 0);
}

// ---- equipotential panel ----------------------------------------------------------------

// Two separate nets: supply - push button - lamp - supply, and a switch on its own wire.
struct net_bench {
    circuit c;
    part q, sb, hl, sa, ka;
    net_bench() {
        q = c.place(mains_supply, 0, 0, 0, "QS1");
        sb = c.place(push_no, 0, 2, 2, "SB1");
        hl = c.place(lamp_230, 0, 4, 2, "HL1");
        sa = c.place(switch_no, 0, 2, 6, "SA1");
        ka = c.place(coil_230, 0, 4, 6, "KA1");
        c.wire(q, 14, sb, 1); // row 1
        c.wire(sb, 2, hl, 1); // row 2
        c.wire(hl, 2, q, 7);  // row 3
        c.wire(sa, 2, ka, 1); // row 4
        c.wire(q, 14, sa, 1); // row 5, same net as row 1
        number_equipotentials(c.tables(), c.symbols());
    }
    int number(int row) { return static_cast<int>(c.tables().conductor_table[row].equipotential); }
};

QListWidgetItem* entry(equipotential_panel& p, int number) {
    return p.list()->item(number - 1);
}

void click_entry(equipotential_panel& p, int number) {
    QListWidget* list = p.list();
    list->scrollToItem(entry(p, number));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(entry(p, number)).center());
}

TEST(SimPanelEquipotential, ListsTheFreeNumbersAndShowsTheConductorsOwn) {
    net_bench b;
    std::set<int> used;
    for (int row = 1; row <= 5; ++row)
        used.insert(b.number(row));
    ASSERT_EQ(used.size(), 4u);
    scripted_prompt prompt;
    host h;
    equipotential_panel panel(shipped_messages(), prompt, &h.window);
    panel.open_for(b.c.tables(), 2);
    EXPECT_TRUE(panel.isVisibleTo(&h.window));
    EXPECT_EQ(panel.list()->count(), highest_equipotential_number);
    for (int n = 1; n <= highest_equipotential_number; ++n)
        EXPECT_EQ(entry(panel, n)->text(), used.count(n) ? QStringLiteral("-") : QString::number(n))
            << n;
    EXPECT_EQ(panel.number_label()->text(), QString::number(b.number(2)));
    // The first free number from 2 on is offered.
    EXPECT_EQ(panel.list()->currentRow() + 1, *used.rbegin() + 1);
}

TEST(SimPanelEquipotential, OkGivesTheChosenNumberToTheWholeNet) {
    net_bench b;
    const int before[] = {0, b.number(1), b.number(2), b.number(3), b.number(4), b.number(5)};
    ASSERT_EQ(before[1], before[5]);
    scripted_prompt prompt;
    host h;
    h.window.show();
    equipotential_panel panel(shipped_messages(), prompt, &h.window);
    panel.open_for(b.c.tables(), 5);
    QSignalSpy accepted(&panel, &equipotential_panel::accepted);

    // A "-" entry (a number in use) is refused; a free one is taken.
    click_entry(panel, before[2]);
    EXPECT_EQ(panel.chosen_number(), before[5]);
    click_entry(panel, 120);
    EXPECT_EQ(panel.chosen_number(), 120);
    click(panel.ok_button());

    EXPECT_FALSE(panel.isVisible());
    ASSERT_EQ(accepted.count(), 1);
    EXPECT_EQ(accepted.at(0).at(0).toInt(), 120);
    const int after[] = {0, 120, before[2], before[3], before[4], 120};
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(b.number(row), after[row]) << "conductor " << row;
}

TEST(SimPanelEquipotential, TraceAutoOnlyForHandPlacedConductors) {
    net_bench b;
    scripted_prompt prompt;
    host h;
    h.window.show();
    equipotential_panel panel(shipped_messages(), prompt, &h.window);
    panel.open_for(b.c.tables(), 2);
    EXPECT_FALSE(panel.trace_auto_button()->isEnabled());

    conductor& w = b.c.tables().conductor_table[3];
    w.vertices[0] = -std::abs(w.vertices[0]) - 1; // corners placed by hand
    panel.open_for(b.c.tables(), 3);
    ASSERT_TRUE(panel.trace_auto_button()->isEnabled());
    QSignalSpy trace(&panel, &equipotential_panel::trace_auto_requested);
    click(panel.trace_auto_button());
    EXPECT_EQ(trace.count(), 1);
    EXPECT_EQ(panel.row(), 3);
    EXPECT_FALSE(panel.isVisible());
}

TEST(SimPanelEquipotential, DeleteButtonAsksForTheDeletionAndHides) {
    net_bench b;
    scripted_prompt prompt;
    host h;
    h.window.show();
    equipotential_panel panel(shipped_messages(), prompt, &h.window);
    panel.open_for(b.c.tables(), 4);
    const auto before = b.c.tables().conductor_table;
    QSignalSpy deletion(&panel, &equipotential_panel::delete_requested);
    QSignalSpy accepted(&panel, &equipotential_panel::accepted);
    click(panel.delete_button());
    EXPECT_EQ(deletion.count(), 1);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(b.c.tables().conductor_table, before); // deleting is the window's call
}

// ---- all panels ------------------------------------------------------------------------

struct any_panel {
    const char* name;
    int help, help_title;
    std::function<std::unique_ptr<floating_panel>(scripted_prompt&, QWidget*)> make;
};

const any_panel all_panels[] = {
    {"Image3", 253, 254,
     [](scripted_prompt& p, QWidget* w) -> std::unique_ptr<floating_panel> {
         return std::make_unique<temperature_panel>(shipped_messages(), p, w);
     }},
    {"Image8", 255, 256,
     [](scripted_prompt& p, QWidget* w) -> std::unique_ptr<floating_panel> {
         return std::make_unique<pressure_panel>(shipped_messages(), p, w);
     }},
    {"Image9", 313, 312,
     [](scripted_prompt& p, QWidget* w) -> std::unique_ptr<floating_panel> {
         return std::make_unique<equipotential_panel>(shipped_messages(), p, w);
     }},
};

// A mouse event at a screen point, delivered to the panel wherever it is now.
void send_mouse(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button,
                Qt::MouseButtons held) {
    QMouseEvent e(type, w->mapFromGlobal(QPointF(global)), QPointF(global), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags the panel by its background from `grab` (panel coordinates) by `by`, with the mouse
// and a button other than the left one when asked.
void drag(QWidget* panel, QPoint grab, QPoint by, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint start = panel->mapToGlobal(grab);
    send_mouse(panel, QEvent::MouseButtonPress, start, button, button);
    send_mouse(panel, QEvent::MouseMove, start + by / 2, Qt::NoButton, button);
    send_mouse(panel, QEvent::MouseMove, start + by, Qt::NoButton, button);
    send_mouse(panel, QEvent::MouseButtonRelease, start + by, button, Qt::NoButton);
}

TEST(SimPanelAll, DraggedByTheirBackgroundAndKeptInTheWindow) {
    for (const any_panel& k : all_panels) {
        SCOPED_TRACE(k.name);
        scripted_prompt prompt;
        host h;
        h.window.show();
        auto panel = k.make(prompt, &h.window);
        panel->show();
        panel->move(100, 50);
        EXPECT_EQ(panel->objectName(), QString::fromUtf8(k.name));
        QSignalSpy dragged(panel.get(), &floating_panel::dragged);
        // The frame's edge is background.
        drag(panel.get(), QPoint(1, panel->height() / 2), QPoint(40, 30));
        EXPECT_EQ(panel->pos(), QPoint(140, 80));
        EXPECT_EQ(dragged.count(), 1);
        // Far beyond the window's corner: it stops at the edge.
        drag(panel.get(), QPoint(1, panel->height() / 2), QPoint(-1000, 2000));
        EXPECT_EQ(panel->pos(), QPoint(0, h.window.height() - panel->height()));
        // A right-button press or a click without a move does not move it.
        const QPoint here = panel->pos();
        drag(panel.get(), QPoint(1, 5), QPoint(60, -60), Qt::RightButton);
        drag(panel.get(), QPoint(1, 5), QPoint(0, 0));
        EXPECT_EQ(panel->pos(), here);
        EXPECT_EQ(dragged.count(), 2);
    }
}

// The mouse reaches a child first: a label or a painted part hands the drag to the panel, a
// slider keeps the mouse for itself.
TEST(SimPanelAll, DragStartsOnLabelsAndPicturesButNotOnSliders) {
    for (const any_panel& k : all_panels) {
        SCOPED_TRACE(k.name);
        scripted_prompt prompt;
        host h;
        h.window.show();
        auto panel = k.make(prompt, &h.window);
        panel->show();
        panel->move(200, 100);
        QWidget* background = panel->findChild<QWidget*>(QStringLiteral("manometre"));
        if (!background) background = panel->findChildren<QLabel*>().value(0);
        ASSERT_NE(background, nullptr);
        const QPoint start = background->mapToGlobal(QPoint(3, 3));
        send_mouse(background, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send_mouse(background, QEvent::MouseMove, start + QPoint(-50, 20), Qt::NoButton,
                   Qt::LeftButton);
        send_mouse(panel.get(), QEvent::MouseButtonRelease, start + QPoint(-50, 20), Qt::LeftButton,
                   Qt::NoButton);
        EXPECT_EQ(panel->pos(), QPoint(150, 120));

        if (auto* slider = panel->findChild<QSlider*>()) {
            const QPoint at = slider->mapToGlobal(slider->rect().center());
            send_mouse(slider, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            send_mouse(slider, QEvent::MouseMove, at + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
            send_mouse(slider, QEvent::MouseButtonRelease, at + QPoint(30, 0), Qt::LeftButton,
                       Qt::NoButton);
            EXPECT_EQ(panel->pos(), QPoint(150, 120));
        }
    }
}

TEST(SimPanelAll, HelpButtonShowsThePanelsHelp) {
    for (const any_panel& k : all_panels) {
        SCOPED_TRACE(k.name);
        scripted_prompt prompt;
        host h;
        auto panel = k.make(prompt, &h.window);
        click(panel->help_button());
        ASSERT_EQ(prompt.log.size(), 1u);
        EXPECT_EQ(prompt.log[0].kind, "inform");
        EXPECT_EQ(prompt.log[0].text, shipped_messages()(k.help));
        EXPECT_EQ(prompt.log[0].title, shipped_messages()(k.help_title));
        EXPECT_FALSE(prompt.log[0].text.empty());
    }
}

} // namespace
