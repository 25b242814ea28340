#pragma once
// The functional-name dialog `nomfonc` ("Nom fonctionnel."): a thin window over
// nomfonc_model. It shows the model's fields, passes every change through the model's
// setters, enables OK while validate_nomfonc allows it and calls apply_nomfonc on OK.
// Cancel ("Retour") leaves the schematic untouched.

#include "common/message_table.h"
#include "document/schematic.h"
#include "editor/nomfonc_model.h"
#include "editor/view.h"
#include "symbols/symbol_definition.h"

#include <QDialog>
#include <array>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace pelor {

class strip_picture;

class nomfonc : public QDialog {
    Q_OBJECT
  public:
    nomfonc(const message_table& messages, schematic& s,
            const std::vector<symbol_definition>& symbols, const cell_ref& where,
            std::string_view starting_name, QWidget* parent = nullptr);

    const nomfonc_model& model() const { return model_; }
    // Shows the dialog modally; true when OK wrote the changes to the schematic.
    bool run();
    // True once OK has applied the model.
    bool applied() const { return applied_; }

  public slots:
    // OK: applies the model when it is valid, then closes.
    void accept() override;
    // A click on strip terminal k (1..4) of the picture.
    void select_terminal(int k);

  signals:
    // "Propriétés du câble" was pressed for the cable name typed (the cable dialog is
    // opened by the owner of this window).
    void cable_properties_requested(const QString& cable_name);

  private:
    void build_name_panel(QWidget* parent);
    void build_rank_panel(QWidget* parent);
    void build_delay_panel(QWidget* parent);
    void build_sensor_panel(QWidget* parent);
    void build_terminal_panel(QWidget* parent);
    void build_strip_panel(QWidget* parent);
    void build_cable_panel(QWidget* parent);
    void set_tab_order();

    // Widgets follow the model; signals blocked meanwhile.
    void refresh();
    void show_strip_message(int message);

    void name_changed();
    void nomenclature_edited(const QString& text);
    void sensor_changed();
    void strip_number_entered();
    void cable_edited(const QString& text);

    const message_table& messages_;
    schematic& schematic_;
    const std::vector<symbol_definition>& symbols_;
    nomfonc_model model_;
    bool applied_ = false;

    // Name and nomenclature.
    QGroupBox* name_box_ = nullptr;
    QListWidget* prefix_list_ = nullptr; // Liste1
    QScrollBar* number_bar_ = nullptr;   // DéfilementH1
    QLabel* name_label_ = nullptr;       // Etiquette1
    QLineEdit* nomenclature_ = nullptr;  // nomencla
    // Rank.
    QGroupBox* rank_box_ = nullptr;
    QScrollBar* rank_bar_ = nullptr; // DéfilementH2
    QLabel* rank_terminals_ = nullptr;
    QLabel* rank_message_ = nullptr;
    // Delay.
    QGroupBox* delay_box_ = nullptr;
    QScrollBar* delay_bar_ = nullptr; // DéfilementH3
    QLabel* delay_value_ = nullptr;
    // Sensors: temperature (zones, H4, H5) or pressure (H6, H7).
    QGroupBox* sensor_box_ = nullptr;
    std::array<QRadioButton*, 3> zones_{}; // Option1(0..2)
    std::array<QScrollBar*, 4> set_point_bars_{};
    std::array<QLabel*, 4> set_point_values_{};
    std::array<QWidget*, 4> set_point_rows_{};
    QWidget* zone_row_ = nullptr;
    // Terminal boxes of terminal components.
    QGroupBox* terminal_box_ = nullptr;
    std::array<QLineEdit*, 4> terminal_edits_{}; // Texte1(1..4), by box
    std::array<QWidget*, 4> terminal_rows_{};
    // Terminal strip.
    QGroupBox* strip_box_ = nullptr;
    strip_picture* strip_picture_ = nullptr;
    QComboBox* strip_numbers_ = nullptr; // ListeModifiable2
    QLabel* strip_message_ = nullptr;
    // Outside the cabinet and cable.
    QCheckBox* outside_ = nullptr; // Coche1
    QWidget* cable_panel_ = nullptr;
    QComboBox* cable_ = nullptr;              // ListeModifiable1
    QPushButton* cable_properties_ = nullptr; // Commande1
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace pelor
