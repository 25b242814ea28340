#include "editor/route_planner.h"

#include "editor/instances.h"
#include "editor/schematic_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>

namespace pelor {

namespace {

constexpr double eps = 1e-6;
constexpr double lane = 0.5;         // routes run on multiples of half a unit
constexpr double bend_cost = 5;      // a bend weighs as much as half a cell of length
constexpr double stub_cost = 0.2;    // per unit a stub differs from its usual length
constexpr double centre_cost = 0.02; // per unit a run lies off the middle of its corridor
constexpr double name_cost = 1.5;    // per unit a run lies along a component's name
constexpr int stub_lanes = 16;       // how far a stub may reach before its first bend (8 units)

struct direction {
    int axis = 0; // 0: along x, 1: along y
    int sign = 1;
};

direction leaving(int position) {
    switch (position) {
    case 1:
    case 5:
    case 8:
    case 13:
        return {0, -1};
    case 2:
    case 6:
    case 7:
    case 14:
        return {0, 1};
    case 3:
    case 9:
    case 10:
    case 15:
        return {1, -1};
    default:
        return {1, 1};
    }
}

double& at(world_point& p, int axis) {
    return axis == 0 ? p.x : p.y;
}
double at(const world_point& p, int axis) {
    return axis == 0 ? p.x : p.y;
}

world_point make(int axis, double along, double across) {
    return axis == 0 ? world_point{along, across} : world_point{across, along};
}

bool same_point(const world_point& a, const world_point& b) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps;
}

// The axis a segment runs along (0 along x, 1 along y); none for a slanted one.
std::optional<int> segment_axis(const world_point& a, const world_point& b) {
    if (std::abs(a.y - b.y) < eps) return 0;
    if (std::abs(a.x - b.x) < eps) return 1;
    return std::nullopt;
}

int folio_of_x(double x) {
    return std::clamp(static_cast<int>(std::floor(x / 160.0)), 0, folio_count - 1);
}

// A route's runs: consecutive segments merged when they go the same way.
struct run {
    world_point a, b;
    int axis = 0;
    int sign = 1;
    double length() const { return std::abs(at(b, axis) - at(a, axis)); }
};

// The runs of a polyline; nullopt when it turns back on itself or has a slanted segment.
std::optional<std::vector<run>> runs_of(const std::array<world_point, 6>& v) {
    std::vector<run> out;
    for (int i = 0; i < 5; ++i) {
        const world_point a = v[i], b = v[i + 1];
        if (same_point(a, b)) continue;
        const std::optional<int> along = segment_axis(a, b);
        if (!along) return std::nullopt;
        const int axis = *along;
        const int sign = at(b, axis) > at(a, axis) ? 1 : -1;
        if (!out.empty() && out.back().axis == axis) {
            if (out.back().sign != sign) return std::nullopt;
            out.back().b = b;
            continue;
        }
        out.push_back({a, b, axis, sign});
    }
    return out;
}

// Whether two runs of one route meet (other than where one follows the other).
bool runs_meet(const run& r, const run& s) {
    auto lo = [](const run& x, int axis) { return std::min(at(x.a, axis), at(x.b, axis)); };
    auto hi = [](const run& x, int axis) { return std::max(at(x.a, axis), at(x.b, axis)); };
    for (int axis : {0, 1})
        if (lo(r, axis) > hi(s, axis) + eps || lo(s, axis) > hi(r, axis) + eps) return false;
    return true;
}

} // namespace

// ---- obstacles ---------------------------------------------------------------------------

void route_obstacles::square(cell_kind kind, int index, double& lo, double& hi) {
    if (kind == black_box_cell) {
        lo = 10.0 * index - 0.5;
        hi = 10.0 * index + 10.5;
    } else {
        lo = 10.0 * index + 1;
        hi = 10.0 * index + 9;
    }
}

route_obstacles::cell_kind route_obstacles::kind_at(int folio, int column, int row) const {
    if (folio < 0 || folio >= folio_count || column < 0 || column >= grid_columns || row < 0 ||
        row >= grid_rows)
        return empty;
    return cells_[folio][column][row];
}

route_obstacles::route_obstacles(const schematic& s) {
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s.cell_grid[f][c][r];
                if (x.symbol < 0) continue;
                cells_[f][c][r] = x.preset > 1000 ? black_box_cell : component;
                turned_[f][c][r] = x.orientation == 1;
            }
}

double route_obstacles::along_names(world_point a, world_point b) const {
    const bool vertical = std::abs(a.x - b.x) < eps;
    if (!vertical && std::abs(a.y - b.y) >= eps) return 0;
    const int folio = folio_of_x(std::min(a.x, b.x));
    if (folio < 0 || folio >= folio_count) return 0;
    // The run's line in folio units, and its extent along.
    const double line = vertical ? a.x - 160.0 * folio : a.y;
    const double lo = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x) - 160.0 * folio;
    const double hi = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x) - 160.0 * folio;
    // The name side of the cells whose left (or top) edge is at 10 i: the band from the
    // cell's edge to its square, and beyond the edge as far as a name may reach (a turned
    // component's name stands left of it and may start in the cell before).
    const int i = static_cast<int>(std::lround(line / 10.0));
    const double off = line - 10.0 * i;
    if (off < (vertical ? -1.5 : -0.25) - eps || off > 1 + eps) return 0;
    double length = 0;
    const int count = vertical ? grid_rows : grid_columns;
    for (int j = 0; j < count; ++j) {
        const int column = vertical ? i : j, row = vertical ? j : i;
        if (kind_at(folio, column, row) != component) continue;
        if (turned_[folio][column][row] != vertical) continue;
        const double overlap = std::min(hi, 10.0 * j + 9) - std::max(lo, 10.0 * j + 1);
        if (overlap > 0) length += overlap;
    }
    return length;
}

route_obstacles::route_obstacles(const schematic& s, int row, const route_end& start,
                                 const route_end& end)
    : route_obstacles(s) {

    // Which conductors belong together: joined by their ends, or numbered alike.
    const int count = std::clamp(s.conductor_count, 0, max_conductor);
    std::vector<int> up(count + 1);
    std::iota(up.begin(), up.end(), 0);
    auto root = [&](int k) {
        while (up[k] != k)
            k = up[k] = up[up[k]];
        return k;
    };
    auto join = [&](int a, int b) { up[root(a)] = root(b); };
    std::map<std::pair<int, int>, int> at_end;
    std::map<float, int> by_number;
    auto used = [&](int k) { return s.conductor_table[k].start_instance != 0; };
    for (int k = 1; k <= count; ++k) {
        if (!used(k)) continue;
        const conductor& w = s.conductor_table[k];
        for (const auto& e :
             {std::pair{static_cast<int>(w.start_instance), static_cast<int>(w.start_point)},
              std::pair{static_cast<int>(w.end_instance), static_cast<int>(w.end_point)}}) {
            const auto [it, added] = at_end.emplace(e, k);
            if (!added) join(k, it->second);
        }
        if (w.equipotential != 0) {
            const auto [it, added] = by_number.emplace(w.equipotential, k);
            if (!added) join(k, it->second);
        }
    }
    std::vector<int> friends;
    if (row >= 1 && row <= count && used(row)) friends.push_back(root(row));
    for (const route_end& e : {start, end}) {
        // The instance at that end: whatever conductors already meet that point.
        const cell& x = s.cell_grid[e.cell.folio][e.cell.column][e.cell.row];
        const auto it = at_end.find({x.instance, e.position});
        if (it != at_end.end()) friends.push_back(root(it->second));
    }
    for (int k = 1; k <= count; ++k) {
        if (k == row || !used(k)) continue;
        if (std::find(friends.begin(), friends.end(), root(k)) != friends.end()) continue;
        for (const drawn_segment& g : drawn_segments(s.conductor_table[k])) {
            if (std::abs(g.a.y - g.b.y) < eps && std::abs(g.a.x - g.b.x) >= eps)
                horizontal_.push_back({g.a.y, std::min(g.a.x, g.b.x), std::max(g.a.x, g.b.x), k});
            else if (std::abs(g.a.x - g.b.x) < eps && std::abs(g.a.y - g.b.y) >= eps)
                vertical_.push_back({g.a.x, std::min(g.a.y, g.b.y), std::max(g.a.y, g.b.y), k});
        }
    }
    auto by_place = [](const line& a, const line& b) { return a.at < b.at; };
    std::sort(horizontal_.begin(), horizontal_.end(), by_place);
    std::sort(vertical_.begin(), vertical_.end(), by_place);
}

double route_obstacles::free_run(world_point from, int axis, int sign,
                                 const cell_ref* exempt) const {
    const double p0 = at(from, axis), q = at(from, 1 - axis);
    const int folio = folio_of_x(from.x);
    double limit;
    if (axis == 0)
        limit = sign > 0 ? folio_right(folio) - p0 : p0 - folio_left(folio);
    else
        limit = sign > 0 ? 99.5 - p0 : p0 - 0.5;
    if (limit < -eps) return -1;

    // Component squares across the line: the cells whose square holds q strictly.
    const int qi = static_cast<int>(std::floor(q / 10));
    for (int j = qi - 1; j <= qi + 1; ++j) {
        const int along_count = axis == 0 ? grid_columns - 1 : grid_rows;
        for (int i = 0; i < along_count; ++i) {
            int f = folio, c, r;
            if (axis == 0) {
                c = i;
                r = j;
            } else {
                c = j - 16 * folio;
                r = i;
            }
            const cell_kind kind = kind_at(f, c, r);
            if (kind == empty) continue;
            const int across_index = axis == 0 ? r : 16 * folio + c;
            const int along_index = axis == 0 ? 16 * folio + c : r;
            double plo, phi, lo, hi;
            square(kind, across_index, plo, phi);
            if (!(plo < q - eps && q + eps < phi)) continue;
            if (exempt && exempt->folio == f && exempt->column == c && exempt->row == r) continue;
            square(kind, along_index, lo, hi);
            if (lo + eps < p0 && p0 < hi - eps) return -1;
            if (sign > 0 && lo >= p0 - eps) limit = std::min(limit, lo - p0);
            if (sign < 0 && hi <= p0 + eps) limit = std::min(limit, p0 - hi);
        }
    }

    // Conductors of other equipotentials: none may be run along or touched end to end.
    const std::vector<line>& same_way = axis == 0 ? horizontal_ : vertical_;
    const std::vector<line>& across = axis == 0 ? vertical_ : horizontal_;
    auto first_at = [](const std::vector<line>& v, double from_at) {
        return std::lower_bound(v.begin(), v.end(), from_at,
                                [](const line& l, double x) { return l.at < x; });
    };
    for (auto it = first_at(same_way, q - eps); it != same_way.end() && it->at <= q + eps; ++it) {
        if (it->lo - eps <= p0 && p0 <= it->hi + eps) return -1;
        if (sign > 0 && it->lo > p0) limit = std::min(limit, it->lo - p0 - lane);
        if (sign < 0 && it->hi < p0) limit = std::min(limit, p0 - it->hi - lane);
    }
    const double far = sign > 0 ? p0 + limit : p0 - limit;
    for (auto it = first_at(across, std::min(p0, far) - eps);
         it != across.end() && it->at <= std::max(p0, far) + eps; ++it) {
        if (q < it->lo - eps || q > it->hi + eps) continue;
        const bool through_end = std::abs(q - it->lo) < eps || std::abs(q - it->hi) < eps;
        const double d = (it->at - p0) * sign;
        if (std::abs(d) < eps) return -1; // starts on another conductor
        if (d < 0) continue;
        if (through_end) limit = std::min(limit, d - lane);
    }
    return limit;
}

bool route_obstacles::touches_other(world_point p) const {
    for (const auto* v : {&horizontal_, &vertical_}) {
        const bool horizontal = v == &horizontal_;
        const double fixed = horizontal ? p.y : p.x, along = horizontal ? p.x : p.y;
        auto it = std::lower_bound(v->begin(), v->end(), fixed - eps,
                                   [](const line& l, double x) { return l.at < x; });
        for (; it != v->end() && it->at <= fixed + eps; ++it)
            if (it->lo - eps <= along && along <= it->hi + eps) return true;
    }
    return false;
}

void route_obstacles::faults_of(world_point a, world_point b, const cell_ref* exempt,
                                std::vector<cell_ref>& cells, std::vector<int>& rows) const {
    const std::optional<int> along = segment_axis(a, b);
    if (!along) return; // a slanted segment is the file's, not a route
    const int axis = *along;
    const double p1 = std::min(at(a, axis), at(b, axis)), p2 = std::max(at(a, axis), at(b, axis));
    const double q = at(a, 1 - axis);
    const int folio = folio_of_x(std::min(a.x, b.x));
    const int qi = static_cast<int>(std::floor(q / 10));
    for (int j = qi - 1; j <= qi + 1; ++j) {
        const int along_count = axis == 0 ? grid_columns - 1 : grid_rows;
        for (int i = 0; i < along_count; ++i) {
            const int c = axis == 0 ? i : j - 16 * folio, r = axis == 0 ? j : i;
            const cell_kind kind = kind_at(folio, c, r);
            if (kind == empty) continue;
            if (exempt && exempt->folio == folio && exempt->column == c && exempt->row == r)
                continue;
            double plo, phi, lo, hi;
            square(kind, axis == 0 ? r : 16 * folio + c, plo, phi);
            if (!(plo < q - eps && q + eps < phi)) continue;
            square(kind, axis == 0 ? 16 * folio + c : r, lo, hi);
            if (lo < p2 - eps && hi > p1 + eps) cells.push_back({folio, c, r});
        }
    }
    const std::vector<line>& same_way = axis == 0 ? horizontal_ : vertical_;
    const std::vector<line>& across = axis == 0 ? vertical_ : horizontal_;
    for (const line& l : same_way)
        if (std::abs(l.at - q) < eps && l.lo <= p2 + eps && l.hi >= p1 - eps) rows.push_back(l.row);
    for (const line& l : across) {
        if (l.at < p1 - eps || l.at > p2 + eps || q < l.lo - eps || q > l.hi + eps) continue;
        // A crossing at right angles, inside both, is no fault; a touch at an end is.
        const bool inside_this = l.at > p1 + eps && l.at < p2 - eps;
        const bool inside_that = q > l.lo + eps && q < l.hi - eps;
        if (!(inside_this && inside_that)) rows.push_back(l.row);
    }
}

// ---- planning ------------------------------------------------------------------------------

namespace {

struct planner {
    const route_obstacles& obstacles;
    world_point S, E;
    direction dS, dE;
    double lS, lE;
    cell_ref cS, cE;

    double best_cost = std::numeric_limits<double>::infinity();
    std::optional<route_vertices> best;

    // Whether a route may be drawn: no slanted segment, no turning back, runs clear of
    // components (the stubs may leave their own component's square) and of other
    // equipotentials, bends not on another conductor, no run meeting another of its own.
    bool valid(const route_vertices& v) const {
        const auto runs = runs_of(v);
        if (!runs || runs->empty()) return false;
        const auto& r = *runs;
        for (std::size_t k = 0; k < r.size(); ++k) {
            const run& x = r[k];
            if (k + 1 == r.size() && k > 0) {
                // The last run is checked from the end point, out of its own square.
                if (obstacles.free_run(x.b, x.axis, -x.sign, &cE) + eps < x.length()) return false;
            } else if (k == 0 && r.size() == 1) {
                // A single straight run from S to E: out of both squares.
                const double from_s = obstacles.free_run(x.a, x.axis, x.sign, &cS);
                const double from_e = obstacles.free_run(x.b, x.axis, -x.sign, &cE);
                if (from_s < -eps || from_e < -eps || from_s + from_e + eps < x.length())
                    return false;
            } else {
                const cell_ref* exempt = k == 0 ? &cS : nullptr;
                if (obstacles.free_run(x.a, x.axis, x.sign, exempt) + eps < x.length())
                    return false;
            }
            if (k > 0 && obstacles.touches_other(x.a)) return false;
        }
        for (std::size_t i = 0; i < r.size(); ++i)
            for (std::size_t j = i + 2; j < r.size(); ++j)
                if (runs_meet(r[i], r[j])) return false;
        return true;
    }

    static double cost_of(const route_vertices& v) {
        double length = 0;
        int bends = 0;
        int last_axis = -1;
        for (int i = 0; i < 5; ++i) {
            const double dx = std::abs(v[i + 1].x - v[i].x), dy = std::abs(v[i + 1].y - v[i].y);
            if (dx < eps && dy < eps) continue;
            length += dx + dy;
            const int axis = dx >= eps ? 0 : 1;
            if (last_axis >= 0 && axis != last_axis) ++bends;
            last_axis = axis;
        }
        return length + bend_cost * bends;
    }

    // The routes whose middle run goes along `axis`: out of S (along its side, to a lane
    // across when its stub goes along the middle), across to the middle lane, along it,
    // across to E's lane and into E.
    void family(int axis) {
        const int other = 1 - axis;
        const int folio = folio_of_x(S.x);
        struct choice {
            double along;
            double cost;
        };
        // Where the route leaves the stub's line (along the middle's axis).
        auto stub_choices = [&](const world_point& P, direction d, double usual,
                                const cell_ref& c) {
            std::vector<choice> out;
            if (d.axis != axis) {
                out.push_back({at(P, axis), 0});
                return out;
            }
            const double reach = obstacles.free_run(P, axis, d.sign, &c);
            for (int k = 1; k <= stub_lanes && k * lane <= reach + eps; ++k)
                out.push_back(
                    {at(P, axis) + d.sign * k * lane, std::abs(k * lane - usual) * stub_cost});
            std::sort(out.begin(), out.end(),
                      [](const choice& a, const choice& b) { return a.cost < b.cost; });
            return out;
        };
        const std::vector<choice> from_s = stub_choices(S, dS, lS, cS);
        const std::vector<choice> from_e = stub_choices(E, dE, lE, cE);
        if (from_s.empty() || from_e.empty()) return;

        // The middle lanes, nearest first.
        const double lo = other == 0 ? route_obstacles::folio_left(folio) : 0.5;
        const double hi = other == 0 ? route_obstacles::folio_right(folio) : 99.5;
        std::vector<std::pair<double, double>> lanes; // (base cost, position)
        for (double y = lo; y <= hi + eps; y += lane) {
            const double off =
                std::abs(std::remainder(y, 10.0)); // from the nearest corridor middle
            lanes.push_back(
                {std::abs(y - at(S, other)) + std::abs(y - at(E, other)) + centre_cost * off, y});
        }
        std::sort(lanes.begin(), lanes.end());
        const double straight = std::abs(at(E, axis) - at(S, axis));

        for (const auto& lane_choice : lanes) {
            const double base = lane_choice.first;
            const double Y = lane_choice.second; // named: lambdas below capture it
            if (base + straight >= best_cost) break;
            // A stub across the middle's axis must reach the lane in its own direction.
            auto across_ok = [&](const world_point& P, direction d) {
                return d.axis == axis || (Y - at(P, other)) * d.sign >= lane - eps;
            };
            if (!across_ok(S, dS) || !across_ok(E, dE)) continue;
            for (const choice& xs : from_s)
                for (const choice& xe : from_e) {
                    route_vertices v;
                    v[0] = S;
                    v[5] = E;
                    auto ends = [&](const world_point& P, direction d, double usual, double x,
                                    world_point& stub_end, world_point& bend) {
                        if (d.axis == axis) {
                            stub_end = make(axis, x, at(P, other));
                        } else {
                            const double to_lane = std::abs(Y - at(P, other));
                            stub_end = P;
                            at(stub_end, other) += d.sign * std::min(usual, to_lane);
                        }
                        bend = make(axis, x, Y);
                    };
                    ends(S, dS, lS, xs.along, v[1], v[2]);
                    ends(E, dE, lE, xe.along, v[4], v[3]);
                    double cost = cost_of(v) + xs.cost + xe.cost +
                                  centre_cost * std::abs(std::remainder(Y, 10.0));
                    if (cost >= best_cost) continue;
                    for (int k = 0; k < 5; ++k)
                        cost += name_cost * obstacles.along_names(v[k], v[k + 1]);
                    if (cost >= best_cost) continue;
                    if (!valid(v)) continue;
                    best_cost = cost;
                    best = v;
                }
        }
    }
};

} // namespace

route_plan plan_route(const schematic& s, const route_end& start, const route_end& end, int row) {
    route_plan plan;
    if (start.cell.folio != end.cell.folio) {
        // Drawn as two references, each by its stub: the rules' route is kept in the file.
        plan.vertices = route_conductor(s, start, end);
        return plan;
    }
    const route_obstacles obstacles(s, row, start, end);
    planner p{obstacles,
              connection_world_point(start.cell, start.position),
              connection_world_point(end.cell, end.position),
              leaving(start.position),
              leaving(end.position),
              stub_length(start.position),
              stub_length(end.position),
              start.cell,
              end.cell};
    p.family(0);
    p.family(1);
    if (p.best) {
        plan.vertices = *p.best;
        return plan;
    }
    plan.vertices = route_conductor(s, start, end);
    plan.clean = false;
    return plan;
}

namespace {

route_fault faults_against(const schematic& s, int row, const route_obstacles* given) {
    route_fault fault;
    if (row < 1 || row > max_conductor) return fault;
    const conductor& w = s.conductor_table[row];
    if (w.start_instance == 0) return fault;
    const auto a = find_instance(s, static_cast<int>(w.start_instance));
    const auto b = find_instance(s, static_cast<int>(w.end_instance));
    if (!a || !b) return fault;
    std::optional<route_obstacles> own;
    if (!given)
        own.emplace(s, row, route_end{*a, static_cast<int>(w.start_point)},
                    route_end{*b, static_cast<int>(w.end_point)});
    const route_obstacles& obstacles = given ? *given : *own;
    // The drawing as straight runs, each stub with what follows it in its line: a stub
    // leaves its own component's square, the rest of the route may not enter it.
    std::vector<std::pair<drawn_segment, const cell_ref*>> runs;
    const std::vector<drawn_segment> segments = drawn_segments(w);
    if (joins_folios(w)) {
        runs.push_back({segments[0], &*a});
        runs.push_back({segments[1], &*b});
    } else {
        std::array<world_point, 6> v;
        for (int i = 0; i < 5; ++i)
            v[i] = segments[i].a;
        v[5] = segments[4].b;
        if (const auto merged = runs_of(v)) {
            for (std::size_t k = 0; k < merged->size(); ++k) {
                const run& r = (*merged)[k];
                const cell_ref* own = k == 0 ? &*a : k + 1 == merged->size() ? &*b : nullptr;
                if (k + 1 == merged->size() && k > 0)
                    runs.push_back({{r.b, r.a}, own}); // from the end point
                else
                    runs.push_back({{r.a, r.b}, own});
                if (merged->size() == 1) runs.push_back({{r.b, r.a}, &*b});
            }
        } else {
            for (const drawn_segment& g : segments)
                runs.push_back({g, nullptr});
        }
    }
    for (const auto& [g, own] : runs) {
        if (same_point(g.a, g.b)) continue;
        std::vector<cell_ref> cells;
        std::vector<int> rows;
        obstacles.faults_of(g.a, g.b, own, cells, rows);
        for (const cell_ref& c : cells) {
            // A straight run from S to E is read from both ends: each may leave its own square.
            const bool other_end_square =
                runs.size() == 2 && segments.size() == 5 && own &&
                ((own == &*a && c.folio == b->folio && c.column == b->column && c.row == b->row) ||
                 (own == &*b && c.folio == a->folio && c.column == a->column && c.row == a->row));
            if (other_end_square) continue;
            if (std::find_if(
                    fault.crossed_cells.begin(), fault.crossed_cells.end(), [&](const cell_ref& x) {
                        return x.folio == c.folio && x.column == c.column && x.row == c.row;
                    }) == fault.crossed_cells.end())
                fault.crossed_cells.push_back(c);
        }
        for (int r : rows)
            if (std::find(fault.overlapped_rows.begin(), fault.overlapped_rows.end(), r) ==
                fault.overlapped_rows.end())
                fault.overlapped_rows.push_back(r);
    }
    return fault;
}

} // namespace

route_fault route_faults(const schematic& s, int row) {
    return faults_against(s, row, nullptr);
}

std::vector<cell_ref> cells_crossed(const schematic& s, const route_obstacles& squares, int row) {
    return faults_against(s, row, &squares).crossed_cells;
}

std::vector<drawn_segment> drawn_segments(const conductor& c) {
    std::vector<drawn_segment> out;
    for (const auto& line : conductor_lines(c))
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            out.push_back({line[i], line[i + 1]});
    return out;
}

} // namespace pelor
