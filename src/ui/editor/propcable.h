#pragma once
// The cable dialog `propcable`: the cross-section, designation and protective conductor of
// one cable, and the components that use it. A thin window over propcable_model; OK
// (`Commande1`) writes the cable back, closing the window otherwise changes nothing.

#include "common/message_table.h"
#include "document/schematic.h"
#include "editor/cables.h"

#include <QDialog>
#include <string_view>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace pelor {

class propcable : public QDialog {
    Q_OBJECT
  public:
    propcable(const message_table& messages, schematic& s, const symbol_list& symbols,
              std::string_view cable_name, QWidget* parent = nullptr);

    const propcable_model& model() const { return model_; }
    // Shows the dialog modally; true when OK wrote the cable.
    bool run();

  public slots:
    void accept() override;

  private:
    schematic& schematic_;
    propcable_model model_;
    QListWidget* users_ = nullptr;     // Liste1
    QCheckBox* pe_ = nullptr;          // Coche1
    QComboBox* section_ = nullptr;     // ListeModifiable1
    QComboBox* designation_ = nullptr; // ListeModifiable2
    QPushButton* ok_ = nullptr;        // Commande1
};

} // namespace pelor
