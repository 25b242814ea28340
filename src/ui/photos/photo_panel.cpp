#include "ui/photos/photo_panel.h"

#include "common/codepage.h"
#include "photos/photo_files.h"
#include "ui/common/panel_mover.h"
#include "ui/common/qt_text.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace pelor {

namespace {
constexpr int message_hide = 655;
constexpr int message_no_photo = 656;
constexpr int message_unreadable = 657;
constexpr int title_height = 20;
constexpr int grip_size = 12;

// The grip: three diagonal strokes at the bottom-right corner.
class size_grip : public QWidget {
  public:
    explicit size_grip(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Image14"));
        setFixedSize(grip_size, grip_size);
        setCursor(Qt::SizeFDiagCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (int k = 3; k <= grip_size; k += 4)
            p.drawLine(grip_size - 1, grip_size - k, grip_size - k, grip_size - 1);
    }
};
} // namespace

photo_panel::photo_panel(const message_table& messages, std::filesystem::path home, QWidget* parent)
    : QFrame(parent), m_(messages), home_(std::move(home)) {
    setObjectName(QStringLiteral("Picture8"));
    setProperty("tag", QStringLiteral("Photos"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("Picture10"));
    title_->setAutoFillBackground(true);
    QPalette tp = title_->palette();
    tp.setColor(QPalette::Window, QColor(0, 0, 128));
    tp.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(tp);
    title_->setContentsMargins(5, 0, 0, 0);
    title_->setCursor(Qt::SizeAllCursor);
    new panel_mover(this, title_);

    corner_ = new QWidget(this);
    corner_->setObjectName(QStringLiteral("Picture11"));
    auto* row = new QHBoxLayout(corner_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    types_ = new QToolButton(corner_);
    types_->setObjectName(QStringLiteral("Command5"));
    types_->setText(QStringLiteral("▾"));
    types_->setToolTip(QStringLiteral("Types de photos"));
    hide_ = new QToolButton(corner_);
    hide_->setObjectName(QStringLiteral("Command4"));
    hide_->setText(QStringLiteral("✕"));
    hide_->setToolTip(qs(m_(message_hide)));
    for (QToolButton* b : {types_, hide_}) {
        b->setAutoRaise(true);
        b->setFixedSize(title_height, title_height);
        b->setStyleSheet(QStringLiteral("color: white;"));
        row->addWidget(b);
    }
    connect(types_, &QToolButton::clicked, this, [this] {
        if (types_menu_) types_menu_->popup(types_->mapToGlobal(QPoint(0, types_->height())));
    });
    connect(hide_, &QToolButton::clicked, this, &photo_panel::hide_requested);

    grip_ = new size_grip(this);
    grip_->installEventFilter(this);
    resize(minimum_panel().expandedTo(QSize(160, 120)));
}

QString photo_panel::title() const {
    return title_->text();
}

QSize photo_panel::minimum_panel() const {
    return QSize(3 * title_height + 30, title_height + 24);
}

void photo_panel::charger_photo(int type) {
    if (isHidden()) return;
    if (type > 0 && type != type_) {
        const bool known = type < static_cast<int>(table_.size());
        title_->setText(known ? qs(trim(table_[static_cast<std::size_t>(type)].description))
                              : QString());
        type_ = type;
    }
    const std::filesystem::path folder = photo_folder(home_, family_);
    const std::filesystem::path file = photo_to_show(folder, type);
    const QString name = qs(file.filename().string()).toUpper();
    if (name.compare(file_, Qt::CaseInsensitive) == 0 && !file_.isEmpty()) return;
    file_ = name;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        image_ = QImage();
        problem_ = qs(m_(message_no_photo)).arg(qpath(folder));
    } else {
        QImageReader reader(qpath(file));
        image_ = reader.read();
        problem_ = image_.isNull() ? qs(m_(message_unreadable)).arg(qpath(file)) : QString();
    }
    take_size_of_picture();
    update();
}

void photo_panel::reload() {
    file_.clear();
    charger_photo(type_);
}

void photo_panel::forget() {
    file_.clear();
}

void photo_panel::take_size_of_picture() {
    QSize s = image_.isNull() ? QSize(220, 90) : image_.size();
    // A photo larger than the window is shown smaller.
    if (const QWidget* p = parentWidget()) {
        const QSize room(std::max(120, p->width() - 20),
                         std::max(80, p->height() - 20 - title_height));
        if (s.width() > room.width() || s.height() > room.height())
            s = s.scaled(room, Qt::KeepAspectRatio);
    }
    resize(QSize(s.width() + 2, s.height() + title_height + 2).expandedTo(minimum_panel()));
}

void photo_panel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    title_->setGeometry(1, 1, width() - 2, title_height);
    corner_->adjustSize();
    corner_->move(width() - 1 - corner_->width(), 1);
    grip_->move(width() - grip_size - 1, height() - grip_size - 1);
    corner_->raise();
    grip_->raise();
}

void photo_panel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect area(1, title_height + 1, width() - 2, height() - title_height - 2);
    if (!image_.isNull()) {
        const QSize s = image_.size().scaled(area.size(), Qt::KeepAspectRatio);
        const QRect target(area.x() + (area.width() - s.width()) / 2,
                           area.y() + (area.height() - s.height()) / 2, s.width(), s.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image_);
    } else if (!problem_.isEmpty()) {
        p.setPen(QColor(120, 0, 0));
        p.drawText(area.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, problem_);
    }
}

// The grip: the panel follows the mouse, never below its smallest size.
bool photo_panel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grip_) return QFrame::eventFilter(watched, event);
    auto* e = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() != Qt::LeftButton) break;
        sizing_ = true;
        grab_global_ = e->globalPosition().toPoint();
        grab_size_ = size();
        raise();
        return true;
    case QEvent::MouseMove:
        if (!sizing_) break;
        {
            const QPoint d = e->globalPosition().toPoint() - grab_global_;
            resize((grab_size_ + QSize(d.x(), d.y())).expandedTo(minimum_panel()));
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (!sizing_) break;
        sizing_ = false;
        return true;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace pelor
