#include "simulator/chronogram_drawing.h"

#include <algorithm>

namespace pelor {

namespace {
constexpr double tick_x = 19.5;
constexpr double name_x = 1.0;
} // namespace

font_spec chrono_name_font() {
    font_spec f;
    f.face = "Arial";
    f.size = 7 * millimetres_per_point;
    return f;
}

void draw_chronogram(Surface& s, const chronogram& c, const chrono_look& look) {
    const double w = look.width;
    if (look.background) s.fill_rectangle(0, 0, w, c.height(), *look.background);
    const rgb_colour guide = look.on_paper ? colour_black : colour_white;
    const int n = c.used();
    s.set_line_width(1);
    s.set_line_style(line_style::solid);
    s.set_font(chrono_name_font());
    for (int i = 1; i <= n; ++i) {
        const trace& t = c.slot_table()[i];
        const double high = chrono_row * i, low = high + chrono_high_to_low;
        s.text(name_x, high + 1, trace_caption(t) + " :",
               i == look.red_slot ? colour_red : colour_black);
        s.line(tick_x, high, tick_x, low, guide);
        s.line(tick_x, low, w, low, guide);
    }
    // Each trace as runs of marks at one level: the same drawing as mark after mark (their
    // segments overlap), a few lines instead of thousands.
    const auto& marks = c.marks();
    for (int i = 1; i <= n; ++i) {
        const double high = chrono_row * i, low = high + chrono_high_to_low;
        auto draw_run = [&](double from, double to, int level) {
            from = std::max(from, chrono_trace_left);
            if (to <= from) return;
            if (level) {
                s.line(from, high, to, high, colour_red);
                if (!look.on_paper) s.line(from, low, to, low, colour_white);
            } else {
                s.line(from, low, to, low, colour_red);
            }
        };
        std::size_t k = 0;
        while (k < marks.size()) {
            const chrono_mark& first = marks[k];
            if (first.changed[i] && first.x >= chrono_trace_left)
                s.line(first.x, high, first.x, low, colour_red);
            std::size_t last = k;
            while (last + 1 < marks.size() && !marks[last + 1].changed[i] &&
                   marks[last + 1].level[i] == first.level[i])
                ++last;
            draw_run(first.x, marks[last].x + chrono_segment, first.level[i]);
            k = last + 1;
        }
    }
}

} // namespace pelor
