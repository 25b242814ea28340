#pragma once
// The pressure panel Image8: laid over a pressure sensor of the schematic, it shows the
// sensor's pressure on a dial and sets it with the slider DéfilementV4 (0 at the bottom to
// 100 at the top). Every change goes to simulator::set_pressure for the cell under the panel,
// which presses the sensor as the operator would and keeps the pressure table.

#include "symbols/symbol_definition.h"
#include "ui/simulator/floating_panel.h"

#include <span>

class QSlider;

namespace pelor {

class simulator;
class pressure_dial;

class pressure_panel : public floating_panel {
    Q_OBJECT
  public:
    static constexpr int minimum = 0, maximum = 100;

    pressure_panel(const message_table& messages, user_prompt& prompt, QWidget* parent = nullptr);

    // Binds the panel to a running simulation and its symbol table; nullptr detaches.
    void attach(simulator* sim, std::span<const symbol_definition> symbols);
    simulator* attached() const { return sim_; }

    // The panel now lies over cell (folio 0..2, column 0..14, row 0..9), as the window found
    // it under the panel's top-left corner after a drop: the sensor's pressure is read into
    // the slider, then the slider's value is applied to the cell.
    void show_for(int folio, int column, int row);
    int folio() const { return folio_; }
    int column() const { return column_; }
    int row() const { return row_; }
    // The cell under the panel holds a pressure sensor (sensor_kind 4 or more).
    bool on_sensor() const;
    // The pressure printed on the panel: the sensor's value, empty off a sensor.
    QString value_text() const;

    QSlider* slider() const { return slider_; }

  signals:
    // After each change made through the panel.
    void changed();

  private:
    void slider_moved(int p);
    void apply(int p);
    void show_values();
    int sensor_instance() const; // 0 when the cell holds no pressure sensor

    simulator* sim_ = nullptr;
    std::span<const symbol_definition> symbols_;
    int folio_ = -1, column_ = -1, row_ = -1;
    bool syncing_ = false;
    QSlider* slider_ = nullptr;
    pressure_dial* dial_ = nullptr;
};

} // namespace pelor
