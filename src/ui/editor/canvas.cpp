#include "ui/editor/canvas.h"

#include "document/schematic.h"
#include "ui/common/qt_surface.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace pelor {

canvas_picture::canvas_picture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image2"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 80);
}

void canvas_picture::set_source(const schematic* s, std::span<const symbol_definition> table) {
    doc_ = s;
    table_ = table;
    update();
}

double canvas_picture::pixels_per_mm() const {
    return logicalDpiX() / 25.4;
}

world_point canvas_picture::pixel_to_world(QPointF p) const {
    const double ppu = pixels_per_mm() * view_.scale();
    return {view_.left() + p.x() / ppu, view_.top() + p.y() / ppu};
}

QPointF canvas_picture::world_to_pixel(world_point w) const {
    const double ppu = pixels_per_mm() * view_.scale();
    return {(w.x - view_.left()) * ppu, (w.y - view_.top()) * ppu};
}

void canvas_picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!doc_) {
        p.fillRect(rect(), options_.background);
        return;
    }
    paint_schematic(p, *doc_, table_, view_, options_, pixels_per_mm());
    for (const auto* draw : {&overlay, &fault_overlay}) {
        if (!*draw) continue;
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setTransform(
            QtSurface::world_transform(view_.left(), view_.top(), pixels_per_mm() * view_.scale()));
        (*draw)(p);
        p.restore();
    }
}

void canvas_picture::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const world_point w = pixel_to_world(event->position());
    emit pressed(w.x, w.y, event->button(), event->modifiers());
}

void canvas_picture::mouseReleaseEvent(QMouseEvent* event) {
    const world_point w = pixel_to_world(event->position());
    emit released(w.x, w.y, event->button());
}

void canvas_picture::mouseDoubleClickEvent(QMouseEvent* event) {
    const world_point w = pixel_to_world(event->position());
    emit double_clicked(w.x, w.y);
}

void canvas_picture::mouseMoveEvent(QMouseEvent* event) {
    const world_point w = pixel_to_world(event->position());
    const cell_ref c = world_to_cell(w.x, w.y, current_.folio);
    if (!(c == current_)) {
        current_ = c;
        emit cell_hovered(c);
    }
    emit moved(w.x, w.y, event->buttons());
}

canvas_area::canvas_area(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    picture_ = new canvas_picture(this);
    h_ = new QScrollBar(Qt::Horizontal, this);
    h_->setObjectName(QStringLiteral("DéfilementH1"));
    v_ = new QScrollBar(Qt::Vertical, this);
    v_->setObjectName(QStringLiteral("DéfilementV1"));
    for (QScrollBar* b : {h_, v_}) {
        b->setSingleStep(10);
        b->setPageStep(10);
    }
    grid->addWidget(picture_, 0, 0);
    grid->addWidget(v_, 0, 1);
    grid->addWidget(h_, 1, 0);
    connect(h_, &QScrollBar::valueChanged, this, [this](int value) {
        const bool changed = picture_->view().set_h(value);
        if (h_->value() != picture_->view().h_value()) h_->setValue(picture_->view().h_value());
        if (changed) picture_->update();
    });
    connect(v_, &QScrollBar::valueChanged, this, [this](int value) {
        const bool changed = picture_->view().set_v(value);
        if (v_->value() != picture_->view().v_value()) v_->setValue(picture_->view().v_value());
        if (changed) picture_->update();
    });
}

void canvas_area::sync_bars() {
    const canvas_view& v = picture_->view();
    const QSignalBlocker bh(h_), bv(v_);
    h_->setRange(0, v.h_max());
    h_->setValue(v.h_value());
    v_->setRange(0, v.v_max());
    v_->setValue(v.v_value());
    v_->setVisible(v.v_max() > 0 || true);
}

void canvas_area::relayout() {
    const double ppm = picture_->pixels_per_mm();
    picture_->view().set_geometry(picture_->width() / ppm, picture_->height() / ppm,
                                  picture_->view().zoom());
    picture_->options().zoom = picture_->view().zoom();
    sync_bars();
    picture_->update();
}

void canvas_area::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void canvas_area::set_zoom(int zoom) {
    const double ppm = picture_->pixels_per_mm();
    picture_->view().set_geometry(picture_->width() / ppm, picture_->height() / ppm, zoom);
    picture_->options().zoom = picture_->view().zoom();
    sync_bars();
    picture_->update();
    emit zoom_applied(picture_->view().zoom());
}

void canvas_area::set_background(const QColor& c) {
    picture_->options().background = c;
    picture_->update();
}

void canvas_area::set_grid(bool on) {
    picture_->options().grid = on;
    picture_->update();
}

void canvas_area::set_terminal_numbers(bool on) {
    picture_->options().terminal_numbers = on;
    picture_->update();
}

void canvas_area::set_equipotentials(bool on) {
    picture_->options().equipotentials = on;
    picture_->update();
}

void canvas_area::go_to_folio(int folio) {
    h_->setValue(picture_->view().folio_scroll_value(folio));
}

void canvas_area::scroll_by(int dx, int dy) {
    picture_->setFocus();
    if (dx) h_->setValue(std::clamp(h_->value() + dx, h_->minimum(), h_->maximum()));
    if (dy) v_->setValue(std::clamp(v_->value() + dy, v_->minimum(), v_->maximum()));
}

} // namespace pelor
