// Temperature and pressure sensors press their component as the operator would.

#include "simulator/circuit_builder.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

// A sensor switch in series with a lamp.
struct sensor_circuit {
    circuit c;
    part sensor, lamp;
    sensor_circuit(int symbol, int preset) {
        const part q = c.place(mains_supply, 0, 0, 0, "QS1");
        sensor = c.place(symbol, 0, 2, 1, "ST1", preset);
        lamp = c.place(lamp_230, 0, 4, 1, "HL1");
        c.wire(q, 14, sensor, 1);
        c.wire(sensor, 2, lamp, 1);
        c.wire(lamp, 2, q, 7);
        c.start();
    }
};

// Sensor codes: zone 1 + n / 10000, low (n mod 100) - 20, high (n / 100 mod 100) - 20.
constexpr int temperature_code(int zone, int low, int high) {
    return -((zone - 1) * 10000 + (high + 20) * 100 + (low + 20));
}

TEST(SimSensors, TemperatureSensorWithThresholds20And25) {
    sensor_circuit x(temp_sensor, temperature_code(2, 20, 25));
    simulator& sim = x.c.sim();
    EXPECT_TRUE(sim.temperature_panel_shown());
    EXPECT_FALSE(sim.zone_enabled(1));
    EXPECT_TRUE(sim.zone_enabled(2));
    EXPECT_FALSE(sim.zone_enabled(3));
    EXPECT_EQ(sim.selected_zone(), 2);
    const std::pair<int, int> steps[] = {{24, 0}, {25, 1}, {23, 1}, {21, 1}, {20, 0}, {22, 0}};
    for (const auto& [t, lamp] : steps) {
        sim.set_temperature(2, t);
        EXPECT_EQ(x.c.state(x.lamp), lamp) << t << "°";
    }
    EXPECT_EQ(sim.temperature(2), 22);
}

TEST(SimSensors, PressureSensorPressesOnceEachWay) {
    sensor_circuit x(pressure_sensor, -(70 * 100 + 30)); // low 30, high 70
    simulator& sim = x.c.sim();
    EXPECT_TRUE(sim.pressure_panel_shown());
    EXPECT_FALSE(sim.temperature_panel_shown());
    int changes = 0, last = x.c.state(x.sensor);
    auto drive = [&](int p) {
        sim.set_pressure(x.sensor.folio, x.sensor.column, x.sensor.row, p);
        if (x.c.state(x.sensor) != last) ++changes;
        last = x.c.state(x.sensor);
    };
    for (int p = 0; p <= 100; ++p) {
        drive(p);
        EXPECT_EQ(x.c.state(x.lamp), p >= 70 ? 1 : 0) << p;
    }
    for (int p = 100; p >= 0; --p) {
        drive(p);
        EXPECT_EQ(x.c.state(x.lamp), p > 30 ? 1 : 0) << p;
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sim.pressure(x.sensor.instance), 0);
}

} // namespace
} // namespace pelor::test
