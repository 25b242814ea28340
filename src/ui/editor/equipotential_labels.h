#pragma once
// Where the equipotential numbers go on the canvas. Each number is written beside a free
// stretch of its conductor: not across another conductor (where conductors of one net meet
// and run together, each number finds its own place), not over a component or a name, and
// not over a number already placed. Pure geometry in world units; the painter measures the
// texts and draws them.

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace pelor {

struct label_rect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // x1 <= x2, y1 <= y2

    bool overlaps(const label_rect& o) const {
        return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2;
    }
};

struct conductor_path {
    std::array<double, 12> vertices{}; // six vertices (x, y), x without the hand-placed mark
    int equipotential = 0;             // 0: the conductor carries no number
    double text_width = 0;             // the number's text in the label font
    double text_height = 0;
};

struct placed_label {
    double x = 0, y = 0; // where Surface::text takes the text (top-left of the unturned box)
    int rotation = 0;    // 90 beside a vertical run: the number reads upwards
    label_rect box;      // the room the text takes on the canvas
};

// One entry per path, in the same order: the place of its number, or nothing when it
// carries none. A number is not repeated right beside the same number of another path of
// its net. A path with no free place gets one only if no other path of its equipotential
// found a place: then its number goes beside the middle of its longest run, so that every
// net shows its number at least once.
std::vector<std::optional<placed_label>>
place_equipotential_labels(std::span<const conductor_path> paths,
                           std::span<const label_rect> obstacles);

} // namespace pelor
