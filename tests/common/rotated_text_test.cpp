// The turned-text routine: when it prints and what font it leaves behind.

#include "common/recording_surface.h"
#include "common/rotated_text.h"

#include <gtest/gtest.h>

namespace pelor {
namespace {

TEST(RotatedText, PrintsTurnedAndRestoresTheFont) {
    const double wpp = 0.5; // world units per point
    const struct {
        const char* text;
        double points;
        double own_points;
        bool printed;
    } cases[] = {
        {"13", 8, 10, true},    {"", 8, 10, false}, // empty text
        {"13", 1.5, 10, false},                     // size below 2 points
        {"13", 8, 1.5, false},                      // the surface's own font below 2 points
        {"13", 2, 2, true},
    };
    for (const auto& c : cases) {
        recording_surface s;
        font_spec own{"Small Fonts", c.own_points * wpp, true, false, false};
        s.set_font(own);
        rotated_text(s, 3, 4, 90, c.points, wpp, c.text, "Arial", colour_black);
        const auto texts = s.of_kind(draw_kind::text);
        ASSERT_EQ(texts.size(), c.printed ? 1u : 0u) << c.text << " " << c.points;
        EXPECT_EQ(s.font(), own) << "the surface's font comes back";
        if (!c.printed) continue;
        EXPECT_EQ(texts[0].rotation, 90);
        EXPECT_EQ(texts[0].font.face, "Arial");
        EXPECT_DOUBLE_EQ(texts[0].font.size, c.points * wpp);
        EXPECT_FALSE(texts[0].font.bold);
    }
}

} // namespace
} // namespace pelor
