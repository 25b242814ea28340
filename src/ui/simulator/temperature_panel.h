#pragma once
// The temperature panel Image3: the zone options Option1(1..3), the zone labels
// Etiquette7(0..2) showing each zone's temperature followed by "°", a thermometer of the
// selected zone and the slider DéfilementV3 (-20 at the bottom to 60 at the top). Every
// change goes to simulator::set_temperature, which presses the zone's sensors as the
// operator would; the panel only reads the simulator back.

#include "ui/simulator/floating_panel.h"

#include <array>

class QLabel;
class QRadioButton;
class QSlider;

namespace pelor {

class simulator;
class thermometer;

class temperature_panel : public floating_panel {
    Q_OBJECT
  public:
    static constexpr int minimum = -20, maximum = 60;

    temperature_panel(const message_table& messages, user_prompt& prompt,
                      QWidget* parent = nullptr);

    // Binds the panel to a running simulation (after simulator::enter, which prepared the
    // sensors) and reads its zones; nullptr detaches. Showing the panel is the window's
    // business (simulator::temperature_panel_shown).
    void attach(simulator* sim);
    simulator* attached() const { return sim_; }
    // Reads the zones, their temperatures and the selected zone again.
    void refresh();

    // A click on the option of `zone` (1..3): the slider takes the zone's temperature.
    void select_zone(int zone);
    int zone() const;

    QSlider* slider() const { return slider_; }
    QRadioButton* zone_option(int zone) const;
    QLabel* zone_label(int zone) const;
    // The temperature shown for a zone: "22°", or empty before the zone has one.
    QString zone_text(int zone) const;

  signals:
    // After each change made through the panel; the window repaints the schematic and
    // looks at the simulator's events.
    void changed();

  private:
    void slider_moved(int t);
    void show_values();

    simulator* sim_ = nullptr;
    bool syncing_ = false; // set while the panel moves its own slider
    std::array<QRadioButton*, 3> options_{};
    std::array<QLabel*, 3> labels_{};
    QSlider* slider_ = nullptr;
    thermometer* thermometer_ = nullptr;
};

} // namespace pelor
