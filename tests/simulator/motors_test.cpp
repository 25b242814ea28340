// Three-phase receptors and motors: direction from the phase order, star and delta, two
// windings, equal phases, resistive receptors.

#include "simulator/circuit_builder.h"
#include "simulator/motors.h"

#include <gtest/gtest.h>

namespace pelor::test {
namespace {

// Supply points by code: 231 at 14, 232 at 2, 233 at 6, neutral at 7; 0 leaves it open.
int supply_point(int code) {
    switch (code) {
    case 231:
        return 14;
    case 232:
        return 2;
    case 233:
        return 6;
    case 50:
        return 7;
    default:
        return 0;
    }
}

struct fed {
    int point;
    int code;
};

// A receptor of symbol `sym` with each listed point wired to the supply output of its code.
struct receptor {
    circuit c;
    part m;
    receptor(int sym, std::initializer_list<fed> feeds) {
        const part q = c.place(mains_supply, 0, 0, 0, "QS1");
        m = c.place(sym, 0, 3, 3, "MA1");
        for (const fed& f : feeds)
            if (supply_point(f.code)) c.wire(q, supply_point(f.code), m, f.point);
        c.start();
    }
};

TEST(SimMotors, ThreeTerminalMotorTurnsByPhaseOrder) {
    struct cse {
        const char* what;
        int u, v, w;
        int state, message;
    };
    const cse cases[] = {
        {"direct", 231, 232, 233, 1, 0},
        {"direct, rotated", 232, 233, 231, 1, 0},
        {"two phases swapped", 231, 233, 232, 2, 0},
        {"one phase missing", 231, 232, 0, 0, 285},
        // One phase on the three terminals runs nothing and now says so.
        {"equal phases", 232, 232, 232, 0, 285},
        {"one phase on two terminals", 231, 231, 233, 0, 285},
    };
    for (const cse& k : cases) {
        receptor r(motor_3, {{15, k.u}, {3, k.v}, {10, k.w}});
        EXPECT_EQ(r.c.state(r.m), k.state) << k.what;
        const auto messages = r.c.fault_messages();
        if (k.message)
            EXPECT_EQ(messages, std::vector{k.message}) << k.what;
        else
            EXPECT_TRUE(messages.empty()) << k.what;
    }
}

TEST(SimMotors, SixEndMotorInStarAndDelta) {
    // Star: the first winding on the three phases, the far ends all on the neutral.
    receptor star(motor_6, {{15, 231}, {3, 232}, {10, 233}, {16, 50}, {4, 50}, {12, 50}});
    EXPECT_EQ(star.c.state(star.m), 1);
    // Delta: each far end on the next phase.
    receptor delta(motor_6, {{15, 231}, {3, 232}, {10, 233}, {16, 232}, {4, 233}, {12, 231}});
    EXPECT_EQ(delta.c.state(delta.m), 2);
    // Only the first winding fed, far ends open: not every end is connected, no rotation.
    receptor open(motor_6, {{15, 231}, {3, 232}, {10, 233}});
    EXPECT_EQ(open.c.state(open.m), 0);
}

TEST(SimMotors, EqualPhasesRunAFourTerminalReceptorOnly) {
    // Mode 25 with U1, V1, W1 and the star point (4) connected, U2 and W2 open.
    receptor four(motor_6, {{15, 232}, {3, 232}, {10, 232}, {4, 50}});
    EXPECT_EQ(four.c.state(four.m), 1) << "the four-terminal rule tests only the sum";
    receptor balanced(motor_6, {{15, 231}, {3, 232}, {10, 233}, {4, 50}});
    EXPECT_EQ(balanced.c.state(balanced.m), 1);
    receptor two(motor_6, {{15, 231}, {3, 232}, {10, 50}, {4, 50}});
    EXPECT_EQ(two.c.state(two.m), 2);
}

TEST(SimMotors, TwoWindingMotor) {
    struct cse {
        const char* what;
        std::initializer_list<fed> feeds;
        int state, message;
    };
    const cse cases[] = {
        {"first winding direct", {{15, 231}, {3, 232}, {10, 233}}, 3, 0},
        {"first winding reverse", {{15, 231}, {3, 233}, {10, 232}}, 4, 0},
        {"both direct", {{15, 231}, {3, 232}, {10, 233}, {16, 231}, {4, 232}, {12, 233}}, 1, 0},
        {"opposite ways", {{15, 231}, {3, 232}, {10, 233}, {16, 231}, {4, 233}, {12, 232}}, 0, 284},
        {"a winding on two phases", {{15, 231}, {3, 232}}, 0, 284},
    };
    for (const cse& k : cases) {
        receptor r(motor_two_winding, k.feeds);
        EXPECT_EQ(r.c.state(r.m), k.state) << k.what;
        const auto messages = r.c.fault_messages();
        if (k.message)
            EXPECT_EQ(messages, std::vector{k.message}) << k.what;
        else
            EXPECT_TRUE(messages.empty()) << k.what;
    }
}

TEST(SimMotors, ResistiveReceptorAt230V) {
    receptor ok(receptor_230, {{8, 231}, {1, 50}});
    EXPECT_EQ(ok.c.state(ok.m), 1);
    EXPECT_TRUE(ok.c.fault_messages().empty());
    receptor high(receptor_230, {{8, 231}, {1, 232}});
    EXPECT_EQ(high.c.state(high.m), 0);
    EXPECT_EQ(high.c.fault_messages(), std::vector{287});
}

TEST(SimMotors, WindingRules) {
    // Far ends joined (all one code): the low-speed winding turns by the near ends' order.
    int u1 = 231, v1 = 232, w1 = 233, u2 = 48, v2 = 48, w2 = 48;
    EXPECT_EQ(motor_two_speed(u1, v1, w1, u2, v2, w2), 3);
    int a = 231, b = 233, c = 232, x = 0, y = 0, z = 0;
    EXPECT_EQ(motor_two_speed(a, b, c, x, y, z), 0);
    EXPECT_EQ(x, 34) << "far ends take the motor images";
    EXPECT_EQ(y, 40);
    EXPECT_EQ(z, 37);
    int p = 0, q = 232;
    pass_winding_end_image(p, q);
    EXPECT_EQ(p, 37);
    int n = 50, m = 0;
    pass_winding_end_image(n, m);
    EXPECT_EQ(m, 30);
}

} // namespace
} // namespace pelor::test
