#include "ui/common/panel_mover.h"

#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

namespace pelor {

namespace {
constexpr int handle_kept = 40; // pixels of the handle that stay within the parent
}

panel_mover::panel_mover(QWidget* panel, QWidget* handle)
    : QObject(panel), panel_(panel), handle_(handle) {
    handle_->installEventFilter(this);
    panel_->installEventFilter(this);
    if (QWidget* p = panel_->parentWidget()) p->installEventFilter(this);
}

void panel_mover::keep_inside() {
    if (const QWidget* p = panel_->parentWidget())
        panel_->move(std::clamp(panel_->x(), 0, std::max(0, p->width() - panel_->width())),
                     std::clamp(panel_->y(), 0, std::max(0, p->height() - panel_->height())));
}

bool panel_mover::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched != handle_) {
        keep_inside();
        return false;
    }
    if (watched != handle_) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() != Qt::LeftButton) return false;
        dragging_ = true;
        grab_global_ = e->globalPosition().toPoint();
        grab_pos_ = panel_->pos();
        panel_->raise();
        return true;
    case QEvent::MouseMove:
        if (!dragging_) return false;
        {
            QPoint to = grab_pos_ + e->globalPosition().toPoint() - grab_global_;
            if (const QWidget* p = panel_->parentWidget()) {
                to.setX(std::clamp(to.x(), handle_kept - panel_->width(),
                                   std::max(0, p->width() - handle_kept)));
                to.setY(std::clamp(to.y(), 0, std::max(0, p->height() - handle_->height())));
            }
            panel_->move(to);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (!dragging_) return false;
        dragging_ = false;
        return true;
    default:
        return false;
    }
}

} // namespace pelor
