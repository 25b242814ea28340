#pragma once
// The window fbornier ("folio-bornier"): the terminal-block sheet of one strip at a time,
// drawn larger than on paper, with the menu of the strips and "Retour".

#include "common/message_table.h"
#include "document/schematic.h"
#include "printing/terminal_blocks.h"

#include <QDialog>

class QScrollArea;

namespace pelor {

// The sheet itself: 300 units shown down the window, as tall as the rows need.
class fbornier_picture : public QWidget {
    Q_OBJECT
  public:
    fbornier_picture(const schematic& doc, const message_table& messages,
                     const terminal_blocks& blocks, QWidget* parent = nullptr);
    void show_strip(int index, const QString& caption, int visible_height);
    int strip() const { return strip_; }
    double pixels_per_unit() const { return ppu_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const schematic& doc_;
    const message_table& messages_;
    const terminal_blocks& blocks_;
    int strip_ = -1;
    QString caption_;
    double ppu_ = 3;
};

class fbornier : public QDialog {
    Q_OBJECT
  public:
    // The strips' captions: a strip with a nomenclature line shows it and can be chosen; any
    // other shows its number and message 419, disabled.
    fbornier(const schematic& doc, const message_table& messages, terminal_blocks blocks,
             QWidget* parent = nullptr);
    fbornier_picture* picture() const { return picture_; }
    void show_strip(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const schematic& doc_;
    const message_table& messages_;
    terminal_blocks blocks_;
    std::vector<QString> captions_;
    QScrollArea* scroll_ = nullptr;
    fbornier_picture* picture_ = nullptr;
};

} // namespace pelor
