#pragma once
// The text editor `Editext`: the lines of a free text, its face (any installed font), its
// size, bold, underlined, italic, left-aligned or centred. It works on a copy of the text;
// the caller stores it (store_text) when the editor is accepted.
//
// The text is measured as the canvas draws it at the zoom given; a text wider or higher
// than a folio is refused with the reason shown, and the stored length is held to its
// field's 255 characters.

#include "common/message_table.h"
#include "document/schematic.h"
#include "editor/texts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pelor {

class Editext : public QDialog {
    Q_OBJECT
  public:
    Editext(const message_table& messages, const text_item& start, int zoom,
            QWidget* parent = nullptr);

    // Shows the editor modally; true when OK was pressed.
    bool run();
    // The text as edited (face, size, lines, flags, alignment; place and box as given).
    text_item edited() const;
    // Its width and height in world units on the canvas.
    text_extent extent() const;
    // The message shown under the text (411, 412, the length or the missing font), 0 none.
    int shown_message() const { return shown_message_; }

  public slots:
    void accept() override;

  private:
    void check();
    void show_in_font();
    void text_edited();

    const message_table& messages_;
    text_item start_;
    int zoom_ = 150;
    int shown_message_ = 0;
    QComboBox* fonts_ = nullptr;     // ListeModifiable1
    QComboBox* sizes_ = nullptr;     // ListeModifiable2
    QPlainTextEdit* text_ = nullptr; // Texte1
    QCheckBox* bold_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QRadioButton* left_ = nullptr;
    QRadioButton* centred_ = nullptr;
    QLabel* message_ = nullptr;   // Etiquette1
    QLabel* font_note_ = nullptr; // Etiquette2: the face is not installed here
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace pelor
