#pragma once
// The black-box dialog `Bornenoire`: the block drawn one cell to a square of the picture
// `Image1`, its title `Texte2`, and the labelling of one pin at a time. A click on a pin
// shows `Texte1` beside it; OK (`Commande1`) stores the label, and the cable of the pin
// when the block is outside the cabinet (`Coche1`); "Retour" (`Commande2`) writes the
// block back and closes. A thin window over bornenoire_model.

#include "common/message_table.h"
#include "document/schematic.h"
#include "editor/black_box_form.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pelor {

// The picture: paints the model, reports clicks in picture units (one per cell).
class bornenoire_picture : public QWidget {
    Q_OBJECT
  public:
    bornenoire_picture(const bornenoire_model& m, QWidget* parent);
    // Pixels per cell.
    static constexpr int cell_pixels = 100;
    QPointF to_pixels(double x, double y) const;
    QSize sizeHint() const override;

  signals:
    void clicked(double x, double y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    const bornenoire_model& model_;
};

class Bornenoire : public QDialog {
    Q_OBJECT
  public:
    Bornenoire(const message_table& messages, schematic& s, const symbol_list& symbols,
               const black_box_block& block, QWidget* parent = nullptr);

    const bornenoire_model& model() const { return model_; }
    // Shows the dialog modally; the block is written back when it closes.
    void run();
    // What writing the block back did.
    const block_edit_result& result() const { return result_; }

  public slots:
    // A click in the picture, in picture units.
    void picture_clicked(double x, double y);
    // OK: the pin being labelled takes its label (and cable).
    void store_pin();
    // "Retour" (and closing the window): the block is written back.
    void done(int r) override;

  private:
    void refresh();
    void fill_cables();
    void open_cable_properties();

    const message_table& messages_;
    schematic& schematic_;
    const symbol_list& symbols_;
    bornenoire_model model_;
    block_edit_result result_;
    bool written_ = false;

    bornenoire_picture* picture_ = nullptr;   // Image1
    QLineEdit* label_ = nullptr;              // Texte1
    QLineEdit* title_ = nullptr;              // Texte2
    QPushButton* ok_ = nullptr;               // Commande1
    QPushButton* back_ = nullptr;             // Commande2
    QCheckBox* outside_ = nullptr;            // Coche1
    QWidget* cable_panel_ = nullptr;          // cadre_cable
    QComboBox* cable_ = nullptr;              // ListeModifiable1
    QPushButton* cable_properties_ = nullptr; // Commande3
};

} // namespace pelor
