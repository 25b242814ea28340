#pragma once
// `boitetexte`: the small text-input dialog of glyphor (terminal labels, the functional
// name's prefix, the comment and the symbol texts).

#include "symbol_editor/symbol_editor.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelor {

class boitetexte : public QDialog {
    Q_OBJECT
  public:
    // The prompt in `Etiquette1`, the title as caption, `Texte1` starting with the trimmed
    // text; `Texte1` takes no more characters once it holds max_length (it may start with
    // more: they can be erased, not added to).
    boitetexte(const text_request& request, QWidget* parent = nullptr);

    // The contents of `Texte1`.
    QString typed() const;

  private:
    QLineEdit* box_;
    QString last_; // the contents before the last edit
    int max_length_;
};

// The dialog as the editor asks for it: the typed text on OK, the request's text on cancel.
class qt_text_input : public text_input {
  public:
    explicit qt_text_input(QWidget* parent = nullptr) : parent_(parent) {}
    void set_parent(QWidget* parent) { parent_ = parent; }
    std::string ask(const text_request& request) override;

  private:
    QWidget* parent_;
};

} // namespace pelor
