#pragma once
// `Image1`: glyphor's drawing area, a white square of 10 x 10 units. It paints the editor's
// state and hands the mouse to the editor in drawing-area units.

#include "symbol_editor/text_measure.h"
#include "ui/common/qt_surface.h"

#include <QPainter>
#include <QWidget>

namespace pelor {

class symbol_editor;

class drawing_area : public QWidget {
    Q_OBJECT
  public:
    drawing_area(symbol_editor& editor, QWidget* parent = nullptr);

    // Widget pixels <-> drawing-area units.
    QPointF to_area(const QPointF& pixel) const;
    QPointF to_pixel(double x, double y) const;
    // The metrics of the texts as this area draws them.
    const text_measure& measure() const { return measure_; }

  signals:
    // After a mouse action: the state may have changed.
    void edited();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    symbol_editor& editor_;
    // Measuring needs the surface's fonts only: the painter is never begun.
    QPainter idle_painter_;
    QtSurface measure_surface_{idle_painter_};
    surface_text_measure measure_{measure_surface_};
};

} // namespace pelor
