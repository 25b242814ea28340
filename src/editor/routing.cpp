/*
 * Computes, stores and edits the orthogonal routes of the conductors held in a schematic's
 * conductor table. route_conductor applies fixed placing rules for each pair of connection sides
 * and returns six vertices. reroute stores either that route or the one from plan_route through
 * store_route. A negative first x marks a hand-placed route: dragging a vertex or segment sets the
 * mark, trace_auto clears it, and a rerouted hand-placed conductor only has its end points moved.
 * Drawing runs start_conductor, then end_conductor or abandon_conductor. junction_dots finds where
 * two conductors of one equipotential meet in at least three directions.
 */
#include "editor/routing.h"

#include "editor/nets.h"
#include "editor/route_planner.h"
#include "editor/schematic_drawing.h"

#include <algorithm>
#include <cmath>

namespace pelor {

namespace {

// none is the side of any position number outside 1 to 16.
enum class side { none, left, right, top, bottom };

// Maps each connection position to the cell side it lies on, four positions per side; every other
// number gives none.
side side_of(int p) {
    switch (p) {
    case 1:
    case 5:
    case 8:
    case 13:
        return side::left;
    case 2:
    case 6:
    case 7:
    case 14:
        return side::right;
    case 3:
    case 9:
    case 10:
    case 15:
        return side::top;
    case 4:
    case 11:
    case 12:
    case 16:
        return side::bottom;
    default:
        return side::none;
    }
}

struct pt {
    double x = 0, y = 0;
};

// Equality within 1e-9, since cell-unit coordinates come from dividing world units by 10 and need
// not compare exactly.
bool same(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

// Routing works in cell units on global columns (column + 16 * folio).
class router {
  public:
    // Holds a reference, so a router must not outlive the schematic it reads.
    explicit router(const schematic& s) : s_(s) {}

    // A cell that stops a run: it holds a component that is not part of a black box.
    bool blocks(int g, int row) const {
        // A global column splits back into folio and column: with 16 columns per folio, g = 35 is
        // folio 2, column 3.
        const int folio = g / grid_columns, column = g % grid_columns;
        // Cells past the last folio or row count as free and never stop a run.
        if (folio >= folio_count || row >= grid_rows) return false;
        const cell& c = s_.at(folio, column, row);
        return c.symbol >= 0 && c.preset <= 1000;
    }
    // Row `row` from column a to column b (nothing to test when a > b).
    bool row_free(int row, int a, int b) const {
        // A negative bound makes the row count as blocked; a > b with both bounds non-negative
        // tests nothing and gives true.
        if (row < 0 || a < 0 || b < 0) return false;
        for (int g = a; g <= b; ++g)
            if (blocks(g, row)) return false;
        return true;
    }
    // Column g from row a to row b.
    bool column_free(int g, int a, int b) const {
        if (g < 0 || a < 0 || b < 0) return false;
        for (int r = a; r <= b; ++r)
            if (blocks(g, r)) return false;
        return true;
    }
    // Strictly between two rows or two columns.
    bool column_free_between(int g, int ra, int rb) const {
        // Adjacent rows, such as 3 and 4, leave the empty range 4..3, which counts as free.
        return column_free(g, std::min(ra, rb) + 1, std::max(ra, rb) - 1);
    }

  private:
    const schematic& s_;
};

} // namespace

// Stub length in world units for each position. Each side has exactly one position of each length
// 0.5, 1.5, 2.5 and 3.5; any other number gives 0 and no stub.
double stub_length(int p) {
    switch (p) {
    case 5:
    case 7:
    case 9:
    case 12:
        return 0.5;
    case 1:
    case 14:
    case 15:
    case 4:
        return 1.5;
    case 13:
    case 2:
    case 3:
    case 16:
        return 2.5;
    case 8:
    case 6:
    case 10:
    case 11:
        return 3.5;
    default:
        return 0;
    }
}

// Unit vector pointing out of the cell; y grows downward, so top is -1. Positions without a side
// fall to the default, to the right.
world_point stub_direction(int position) {
    switch (side_of(position)) {
    case side::left:
        return {-1, 0};
    case side::top:
        return {0, -1};
    case side::bottom:
        return {0, 1};
    default:
        return {1, 0};
    }
}

// Works in cell units and scales by 10 at the end. Example: a position_in_cell of (0, 5) in global
// column 3, row 2 gives S = (3, 2.5), stored as (30, 25).
route_vertices route_conductor(const schematic& s, const route_end& start, const route_end& end) {
    const router rt(s);
    const int p1 = start.position, p2 = end.position;
    const int g1 = start.cell.column + grid_columns * start.cell.folio;
    const int g2 = end.cell.column + grid_columns * end.cell.folio;
    const int r1 = start.cell.row, r2 = end.cell.row;
    const world_point ps = position_in_cell(p1), pe = position_in_cell(p2);
    const pt S{g1 + ps.x / 10, r1 + ps.y / 10};
    const pt E{g2 + pe.x / 10, r2 + pe.y / 10};
    // Moves a point outward from its side by the stub length in cell units; a point with no side
    // stays put, so S' equals S.
    auto stub = [](pt p, int position) {
        const double l = stub_length(position) / 10;
        switch (side_of(position)) {
        case side::left:
            p.x -= l;
            break;
        case side::right:
            p.x += l;
            break;
        case side::top:
            p.y -= l;
            break;
        case side::bottom:
            p.y += l;
            break;
        case side::none:
            break;
        }
        return p;
    };
    pt Sp = stub(S, p1), Ep = stub(E, p2);
    // Both inner vertices start at the stub ends; each case below overwrites them as needed.
    pt B1 = Sp, B2 = Ep;
    const bool one_cell = g1 == g2 && r1 == r2;
    const bool one_row = r1 == r2, one_column = g1 == g2;

    // One corner at (E'.x, S'.y): horizontal from S', then vertical into E'. B1 and B2 coincide,
    // so the inner part has a single bend.
    auto h_first = [&] { B1 = B2 = {Ep.x, Sp.y}; };
    auto v_first = [&] { B1 = B2 = {Sp.x, Ep.y}; };
    // A run along the bottom tenth of row r: for r = 4 it lies at y = 4.9, stored as 49.
    auto row_corridor = [&](int r) {
        B1 = {Sp.x, r + 0.9};
        B2 = {Ep.x, r + 0.9};
    };
    // A run along the left tenth of column c, at x = c + 0.1.
    auto column_corridor = [&](int c) {
        B1 = {c + 0.1, Sp.y};
        B2 = {c + 0.1, Ep.y};
    };
    // Without stubs: a vertical run at x, or a horizontal run at y, between S and E.
    auto vertical_run = [&](double x) {
        Sp = S;
        Ep = E;
        B1 = {x, S.y};
        B2 = {x, E.y};
    };
    auto horizontal_run = [&](double y) {
        Sp = S;
        Ep = E;
        B1 = {S.x, y};
        B2 = {E.x, y};
    };
    // The run between the rows of a row corridor, straight from S and into E.
    auto straight_row_corridor = [&](int r) {
        // horizontal_run drops both stubs, so the corridor run starts at S and ends at E.
        horizontal_run(r + 0.9);
        B1.x = S.x;
        B2.x = E.x;
    };
    auto straight_column_corridor = [&](int c) { vertical_run(c + 0.1); };
    // Columns of row r from ga to gb, the end column gb itself left out.
    auto row_free_toward = [&](int r, int ga, int gb) {
        return ga <= gb ? rt.row_free(r, ga, gb - 1) : rt.row_free(r, gb + 1, ga);
    };

    // One branch per pair of sides. The right, top and bottom blocks mirror the left block with
    // axes or directions swapped.
    const side s1 = side_of(p1), s2 = side_of(p2);
    switch (s1) {
    case side::left:
        switch (s2) {
        case side::left:
            // Both points at the same x: both stubs are extended to one x, so the route runs
            // straight down that vertical.
            if (same(E.x, S.x)) {
                const double x = S.y > E.y ? Sp.x : Ep.x; // the lower point's stub
                Sp.x = Ep.x = x;
                B1 = B2 = {x, Sp.y};
            } else if (one_row) {
                row_corridor(r1);
            } else if (E.x < S.x) {
                rt.row_free(r1, g2, g1 - 1) ? h_first() : row_corridor(r1);
            } else {
                rt.row_free(r2, g1, g2 - 1) ? v_first() : row_corridor(r2);
            }
            break;
        case side::top:
        case side::bottom:
            (rt.row_free(r1, g2, g1 - 1) && rt.column_free_between(g2, r1, r2)) ? h_first()
                                                                                : v_first();
            break;
        case side::right:
            // Closer than half a cell (5 world units) in x: vertical first, with E' pulled to the
            // x of S' so the vertical sits at the stub of S.
            if (std::abs(S.x - E.x) < 0.5) { // facing points of neighbouring cells
                v_first();
                Ep.x = Sp.x;
            } else if (one_cell) {
                // Same cell: a run 0.1 cell units off S toward E, without stubs. Example: S.y =
                // 2.5, E.y = 2.3 gives y = 2.4.
                horizontal_run(S.y > E.y ? S.y - 0.1 : S.y + 0.1);
            } else if (rt.row_free(r2, g2 + 1, g1 - 1)) {
                if (one_row && !same(S.y, E.y)) {
                    // Same row at different heights: a jog 1 world unit left of S, with S' at S
                    // and E' moved onto the jog.
                    const double x = S.x - 0.1;
                    Sp = S;
                    B1 = {x, S.y};
                    B2 = Ep = {x, E.y};
                } else {
                    v_first();
                }
            } else if (one_row && std::abs(S.x - E.x) > 1) {
                straight_row_corridor(r1);
            } else {
                h_first();
            }
            break;
        case side::none:
            break;
        }
        break;

    // Mirrors the left block: for facing points S' moves to E'.x, and the same-row jog is placed 1
    // world unit left of E.
    case side::right:
        switch (s2) {
        case side::right:
            if (same(E.x, S.x)) {
                const double x = S.y < E.y ? Sp.x : Ep.x; // the upper point's stub
                Sp.x = Ep.x = x;
                B1 = B2 = {x, Sp.y};
            } else if (one_row) {
                row_corridor(r1);
            } else if (E.x < S.x) {
                rt.row_free(r2, g2 + 1, g1) ? v_first() : row_corridor(r2);
            } else {
                rt.row_free(r1, g1 + 1, g2) ? h_first() : row_corridor(r1);
            }
            break;
        case side::top:
        case side::bottom:
            (rt.row_free(r1, g1 + 1, g2) && rt.column_free_between(g2, r1, r2)) ? h_first()
                                                                                : v_first();
            break;
        case side::left:
            if (std::abs(S.x - E.x) < 0.5) {
                const double x = Ep.x;
                Sp.x = x;
                B1 = {x, Sp.y};
                B2 = {x, Ep.y};
            } else if (one_cell) {
                horizontal_run(S.y > E.y ? S.y - 0.1 : S.y + 0.1);
            } else if (rt.row_free(r1, g1 + 1, g2 - 1)) {
                if (one_row && !same(S.y, E.y)) {
                    const double x = E.x - 0.1;
                    Ep = E;
                    Sp = B1 = {x, S.y};
                    B2 = {x, E.y};
                } else {
                    h_first();
                }
            } else if (one_row && std::abs(S.x - E.x) > 1) {
                straight_row_corridor(r1);
            } else {
                v_first();
            }
            break;
        case side::none:
            break;
        }
        break;

    // Mirrors the horizontal cases with rows and columns swapped; corridors use column runs at x =
    // c + 0.1.
    case side::top:
        switch (s2) {
        case side::top:
            if (same(E.y, S.y)) {
                const double y = S.x > E.x ? Sp.y : Ep.y; // the stub of the point further right
                Sp.y = Ep.y = y;
                B1 = B2 = {Sp.x, y};
            } else if (one_column) {
                column_corridor(g1);
            } else if (E.y < S.y) {
                rt.column_free(g1, r2, r1 - 1) ? v_first() : column_corridor(g1);
            } else {
                rt.column_free(g2, r1, r2 - 1) ? h_first() : column_corridor(g2);
            }
            break;
        case side::left:
        case side::right:
            (row_free_toward(r2, g1, g2) && rt.column_free_between(g1, r1, r2)) ? v_first()
                                                                                : h_first();
            break;
        case side::bottom:
            if (std::abs(S.y - E.y) < 0.5) {
                h_first();
                Ep.y = Sp.y;
            } else if (one_cell) {
                vertical_run(S.x < E.x ? S.x - 0.1 : S.x + 0.1);
            } else if (rt.column_free(g2, r2 + 1, r1 - 1)) {
                if (one_column && !same(S.x, E.x)) {
                    const double y = S.y - 0.1;
                    Sp = S;
                    B1 = {S.x, y};
                    B2 = Ep = {E.x, y};
                } else {
                    h_first();
                }
            } else if (one_column && std::abs(S.y - E.y) > 1) {
                straight_column_corridor(g1);
            } else {
                v_first();
            }
            break;
        case side::none:
            break;
        }
        break;

    // Mirrors the top block; facing points put S' at E'.y.
    case side::bottom:
        switch (s2) {
        case side::bottom:
            if (same(E.y, S.y)) {
                const double y = S.x < E.x ? Sp.y : Ep.y; // the stub of the point further left
                Sp.y = Ep.y = y;
                B1 = B2 = {Sp.x, y};
            } else if (one_column) {
                column_corridor(g1);
            } else if (E.y < S.y) {
                rt.column_free(g2, r2 + 1, r1) ? h_first() : column_corridor(g2);
            } else {
                rt.column_free(g1, r1 + 1, r2) ? v_first() : column_corridor(g1);
            }
            break;
        case side::left:
        case side::right:
            (rt.column_free(g1, r1 + 1, r2) && row_free_toward(r2, g1, g2)) ? v_first() : h_first();
            break;
        case side::top:
            if (std::abs(S.y - E.y) < 0.5) {
                v_first();
                Sp.y = Ep.y;
            } else if (one_cell) {
                vertical_run(S.x > E.x ? S.x - 0.1 : S.x + 0.1);
            } else if (rt.column_free(g1, r1 + 1, r2 - 1)) {
                if (one_column && !same(S.x, E.x)) {
                    const double y = E.y - 0.1;
                    Ep = E;
                    Sp = B1 = {S.x, y};
                    B2 = {E.x, y};
                } else {
                    v_first();
                }
            } else if (one_column && std::abs(S.y - E.y) > 1) {
                straight_column_corridor(g1);
            } else {
                h_first();
            }
            break;
        case side::none:
            break;
        }
        break;
    case side::none:
        break;
    }

    // Order of the stored shape: start, its stub end, two inner vertices, the other stub end, the
    // end; each scaled by 10 to world units.
    const pt path[6] = {S, Sp, B1, B2, Ep, E};
    route_vertices out;
    for (int i = 0; i < 6; ++i)
        out[i] = {path[i].x * 10, path[i].y * 10};
    return out;
}

// A negative first x is the hand-placed mark. The true x is its absolute value, which is how
// points_of, grab_segment and drag_segment read it.
bool hand_placed(const conductor& w) {
    return w.vertices[0] < 0;
}

namespace {

// A hand-placed route keeps its inner vertices and its mark, and only its two end points are
// replaced. Every stored route is reset to black, which also drops the green of a selection.
void store_route(conductor& w, const route_vertices& v, int start_folio, int end_folio) {
    if (hand_placed(w)) {
        w.vertices[0] = -static_cast<float>(v[0].x);
        w.vertices[1] = static_cast<float>(v[0].y);
        w.vertices[10] = static_cast<float>(v[5].x);
        w.vertices[11] = static_cast<float>(v[5].y);
    } else {
        for (int i = 0; i < 6; ++i) {
            w.vertices[2 * i] = static_cast<float>(v[i].x);
            w.vertices[2 * i + 1] = static_cast<float>(v[i].y);
        }
    }
    w.colour = colour_black;
    w.start_folio = static_cast<float>(start_folio);
    w.end_folio = static_cast<float>(end_folio);
}

} // namespace

// Returns false for a row outside 1 to max_conductor or when either end's instance is not found.
// clean may be null; the route of the rules used for a hand-placed conductor always reports clean.
bool reroute(schematic& s, int k, bool* clean) {
    if (k < 1 || k > max_conductor) return false;
    conductor& w = s.conductor_table[k];
    const auto a = find_instance(s, static_cast<int>(w.start_instance));
    const auto b = find_instance(s, static_cast<int>(w.end_instance));
    if (!a || !b) return false;
    const route_end start{*a, static_cast<int>(w.start_point)};
    const route_end end{*b, static_cast<int>(w.end_point)};
    // A hand-placed route keeps its inner vertices: only its ends follow the components.
    const route_plan plan = hand_placed(w) ? route_plan{route_conductor(s, start, end), true}
                                           : plan_route(s, start, end, k);
    if (clean) *clean = plan.clean;
    store_route(w, plan.vertices, a->folio, b->folio);
    return true;
}

// Instance 0 means no instance, so it never matches. Rows whose ends are not both set, such as one
// being drawn, are left alone.
void reroute_instances(schematic& s, const std::vector<int>& instances) {
    auto touches = [&](float inst) {
        const int i = static_cast<int>(inst);
        return i != 0 && std::find(instances.begin(), instances.end(), i) != instances.end();
    };
    for (int k = 1; k <= max_conductor; ++k) {
        const conductor& w = s.conductor_table[k];
        if (w.start_instance == 0 || w.end_instance == 0) continue;
        if (touches(w.start_instance) || touches(w.end_instance)) reroute(s, k);
    }
    // The components in their new places may now stand on other conductors' routes.
    reroute_across_components(s);
}

// The component squares are read once before the loop. Rerouting moves conductors but not
// components, so that one reading stays valid. Hand-placed conductors and those joining two folios
// are skipped. Returns how many rows were rerouted.
int reroute_across_components(schematic& s) {
    int rerouted = 0;
    const route_obstacles squares(s);
    for (int k = 1; k <= std::clamp(s.conductor_count, 0, max_conductor); ++k) {
        const conductor& w = s.conductor_table[k];
        if (w.start_instance == 0 || w.end_instance == 0 || hand_placed(w)) continue;
        if (static_cast<int>(w.start_folio) != static_cast<int>(w.end_folio)) continue;
        if (cells_crossed(s, squares, k).empty()) continue;
        if (reroute(s, k)) ++rerouted;
    }
    return rerouted;
}

// Takes the first row whose start_instance is 0 and clears it; returns nullopt when every row up
// to max_conductor is in use.
std::optional<conductor_drawing> start_conductor(schematic& s, const connection_hit& at) {
    for (int k = 1; k <= max_conductor; ++k) {
        conductor& w = s.conductor_table[k];
        if (w.start_instance != 0) continue;
        w = conductor{};
        w.start_instance = static_cast<float>(at.instance);
        w.start_point = static_cast<float>(at.position);
        w.start_folio = static_cast<float>(at.cell.folio);
        // conductor_count stays: the row being drawn is not painted until it is complete.
        conductor_drawing d;
        d.row = k;
        d.start = connection_world_point(at.cell, at.position);
        d.start_folio = at.cell.folio;
        return d;
    }
    return std::nullopt;
}

// Frees the row only while a drawing is active, then recomputes the count from the highest row
// still in use.
void abandon_conductor(schematic& s, conductor_drawing& d) {
    if (d.active()) {
        s.conductor_table[d.row] = conductor{};
        s.conductor_count = highest_conductor_row(s.conductor_table);
    }
    d = conductor_drawing{};
}

// With no hit, or a hit on the start point itself, the drawing is abandoned and the table
// compacted. Otherwise the ends are stored, the route is planned and the table compacted.
conductor_end_result end_conductor(schematic& s, const symbol_list& symbols, conductor_drawing& d,
                                   const std::optional<connection_hit>& at) {
    conductor_end_result r;
    if (!d.active()) return r;
    if (!at) {
        abandon_conductor(s, d);
        compact_conductors(s);
        return r;
    }
    conductor& w = s.conductor_table[d.row];
    if (w.start_instance == 0) { // the row was dropped meanwhile (a compaction)
        d = conductor_drawing{};
        return r;
    }
    if (static_cast<int>(w.start_instance) == at->instance &&
        static_cast<int>(w.start_point) == at->position &&
        static_cast<int>(w.start_folio) == at->cell.folio) {
        abandon_conductor(s, d);
        compact_conductors(s);
        r.status = conductor_end_status::same_point;
        return r;
    }
    w.end_instance = static_cast<float>(at->instance);
    w.end_point = static_cast<float>(at->position);
    w.end_folio = static_cast<float>(at->cell.folio);
    // Copied before compaction, which can move the row; the new row is then found again by its
    // four end fields.
    const conductor wanted_ends = w;
    reroute(s, d.row);
    d = conductor_drawing{};
    compact_conductors(s);
    r.status = conductor_end_status::routed;
    // When several rows share those ends, the last one in table order is taken.
    for (int k = 1; k <= std::max(0, s.conductor_count); ++k) {
        const conductor& c = s.conductor_table[k];
        if (c.start_instance == wanted_ends.start_instance &&
            c.start_point == wanted_ends.start_point &&
            c.end_instance == wanted_ends.end_instance && c.end_point == wanted_ends.end_point)
            r.row = k;
    }
    number_new_conductor(s, symbols, r.row);
    return r;
}

// Only the inner vertices 1 to 4 can be grabbed, within 0.5 world units on each axis; the first
// match in row order wins.
std::optional<grabbed_vertex> grab_vertex(const schematic& s, double x, double y) {
    for (int k = 1; k <= std::max(0, s.conductor_count); ++k) {
        const conductor& w = s.conductor_table[k];
        if (w.start_instance == 0) continue;
        for (int v = 1; v <= 4; ++v)
            if (std::abs(w.vertices[2 * v] - x) <= 0.5 &&
                std::abs(w.vertices[2 * v + 1] - y) <= 0.5)
                return grabbed_vertex{k, v};
    }
    return std::nullopt;
}

void drag_vertex(schematic& s, const grabbed_vertex& g, double x, double y) {
    if (g.row < 1 || g.row > max_conductor || g.vertex < 1 || g.vertex > 4) return;
    conductor& w = s.conductor_table[g.row];
    // Snaps down to the half-unit grid: x = 12.74 gives floor(25.48) / 2 = 12.5. x is kept within
    // 1 to 469, and y becomes 0 below 1 and at most 99.
    x = std::clamp(std::floor(x * 2) / 2, 1.0, 469.0);
    y = std::floor(y * 2) / 2;
    y = y < 1 ? 0 : std::min(y, 99.0);
    w.vertices[2 * g.vertex] = static_cast<float>(x);
    w.vertices[2 * g.vertex + 1] = static_cast<float>(y);
    // Any dragged vertex makes the route hand-placed, so later reroutes keep it.
    w.vertices[0] = -std::abs(w.vertices[0]);
}

// Conductors joining two folios are skipped. Zero-length and diagonal segments cannot be grabbed.
// A hit must fall within the segment's extent along it and within 0.5 across it.
std::optional<grabbed_segment> grab_segment(const schematic& s, double x, double y) {
    for (int k = 1; k <= std::min(std::max(0, s.conductor_count), max_conductor); ++k) {
        const conductor& w = s.conductor_table[k];
        if (w.start_instance == 0 || w.end_instance == 0 || joins_folios(w)) continue;
        const auto vx = [&](int v) { return std::abs(static_cast<double>(w.vertices[2 * v])); };
        const auto vy = [&](int v) { return static_cast<double>(w.vertices[2 * v + 1]); };
        for (int v = 0; v < 5; ++v) {
            const bool horizontal = vy(v) == vy(v + 1) && vx(v) != vx(v + 1);
            const bool vertical = vx(v) == vx(v + 1) && vy(v) != vy(v + 1);
            if (!horizontal && !vertical) continue;
            const double along = horizontal ? x : y, across = horizontal ? y : x;
            const double a = horizontal ? vx(v) : vy(v), b = horizontal ? vx(v + 1) : vy(v + 1);
            const double line = horizontal ? vy(v) : vx(v);
            if (along < std::min(a, b) || along > std::max(a, b) || std::abs(across - line) > 0.5)
                continue;
            // The whole straight run on that line moves together.
            int first = v, last = v + 1;
            const auto on_line = [&](int u) { return horizontal ? vy(u) == line : vx(u) == line; };
            // The grabbed run grows over neighbouring vertices on the same line. Example: vertices
            // 1 to 3 all at y = 20, grabbed on segment 1 to 2, give first 1 and last 3.
            while (first > 0 && on_line(first - 1))
                --first;
            while (last < 5 && on_line(last + 1))
                ++last;
            if (first == 0 || last == 5) continue; // it would leave its connection point
            return grabbed_segment{k, first, last, horizontal};
        }
    }
    return std::nullopt;
}

void drag_segment(schematic& s, const grabbed_segment& g, double x, double y) {
    // Refuses ranges that include vertex 0 or 5, so the connection points never move.
    if (g.row < 1 || g.row > max_conductor || g.first < 1 || g.last > 4 || g.first > g.last)
        return;
    conductor& w = s.conductor_table[g.row];
    x = std::clamp(std::floor(x * 2) / 2, 1.0, 469.0);
    y = std::floor(y * 2) / 2;
    y = y < 1 ? 0 : std::min(y, 99.0);
    // Within the folio the conductor lies on.
    const double folio_left = 160.0 * std::floor(std::abs(w.vertices[0]) / 160.0);
    x = std::clamp(x, folio_left + 0.5, folio_left + 149.5);
    for (int v = g.first; v <= g.last; ++v)
        w.vertices[2 * v + (g.horizontal ? 1 : 0)] = static_cast<float>(g.horizontal ? y : x);
    w.vertices[0] = -std::abs(w.vertices[0]);
}

// Clears the hand-placed mark first, so reroute plans a fresh route instead of keeping the inner
// vertices.
bool trace_auto(schematic& s, int row) {
    if (row < 1 || row > max_conductor) return false;
    conductor& w = s.conductor_table[row];
    if (w.start_instance == 0) return false;
    w.vertices[0] = std::abs(w.vertices[0]);
    return reroute(s, row);
}

// Hits the first complete row, in table order, whose drawn pieces pass strictly within 1 world
// unit of the point, measured against each segment's bounding box.
std::optional<int> conductor_at(const schematic& s, double x, double y) {
    x = std::abs(x);
    y = std::abs(y);
    for (int k = 1; k <= max_conductor; ++k) {
        const conductor& w = s.conductor_table[k];
        if (w.start_instance == 0 || w.end_instance == 0) continue;
        // As drawn: a conductor joining two folios only by its leads.
        for (const auto& line : conductor_lines(w))
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                const double x1 = line[i].x, y1 = std::abs(line[i].y);
                const double x2 = line[i + 1].x, y2 = std::abs(line[i + 1].y);
                if (x > std::min(x1, x2) - 1 && x < std::max(x1, x2) + 1 &&
                    y > std::min(y1, y2) - 1 && y < std::max(y1, y2) + 1)
                    return k;
            }
    }
    return std::nullopt;
}

conductor_selection select_conductor(schematic& s, double x, double y) {
    conductor_selection sel;
    const auto k = conductor_at(s, x, y);
    if (!k) return sel;
    conductor& w = s.conductor_table[*k];
    sel.row = *k;
    sel.colour = static_cast<int>(w.colour);
    if (sel.colour == static_cast<int>(colour_black)) {
        sel.colour = static_cast<int>(colour_green);
        w.colour = static_cast<float>(colour_green);
    }
    return sel;
}

// Resets the row to black whatever colour it had before it was selected.
void clear_conductor_selection(schematic& s, conductor_selection& sel) {
    if (sel.row > 0 && sel.row <= max_conductor) s.conductor_table[sel.row].colour = colour_black;
    sel = conductor_selection{};
}

namespace {

struct segment {
    pt a, b;
};

// Absolute x values, so the hand-placed mark does not shift the start point.
std::array<pt, 6> points_of(const conductor& w) {
    std::array<pt, 6> p;
    for (int i = 0; i < 6; ++i)
        p[i] = {std::abs(w.vertices[2 * i]), w.vertices[2 * i + 1]};
    return p;
}

// Points within 1e-3 world units on both axes count as one.
bool near(pt a, pt b) {
    return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3;
}

// Where two orthogonal (or any) segments meet: a crossing point, or for collinear
// overlapping segments both ends of the overlap.
std::vector<pt> meet(const segment& s, const segment& t) {
    // Non-parallel: solves for the parameter u along s and keeps the point only if it lies inside
    // both bounding boxes. Example: s from (0,0) to (10,0) and t from (4,-2) to (4,3) give den =
    // 50, u = 0.4 and point (4,0). A one-point t, as directions_at passes, is parallel, and is
    // kept when it lies on s.
    std::vector<pt> out;
    const double d1x = s.b.x - s.a.x, d1y = s.b.y - s.a.y;
    const double d2x = t.b.x - t.a.x, d2y = t.b.y - t.a.y;
    const double den = d1x * d2y - d1y * d2x;
    auto on = [](const segment& g, pt p) {
        return p.x >= std::min(g.a.x, g.b.x) - 1e-6 && p.x <= std::max(g.a.x, g.b.x) + 1e-6 &&
               p.y >= std::min(g.a.y, g.b.y) - 1e-6 && p.y <= std::max(g.a.y, g.b.y) + 1e-6;
    };
    if (std::abs(den) > 1e-12) {
        const double u = ((t.a.x - s.a.x) * d2y - (t.a.y - s.a.y) * d2x) / den;
        const pt p{s.a.x + u * d1x, s.a.y + u * d1y};
        if (on(s, p) && on(t, p)) out.push_back(p);
        return out;
    }
    // Parallel: collinear when t.a lies on the line of s.
    const double cross = (t.a.x - s.a.x) * d1y - (t.a.y - s.a.y) * d1x;
    if (std::abs(cross) > 1e-9) return out;
    // The end points of the overlap may be pushed twice when ends coincide; callers only test for
    // emptiness or skip shared ends.
    for (pt p : {t.a, t.b})
        if (on(s, p)) out.push_back(p);
    for (pt p : {s.a, s.b})
        if (on(t, p)) out.push_back(p);
    return out;
}

// The directions (signs of dx, dy) in which a polyline leaves a point lying on it.
void directions_at(const std::array<pt, 6>& line, pt p, std::vector<std::pair<int, int>>& out) {
    // For each non-empty segment through p, adds the direction from p toward each end not at p,
    // without duplicates. A point in the middle of a horizontal run gives (1,0) and (-1,0); a T
    // adds a third direction.
    auto sign = [](double v) { return v > 1e-6 ? 1 : (v < -1e-6 ? -1 : 0); };
    auto add = [&](pt from, pt to) {
        const std::pair<int, int> d{sign(to.x - from.x), sign(to.y - from.y)};
        if (d != std::pair{0, 0} && std::find(out.begin(), out.end(), d) == out.end())
            out.push_back(d);
    };
    for (int i = 0; i < 5; ++i) {
        const segment g{line[i], line[i + 1]};
        if (near(g.a, g.b) || meet(g, {p, p}).empty()) continue;
        if (!near(p, g.a)) add(p, g.a);
        if (!near(p, g.b)) add(p, g.b);
    }
}

} // namespace

std::vector<world_point> junction_dots(const schematic& s) {
    std::vector<world_point> dots;
    // Reaches one row past the count, so the row being drawn, which does not raise the count yet,
    // still gets its dots.
    const int last = std::min(max_conductor, s.conductor_count + 1);
    for (int i = 1; i <= last; ++i)
        for (int j = i + 1; j <= last; ++j) {
            const conductor& a = s.conductor_table[i];
            const conductor& b = s.conductor_table[j];
            // Equipotential 0 marks no net and never joins two conductors.
            if (a.start_instance == 0 || b.start_instance == 0 || a.equipotential == 0 ||
                a.equipotential != b.equipotential)
                continue;
            // A conductor to another folio shows only its leads: no junction along them.
            if (joins_folios(a) || joins_folios(b)) continue;
            const auto pa = points_of(a), pb = points_of(b);
            // Ends the two conductors share are not junctions of their own.
            std::vector<pt> shared;
            for (pt e : {pa[0], pa[5]})
                for (pt f : {pb[0], pb[5]})
                    if (near(e, f)) shared.push_back(e);
            // A junction is a meeting point where the two lines leave in at least three
            // directions: a crossing, a T, or where a shared run divides.
            bool found = false;
            // At most one dot per pair of conductors: the search stops at the first qualifying
            // point.
            for (int u = 0; u < 5 && !found; ++u)
                for (int v = 0; v < 5 && !found; ++v) {
                    const segment sa{pa[u], pa[u + 1]}, sb{pb[v], pb[v + 1]};
                    if (near(sa.a, sa.b) || near(sb.a, sb.b)) continue;
                    for (pt p : meet(sa, sb)) {
                        // Meeting points with a coordinate at or below zero are never dotted.
                        if (p.x <= 0 || p.y <= 0) continue;
                        if (std::any_of(shared.begin(), shared.end(),
                                        [&](pt q) { return near(p, q); }))
                            continue;
                        std::vector<std::pair<int, int>> dirs;
                        directions_at(pa, p, dirs);
                        directions_at(pb, p, dirs);
                        // Two conductors joined end to end, or running on together, leave in only
                        // two directions and get no dot.
                        if (dirs.size() < 3) continue;
                        dots.push_back({p.x, p.y});
                        found = true;
                        break;
                    }
                }
        }
    return dots;
}

} // namespace pelor
