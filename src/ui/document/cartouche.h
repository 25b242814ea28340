#pragma once
// The title-block dialog: name, first name, title and comments of the active schematic.

#include "common/message_table.h"
#include "document/preferences.h"
#include "document/schematic.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pelor {

class Cartouche : public QDialog {
    Q_OBJECT
  public:
    // `defaults_changed` is the flag that tells the preferences to keep a new name default.
    Cartouche(const message_table& messages, int document_mode, title_block& tb, preferences& prefs,
              bool& defaults_changed, QWidget* parent = nullptr);

    // Stores the boxes into the title block (the OK button).
    void store();

  private:
    title_block& tb_;
    preferences& prefs_;
    bool& defaults_changed_;
    int mode_;
    QLineEdit* name_ = nullptr;
    QLineEdit* first_name_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPlainTextEdit* comments_ = nullptr;
};

} // namespace pelor
