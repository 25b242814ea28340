// Component behaviours: coils of 24, 230 and 400 V, transformers, the converter, the
// direct-current supply, the supply check and the two-diode element.

#include "common/codepage.h"
#include "simulator/engine_support.h"
#include "simulator/simulation.h"

#include <cmath>

namespace pelor {

using namespace sim_detail;

namespace {

// Coils whose first prefix begins with "KR", "H", "M", "I" or "P" (detectors, lamps,
// motors, indicators) do not drive same-named components from the sweeps.
bool drives_same_name(const symbol_definition& d) {
    const std::string& pre = d.name_prefixes[0];
    return !(begins_with(pre, "KR") || begins_with(pre, "H") || begins_with(pre, "M") ||
             begins_with(pre, "I") || begins_with(pre, "P"));
}

bool either_of(int a, int b, std::initializer_list<int> set) {
    return one_of(a, set) || one_of(b, set);
}

} // namespace

void simulator::evaluate_coil(int i, int& changes) {
    const symbol_definition* d = symbol_of_instance(i);
    if (!d) return;
    int& st = s_.instance_table[i][0];
    const int before = st;
    const auto& cp = state_.coil_point_table[i];
    const int a = potential_at(i, cp[1]);
    const int b = potential_at(i, cp[2]);
    const int sum = a + b;
    const int mode = d->behaviour_mode;
    auto counted = [&](int v) {
        st = v;
        changes += 1;
    };
    auto weighted = [&](int v) {
        st = v;
        changes += d->sub_kind;
    };
    // A detector (mode 13) rests powered in state 2 and reads 1 while it detects: a state
    // just switched on becomes 2, a detection in progress stays 1 until released.
    auto detector_rest = [&] {
        if (mode == 13 && st == 1 && before < 1) st = 2;
    };

    // The wrong kind of supply is recognised on either terminal, the other one wired or not.
    switch (d->rated_voltage()) {
    case 24: {
        const int ck = d->current_kind();
        if (a > 49 && b > 49 && one_of(b, {10, 30, 34, 37, 40, 50, 231, 232, 233}) &&
            state_.fault_kind == 0 && a != b)
            raise_fault(2);
        if (ck == 2 && either_of(a, b, {10, 21, 22, 30, 34, 37, 40, 50, 231, 232, 233, 241, 242}))
            raise_fault(3);
        if (ck == 0 && either_of(a, b, {700, 800, 1500, 1600})) raise_fault(5);
        if (ck == 0 || ck == 1) {
            if (sum == 483) {
                if (st < 1)
                    counted(1);
                else if (st == 2 && mode != 13 && mode != mode_flasher)
                    counted(1);
            } else if (st > 0) {
                counted(0);
            }
        }
        if (ck == 1 && sum > 699 && sum < 2500) {
            if (st < 1 && sum == 2400) counted(1);
            if (st < 1 && one_of(sum, {2403, 1843, 1043})) counted(2);
            if (st < 1 && one_of(sum, {1841, 1842, 1041, 1042})) counted(1);
        }
        if (ck == 2) {
            // A1 on the minus and A2 on the plus: a polarised coil wired backwards.
            const bool reversed = a == 800 && b == 1600;
            if (mode == 16) {
                if (a == 1600 && b == 800 && st != 1) st = 1;
                if (reversed && st != 2) st = 2;
                if (sum != 2400 && st != 0) st = 0;
            } else if (mode == 1) {
                // Reversed polarity takes the second on-state, as mode 16 does, so that the
                // assignment is made (and counted) once.
                if (a == 1600 && b == 800 && st != 1) counted(1);
                if (reversed && st != 2) counted(2);
                if (sum != 2400 && st != 0) counted(0);
                if (reversed && state_.fault_kind == 0) raise_fault(9);
            } else if (mode == 27) {
                const int v = (a == 1600 && b == 800) ? 1 : 0;
                if (st != v) counted(v);
                if (reversed && state_.fault_kind == 0) raise_fault(9);
            }
        }
        detector_rest();
        break;
    }
    case 230:
    case 400: {
        const bool v400 = d->rated_voltage() == 400;
        // A 400 V coil that drives contacts pulls in on 400 V only; 400 V lamps and other
        // receptors light at 230 V (state 1) and fully at 400 V (state 2).
        const bool v400_coil = v400 && drives_same_name(*d);
        if (either_of(a, b, {21, 22, 241, 242, 700, 800, 1500, 1600})) raise_fault(4);
        if (!v400 && sum > 284 && state_.fault_kind == 0 && a != b) raise_fault(10);
        const bool off = sum == 0 || sum == 10 || sum == 30 || in_range(sum, 34, 90) ||
                         in_range(sum, 231, 233) || one_of(sum, {267, 269, 271}) ||
                         (v400_coil && in_range(sum, 279, 283));
        if (off) {
            if (st >= 1) weighted(0);
        } else if (in_range(sum, 279, 283)) {
            if (v400 ? st != 1 : st <= 0) weighted(1);
        } else if (v400_coil && in_range(sum, 463, 465)) {
            if (st != 1) weighted(1);
        } else if (v400 && in_range(sum, 463, 465)) {
            if (st != 2) weighted(2);
        }
        detector_rest();
        break;
    }
    default:
        break;
    }
}

void simulator::coil_rule(int i, int& changes) {
    const symbol_definition* d = symbol_of_instance(i);
    if (!d) return;
    const int before = state_of(i);
    evaluate_coil(i, changes);
    const int st = state_of(i);
    if (d->behaviour_mode == mode_flasher && st != 0) {
        // A fed flasher changes over every second: the one-second tick runs, its first
        // second counted from now.
        state_.tick_timer_running = true;
        if (before == 0) state_.tick_restart = true;
    }
    const int rv = d->rated_voltage();
    if (st < 4 && (rv == 230 || rv == 400)) pass_load_images(i);
    if (st == 0 && rv == 24) pass_low_voltage_images(i);
    if (changes >= 1) {
        if (d->behaviour_mode == 11 && st == 0) propagate_to_same_name(0, i);
        if (drives_same_name(*d)) propagate_to_same_name(state_of(i), i);
    }
}

// A transformer or a converter is drawn energised when any of its windings or inputs is
// correctly fed, whichever is tested last.
void simulator::transformer_rule(int i) {
    int& st = s_.instance_table[i][0];
    auto p = [&](int k) { return potential_at(i, k); };
    bool fed = false;
    // 230 V primaries: (primary a, b, secondary 241, secondary 242).
    const int low[2][4] = {{1, 8, 2, 7}, {3, 9, 11, 4}};
    for (const auto& w : low) {
        const int sum = p(w[0]) + p(w[1]);
        if (sum > 280 && sum < 284) {
            fed = true;
            set_potential(241, equipotential_at(i, w[2]));
            set_potential(242, equipotential_at(i, w[3]));
        } else {
            pass_winding_images(i, w[0], w[1]);
        }
        if (p(w[0]) + p(w[1]) > 284 && state_.fault_kind == 0 && p(w[0]) != p(w[1]))
            raise_fault(10);
    }
    // 400 V primaries.
    const int high[2][4] = {{1, 13, 2, 14}, {3, 15, 16, 4}};
    for (const auto& w : high) {
        const int sum = p(w[0]) + p(w[1]);
        if (sum < 401 || p(w[0]) == p(w[1])) {
            pass_winding_images(i, w[0], w[1]);
        } else {
            fed = true;
            set_potential(241, equipotential_at(i, w[2]));
            set_potential(242, equipotential_at(i, w[3]));
        }
        const int after = p(w[0]) + p(w[1]);
        if (after > 280 && after < 401 && state_.fault_kind == 0 && p(w[0]) != p(w[1]))
            raise_fault(11);
    }
    st = fed ? 1 : 0;
    colour_conductors();
}

void simulator::converter_rule(int i) {
    int& st = s_.instance_table[i][0];
    auto p = [&](int k) { return potential_at(i, k); };
    bool fed = false;
    if (p(1) + p(8) == 483) {
        fed = true;
        set_potential(1600, equipotential_at(i, 2));
        set_potential(800, equipotential_at(i, 7));
    }
    if (p(3) + p(9) == 483) {
        fed = true;
        set_potential(800, equipotential_at(i, 11));
        set_potential(1600, equipotential_at(i, 4));
    }
    st = fed ? 1 : 0;
    colour_conductors();
}

void simulator::dc_supply_rule(int i) {
    if (state_of(i) == 1) {
        set_potential(1600, equipotential_at(i, 8));
        set_potential(800, equipotential_at(i, 1));
        set_potential(1600, equipotential_at(i, 9));
        set_potential(800, equipotential_at(i, 3));
    } else {
        propagate_to_same_name(0, i);
    }
}

void simulator::supply_check_rule(int i) {
    const symbol_definition* d = symbol_of_instance(i);
    if (!d) return;
    int o = 0;
    for (int k : {9, 15, 3, 10, 5, 1, 13, 8})
        o |= potential_at(i, k);
    if (d->current_kind() != 2) return;
    if (d->rated_voltage() == 230 && one_of(o, {242, 22, 800, 700, 1600, 1500, 241, 21}))
        raise_fault(12);
    if (d->rated_voltage() == 24 &&
        one_of(o, {10, 50, 30, 231, 232, 233, 40, 37, 34, 241, 242, 22, 21}))
        raise_fault(12);
}

void simulator::two_diode_rule(int i, int& changes) {
    auto p = [&](int k) -> int& { return potential_at(i, k); };
    auto write = [&](int k, int code) {
        p(k) = code;
        if (changes == 0) changes = 1;
    };
    static const std::initializer_list<int> mains = {10, 50, 30, 231, 232, 233, 40, 37, 34};
    if (one_of(p(3), mains)) raise_fault(1);
    if (one_of(p(1), mains)) raise_fault(1);

    for (const auto& [a, k] : {std::pair{1, 2}, std::pair{3, 4}}) {
        const int pk = p(k), pa = p(a);
        if (pk == 242) {
            if (one_of(pa, {1601, 241, 1602})) write(a, 242);
            if (pa == 801) write(a, 800);
        } else if (pk == 241) {
            if (one_of(pa, {1602, 1601})) write(a, 241);
            if (p(a) == 242) write(k, 242);
            if (p(a) == 802) write(a, 800);
        } else if (pk == 801 && pa == 1602) {
            write(k, 1602);
        } else if (pk == 802 && pa == 1601) {
            write(k, 1601);
        } else if (pk == 0) {
            if (one_of(pa, {241, 21, 1601, 1501}))
                write(k, 1601);
            else if (one_of(pa, {242, 22, 1602, 1502}))
                write(k, 1602);
        }
        const int na = p(a);
        if (na == 242) {
            if (one_of(p(k), {801, 802})) write(k, 242);
            if (p(k) == 1601) write(k, 1600);
        } else if (na == 241) {
            if (one_of(p(k), {802, 801})) write(k, 241);
            if (p(k) == 1602) write(k, 1600);
        } else if (na == 22) {
            if (p(k) == 1601) write(k, 242);
            if (p(k) == 1602) write(k, 242);
        } else if (na == 21) {
            if (p(k) == 1602) write(k, 241);
            if (p(k) == 1601) write(k, 241);
        } else if (na == 0) {
            const int nk = p(k);
            if (one_of(nk, {241, 21, 701, 801}))
                write(a, 801);
            else if (one_of(nk, {242, 22, 702, 802}))
                write(a, 802);
            else if (nk == 800 || nk == 700)
                write(a, nk);
        }
    }
    auto clear_entry_zero = [&] {
        if (state_.potential_table[0] != 0) {
            state_.potential_table[0] = 0;
            changes = 0;
        }
    };
    clear_entry_zero();
    if (p(3) == 1600 && p(4) < 1600) write(4, 1600);
    if (p(1) == 1600 && p(2) < 1600) write(2, 1600);
    if (p(3) == 1500 && p(4) == 0) write(4, 1500);
    if (p(1) == 1500 && p(2) == 0) write(2, 1500);
    if (p(3) == 1500 && p(4) == 800) write(3, 800);
    if (p(1) == 1500 && p(2) == 800) write(1, 800);
    clear_entry_zero();
}

// A three-wire PNP detector: brown (1) on the +, blue (4) on the - of a 24 V= supply; its
// black output (2) gives the + while it detects (the operator holds an object in front of
// it). State 0 unfed, 2 fed and waiting, 1 detecting. Like the real ones it is protected
// against a reversed supply and a shorted output: it then gives nothing.
void simulator::pnp_detector_rule(int i, bool sources_only, int& changes) {
    int& st = s_.instance_table[i][0];
    const int plus = potential_at(i, 1), minus = potential_at(i, 4);
    const bool fed = plus == 1600 && minus == 800;
    if (!sources_only &&
        (either_of(plus, minus, {10, 50, 30, 231, 232, 233, 40, 37, 34, 241, 242, 21, 22}) ||
         (plus == 800 && minus == 1600)))
        raise_fault(12);
    const int v = !fed ? 0 : state_.detecting[i] ? 1 : 2;
    if (st != v) {
        st = v;
        if (!sources_only) ++changes;
    }
    if (v == 1) set_potential(1600, equipotential_at(i, 2));
    state_.potential_table[0] = 0;
}

void simulator::set_named_contacts(const std::string& name, int v) {
    if (name.empty()) return;
    for_each_cell(true, [&](cell& x, int, int, int) {
        if (!in_range(x.instance, 1, max_instance) || trim(x.functional_name) != name)
            return true;
        const symbol_definition* d = symbol_of_cell(x);
        if (!d || d->behaviour_mode != 0) return true;
        int& s = s_.instance_table[x.instance][0];
        if (s != v) {
            s = v;
            state_.another_pass = true;
        }
        return true;
    });
}

// A pulse counter: its counting input (mode 30) counts each time it is fed, its reset
// input (mode 31) brings the count back to 0 and holds it there while fed. The count lives
// in column 20 of the counting input, the preset in its cell; the contacts of the name are
// actuated once the count reaches the preset, until the reset.
void simulator::counter_rule(int i, int& changes) {
    const symbol_definition* d = symbol_of_instance(i);
    const cell* own = cell_of_instance(i, nullptr, nullptr, nullptr);
    if (!d || !own) return;
    const int before = state_of(i);
    evaluate_coil(i, changes);
    const int st = state_of(i);
    const int rv = d->rated_voltage();
    if (st == 0 && rv == 24) pass_low_voltage_images(i);
    if (rv == 230 || rv == 400) pass_load_images(i);

    const std::string name = trim(own->functional_name);
    int counting = 0;
    bool reset_fed = false;
    int preset = 1;
    for_each_cell(false, [&](cell& x, int, int, int) {
        if (!in_range(x.instance, 1, max_instance) || trim(x.functional_name) != name)
            return true;
        const symbol_definition* dx = symbol_of_cell(x);
        if (!dx) return true;
        if (dx->behaviour_mode == mode_pulse_counter && counting == 0) {
            counting = x.instance;
            preset = std::max(1, x.preset);
        }
        if (dx->behaviour_mode == mode_counter_reset && state_of(x.instance) != 0)
            reset_fed = true;
        return true;
    });
    if (counting == 0) return;
    int& count = s_.instance_table[counting][20];
    const int was = std::max(count, 0);
    count = was;
    if (reset_fed)
        count = 0;
    else if (i == counting && before == 0 && st != 0)
        count = std::min(count + 1, 99999);
    if (count != was) ++changes;
    if (!name.empty()) set_named_contacts(name, count >= preset ? 1 : 0);
}

bool simulator::flasher_step() {
    bool fed = false;
    for_each_cell(true, [&](cell& x, int, int, int) {
        if (!in_range(x.instance, 1, max_instance)) return true;
        const symbol_definition* d = symbol_of_cell(x);
        if (!d || d->behaviour_mode != mode_flasher) return true;
        int& st = s_.instance_table[x.instance][0];
        if (st == 0) return true;
        fed = true;
        // State 1 its contacts actuated, 2 at rest for the next second.
        st = st == 1 ? 2 : 1;
        propagate_to_same_name(st, x.instance);
        return true;
    });
    return fed;
}

// A two-hand safety module: A1 (1) and A2 (13) its 24 V supply, E1 (2) and E2 (14) its
// inputs, each fed from A1's wire through one hand's push button. Its contacts of the same
// name close only when both inputs were fed within half a second of each other, open as
// soon as one is released, and close again only after both were released. State 0 unfed,
// 2 fed and waiting, 1 its contacts closed.
void simulator::two_hand_rule(int i, int& changes) {
    const cell* own = cell_of_instance(i, nullptr, nullptr, nullptr);
    if (!own) return;
    int& st = s_.instance_table[i][0];
    two_hand_memory& m = state_.two_hands[i];
    const int a1 = potential_at(i, 1), a2 = potential_at(i, 13);
    if (either_of(a1, a2, {10, 50, 30, 231, 232, 233, 40, 37, 34})) raise_fault(2);
    const bool fed = a1 + a2 == 483 || (a1 == 1600 && a2 == 800);
    const std::array<bool, 2> in{fed && potential_at(i, 2) == a1, fed && potential_at(i, 14) == a1};
    for (int k = 0; k < 2; ++k) {
        if (!in[k])
            m.since[k] = -1;
        else if (m.since[k] < 0)
            m.since[k] = state_.clock;
    }
    if (!in[0] && !in[1]) m.armed = true;
    bool on = st == 1 && in[0] && in[1];
    if (st != 1 && in[0] && in[1] && m.armed) {
        on = std::abs(m.since[0] - m.since[1]) <= 0.5;
        // Too far apart: nothing until both hands are taken off.
        m.armed = false;
    }
    const int v = !fed ? 0 : on ? 1 : 2;
    if (st != v) {
        st = v;
        ++changes;
    }
    set_named_contacts(trim(own->functional_name), on ? 1 : 0);
}

} // namespace pelor
