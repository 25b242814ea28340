#pragma once
// The symbol palette Image1 and its scroll bar DéfilementV2: the symbols of the current
// library page, one per 10 x 10 slot, 10 units across 20 mm.

#include "editor/palette.h"
#include "symbols/symbol_definition.h"

#include <QWidget>
#include <array>
#include <optional>
#include <span>

class QScrollBar;

namespace pelor {

class palette_picture : public QWidget {
    Q_OBJECT
  public:
    explicit palette_picture(QWidget* parent = nullptr);
    void set_table(std::span<const symbol_definition> table) {
        table_ = table;
        update();
    }
    void set_page(const library_page* page, int scroll);
    void set_orientation(int orientation);
    // The armed symbol, drawn in red at the mouse while it is over the palette.
    void set_armed(int symbol) {
        armed_ = symbol;
        update();
    }
    int armed() const { return armed_; }
    // The symbol in slot k (0..14), or -1.
    int slot_symbol(int k) const { return k >= 0 && k < palette_slot_count ? slots_[k] : -1; }
    // Whole slots the palette's height holds.
    int visible_slots() const;
    double pixels_per_unit() const;

  signals:
    void hovered(int symbol);
    void pressed(int symbol, Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

  private:
    std::span<const symbol_definition> table_;
    const library_page* page_ = nullptr;
    int scroll_ = 0;
    int orientation_ = 0;
    int armed_ = -1;
    std::optional<QPointF> mouse_; // palette units
    std::array<int, palette_slot_count> slots_{};
};

class palette_widget : public QWidget {
    Q_OBJECT
  public:
    explicit palette_widget(QWidget* parent = nullptr);
    palette_picture* picture() const { return picture_; }
    QScrollBar* scroll_bar() const { return bar_; }
    void show_page(const library_page* page);
    void set_background(const QColor& c);

  protected:
    void resizeEvent(QResizeEvent*) override;

  private:
    palette_picture* picture_;
    QScrollBar* bar_;
    const library_page* page_ = nullptr;
    int last_accepted_ = 0;
};

} // namespace pelor
