#pragma once
// The symbol description panel Image4: the help texts of a library symbol, a large preview
// that can be operated with the mouse, and the demonstration button that steps the symbol
// through its states.

#include "common/message_table.h"
#include "symbols/symbol_definition.h"

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <span>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pelor {

class preview_picture;

class description_panel : public QWidget {
    Q_OBJECT
  public:
    description_panel(const message_table& messages, std::filesystem::path home,
                      QWidget* parent = nullptr);

    void set_table(std::span<const symbol_definition> table) { table_ = table; }
    // Opens the panel for a library symbol; `status` is the status line's text.
    void open_for(int symbol, const std::string& status);
    int preview_symbol() const { return symbol_; }
    int preview_state() const { return state_; }
    int drawn_etat() const { return etat_; }
    QPushButton* demo_button() const { return demo_; }

    // Sounds: the looping sound wanted (1..6) or the end sound (0); set by the window.
    std::function<void(int sound)> play_sound;

    // The demonstration button and the preview's mouse, for the widget and the tests.
    void demonstrate();
    void preview_pressed(bool left_button);
    void preview_released();

  signals:
    void closed();

  private:
    void draw(int etat);
    void close_panel();

    const message_table& m_;
    std::filesystem::path home_;
    std::span<const symbol_definition> table_;
    int symbol_ = -1;
    int state_ = 0;
    int etat_ = 0;
    bool blink_phase_ = false;
    QTimer flash_; // Minuterie6
    QPlainTextEdit* description_ = nullptr;
    QPlainTextEdit* behaviour_ = nullptr;
    preview_picture* preview_ = nullptr;
    QLabel* prefixes_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* demo_ = nullptr;
};

} // namespace pelor
