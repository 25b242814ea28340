#pragma once
// The schematic as an electrician traces it with a finger: equipotentials joined by the
// contacts of passive components (push buttons, contacts, terminals, bridges), the outputs
// of the supplies, and the terminals of each component. Paths go through contacts only,
// never through a coil, a lamp or a motor.
//
// Given the states of a simulation, each contact conducts or not; without them every
// contact may conduct (a contact can be found in any position).

#include "document/schematic.h"
#include "symbols/symbol_definition.h"
#include "teaching/scenario.h"

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace pelor {

struct placed_component {
    grid_place at;
    const cell* c = nullptr;
    const symbol_definition* d = nullptr;
    std::string name; // the functional name, trimmed
    // The name, or the description between « » for a component without one.
    std::string label() const;
};

// A contact pair of a passive component between two equipotentials.
struct contact_link {
    int from = 0, to = 0; // equipotential numbers
    int instance = 0;
    int closing = 1;       // 1: closes when operated; 0: closed at rest; 2: always closed
    bool conducts = false; // in the states given; true for every link without states
};

// An output of a supply (mains, neutral bar, transformer secondary, converter, 24 V=).
struct supply_pole {
    int node = 0; // its equipotential
    int code = 0; // what the supply drives there: 231..233, 50, 241, 242, 1600, 800
    int instance = 0;
    int point = 0;
};

class circuit_paths {
  public:
    // `state` gives an instance's state in a simulation; empty: any position.
    circuit_paths(const schematic& s, const std::vector<symbol_definition>& table,
                  std::function<int(int)> state = {});

    const std::vector<placed_component>& components() const { return parts_; }
    const placed_component* component(int instance) const;
    // The equipotential at a connection point (as the cell stores it); 0 when no conductor
    // reaches it.
    int node(int instance, int point) const;
    const std::vector<supply_pole>& poles() const { return poles_; }
    const std::vector<contact_link>& links() const { return links_; }

    static constexpr int unreachable = std::numeric_limits<int>::max();
    // The cheapest way from one equipotential to every other: each link that does not
    // conduct costs one.
    struct routes {
        std::vector<int> cost; // by equipotential; `unreachable` when no path at all
        std::vector<int> via;  // the link taken to arrive there; -1 at the start
        int reach(int node) const {
            return node >= 0 && node < static_cast<int>(cost.size()) ? cost[node] : unreachable;
        }
    };
    routes routes_from(int node) const;
    // The links of one cheapest route to `node`, from the start outwards.
    std::vector<const contact_link*> route_to(const routes& r, int node) const;
    // Every link that lies on some cheapest route between two equipotentials, given the
    // routes from each of them, nearest to `to` first (parallel branches all appear).
    std::vector<const contact_link*> links_between(const routes& from, const routes& to) const;

  private:
    std::vector<placed_component> parts_;
    std::map<int, std::size_t> by_instance_;
    std::map<std::pair<int, int>, int> nodes_; // (instance, point) -> equipotential
    std::vector<contact_link> links_;
    std::vector<std::vector<int>> adjacent_; // by equipotential: link indices
    std::vector<supply_pole> poles_;
};

// ---- voltages ------------------------------------------------------------------------

// The supply a pole code belongs to: 1 the mains, 2 the 24 V alternating wires, 3 the
// 24 V direct-current poles; 0 none.
int pole_system(int code);
// The voltage between two poles of one system: "230 V", "400 V", "24 V~", "24 V=";
// empty when the two give none (the same pole, or two systems).
std::string voltage_between(int a, int b);
// The voltage a load is made for ("230 V", "24 V~", "24 V" for either kind...), from its
// rating and current kind; empty when the symbol gives none.
std::string rating_of(const symbol_definition& d);
// Whether a load of that rating works on `voltage` (a voltage_between text).
bool rating_accepts(const symbol_definition& d, const std::string& voltage);

// The connection points a load needs to be fed between (its two coil points, the first
// two of a winding), in the cell's positions; empty for a component that is no load.
std::vector<int> load_points(const placed_component& p);
// Whether the component is a three-phase receptor (motors, three-phase loads).
bool three_phase_receptor(const symbol_definition& d);

} // namespace pelor
