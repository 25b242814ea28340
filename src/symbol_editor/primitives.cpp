#include "symbol_editor/primitives.h"

#include "common/numerics.h"

#include <algorithm>
#include <cmath>

namespace pelor {

namespace {

// Half the side of a handle's square, and the reach of a click around an element.
constexpr double handle_reach = 0.2;
constexpr double hit_reach = 0.2;
// The drawing area's centre: record coordinates are drawing-area ones less this.
constexpr double centre = 5.0;

bool first_four_zero(const element_values& v) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f && v[3] == 0.0f;
}

// Moves the used entries of one list to its front; `moved` values per entry (4 keeps the
// spare fifth value in its slot). Returns the number used.
template <std::size_t slots>
int pack_list(std::array<element_values, slots>& list, std::size_t moved) {
    std::vector<element_values> used;
    for (const auto& e : list)
        if (!first_four_zero(e)) used.push_back(e);
    for (std::size_t i = 0; i < slots; ++i)
        for (std::size_t j = 0; j < moved; ++j)
            list[i][j] = i < used.size() ? used[i][j] : 0.0f;
    return static_cast<int>(used.size());
}

template <std::size_t slots> int count_list(const std::array<element_values, slots>& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const auto& e) { return !first_four_zero(e); }));
}

bool in_range(element_kind kind, int slot) {
    return slot >= 0 && slot < slot_count(kind);
}

} // namespace

int slot_count(element_kind kind) {
    switch (kind) {
    case element_kind::line:
        return 26;
    case element_kind::rectangle:
        return 4;
    case element_kind::arc:
        return 9;
    }
    return 0;
}

element_values& element_at(drawing_set& set, element_kind kind, int slot) {
    const auto i = static_cast<std::size_t>(std::clamp(slot, 0, slot_count(kind) - 1));
    switch (kind) {
    case element_kind::rectangle:
        return set.rectangles[i];
    case element_kind::arc:
        return set.arcs[i];
    case element_kind::line:
        break;
    }
    return set.lines[i];
}

const element_values& element_at(const drawing_set& set, element_kind kind, int slot) {
    return element_at(const_cast<drawing_set&>(set), kind, slot);
}

int element_counts::of(element_kind kind) const {
    switch (kind) {
    case element_kind::rectangle:
        return rectangles;
    case element_kind::arc:
        return arcs;
    case element_kind::line:
        break;
    }
    return lines;
}

bool slot_is_free(const drawing_set& set, element_kind kind, int slot) {
    return in_range(kind, slot) && first_four_zero(element_at(set, kind, slot));
}

bool slot_free_for_adding(const drawing_set& set, element_kind kind, int slot) {
    if (!in_range(kind, slot)) return false;
    const element_values& v = element_at(set, kind, slot);
    if (kind == element_kind::line)
        return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f && vb_cint(v[3]) == 0;
    return first_four_zero(v);
}

std::optional<int> first_free_slot(const drawing_set& set, element_kind kind) {
    for (int i = 0; i < slot_count(kind); ++i)
        if (slot_free_for_adding(set, kind, i)) return i;
    return std::nullopt;
}

bool free_slot_exists(const drawing_set& set, element_kind kind, int except) {
    for (int i = 0; i < slot_count(kind); ++i)
        if (i != except && slot_free_for_adding(set, kind, i)) return true;
    return false;
}

element_counts pack_elements(drawing_set& set) {
    element_counts c;
    c.lines = pack_list(set.lines, 4);
    c.arcs = pack_list(set.arcs, 5);
    c.rectangles = pack_list(set.rectangles, 4);
    return c;
}

element_counts count_elements(const drawing_set& set) {
    return {count_list(set.lines), count_list(set.rectangles), count_list(set.arcs)};
}

void clear_element(drawing_set& set, element_kind kind, int slot) {
    if (!in_range(kind, slot)) return;
    element_values& v = element_at(set, kind, slot);
    const std::size_t n = kind == element_kind::arc ? 5 : 4;
    for (std::size_t j = 0; j < n; ++j)
        v[j] = 0.0f;
}

std::vector<handle_point> element_handles(const drawing_set& set, element_kind kind, int slot) {
    if (!in_range(kind, slot)) return {};
    const element_values& v = element_at(set, kind, slot);
    if (kind != element_kind::arc) return {{v[0], v[1]}, {v[2], v[3]}};
    const double cx = v[0], cy = v[1], r = v[2], a = v[3], b = v[4];
    return {{cx, cy},
            {cx - r, cy},
            {cx + 2 * std::cos(a), cy - 2 * std::sin(a)},
            {cx + std::cos(b) / 0.75, cy - std::sin(b) / 0.75}};
}

int hit_handle(const drawing_set& set, element_kind kind, int slot, double x, double y) {
    int phase = 0;
    const auto handles = element_handles(set, kind, slot);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const double hx = handles[i].x + centre, hy = handles[i].y + centre;
        if (hx - handle_reach < x && x < hx + handle_reach && hy - handle_reach < y &&
            y < hy + handle_reach)
            phase = static_cast<int>(i) + 1;
    }
    return phase;
}

bool element_hit(const drawing_set& set, element_kind kind, int slot, double x, double y) {
    if (!in_range(kind, slot)) return false;
    const element_values& v = element_at(set, kind, slot);
    double x1, y1, x2, y2;
    if (kind == element_kind::arc) {
        x1 = v[0] - v[2], x2 = v[0] + v[2];
        y1 = v[1] - v[2], y2 = v[1] + v[2];
    } else {
        x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3];
    }
    x1 += centre, y1 += centre, x2 += centre, y2 += centre;
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    if (xmin == centre && xmax == centre && ymin == centre && ymax == centre) return false;
    const bool in_box = xmin - hit_reach <= x && x <= xmax + hit_reach && ymin - hit_reach <= y &&
                        y <= ymax + hit_reach;
    if (!in_box) return false;
    if (kind != element_kind::line) return true;
    if (x1 == x2) return true;
    double m = (y2 - y1) / (x2 - x1);
    if (m == 0.0) m = 0.0000001;
    const double b = y1 - m * x1;
    return std::fabs(y - (m * x + b)) <= hit_reach || std::fabs(x - (y - b) / m) <= hit_reach;
}

std::optional<int> pick_element(const drawing_set& set, element_kind kind, int previous, double x,
                                double y) {
    const int last = slot_count(kind) - 1;
    for (int i = std::max(previous + 1, 0); i <= last; ++i)
        if (element_hit(set, kind, i, x, y)) return i;
    for (int i = 0; i <= last; ++i)
        if (element_hit(set, kind, i, x, y)) return i;
    return std::nullopt;
}

double snap_to_tenth(double v) {
    if (!std::isfinite(v)) v = 0.0;
    v = std::clamp(v, 0.0, 10.0);
    // The nudge keeps a pointer that is on a tenth, within the noise of binary fractions
    // (0.3 * 10 = 2.9999999999999996), on that tenth.
    return vb_fix(v * 10.0 + 1e-9) / 10.0;
}

std::optional<double> drag_angle(double dx, double dy) {
    if (dx > 0 && dy >= 0) return 3.141 / 2 + 9.423 / 2 - std::atan(dy / dx);
    if (dx > 0 && dy < 0) return -std::atan(dy / dx);
    if (dx < 0 && dy < 0) return 3.141 - std::atan(dy / dx);
    if (dx < 0 && dy > 0) return 3.141 - std::atan(dy / dx);
    return std::nullopt;
}

void drag_handle(drawing_set& set, element_kind kind, int slot, int phase, double x, double y) {
    if (!in_range(kind, slot)) return;
    element_values& v = element_at(set, kind, slot);
    const auto rx = static_cast<float>(x - centre), ry = static_cast<float>(y - centre);
    if (kind != element_kind::arc) {
        if (phase == 1) v[0] = rx, v[1] = ry;
        if (phase == 2) v[2] = rx, v[3] = ry;
        return;
    }
    switch (phase) {
    case 1:
        v[0] = rx, v[1] = ry;
        break;
    case 2:
        if (rx < v[0]) v[2] = v[0] - rx;
        break;
    case 3:
    case 4:
        if (const auto a = drag_angle(x - centre - v[0], y - centre - v[1]))
            v[phase == 3 ? 3 : 4] = static_cast<float>(*a);
        break;
    default:
        break;
    }
}

} // namespace pelor
