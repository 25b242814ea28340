#include "symbol_editor/symbol_texts.h"

#include "common/codepage.h"
#include "common/numerics.h"

#include <algorithm>
#include <cmath>

namespace pelor {

namespace {

constexpr double centre = 5.0;
constexpr double pick_reach = 0.2;

// Side positions by row (y = 2, 4, 6, 8), left column x = 2 then right column x = 8.
constexpr int left_side[4] = {5, 1, 13, 8};
constexpr int right_side[4] = {6, 2, 14, 7};

constexpr double label_offsets[17][2] = {
    {0, 0},     {-2.5, -1}, {2.5, -1}, {1.2, -2.5},  {1.2, 2.2},  {-2.5, -3},
    {2.5, -3},  {2.5, 3},   {-2.5, 3}, {-2.8, -2.5}, {3.2, -2.5}, {-2.8, 2.2},
    {3.2, 2.2}, {-2.5, 1},  {2.5, 1},  {-0.8, -2.5}, {-0.8, 2.2},
};

bool near(double v, double target) {
    return std::fabs(v - target) < pick_reach;
}

} // namespace

int pick_side_position(double x, double y) {
    for (int row = 0; row < 4; ++row) {
        const double py = 2.0 + 2.0 * row;
        if (!near(y, py)) continue;
        if (near(x, 2.0)) return left_side[row];
        if (near(x, 8.0)) return right_side[row];
    }
    return 0;
}

bool is_side_position(int p) {
    return std::find(std::begin(left_side), std::end(left_side), p) != std::end(left_side) ||
           std::find(std::begin(right_side), std::end(right_side), p) != std::end(right_side);
}

area_point side_position_point(int p) {
    for (int row = 0; row < 4; ++row) {
        if (left_side[row] == p) return {2.0, 2.0 + 2.0 * row};
        if (right_side[row] == p) return {8.0, 2.0 + 2.0 * row};
    }
    return {};
}

void toggle_connection(std::array<int, 17>& list, int p) {
    if (p == 0) return;
    const auto it = std::find(list.begin(), list.end(), p);
    if (it != list.end()) {
        std::move(it + 1, list.end(), it);
        list.back() = 0;
        return;
    }
    const auto free = std::find(list.begin(), list.end(), 0);
    if (free != list.end()) *free = p;
}

area_point terminal_label_offset(int p) {
    if (p < 1 || p > 16) return {};
    return {label_offsets[p][0], label_offsets[p][1]};
}

int grab_text(const symbol_definition& def, double x, double y, const area_fonts& fonts,
              const text_measure& measure) {
    const std::string name = trim(def.name_prefixes[0]);
    if (!name.empty()) {
        const double w = measure.width(name, fonts.name), h = measure.height(name, fonts.name);
        const double nx = def.params[param_name_x] + centre;
        const double ny = def.params[param_name_y] + centre;
        if (nx - w / 2 < x && x < nx + w / 2 && ny < y && y < ny + h) return 1;
    }
    for (std::size_t i = 0; i < def.texts.size(); ++i) {
        const std::string t = trim(def.texts[i]);
        if (t.empty()) continue;
        const double w = measure.width(t, fonts.text), h = measure.height(t, fonts.text);
        const double tx = def.text_places[i][1] + centre, ty = def.text_places[i][2] + centre;
        if (tx - w / 2 < x && x < tx + w / 2 && ty - h / 2 < y && y < ty + h / 2)
            return static_cast<int>(i) + 2;
    }
    return 0;
}

int grab_name_vertical(const symbol_definition& def, double x, double y, const area_fonts& fonts,
                       const text_measure& measure) {
    const std::string name = trim(def.name_prefixes[0]);
    if (name.empty()) return 0;
    const double w = measure.width(name, fonts.name), h = measure.height(name, fonts.name);
    const double right = centre - def.params[param_name_v_right];
    const double cy = def.params[param_name_v_y] + centre;
    return right - w < x && x < right && cy - h / 2 < y && y < cy + h / 2 ? 1 : 0;
}

void drag_text(symbol_definition& def, int phase, double x, double y) {
    if (phase == 1) {
        def.params[param_name_x] = cint16(x - centre);
        def.params[param_name_y] = cint16(y - centre);
    } else if (phase >= 2 && phase <= 5) {
        auto& place = def.text_places[static_cast<std::size_t>(phase - 2)];
        place[1] = static_cast<float>(x - centre);
        place[2] = static_cast<float>(y - centre);
    }
}

void drag_name_vertical(symbol_definition& def, double x, double y) {
    def.params[param_name_v_right] = cint16(centre - x);
    def.params[param_name_v_y] = cint16(y - centre);
}

} // namespace pelor
