#include "ui/simulator/floating_panel.h"

#include "ui/common/qt_text.h"

#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>

namespace pelor {

floating_panel::floating_panel(const message_table& messages, user_prompt& prompt, int help,
                               int help_title, const char* tag, QWidget* parent)
    : QFrame(parent), m_(messages), prompt_(prompt), help_message_(help), help_title_(help_title) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setProperty("tag", QString::fromUtf8(tag));
    setCursor(Qt::OpenHandCursor);
    help_ = new QToolButton(this);
    help_->setObjectName(QStringLiteral("Image5"));
    help_->setText(QStringLiteral("?"));
    help_->setToolTip(qs(m_(help_title_)));
    help_->setCursor(Qt::ArrowCursor);
    help_->setAutoRaise(true);
    help_->setFixedSize(18, 18);
    connect(help_, &QToolButton::clicked, this, &floating_panel::show_help);
}

void floating_panel::show_help() {
    prompt_.inform(m_(help_message_), prompt_icon::information, m_(help_title_));
}

void floating_panel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    moved_ = false;
    grab_global_ = event->globalPosition().toPoint();
    grab_pos_ = pos();
    raise();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void floating_panel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // Global positions: the panel moves under the mouse while it is dragged.
    QPoint to = grab_pos_ + event->globalPosition().toPoint() - grab_global_;
    // The panel stays within its parent so that it can always be taken back.
    if (const QWidget* p = parentWidget()) {
        to.setX(std::clamp(to.x(), 0, std::max(0, p->width() - width())));
        to.setY(std::clamp(to.y(), 0, std::max(0, p->height() - height())));
    }
    if (to != pos()) {
        move(to);
        moved_ = true;
    }
    event->accept();
}

void floating_panel::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
    event->accept();
    if (moved_) emit dragged();
}

} // namespace pelor
