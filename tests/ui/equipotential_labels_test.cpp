// Equipotential numbers go beside a free stretch of their conductor: never across another
// conductor, a component or another number, and not piled up where conductors of one net
// meet.

#include "ui/editor/equipotential_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace pelor {
namespace {

constexpr double w = 1.1, h = 2.0; // a one-digit number at the canvas's size

// A route through six vertices, given as up to six points (the last one repeated).
conductor_path path(int equipotential, std::initializer_list<std::pair<double, double>> points) {
    conductor_path p;
    p.equipotential = equipotential;
    p.text_width = w;
    p.text_height = h;
    std::vector<std::pair<double, double>> v(points);
    while (v.size() < 6)
        v.push_back(v.back());
    for (int k = 0; k < 6; ++k) {
        p.vertices[2 * k] = v[k].first;
        p.vertices[2 * k + 1] = v[k].second;
    }
    return p;
}

bool touches_segment(const label_rect& r, double x1, double y1, double x2, double y2) {
    return std::min(x1, x2) <= r.x2 && r.x1 <= std::max(x1, x2) && std::min(y1, y2) <= r.y2 &&
           r.y1 <= std::max(y1, y2);
}

// The label box lies right beside run (x1, y1)-(x2, y2) of its own conductor.
bool beside(const placed_label& l, double x1, double y1, double x2, double y2) {
    const label_rect& b = l.box;
    if (y1 == y2)
        return b.x1 >= std::min(x1, x2) && b.x2 <= std::max(x1, x2) &&
               (std::fabs(b.y2 - y1) < 0.2 || std::fabs(b.y1 - y1) < 0.2);
    return b.y1 >= std::min(y1, y2) && b.y2 <= std::max(y1, y2) &&
           (std::fabs(b.x2 - x1) < 0.2 || std::fabs(b.x1 - x1) < 0.2);
}

TEST(EquipotentialLabels, BesideTheMiddleOfTheLongestRun) {
    const std::vector<conductor_path> paths{
        path(3, {{10, 20}, {12, 20}, {40, 20}, {40, 20}, {40, 22}, {40, 23}}),
        path(4, {{60, 10}, {60, 12}, {60, 40}, {60, 40}, {61, 40}, {62, 40}}),
    };
    const auto out = place_equipotential_labels(paths, {});
    ASSERT_EQ(out.size(), 2u);
    ASSERT_TRUE(out[0] && out[1]);
    // Horizontal: above the run, centred on its middle, written across.
    EXPECT_EQ(out[0]->rotation, 0);
    EXPECT_NEAR((out[0]->box.x1 + out[0]->box.x2) / 2, 26, 0.6);
    EXPECT_LT(out[0]->box.y2, 20);
    EXPECT_TRUE(beside(*out[0], 10, 20, 40, 20));
    EXPECT_DOUBLE_EQ(out[0]->x, out[0]->box.x1);
    EXPECT_DOUBLE_EQ(out[0]->y, out[0]->box.y1);
    // Vertical: left of the run, reading upwards (the text starts at the box's bottom).
    EXPECT_EQ(out[1]->rotation, 90);
    EXPECT_NEAR((out[1]->box.y1 + out[1]->box.y2) / 2, 26, 0.6);
    EXPECT_LT(out[1]->box.x2, 60);
    EXPECT_TRUE(beside(*out[1], 60, 10, 60, 40));
    EXPECT_DOUBLE_EQ(out[1]->x, out[1]->box.x1);
    EXPECT_DOUBLE_EQ(out[1]->y, out[1]->box.y2);
}

TEST(EquipotentialLabels, ClearOfCrossingConductorsComponentsAndEachOther) {
    // Net 5 runs down x = 30 and divides at y = 40 and y = 50 into branches going right;
    // net 6 crosses it at y = 25; a component sits on its lower part.
    const std::vector<conductor_path> paths{
        path(5, {{30, 10}, {30, 12}, {30, 60}, {30, 60}, {30, 61}, {30, 62}}),
        path(5, {{30, 10}, {30, 12}, {30, 40}, {45, 40}, {46, 40}, {47, 40}}),
        path(5, {{30, 10}, {30, 12}, {30, 50}, {45, 50}, {46, 50}, {47, 50}}),
        path(6, {{20, 25}, {22, 25}, {50, 25}, {50, 25}, {51, 25}, {52, 25}}),
        // Net 10 shares all of its trunk, with one short branch.
        path(10, {{70, 10}, {70, 12}, {70, 30}, {72, 30}, {73, 30}, {74, 30}}),
        path(10, {{70, 10}, {70, 12}, {70, 30}, {70, 30}, {70, 31}, {70, 32}}),
    };
    const std::vector<label_rect> components{{26, 52, 34, 62}};
    const auto out = place_equipotential_labels(paths, components);
    std::vector<label_rect> placed;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!out[i]) continue;
        const label_rect& b = out[i]->box;
        for (std::size_t j = 0; j < paths.size(); ++j)
            for (int k = 0; k < 5; ++k) {
                const auto& v = paths[j].vertices;
                const double x1 = v[2 * k], y1 = v[2 * k + 1], x2 = v[2 * k + 2], y2 = v[2 * k + 3];
                // Only the line the number stands beside may come near it.
                const bool own_line = (x1 == x2 && std::fabs(b.x2 - x1) < 0.2) ||
                                      (x1 == x2 && std::fabs(b.x1 - x1) < 0.2) ||
                                      (y1 == y2 && std::fabs(b.y2 - y1) < 0.2) ||
                                      (y1 == y2 && std::fabs(b.y1 - y1) < 0.2);
                if (!own_line) EXPECT_FALSE(touches_segment(b, x1, y1, x2, y2)) << i << ' ' << j;
            }
        EXPECT_FALSE(b.overlaps(components[0])) << i;
        for (const label_rect& other : placed)
            EXPECT_FALSE(b.overlaps(other)) << i;
        placed.push_back(b);
    }
    ASSERT_TRUE(out[3]);
    EXPECT_TRUE(beside(*out[3], 20, 25, 50, 25));
    // A number is not repeated right beside the same number (on a shared trunk two 5s side
    // by side would read 55), and each net shows it at least once.
    EXPECT_TRUE(out[0] || out[1] || out[2]);
    EXPECT_TRUE(out[4] || out[5]);
    for (std::size_t i = 0; i < out.size(); ++i)
        for (std::size_t j = i + 1; j < out.size(); ++j)
            if (out[i] && out[j] && paths[i].equipotential == paths[j].equipotential) {
                const double dx = (out[i]->box.x1 - out[j]->box.x1);
                const double dy = (out[i]->box.y1 - out[j]->box.y1);
                EXPECT_GE(std::hypot(dx, dy), 8.0) << i << ' ' << j;
            }
}

TEST(EquipotentialLabels, EveryNetShowsItsNumberOnceEvenWithoutRoom) {
    // Two short links of net 7 inside components, and one of net 8 under a component: no
    // free place anywhere. Each net still shows its number once; nets without a number or
    // with damaged vertices show nothing, and nothing breaks.
    const std::vector<conductor_path> paths{
        path(7, {{10, 10}, {10, 14}}),
        path(7, {{20, 10}, {20, 14}}),
        path(8, {{30, 10}, {38, 10}}),
        path(0, {{40, 10}, {50, 10}}),
        path(9, {{std::numeric_limits<double>::quiet_NaN(), 10}, {60, 10}}),
        path(9, {{70, 10}, {70, 10}}), // every vertex the same point
    };
    const std::vector<label_rect> components{{5, 5, 45, 15}};
    const auto out = place_equipotential_labels(paths, components);
    ASSERT_EQ(out.size(), paths.size());
    EXPECT_TRUE(out[0].has_value() != out[1].has_value()) << "net 7 exactly once";
    EXPECT_TRUE(out[2].has_value());
    EXPECT_FALSE(out[3].has_value());
    EXPECT_FALSE(out[4].has_value());
    EXPECT_FALSE(out[5].has_value());
}

} // namespace
} // namespace pelor
