#include "common/surface.h"

#include <cmath>
#include <numbers>

namespace pelor {

namespace {

constexpr double turn = 2.0 * std::numbers::pi;

// Magnitude of an angle reduced to [0, 2pi]; exactly one turn stays one turn so that
// 0 and 2pi remain different ends.
double reduce(double a) {
    a = std::fabs(a);
    if (a > turn) a = std::fmod(a, turn);
    return a;
}

} // namespace

arc_geometry make_arc_geometry(double start, double end) {
    if (!std::isfinite(start)) start = 0.0;
    if (!std::isfinite(end)) end = 0.0;
    arc_geometry g;
    g.radius_at_start = start < 0.0;
    g.radius_at_end = end < 0.0;
    const double s = reduce(start);
    const double e = reduce(end);
    g.start = s;
    if (s == e) {
        g.full_circle = true;
        g.sweep = turn;
        return g;
    }
    g.full_circle = false;
    double sweep = e - s;
    if (sweep <= 0.0) sweep += turn;
    g.sweep = sweep;
    return g;
}

} // namespace pelor
