#pragma once
// Planning a conductor's route so that the drawing never shows a connection that is not
// there: the route goes round components (the square of each occupied cell, the whole
// cell of a black box) and never runs along, nor ends on, a conductor of another
// equipotential; it may cross one at right angles. Among the routes that qualify the
// planner takes the shortest with the fewest bends, stubs near their usual lengths.
//
// A route keeps the stored shape of six vertices: the start point S, S' out of the
// component in the direction of its side, two inner vertices, E' and the end point E; so
// it has at most four bends. Coordinates are world units, on multiples of 0.5.

#include "document/schematic.h"
#include "editor/routing.h"

#include <optional>
#include <vector>

namespace pelor {

// The obstacles a route must respect, read from a schematic once for a conductor: the
// occupied cells, and the drawn segments of the conductors of other equipotentials.
class route_obstacles {
  public:
    // `row`: the conductor being routed (its own segments are no obstacle, nor those of
    // conductors joined to its ends); 0 for a conductor not yet in the table, whose ends
    // are `start` and `end`.
    route_obstacles(const schematic& s, int row, const route_end& start, const route_end& end);
    // The components only (no conductor is an obstacle).
    explicit route_obstacles(const schematic& s);

    // How far a segment may run from `from` along `axis` (0: x, 1: y) in direction `sign`
    // without entering a component's square or touching another equipotential's conductor
    // (crossing one at right angles between its ends is allowed); negative when `from`
    // itself is not free. `exempt` is a cell whose square the segment may start in (the
    // stub leaving a component).
    double free_run(world_point from, int axis, int sign, const cell_ref* exempt = nullptr) const;
    // Whether a point touches another equipotential's conductor (where a segment may not end).
    bool touches_other(world_point p) const;
    // What a straight run from a to b (along one axis) crosses: the cells whose square it
    // enters (`exempt` left out) and the conductors of other equipotentials it runs along
    // or touches other than by crossing them at right angles.
    void faults_of(world_point a, world_point b, const cell_ref* exempt,
                   std::vector<cell_ref>& cells, std::vector<int>& rows) const;

    // How long a straight run from a to b lies along the side of a component where its
    // name is written (left of a turned one, above one lying flat), within a unit of its
    // square: the planner keeps runs off names.
    double along_names(world_point a, world_point b) const;

    // The limits of a folio in world units (lanes run inside them).
    static double folio_left(int folio) { return 160.0 * folio + 0.5; }
    static double folio_right(int folio) { return 160.0 * folio + 149.5; }

  private:
    struct line {
        double at;     // the fixed coordinate
        double lo, hi; // the range along the line
        int row;       // the conductor it belongs to
    };
    enum cell_kind : unsigned char { empty, component, black_box_cell };
    // The square of a cell along an axis: (lo, hi) in world units.
    static void square(cell_kind kind, int index, double& lo, double& hi);
    cell_kind kind_at(int folio, int column, int row) const;

    std::array<std::array<std::array<cell_kind, grid_rows>, grid_columns>, folio_count> cells_{};
    std::array<std::array<std::array<bool, grid_rows>, grid_columns>, folio_count> turned_{};
    std::vector<line> horizontal_; // sorted by y
    std::vector<line> vertical_;   // sorted by x
};

struct route_plan {
    route_vertices vertices{};
    // False when no route avoided every component and other equipotential: the route of
    // the placing rules is given, crossing what it crosses.
    bool clean = true;
};

// The route of a conductor between two connection points. Conductors joining two folios
// are drawn as references (only their stubs show) and take the route of the rules.
route_plan plan_route(const schematic& s, const route_end& start, const route_end& end, int row);

// Where a drawn route enters a component's square or runs along (or ends on) a conductor of
// another equipotential: the cells it crosses and the conductors it lies along.
struct route_fault {
    std::vector<cell_ref> crossed_cells;
    std::vector<int> overlapped_rows;
    bool empty() const { return crossed_cells.empty() && overlapped_rows.empty(); }
};
route_fault route_faults(const schematic& s, int row);
// The cells whose square the drawn route of conductor `row` enters (its stubs leaving their
// own components excepted), read against `squares` (built with the components only).
std::vector<cell_ref> cells_crossed(const schematic& s, const route_obstacles& squares, int row);

// The segments of a conductor as the canvas and the pages draw it: its five segments on one
// folio; the stub at each end of a conductor joining two folios (the rest is a reference).
struct drawn_segment {
    world_point a, b;
};
std::vector<drawn_segment> drawn_segments(const conductor& c);

} // namespace pelor
