#pragma once
// The print dialog Imprimer: which folios, the nomenclature, the margins and which terminal
// strips go to the printer; printer set-up and title block from here too. The same dialog
// chooses the pages of a PDF export, its print button then saying so.

#include "common/message_table.h"
#include "printing/page_layout.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace pelor {

class Imprimer : public QDialog {
    Q_OBJECT
  public:
    struct actions {
        // The landscape check run by "Imprimer": false when the operator gave up.
        std::function<bool()> landscape;
        // "Configurer l'imprimante": set-up dialog, then the landscape check.
        std::function<void()> printer_setup;
        // "Cartouche": the title-block dialog.
        std::function<void()> title_block;
    };

    // `strips` are the lines of the strip list after their mark (see strip_line); `margins`
    // is the margins flag, changed as soon as its box is clicked. With `export_mode` the
    // print button is the export button and no landscape check is made.
    Imprimer(const message_table& messages, const page_presence& present,
             const std::vector<std::string>& strips, bool& margins, actions run,
             bool export_mode = false, QWidget* parent = nullptr);

    // The choice once the dialog has closed: nothing selected after "Annuler".
    const page_selection& selection() const { return selection_; }

    // A line of the strip list: message 417 and the strip's nomenclature line when it has
    // one, else message 419 and its number (such a line cannot be ticked).
    static std::string strip_line(const message_table& messages, const std::string& nomenclature,
                                  int number);

  private:
    void toggle_line(int row);
    void print_clicked();

    const message_table& messages_;
    bool& margins_;
    actions run_;
    bool export_mode_;
    page_selection selection_;
    bool strips_flag_ = false; // flag [4] while the dialog is open
    QCheckBox* pages_[4] = {};
    QCheckBox* margins_box_ = nullptr;
    QCheckBox* strips_box_ = nullptr;
    QListWidget* list_ = nullptr;
};

} // namespace pelor
