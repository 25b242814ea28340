#pragma once
// The level panel: laid over a level switch (a float) of the schematic, it shows the tank
// of that switch with its water at the tank's level and its switch's two set points, and
// fills or empties the tank with the vertical slider (0 % at the bottom, 100 % at the top).
// The level belongs to the tank: every switch of the tank sees it.

#include "symbols/symbol_definition.h"
#include "ui/simulator/floating_panel.h"

#include <span>

class QSlider;

namespace pelor {

class simulator;
class tank_view;

class level_panel : public floating_panel {
    Q_OBJECT
  public:
    level_panel(const message_table& messages, user_prompt& prompt, QWidget* parent = nullptr);

    // Binds the panel to a running simulation and its symbol table; nullptr detaches.
    void attach(simulator* sim, std::span<const symbol_definition> symbols);

    // The panel now lies over cell (folio 0..2, column 0..14, row 0..9): on a level
    // switch, the slider takes its tank's level; elsewhere the panel stays on its tank.
    void show_for(int folio, int column, int row);
    // The tank the slider acts on (1..3), 0 before the panel met a level switch.
    int tank() const { return tank_; }

    QSlider* slider() const { return slider_; }

  signals:
    // After each change made through the panel.
    void changed();

  private:
    void slider_moved(int v);
    void show_values();

    simulator* sim_ = nullptr;
    std::span<const symbol_definition> symbols_;
    int tank_ = 0;
    int low_ = -1, high_ = -1; // the set points of the switch under the panel, in %
    bool syncing_ = false;
    QSlider* slider_ = nullptr;
    tank_view* view_ = nullptr;
};

} // namespace pelor
