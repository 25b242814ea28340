#include "ui/editor/equipotential_labels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace pelor {

namespace {

constexpr double gap = 0.05;       // between a conductor and the box of its number
constexpr double end_margin = 0.3; // a number stays this far from the ends of its run
constexpr double clearance = 0.1;  // around a number, free of anything else
constexpr double step = 1.0;       // candidate places along a run
constexpr double bucket_size = 10.0;
// A number is not repeated this close (centre to centre) to the same number: side by side
// they would read as one number of twice the digits.
constexpr double repeat_distance = 20.0;

// A run of a conductor by its bounding box; runs moved by hand may be slanted.
struct segment {
    double x1, y1, x2, y2; // x1 <= x2, y1 <= y2
    int path;
    bool slanted;
    bool horizontal() const { return y1 == y2; }
    double length() const { return std::max(x2 - x1, y2 - y1); }
    label_rect rect() const { return {x1, y1, x2, y2}; }
};

// Rectangles that touch (a segment is a rectangle of no width) count as meeting.
bool meets(const label_rect& a, const label_rect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// A coarse grid over the world: each item is listed in every bucket it touches, so that a
// candidate box is tested only against what lies near it.
class buckets {
  public:
    void add(const label_rect& r, int item) {
        for_each_bucket(r, [&](long key) { grid_[key].push_back(item); });
    }
    template <class F> bool any_near(const label_rect& r, F&& hit) const {
        bool found = false;
        for_each_bucket(r, [&](long key) {
            if (found) return;
            const auto it = grid_.find(key);
            if (it == grid_.end()) return;
            for (int item : it->second)
                if (hit(item)) {
                    found = true;
                    return;
                }
        });
        return found;
    }

  private:
    template <class F> static void for_each_bucket(const label_rect& r, F&& f) {
        const long c1 = static_cast<long>(std::floor(r.x1 / bucket_size));
        const long c2 = static_cast<long>(std::floor(r.x2 / bucket_size));
        const long r1 = static_cast<long>(std::floor(r.y1 / bucket_size));
        const long r2 = static_cast<long>(std::floor(r.y2 / bucket_size));
        // Damaged coordinates would make huge ranges: such items are simply not indexed.
        if (c2 - c1 > 100 || r2 - r1 > 100) return;
        for (long c = c1; c <= c2; ++c)
            for (long w = r1; w <= r2; ++w)
                f(c * 100003 + w);
    }
    std::map<long, std::vector<int>> grid_;
};

bool finite_path(const conductor_path& p) {
    return std::all_of(p.vertices.begin(), p.vertices.end(),
                       [](double v) { return std::isfinite(v) && std::fabs(v) < 1.0e5; });
}

label_rect inflated(const label_rect& r, double d) {
    return {r.x1 - d, r.y1 - d, r.x2 + d, r.y2 + d};
}

// The box of a number centred at `along` on run s, on one side of it, and where its text
// starts.
placed_label candidate(const segment& s, double along, bool before, double w, double h) {
    placed_label p;
    if (s.horizontal()) {
        const double y1 = before ? s.y1 - gap - h : s.y1 + gap;
        p.box = {along - w / 2, y1, along + w / 2, y1 + h};
        p.x = p.box.x1;
        p.y = p.box.y1;
    } else {
        const double x1 = before ? s.x1 - gap - h : s.x1 + gap;
        p.box = {x1, along - w / 2, x1 + h, along + w / 2};
        p.rotation = 90;
        p.x = p.box.x1;
        p.y = p.box.y2;
    }
    return p;
}

} // namespace

std::vector<std::optional<placed_label>>
place_equipotential_labels(std::span<const conductor_path> paths,
                           std::span<const label_rect> obstacles) {
    std::vector<std::optional<placed_label>> out(paths.size());
    std::vector<segment> segments;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!finite_path(paths[i])) continue;
        const auto& v = paths[i].vertices;
        for (int k = 0; k < 5; ++k) {
            const double ax = v[2 * k], ay = v[2 * k + 1], bx = v[2 * k + 2], by = v[2 * k + 3];
            if (ax == bx && ay == by) continue;
            segments.push_back({std::min(ax, bx), std::min(ay, by), std::max(ax, bx),
                                std::max(ay, by), static_cast<int>(i), ax != bx && ay != by});
        }
    }
    buckets segment_index, box_index;
    for (std::size_t k = 0; k < segments.size(); ++k)
        segment_index.add(segments[k].rect(), static_cast<int>(k));
    std::vector<label_rect> boxes(obstacles.begin(), obstacles.end());
    for (std::size_t k = 0; k < boxes.size(); ++k)
        box_index.add(boxes[k], static_cast<int>(k));

    // Is a number's box on run s free of everything but the run's own line?
    const auto free = [&](const label_rect& box, const segment& s) {
        const label_rect around = inflated(box, clearance);
        const bool crossed = segment_index.any_near(around, [&](int k) {
            const segment& o = segments[static_cast<std::size_t>(k)];
            // Runs on the run's own line (the conductor itself, or another one of the net
            // running along it) are what the number stands beside.
            if (!o.slanted && s.horizontal() && o.horizontal() && o.y1 == s.y1) return false;
            if (!o.slanted && !s.horizontal() && !o.horizontal() && o.x1 == s.x1) return false;
            return meets(around, o.rect());
        });
        if (crossed) return false;
        return !box_index.any_near(
            around, [&](int k) { return boxes[static_cast<std::size_t>(k)].overlaps(around); });
    };
    struct kept {
        int equipotential;
        double cx, cy;
    };
    std::vector<kept> numbers;
    const auto keep = [&](std::size_t i, const placed_label& p) {
        out[i] = p;
        boxes.push_back(p.box);
        box_index.add(p.box, static_cast<int>(boxes.size() - 1));
        numbers.push_back(
            {paths[i].equipotential, (p.box.x1 + p.box.x2) / 2, (p.box.y1 + p.box.y2) / 2});
    };
    const auto repeats = [&](int equipotential, const label_rect& box) {
        const double cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
        return std::any_of(numbers.begin(), numbers.end(), [&](const kept& k) {
            return k.equipotential == equipotential &&
                   std::hypot(k.cx - cx, k.cy - cy) < repeat_distance;
        });
    };

    std::set<int> labelled;
    std::vector<std::size_t> unplaced;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const conductor_path& path = paths[i];
        const double w = path.text_width, h = path.text_height;
        if (path.equipotential == 0 || !(w > 0) || !(h > 0)) continue;
        // The conductor's runs, longest first.
        std::vector<const segment*> runs;
        for (const segment& s : segments)
            if (s.path == static_cast<int>(i) && !s.slanted) runs.push_back(&s);
        std::stable_sort(runs.begin(), runs.end(), [](const segment* a, const segment* b) {
            return a->length() > b->length();
        });
        std::optional<placed_label> found;
        for (const segment* s : runs) {
            const double lo = (s->horizontal() ? s->x1 : s->y1) + end_margin + w / 2;
            const double hi = (s->horizontal() ? s->x2 : s->y2) - end_margin - w / 2;
            if (lo > hi) continue;
            const double middle = (lo + hi) / 2;
            // From the middle outwards, above (left of) the run first, then below (right).
            for (int n = 0; !found; ++n) {
                const double offset = (n + 1) / 2 * step * (n % 2 ? 1 : -1);
                const double along = middle + offset;
                if (std::fabs(offset) > (hi - lo) / 2 + 1e-9) break;
                for (bool before : {true, false}) {
                    const placed_label p = candidate(*s, along, before, w, h);
                    if (free(p.box, *s) && !repeats(path.equipotential, p.box)) {
                        found = p;
                        break;
                    }
                }
            }
            if (found) break;
        }
        if (found) {
            keep(i, *found);
            labelled.insert(path.equipotential);
        } else {
            unplaced.push_back(i);
        }
    }
    // Nets that found no free place still show their number once, beside a longest run.
    for (std::size_t i : unplaced) {
        const conductor_path& path = paths[i];
        if (!labelled.insert(path.equipotential).second) continue;
        const segment* longest = nullptr;
        for (const segment& s : segments)
            if (s.path == static_cast<int>(i) && (!longest || s.length() > longest->length()))
                longest = &s;
        if (!longest) continue; // nothing drawn: every vertex the same point
        if (longest->slanted) {
            // Beside nothing in particular: the number sits on the run's middle.
            placed_label p;
            p.x = (longest->x1 + longest->x2 - path.text_width) / 2;
            p.y = (longest->y1 + longest->y2 - path.text_height) / 2;
            p.box = {p.x, p.y, p.x + path.text_width, p.y + path.text_height};
            keep(i, p);
            continue;
        }
        const double middle = longest->horizontal() ? (longest->x1 + longest->x2) / 2
                                                    : (longest->y1 + longest->y2) / 2;
        keep(i, candidate(*longest, middle, true, path.text_width, path.text_height));
    }
    return out;
}

} // namespace pelor
