#include "ui/printing/nomenclature_view.h"

#include "ui/common/qt_text.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPen>

namespace pelor {

namespace {
// How much the list grows when pressed, and the height below which it lies on the status
// line, in millimetres of the screen.
constexpr double grown_mm = 25, low_mm = 25, shown_mm = 10;
constexpr double circle_radius = 5;
} // namespace

nomenclature_view::nomenclature_view(QListWidget* list, QLabel* status, schematic& doc,
                                     const std::vector<symbol_definition>& table,
                                     const message_table& messages, hooks h)
    : QObject(list), list_(list), status_(status), doc_(doc), table_(table), messages_(messages),
      hooks_(std::move(h)) {
    // The model keeps the order; the widget shows it as it is.
    list_->setSortingEnabled(false);
    list_->setMouseTracking(true);
    list_->viewport()->setMouseTracking(true);
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
    normal_height_ = list_->height();
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { edit_description(); });
}

void nomenclature_view::fill_widget() {
    const int selected = list_->currentRow();
    const QString selected_text = selected >= 0 ? list_->item(selected)->text() : QString();
    list_->clear();
    for (const std::string& item : model_.items())
        list_->addItem(qs(item));
    // The item that was chosen stays chosen.
    if (!selected_text.isEmpty()) {
        const QString head = selected_text.left(5);
        for (int i = 0; i < list_->count(); ++i)
            if (list_->item(i)->text().left(5) == head) list_->setCurrentRow(i);
    }
}

void nomenclature_view::refresh(bool full) {
    const bool simulating = hooks_.simulating && hooks_.simulating();
    if (model_.refresh(doc_, table_, messages_, full, simulating) ||
        list_->count() != static_cast<int>(model_.items().size()))
        fill_widget();
}

void nomenclature_view::reset() {
    model_.reset();
    circles_.clear();
    list_->clear();
}

void nomenclature_view::paint_circles(QPainter& p) const {
    if (circles_.empty()) return;
    p.save();
    QPen pen(QColor(255, 0, 0));
    pen.setCosmetic(true);
    pen.setWidth(2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (const world_point& c : circles_)
        p.drawEllipse(QPointF(c.x, c.y), circle_radius, circle_radius);
    p.restore();
}

void nomenclature_view::pressed() {
    const double mm = list_->logicalDpiY() / 25.4;
    if (list_->height() < low_mm * mm) {
        normal_height_ = list_->height();
        list_->setFixedHeight(static_cast<int>(list_->height() + grown_mm * mm));
    }
    circles_.clear();
    if (list_->height() > shown_mm * mm) {
        const QListWidgetItem* item = list_->currentItem();
        const std::string name = item ? item_name(ss(item->text())) : std::string();
        if (!name.empty())
            for (const cell_ref& c : cells_bearing(doc_, name))
                circles_.push_back(cell_to_world(c));
    }
    if (hooks_.canvas_refresh) hooks_.canvas_refresh();
}

void nomenclature_view::focus_lost() {
    if (normal_height_ > 0 && list_->height() != normal_height_)
        list_->setFixedHeight(normal_height_);
    circles_.clear();
    if (hooks_.canvas_refresh) hooks_.canvas_refresh();
}

void nomenclature_view::edit_description() {
    if (hooks_.simulating && hooks_.simulating()) return;
    const QListWidgetItem* item = list_->currentItem();
    if (!item) return;
    const std::string name = item_name(ss(item->text()));
    if (name.empty() || !hooks_.ask_text) return;
    const QString prompt = QStringLiteral("\n") + qs(messages_.message(276)) +
                           QStringLiteral("\n\n") + qs(messages_.message(277) + name);
    QString answer = qs(description_of(doc_, name));
    if (!hooks_.ask_text(qs(messages_.message(259)), prompt, answer)) return;
    if (set_description(doc_, name, ss(answer))) refresh(false);
}

bool nomenclature_view::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == list_->viewport()) {
            const QString text = qs(messages_.message(259));
            if (status_ && status_->text() != text) status_->setText(text);
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == list_->viewport())
            // The item under the mouse becomes current first.
            QMetaObject::invokeMethod(
                this, [this] { pressed(); }, Qt::QueuedConnection);
        break;
    case QEvent::FocusOut:
        if (watched == list_) focus_lost();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pelor
