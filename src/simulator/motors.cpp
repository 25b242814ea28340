// Three-phase receptors and motors: direction from the order of the phase codes, star and
// delta coupling, two speeds, resistive receptors.

#include "simulator/motors.h"

#include "simulator/engine_support.h"
#include "simulator/simulation.h"

namespace pelor {

using namespace sim_detail;

bool direct_order(int x, int y, int z) {
    return (x == 231 && y == 232 && z == 233) || (x == 232 && y == 233 && z == 231) ||
           (x == 233 && y == 231 && z == 232);
}

bool reverse_order(int x, int y, int z) {
    return (x == 231 && y == 233 && z == 232) || (x == 232 && y == 231 && z == 233) ||
           (x == 233 && y == 232 && z == 231);
}

int motor_image(int code) {
    switch (code) {
    case 231:
        return 34;
    case 232:
        return 37;
    case 233:
        return 40;
    case 50:
    case 30:
        return 30;
    case 34:
    case 37:
    case 40:
        return code;
    default:
        return 0;
    }
}

namespace {

bool is_phase(int c) {
    return c == 231 || c == 232 || c == 233;
}
bool ordered(int x, int y, int z) {
    return direct_order(x, y, z) || reverse_order(x, y, z);
}

// Fills the far ends of a winding fed with the three phases from its near ends.
void far_end_images(int& u1, int& v1, int& w1, int& u2, int& v2, int& w2) {
    if (u2 == 0) u2 = motor_image(u1);
    if (v2 == 0) v2 = motor_image(v1);
    if (w2 == 0) w2 = motor_image(w1);
    const int s2 = u2 + v2 + w2;
    if (s2 > 60 && s2 < 132) {
        if (u2 != motor_image(u1)) u2 = 48;
        if (v2 != motor_image(v1)) v2 = 48;
        if (w2 != motor_image(w1)) w2 = 48;
    }
}

} // namespace

void pass_winding_end_image(int& x, int& y) {
    if (x == 0 && y > 0) x = motor_image(y);
    if (y == 0 && x > 0) y = motor_image(x);
}

int motor_four_terminals(int& u, int& v, int& w, int& s) {
    for (int* x : {&u, &v, &w})
        if (s == 0 && is_phase(*x)) s = motor_image(*x);
    int r = 0;
    const int sum = u + v + w;
    if (s == 50 && sum > 230 && sum < 696) r = 2;
    for (int* x : {&u, &v, &w}) {
        if ((*x == 231 && (s == 37 || s == 40)) || (*x == 232 && (s == 34 || s == 40)) ||
            (*x == 233 && (s == 37 || s == 34)))
            r = 2;
    }
    if (u + v + w == 696) {
        r = 1;
    } else {
        for (int code : {34, 37, 40, 50})
            if (s == code)
                for (int* x : {&u, &v, &w})
                    if (*x == 0) *x = code;
    }
    return r;
}

int motor_star_delta(int& u1, int& v1, int& w1, int& u2, int& v2, int& w2) {
    int r = 0;
    if (u1 + v1 + w1 == 696 && one_of(u2 + v2 + w2, {50, 150, 0, 144, 411})) {
        far_end_images(u1, v1, w1, u2, v2, w2);
        const int s2 = u2 + v2 + w2;
        if ((s2 == 144 || s2 == 150) && ordered(u1, v1, w1)) r = 1;
    }
    int h = r;
    if (u1 + v1 + w1 == 696 && u2 + v2 + w2 == 696 && u1 != u2 && v1 != v2 && w1 != w2) {
        h = ordered(u1, v1, w1) ? 2 : r;
        const bool second = ordered(u2, v2, w2);
        if (second && h == 2) r = 2;
        if (!second && h == 0) r = 0;
    }
    if (h == 0) {
        pass_winding_end_image(u1, u2);
        pass_winding_end_image(v1, v2);
        pass_winding_end_image(w1, w2);
    }
    return r;
}

int motor_two_speed(int& u1, int& v1, int& w1, int& u2, int& v2, int& w2) {
    int r = 0;
    if (u1 + v1 + w1 == 696 && one_of(u2 + v2 + w2, {0, 144, 411})) {
        far_end_images(u1, v1, w1, u2, v2, w2);
        if (u2 + v2 + w2 == 144)
            r = reverse_order(u1, v1, w1) ? 4 : direct_order(u1, v1, w1) ? 3 : 0;
    }
    if (u2 == v2 && v2 == w2 && u2 != 0) {
        if (reverse_order(u1, v1, w1))
            r = 4;
        else if (direct_order(u1, v1, w1))
            r = 3;
    }
    if (u1 + v1 + w1 == 696 && u2 + v2 + w2 == 696 && u1 != u2 && v1 != v2 && w1 != w2) {
        const int v = reverse_order(u1, v1, w1) ? 2 : direct_order(u1, v1, w1) ? 1 : r;
        const int second = reverse_order(u2, v2, w2) ? 2 : direct_order(u2, v2, w2) ? 1 : 0;
        if (v == second) r = v;
    }
    return r;
}

void simulator::three_phase_rule(int i, int mode, bool sources_only) {
    const symbol_definition* d = symbol_of_instance(i);
    if (!d) return;
    int& st = s_.instance_table[i][0];
    if (mode == 7 || mode == 25) st = 0;
    if (sources_only) return;

    const bool p5 = connected(i, 5);
    // Point sets: the first winding (also the three terminals U, V, W), the second, the
    // star point. The vertical sets are the quarter turn of the horizontal ones, so the
    // direction of rotation depends on the wiring only, not on how the motor is placed.
    const int w1[3] = {p5 ? 13 : 15, p5 ? 1 : 3, p5 ? 5 : 10};
    const int* t1 = w1;
    const int w2[3] = {p5 ? 14 : 16, p5 ? 2 : 4, p5 ? 6 : 12};
    const int star = p5 ? 2 : 4;
    auto p = [&](int k) -> int& { return potential_at(i, k); };
    auto winding_check = [&](int x, int y, int z, int fault) {
        const int sum = x + y + z;
        if (sum != 0 && sum != 696 && sum < 520) raise_fault(fault);
    };
    // A phase present on a winding that does not have the three: one phase on two
    // terminals (231, 231, 233) runs nothing and must say so.
    auto phases_check = [&](int x, int y, int z, int fault) {
        const bool some = is_phase(x) || is_phase(y) || is_phase(z);
        if (some && !ordered(x, y, z) && x + y + z >= 520) raise_fault(fault);
    };
    auto indicator = [](int x, int y, int z, int direct, int reverse) {
        return direct_order(x, y, z) ? direct : reverse_order(x, y, z) ? reverse : 0;
    };

    switch (mode) {
    case 6: {
        const int x = p(t1[0]), y = p(t1[1]), z = p(t1[2]);
        st = indicator(x, y, z, 1, 2);
        winding_check(x, y, z, 8);
        phases_check(x, y, z, 8);
        break;
    }
    case 14: {
        st = 0;
        const int a[3] = {p(w1[0]), p(w1[1]), p(w1[2])};
        const int b[3] = {p(w2[0]), p(w2[1]), p(w2[2])};
        const int sum = indicator(a[0], a[1], a[2], 3, 4) + indicator(b[0], b[1], b[2], 3, 4);
        switch (sum) {
        case 3:
            st = 3;
            break;
        case 4:
            st = 4;
            break;
        case 6:
            st = 1;
            break;
        case 8:
            st = 2;
            break;
        case 7:
            st = 0;
            raise_fault(7);
            break;
        default:
            break;
        }
        winding_check(a[0], a[1], a[2], 7);
        winding_check(b[0], b[1], b[2], 7);
        break;
    }
    case 17: {
        st = 0;
        const int a[3] = {p(w1[0]), p(w1[1]), p(w1[2])};
        const int b[3] = {p(w2[0]), p(w2[1]), p(w2[2])};
        const int first = indicator(a[0], a[1], a[2], 3, 4);
        const int second = indicator(b[0], b[1], b[2], 1, 2);
        if (a[0] + a[1] + a[2] + b[0] + b[1] + b[2] > 699) raise_fault(6);
        st = first != 0 ? first : second;
        break;
    }
    case 19: {
        if (d->rated_voltage() == 230) {
            int sum = 0;
            if (p(8) > 0 || p(1) > 0) sum = p(8) + p(1);
            if (p(9) > 0 || p(3) > 0) sum = p(9) + p(3);
            st = 0;
            if (in_range(sum, 281, 283)) st = 1;
            if (in_range(sum, 463, 465)) raise_fault(10);
        } else if (d->rated_voltage() == 400) {
            int sum = 0;
            if (connected(i, 5) || connected(i, 13) || connected(i, 1))
                sum = p(13) + p(1) + p(5) + (connected(i, 8) ? p(8) : -1);
            if (connected(i, 10) || connected(i, 15) || connected(i, 3))
                sum = p(15) + p(3) + p(10) + (connected(i, 9) ? p(9) : -1);
            st = (sum == 746 || sum == 695) ? 1 : 0;
        }
        break;
    }
    case 25: {
        const bool u1c = connected(i, w1[0]), v1c = connected(i, w1[1]), w1c = connected(i, w1[2]);
        const bool u2c = connected(i, w2[0]), v2c = connected(i, w2[1]), w2c = connected(i, w2[2]);
        if (u1c && v1c && w1c && connected(i, star) && !w2c && !u2c)
            st = motor_four_terminals(p(w1[0]), p(w1[1]), p(w1[2]), p(star));
        if (!(u1c && v1c && w1c && u2c && v2c && w2c)) break;
        auto first = [&] { return p(w1[0]) + p(w1[1]) + p(w1[2]); };
        auto second = [&] { return p(w2[0]) + p(w2[1]) + p(w2[2]); };
        auto from_first = [&] {
            return motor_star_delta(p(w1[0]), p(w1[1]), p(w1[2]), p(w2[0]), p(w2[1]), p(w2[2]));
        };
        auto from_second = [&] {
            return motor_star_delta(p(w2[0]), p(w2[1]), p(w2[2]), p(w1[0]), p(w1[1]), p(w1[2]));
        };
        if (first() > 230) st = from_first();
        if (second() > 230) st = from_second();
        if (second() == 150 && st == 0) st = from_second();
        bool neutral = false;
        for (int k : {w1[0], w1[1], w1[2], w2[0], w2[1], w2[2]})
            if (p(k) == 50) neutral = true;
        if (neutral && st == 0) st = from_second();
        // Stopped with a phase on its terminals: a phase is missing (a blown fuse in star
        // or in delta).
        if (st == 0) {
            bool some = false;
            for (int k : {w1[0], w1[1], w1[2], w2[0], w2[1], w2[2]})
                if (is_phase(p(k))) some = true;
            if (some && !ordered(p(w1[0]), p(w1[1]), p(w1[2])) &&
                !ordered(p(w2[0]), p(w2[1]), p(w2[2])))
                raise_fault(8);
        }
        break;
    }
    case 7: {
        // Dahlander: low speed with 1U 1V 1W fed and 2U 2V 2W left open (delta), state 3
        // or 4; high speed with 2U 2V 2W fed and 1U 1V 1W joined (double star), state 1
        // or 2. The direction is the order of the phases on the fed terminals.
        auto all_connected = [&](const int* w) {
            return connected(i, w[0]) && connected(i, w[1]) && connected(i, w[2]);
        };
        auto fed = [&](const int* w) { return ordered(p(w[0]), p(w[1]), p(w[2])); };
        auto phase_on = [&](const int* w) {
            return is_phase(p(w[0])) || is_phase(p(w[1])) || is_phase(p(w[2]));
        };
        if (all_connected(w1) && fed(w1) && !phase_on(w2)) {
            // The far ends, open or wired to the open high-speed contactor, are live.
            st = direct_order(p(w1[0]), p(w1[1]), p(w1[2])) ? 3 : 4;
            for (int k : w2)
                if (connected(i, k) && !source_code(p(k))) p(k) = 48;
        } else if (all_connected(w2) && fed(w2) && !phase_on(w1) && all_connected(w1)) {
            // The corners joined: one code on the three (the images of the three phases
            // meet in the joining contacts), or one equipotential.
            if (p(w1[0]) == 0 && p(w1[1]) == 0 && p(w1[2]) == 0)
                for (int k = 0; k < 3; ++k)
                    p(w1[k]) = motor_image(p(w2[k]));
            const bool joined = p(w1[0]) == p(w1[1]) && p(w1[1]) == p(w1[2]) && p(w1[0]) != 0;
            if (joined) st = direct_order(p(w2[0]), p(w2[1]), p(w2[2])) ? 1 : 2;
        } else if (all_connected(w1) && all_connected(w2) && p(w1[0]) > 230) {
            // Both sides fed with the three phases: the rule of the two-speed windings.
            st = motor_two_speed(p(w1[0]), p(w1[1]), p(w1[2]), p(w2[1]), p(w2[2]), p(w2[0]));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace pelor
