#pragma once
// Conductors: drawing one from connection point to connection point, the automatic route
// of five orthogonal segments, hand-placed inner vertices, rerouting after edits, selection
// by the mouse and the junction dots.
//
// A route is six vertices: the start point S, the end of the start stub S', two bends B1
// and B2, the end of the end stub E' and the end point E. Stubs leave a point straight out
// of the component by 0.5, 1.5, 2.5 or 3.5 units so that conductors leaving one side do not
// overlap. The bends avoid the cells of other components (black-box cells excepted).

#include "common/surface.h"
#include "document/schematic.h"
#include "editor/instances.h"
#include "editor/placing.h"
#include "editor/view.h"

#include <array>
#include <optional>
#include <vector>

namespace pelor {

struct route_end {
    cell_ref cell;
    int position = 0; // 1..16
};

using route_vertices = std::array<world_point, 6>;

// The route the placing rules give between two connection points, in world units: the
// stubs, then a corner or a corridor chosen by the cells it tests. The conductors the
// editor routes take the planner's route (route_planner.h), which goes round components
// and other equipotentials, and fall back on this one when none does.
route_vertices route_conductor(const schematic& s, const route_end& start, const route_end& end);

// The stub length of a position in world units (0 outside 1..16).
double stub_length(int position);
// The direction a conductor leaves a connection position in: a unit vector along x or y
// (right for a position outside 1..16).
world_point stub_direction(int position);

// Routes conductor row k again between its stored ends, found by their instances; a
// hand-placed conductor only has its end points and folios updated. Returns false when an
// end's component is not on the grid (the row is left as it was).
// `clean` (when given) tells whether the route avoids every component and every conductor
// of another equipotential.
bool reroute(schematic& s, int k, bool* clean = nullptr);
// Reroutes every conductor with an end on one of the instances, then those that the
// components now cross (reroute_across_components).
void reroute_instances(schematic& s, const std::vector<int>& instances);
// Routes again every automatic conductor whose drawing crosses a component (one placed,
// moved or pasted across it); hand-placed conductors are left as they are. Returns how
// many were routed again.
int reroute_across_components(schematic& s);

// Drawing a conductor.
struct conductor_drawing {
    int row = 0; // the conductor table row being filled; 0 when none
    world_point start;
    int start_folio = 0;
    bool active() const { return row > 0; }
};

// A left click on a connection point with nothing armed: takes the first free row (1..400)
// for the start; conductor_count only counts it once the conductor is complete. None when
// every row is in use (the table is left intact). `start` is where the rubber line begins.
std::optional<conductor_drawing> start_conductor(schematic& s, const connection_hit& at);

enum class conductor_end_status {
    routed,    // the conductor is stored and routed
    abandoned, // a click off any connection point: the row is free again
    same_point // a conductor from a point to itself: dropped
};
// The second click: on a connection point the conductor is stored and routed; anywhere else
// (no hit) it is abandoned. The table is compacted and the equipotentials renumbered.
// Returns the row of the new conductor after compaction in `row`.
struct conductor_end_result {
    conductor_end_status status = conductor_end_status::abandoned;
    int row = 0;
};
conductor_end_result end_conductor(schematic& s, const symbol_list& symbols, conductor_drawing& d,
                                   const std::optional<connection_hit>& at);
// Abandons a conductor being drawn (its columns 0..4 cleared).
void abandon_conductor(schematic& s, conductor_drawing& d);

// Hand editing of inner vertices V2..V5.
struct grabbed_vertex {
    int row = 0;
    int vertex = 0; // 1..4 for V2..V5 (index into the six vertices)
};
// The first inner vertex within 0.5 units of the mouse in x and in y.
std::optional<grabbed_vertex> grab_vertex(const schematic& s, double x, double y);
// Moves a grabbed vertex to the mouse: rounded down to a multiple of 0.5, x within 1..469,
// y within 0..99 (below 1 gives 0); the conductor becomes hand-placed.
void drag_vertex(schematic& s, const grabbed_vertex& g, double x, double y);
bool hand_placed(const conductor& w);

// Hand editing of a middle segment: the straight run of inner vertices the pupil grabbed,
// moved across its length (a horizontal run up or down, a vertical one sideways); the
// segments on either side stretch with it. A run that reaches a connection point stays.
struct grabbed_segment {
    int row = 0;
    int first = 0, last = 0; // inner vertices 1..4 of the run
    bool horizontal = false;
};
// The movable run within 0.5 units of the mouse, conductors joining two folios excepted.
std::optional<grabbed_segment> grab_segment(const schematic& s, double x, double y);
// Moves a grabbed run to the mouse, rounded down to a multiple of 0.5 as a vertex is; the
// conductor becomes hand-placed.
void drag_segment(schematic& s, const grabbed_segment& g, double x, double y);

// "Tracé auto": clears the hand-placed mark and routes the conductor again.
bool trace_auto(schematic& s, int row);

// The conductor under the mouse (right button): rows in order, segments V1-V2 .. V5-V6; the
// first segment whose bounding box widened by 1 on every side strictly contains the point.
std::optional<int> conductor_at(const schematic& s, double x, double y);

struct conductor_selection {
    int row = 0;
    int colour = 0;
    bool present() const { return row != 0 && colour != 0; }
};
// Right button: selects the conductor under the mouse (black ones turn green); none found
// leaves the selection empty. Left button: clear_conductor_selection only.
conductor_selection select_conductor(schematic& s, double x, double y);
void clear_conductor_selection(schematic& s, conductor_selection& sel);

// Junction dots: for every pair of conductors of one equipotential (non-zero), the first
// point where their segments meet other than an end they share.
std::vector<world_point> junction_dots(const schematic& s);

} // namespace pelor
