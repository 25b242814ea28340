#include "ui/symbol_editor/drawing_area.h"

#include "symbol_editor/edit_area.h"
#include "symbol_editor/symbol_editor.h"

#include <QMouseEvent>

namespace pelor {

drawing_area::drawing_area(symbol_editor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("Image1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

QPointF drawing_area::to_area(const QPointF& pixel) const {
    return {pixel.x() * 10.0 / std::max(1, width()), pixel.y() * 10.0 / std::max(1, height())};
}

QPointF drawing_area::to_pixel(double x, double y) const {
    return {x * width() / 10.0, y * height() / 10.0};
}

void drawing_area::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setWorldTransform(QTransform::fromScale(width() / 10.0, height() / 10.0));
    QtSurface surface(p);
    draw_edit_area(surface, editor_);
}

void drawing_area::mousePressEvent(QMouseEvent* event) {
    const QPointF a = to_area(event->position());
    editor_.pointer_down(a.x(), a.y());
    emit edited();
}

void drawing_area::mouseMoveEvent(QMouseEvent* event) {
    const bool left = event->buttons() & Qt::LeftButton;
    if (!left || editor_.click_phase() == 0) return;
    const QPointF a = to_area(event->position());
    editor_.pointer_move(a.x(), a.y(), left);
    emit edited();
}

void drawing_area::mouseReleaseEvent(QMouseEvent*) {
    editor_.pointer_up();
    emit edited();
}

} // namespace pelor
