#pragma once
// The equipotential panel Image9, opened while editing for the conductor selected with the
// right button: the list Liste2 of the numbers 1 to 399 ("-" for a number some conductor
// already carries), the label Etiquette8 with the number to give, OK (Commande2), the button
// Command7 "Tracé auto" (enabled for a conductor whose corners were placed by hand) and the
// picture button Image6 that deletes the selected conductor. Routing and deleting are the
// window's calls to the editor (trace_auto, delete_conductor) on the panel's signals.

#include "document/schematic.h"
#include "ui/simulator/floating_panel.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace pelor {

inline constexpr int highest_equipotential_number = 399;

// Gives `number` to every conductor carrying the equipotential of conductor `row` (rows with
// a start instance only). Nothing changes for a row or number out of range.
void give_equipotential_number(schematic& s, int row, int number);

class equipotential_panel : public floating_panel {
    Q_OBJECT
  public:
    equipotential_panel(const message_table& messages, user_prompt& prompt,
                        QWidget* parent = nullptr);

    // Fills the list from the conductor table, shows conductor `row`'s number and shows the
    // panel. The schematic outlives the panel's use of it (until it is hidden).
    void open_for(schematic& s, int row);
    int row() const { return row_; }
    // The number in Etiquette8 (0 when empty).
    int chosen_number() const;
    // A click on list entry `number` (1..399): taken unless the entry reads "-".
    void choose(int number);
    // OK: the selected conductor's equipotential takes the chosen number; the panel hides.
    void accept();

    QListWidget* list() const { return list_; }
    QLabel* number_label() const { return number_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* trace_auto_button() const { return trace_; }
    QToolButton* delete_button() const { return delete_; }

  signals:
    // OK was clicked and the numbers changed in the schematic: the window clears the
    // conductor selection, disables "Effacer la sélection" and repaints.
    void accepted(int number);
    // "Tracé auto": the window calls trace_auto for row() and repaints; the panel hides.
    void trace_auto_requested();
    // The delete picture: the window deletes the selected conductor; the panel hides.
    void delete_requested();

  private:
    schematic* s_ = nullptr;
    int row_ = 0;
    QLabel* number_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* trace_ = nullptr;
    QToolButton* delete_ = nullptr;
};

} // namespace pelor
