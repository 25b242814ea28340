#pragma once
// The drawing canvas Image2 with its scroll bars DéfilementH1 / DéfilementV1.

#include "editor/view.h"
#include "ui/editor/canvas_painter.h"

#include <QWidget>
#include <functional>
#include <span>

class QScrollBar;

namespace pelor {

struct schematic;
struct symbol_definition;

// The picture itself: paints from the schematic and the view on each paint event.
class canvas_picture : public QWidget {
    Q_OBJECT
  public:
    explicit canvas_picture(QWidget* parent = nullptr);
    void set_source(const schematic* s, std::span<const symbol_definition> table);
    canvas_view& view() { return view_; }
    const canvas_view& view() const { return view_; }
    canvas_options& options() { return options_; }
    double pixels_per_mm() const;
    // The world point under a widget pixel, and back.
    world_point pixel_to_world(QPointF p) const;
    QPointF world_to_pixel(world_point w) const;
    // The cell under the mouse, as the mapping gives it.
    cell_ref current_cell() const { return current_; }

    // Drawn over the schematic, in world units (hover outlines, rubber lines, selections).
    std::function<void(QPainter&)> overlay;
    // Drawn last, in world units: where the simulation found a fault.
    std::function<void(QPainter&)> fault_overlay;

  signals:
    void cell_hovered(pelor::cell_ref cell);
    // Mouse events in world units.
    void pressed(double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void moved(double x, double y, Qt::MouseButtons buttons);
    void released(double x, double y, Qt::MouseButton button);
    void double_clicked(double x, double y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    const schematic* doc_ = nullptr;
    std::span<const symbol_definition> table_;
    canvas_view view_;
    canvas_options options_;
    cell_ref current_;
};

// The canvas with its two scroll bars, laid out as one widget.
class canvas_area : public QWidget {
    Q_OBJECT
  public:
    explicit canvas_area(QWidget* parent = nullptr);
    canvas_picture* picture() const { return picture_; }

    void set_zoom(int zoom);
    int zoom() const { return picture_->view().zoom(); }
    void set_background(const QColor& c);
    void set_grid(bool on);
    void set_terminal_numbers(bool on);
    void set_equipotentials(bool on);
    // "Atteindre le folio" 0..2.
    void go_to_folio(int folio);
    // Arrow keys: 10 units in a direction, or to the end of the range.
    void scroll_by(int dx, int dy);
    QScrollBar* horizontal() const { return h_; }
    QScrollBar* vertical() const { return v_; }

  signals:
    void zoom_applied(int zoom);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void relayout();
    void sync_bars();
    canvas_picture* picture_;
    QScrollBar* h_;
    QScrollBar* v_;
};

} // namespace pelor
