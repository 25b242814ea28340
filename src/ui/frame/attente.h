#pragma once
// The splash window: borderless, white, centred, showing titre.bmp of the program home.

#include <QWidget>
#include <filesystem>

class QLabel;

namespace pelor {

class attente : public QWidget {
    Q_OBJECT
  public:
    explicit attente(const std::filesystem::path& home, QWidget* parent = nullptr);
    // Shows the window and paints it at once.
    void show_now();
};

} // namespace pelor
