// Potentials over equipotentials: start of a simulation, the supplies, the contacts, the
// images across non-energised windings, the sweeps and the conductor colours.

#include "simulator/engine_support.h"
#include "simulator/simulation.h"
#include "symbols/symbole.h"

#include <algorithm>

namespace pelor {

using namespace sim_detail;

namespace {

int image_of_phase(int phase) {
    switch (phase) {
    case 231:
        return 40;
    case 232:
        return 37;
    case 233:
        return 34;
    default:
        return 0;
    }
}

// Image of a code across an unfed transformer winding; 0 = none.
int winding_image(int code) {
    switch (code) {
    case 10:
    case 50:
        return 10;
    case 34:
    case 233:
        return 34;
    case 37:
    case 232:
        return 37;
    case 40:
    case 231:
        return 40;
    default:
        return 0;
    }
}

} // namespace

simulator::simulator(schematic& s, const std::vector<symbol_definition>& symbols,
                     const message_table& messages, user_prompt& prompt)
    : s_(s), symbols_(symbols), messages_(messages), prompt_(prompt) {}

// ---- table access --------------------------------------------------------------------

const symbol_definition* simulator::symbol_of_instance(int instance) const {
    if (!in_range(instance, 0, max_instance)) return nullptr;
    const int sym = s_.instance_table[instance][19];
    if (sym < 0 || sym >= static_cast<int>(symbols_.size())) return nullptr;
    if (!state_.referenced[instance]) return nullptr;
    return &symbols_[sym];
}

const symbol_definition* simulator::symbol_of_cell(const cell& c) const {
    if (c.symbol < 0 || c.symbol >= static_cast<int>(symbols_.size())) return nullptr;
    return &symbols_[c.symbol];
}

int simulator::equipotential_at(int instance, int point) const {
    if (!in_range(instance, 0, max_instance) || !in_range(point, 1, 18)) return 0;
    const int e = s_.instance_table[instance][point];
    return in_range(e, 0, max_equipotential) ? e : 0;
}

bool simulator::connected(int instance, int point) const {
    if (!in_range(instance, 0, max_instance) || !in_range(point, 1, 18)) return false;
    return s_.instance_table[instance][point] >= 1;
}

int& simulator::potential_at(int instance, int point) {
    return state_.potential_table[equipotential_at(instance, point)];
}

int simulator::state_of(int instance) const {
    return in_range(instance, 0, max_instance) ? s_.instance_table[instance][0] : 0;
}

int simulator::code_of_equipotential(int e) const {
    return in_range(e, 0, max_equipotential) ? state_.potential_table[e] : 0;
}

int simulator::count_placed() const {
    int n = 0;
    for (const auto& folio : s_.cell_grid)
        for (const auto& column : folio)
            for (const cell& c : column)
                if (c.instance > 0) ++n;
    return n;
}

// ---- start ---------------------------------------------------------------------------

void simulator::simulation_init() {
    compact_conductors(s_);
    // highest_instance: the greater of the lowest free instance and the largest in use.
    {
        std::array<bool, max_instance + 1> used{};
        int largest = 0;
        for (const auto& folio : s_.cell_grid)
            for (const auto& column : folio)
                for (const cell& c : column)
                    if (c.symbol >= 0 && in_range(c.instance, 0, max_instance)) {
                        used[c.instance] = true;
                        largest = std::max(largest, c.instance);
                    }
        int lowest = 399;
        for (int k = 1; k <= 399; ++k)
            if (!used[k]) {
                lowest = k;
                break;
            }
        s_.highest_instance = std::max(lowest, largest);
    }

    state_.potential_table.fill(0);
    for (auto& row : s_.instance_table)
        row.fill(0);
    state_.referenced.fill(false);
    for (int i = 0; i <= max_instance; ++i)
        state_.state_snapshot[i] = 0;

    for (const auto& folio : s_.cell_grid)
        for (const auto& column : folio)
            for (const cell& c : column) {
                if (!in_range(c.instance, 0, max_instance)) continue;
                s_.instance_table[c.instance][19] = c.symbol;
                s_.instance_table[c.instance][20] = -1;
                state_.referenced[c.instance] = true;
            }

    for (auto& m : state_.toggle_memory)
        m[0] = m[2] = m[3] = 0;

    for (int i = 1; i <= s_.conductor_count && i <= max_conductor; ++i) {
        const conductor& k = s_.conductor_table[i];
        const int a = float_index(k.start_instance);
        if (!in_range(a, 0, max_instance) || s_.instance_table[a][19] == -1) break;
        const int e = float_index(k.equipotential);
        const int number = e < 0 ? 0 : e;
        const int pa = float_index(k.start_point);
        if (in_range(pa, 1, 18)) s_.instance_table[a][pa] = number;
        const int b = float_index(k.end_instance);
        const int pb = float_index(k.end_point);
        if (in_range(b, 0, max_instance) && in_range(pb, 1, 18)) s_.instance_table[b][pb] = number;
    }

    apply_sources();
    contact_pass();
    apply_sources();
    colour_conductors();
    device_sweeps(false);
}

void simulator::build_coil_points() {
    for (const auto& folio : s_.cell_grid)
        for (const auto& column : folio)
            for (const cell& c : column) {
                if (c.instance == 0 || !in_range(c.instance, 0, max_instance)) continue;
                int a = 0, b = 0;
                if (const symbol_definition* d = symbol_of_cell(c)) {
                    a = d->connection_list[0];
                    b = d->connection_list[1];
                }
                if (c.orientation == 1) {
                    a = vertical_position(a);
                    b = vertical_position(b);
                }
                state_.coil_point_table[c.instance] = {c.orientation, a, b};
            }
}

// ---- codes ---------------------------------------------------------------------------

void simulator::set_potential(int code, int e) {
    auto& t = state_.potential_table;
    if (e == 0 || !in_range(e, 0, max_equipotential)) {
        t[0] = 0;
        return;
    }
    if (t[e] != 0 && t[e] != code) return;
    t[e] = code;
}

void simulator::apply_sources() {
    static constexpr int first_points[] = {2, 4, 14, 16, 6, 12, 7, 11};
    static constexpr int second_points[] = {1, 3, 13, 15, 5, 10, 8, 9};
    auto mode_of = [&](int inst) {
        const symbol_definition* d = symbol_of_instance(inst);
        return d ? d->behaviour_mode : -1;
    };
    for (int i = 1; i <= s_.conductor_count && i <= max_conductor; ++i) {
        const conductor& k = s_.conductor_table[i];
        const int a = float_index(k.start_instance), b = float_index(k.end_instance);
        if (!in_range(a, 0, max_instance) || !in_range(b, 0, max_instance) ||
            s_.instance_table[a][19] == -1 || s_.instance_table[b][19] == -1)
            break;
        const int pa = float_index(k.start_point), pb = float_index(k.end_point);
        const int e = in_range(float_index(k.equipotential), 0, max_equipotential)
                          ? float_index(k.equipotential)
                          : 0;
        const int ma = mode_of(a), mb = mode_of(b);
        auto mains = [&](int mode, int p, const int* points) {
            if (mode != 5 && mode != 52) return;
            for (int j = 0; j < 8; ++j)
                if (points[j] == p) set_potential(mains_code(p), e);
        };
        mains(ma, pa, first_points);
        mains(mb, pb, first_points);
        mains(ma, pa, second_points);
        mains(mb, pb, second_points);
        if (ma == 51 && (pa == 2 || pa == 4)) set_potential(50, e);
        if (mb == 51 && (pb == 2 || pb == 4)) set_potential(50, e);
    }
}

void simulator::join_points(int instance, int p, int q, int closing) {
    const int ep = equipotential_at(instance, p), eq = equipotential_at(instance, q);
    if (ep == 0 || eq == 0) return;
    int& a = state_.potential_table[ep];
    int& b = state_.potential_table[eq];
    auto raise = [&] {
        if (a < b) {
            a = b;
            state_.contacts_changed = true;
        } else if (b < a) {
            b = a;
            state_.contacts_changed = true;
        }
    };
    if (closing == 2) raise();
    const int st = state_of(instance);
    if (st != closing && st != 2) return;
    const int sum = a + b;
    auto assign = [&](int& x, int v) {
        x = v;
        state_.contacts_changed = true;
    };
    if (one_of(sum, {34, 37, 40})) {
        if (a == 0)
            assign(a, b);
        else if (b == 0)
            assign(b, a);
    } else if (one_of(sum, {71, 74, 77, 82, 85, 88})) {
        if (a != b) {
            assign(a, 48);
            assign(b, 48);
        }
    } else if (in_range(sum, 941, 944) || in_range(sum, 1041, 1044) || in_range(sum, 1741, 1744) ||
               in_range(sum, 1841, 1844)) {
        if (a == 242 || b == 242) {
            assign(a, 242);
            assign(b, 242);
        }
        if (a == 241 || b == 241) {
            assign(a, 241);
            assign(b, 241);
        }
    } else if (sum == 2300) {
        if (a == 800 || b == 800) {
            assign(a, 800);
            assign(b, 800);
        }
    }
    raise();
}

void simulator::contact_pass() {
    // Codes only rise except where two codes meet and both take a fixed code; the bound
    // keeps a pathological schematic from looping.
    constexpr int max_passes = 100;
    state_.contacts_changed = true;
    for (int pass = 0; pass < max_passes; ++pass) {
        if (pass > 0) {
            if (!state_.contacts_changed) break;
            state_.contacts_changed = false;
        }
        for (int i = 0; i <= max_instance; ++i) {
            if (s_.instance_table[i][19] == -1) {
                if (i > 1) break;
                continue;
            }
            const symbol_definition* d = symbol_of_instance(i);
            if (!d || d->behaviour_mode != 0) continue;
            for_each_contact_pair(d->sub_kind, state_of(i), [&](int p, int q, int closing) {
                join_points(i, p, q, closing);
            });
        }
    }
}

// ---- images --------------------------------------------------------------------------

void simulator::pass_load_images(int instance) {
    const auto& cp = state_.coil_point_table[instance];
    const int a = cp[1], b = cp[2];
    for (int phase : {231, 232, 233}) {
        const int img = image_of_phase(phase);
        for (int dir = 0; dir < 2; ++dir) {
            int& src = potential_at(instance, dir == 0 ? a : b);
            int& other = potential_at(instance, dir == 0 ? b : a);
            if (src != phase) continue;
            const bool other_image = other != img && one_of(other, {40, 37, 34});
            if (other_image || other == 48)
                other = 48;
            else if (other == 0)
                other = img;
        }
    }
    if (state_of(instance) != 0) {
        state_.potential_table[0] = 0;
        return;
    }
    // The neutral seen through the idle load; a supplied code on the other side stays (a
    // 400 V coil idle on 230 V must not take the phase away from its equipotential).
    int& pa = potential_at(instance, a);
    int& pb = potential_at(instance, b);
    if (pa == 50 && pb != 50 && !source_code(pb)) pb = 10;
    if (pb == 50 && pa != 50 && !source_code(pa)) pa = 10;
    state_.potential_table[0] = 0;
}

void simulator::pass_low_voltage_images(int instance) {
    static constexpr int pairs[][2] = {{241, 21},    {242, 22},  {1600, 1500}, {800, 700},
                                       {1601, 1501}, {801, 701}, {1602, 1502}, {802, 702}};
    const auto& cp = state_.coil_point_table[instance];
    const int a = cp[1], b = cp[2];
    for (const auto& pr : pairs)
        for (int dir = 0; dir < 2; ++dir) {
            int& src = potential_at(instance, dir == 0 ? a : b);
            int& other = potential_at(instance, dir == 0 ? b : a);
            // An image replaces anything but a supplied code: a coil left idle between the
            // two wires of a supply (a wrong kind of coil) must not change the supply.
            if (src == pr[0] && other != pr[0] && !source_code(other)) other = pr[1];
        }
    state_.potential_table[0] = 0;
}

void simulator::pass_winding_images(int instance, int p, int q) {
    int& a = potential_at(instance, p);
    int& b = potential_at(instance, q);
    if (winding_image(a) != 0 && b == 0) b = winding_image(a);
    if (winding_image(b) != 0 && a == 0) a = winding_image(b);
    state_.potential_table[0] = 0;
}

// ---- sweeps --------------------------------------------------------------------------

void simulator::evaluate_instance(int i, bool sources_only, int& changes) {
    const symbol_definition* d = symbol_of_instance(i);
    if (!d) return;
    evaluating_ = i;
    const int before = s_.instance_table[i][0];
    evaluate_rule(i, *d, sources_only, changes);
    // A coil that flips within a pass, back by its end, keeps the circuit from settling too.
    if (state_.watching && s_.instance_table[i][0] != before) state_.changing[i] = true;
    // Entry 0 stands for every unconnected point: whatever a rule wrote there through one
    // must not reach the next component (two coils each wired by one end only).
    state_.potential_table[0] = 0;
}

void simulator::evaluate_rule(int i, const symbol_definition& def, bool sources_only,
                              int& changes) {
    const symbol_definition* d = &def;
    const int mode = d->behaviour_mode;
    switch (mode) {
    case 0:
        if (d->sub_kind == 20) two_diode_rule(i, changes);
        break;
    case 1:
    case 9:
    case 10:
    case 11:
    case 13:
    case 15:
    case 16:
    case 18:
    case 26:
    case 27:
    case mode_flasher:
        if (!sources_only) coil_rule(i, changes);
        break;
    case mode_pulse_counter:
    case mode_counter_reset:
        if (!sources_only) counter_rule(i, changes);
        break;
    case mode_two_hand:
        if (!sources_only) two_hand_rule(i, changes);
        break;
    case 3:
        transformer_rule(i);
        break;
    case mode_pnp_detector:
        pnp_detector_rule(i, sources_only, changes);
        break;
    case 8:
        if (!sources_only) evaluate_coil(i, changes);
        break;
    case 12:
        converter_rule(i);
        break;
    case 20:
        if (!sources_only) supply_check_rule(i);
        break;
    case 23:
        dc_supply_rule(i);
        break;
    case 6:
    case 7:
    case 14:
    case 17:
    case 19:
    case 25:
        three_phase_rule(i, mode, sources_only);
        break;
    default:
        break;
    }
}

void simulator::device_sweeps(bool sources_only) {
    state_.fault_kind = 0;
    sweeps(sources_only);
}

void simulator::sweeps(bool sources_only) {
    int changes = 0;
    const int highest = std::clamp(s_.highest_instance, 0, max_instance);
    std::array<int, max_instance + 1> before{};
    for (int sweep = 1;; ++sweep) {
        contact_pass();
        if ((sweep > 2 && changes == 0) || sweep > 5) break;
        if (!sources_only)
            for (int i = 0; i <= highest; ++i)
                before[i] = s_.instance_table[i][0];
        if (sweep % 2 == 1)
            for (int i = 0; i <= highest; ++i)
                evaluate_instance(i, sources_only, changes);
        else
            for (int i = highest; i >= 0; --i)
                evaluate_instance(i, sources_only, changes);
        if (sources_only || !contacts_moved(before, highest)) continue;
        // A contact that opened leaves behind it the codes it carried while closed: codes
        // only rise within a pass. They are worked out again from the supplies for the
        // contacts as they now are, so that a contactor dropping does not feed, through its
        // break contact closing, what its make contact fed a moment before.
        state_.potential_table.fill(0);
        apply_sources();
        sweeps(true);
    }
}

bool simulator::contacts_moved(const std::array<int, max_instance + 1>& before, int highest) const {
    for (int i = 0; i <= highest; ++i) {
        if (s_.instance_table[i][0] == before[i]) continue;
        const symbol_definition* d = symbol_of_instance(i);
        if (d && d->behaviour_mode == 0) return true;
    }
    return false;
}

void simulator::evaluation_pass() {
    state_.another_pass = false;
    state_.potential_table.fill(0);
    apply_sources();
    device_sweeps(true);
    device_sweeps(false);
}

// ---- colours -------------------------------------------------------------------------

namespace {

// RGB number of the colour of a code; -1 leaves the conductor's colour as it is.
double colour_of(int code) {
    constexpr double red = 255, blue = 65536.0 * 255, yellow = 255 + 256.0 * 255,
                     green = 256.0 * 255, magenta = 255 + 65536.0 * 255,
                     cyan = 256.0 * 255 + 65536.0 * 255;
    switch (code) {
    case 0:
        return 0;
    case 231:
    case 232:
    case 233:
    case 40:
    case 37:
    case 34:
    case 48:
        return red;
    case 50:
    case 10:
    case 30:
        return blue;
    case 241:
    case 21:
        return yellow;
    case 242:
    case 22:
        return green;
    case 1600:
    case 1500:
    case 1601:
    case 1602:
    case 1501:
    case 1502:
        return magenta;
    case 800:
    case 700:
    case 801:
    case 802:
    case 701:
    case 702:
        return cyan;
    default:
        return -1;
    }
}

} // namespace

void simulator::colour_conductors() {
    for (int i = 1; i <= s_.conductor_count && i <= max_conductor; ++i) {
        conductor& k = s_.conductor_table[i];
        const int e = float_index(k.equipotential);
        if (!in_range(e, 0, max_equipotential)) continue;
        const double c = colour_of(state_.potential_table[e]);
        if (c >= 0) k.colour = static_cast<float>(c);
    }
}

} // namespace pelor
