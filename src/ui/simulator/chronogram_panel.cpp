#include "ui/simulator/chronogram_panel.h"

#include "document/session.h"
#include "simulator/chronogram_drawing.h"
#include "ui/common/panel_mover.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"
#include "ui/printing/printer_setup.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace pelor {

namespace {
constexpr int message_title = 650;
constexpr int message_add = 651;
constexpr int message_remove = 652;
constexpr int message_close = 653;
constexpr int message_print_failed = 660;
constexpr double title_mm = 5;    // the title bar over the rows above trace 1
constexpr double edge_mm = 2;     // the widening pointer this close to the right edge
constexpr double minimum_mm = 40; // names and some trace
enum command { command_add, command_change, command_remove };

// The title bar: a caption on a dark band; the panel moves by it.
class title_bar : public QWidget {
  public:
    title_bar(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
        setObjectName(QStringLiteral("Picture5"));
        setCursor(Qt::SizeAllCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 128));
        p.setPen(Qt::white);
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(std::max(9, height() - 7));
        p.setFont(f);
        p.drawText(rect().adjusted(4, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
    }

  private:
    QString caption_;
};
} // namespace

chronogram_panel::chronogram_panel(const message_table& messages, user_prompt& prompt,
                                   QWidget* parent)
    : QFrame(parent), m_(messages), prompt_(prompt) {
    setObjectName(QStringLiteral("Picture2"));
    setProperty("tag", QStringLiteral("listevisu"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);

    title_ = new title_bar(qs(m_(message_title)), this);
    new panel_mover(this, title_);
    close_ = new QToolButton(title_);
    close_->setObjectName(QStringLiteral("Command3"));
    close_->setText(QStringLiteral("✕"));
    close_->setAutoRaise(true);
    close_->setCursor(Qt::ArrowCursor);
    close_->setToolTip(qs(m_(message_close)));
    close_->setStyleSheet(QStringLiteral("color: white;"));
    connect(close_, &QToolButton::clicked, this, &chronogram_panel::close_requested);

    buttons_ = new QWidget(this);
    buttons_->setObjectName(QStringLiteral("Picture4"));
    buttons_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(3);
    print_ = new QPushButton(QStringLiteral("Imprimer"), buttons_);
    print_->setObjectName(QStringLiteral("Command6"));
    add_ = new QPushButton(QStringLiteral("+"), buttons_);
    add_->setObjectName(QStringLiteral("Command2(0)"));
    add_->setToolTip(qs(m_(message_add)));
    remove_ = new QPushButton(QStringLiteral("−"), buttons_);
    remove_->setObjectName(QStringLiteral("Command2(1)"));
    remove_->setToolTip(qs(m_(message_remove)));
    for (QPushButton* b : {add_, remove_})
        b->setFixedWidth(b->sizeHint().height() + 4);
    pause_ = new QCheckBox(QStringLiteral("Pause"), buttons_);
    pause_->setObjectName(QStringLiteral("Check1"));
    row->addWidget(print_);
    row->addWidget(add_);
    row->addWidget(remove_);
    row->addSpacing(6);
    row->addWidget(pause_);
    row->addStretch(1);
    connect(print_, &QPushButton::clicked, this, &chronogram_panel::print);
    connect(add_, &QPushButton::clicked, this,
            [this] { add_trace(add_->mapToGlobal(QPoint(0, add_->height()))); });
    connect(remove_, &QPushButton::clicked, this, &chronogram_panel::remove_trace);
    // The pause only freezes the traces; the focus goes back to the panel.
    connect(pause_, &QCheckBox::clicked, this, [this] { setFocus(); });
    texteinit();
}

void chronogram_panel::attach(const schematic* s, std::span<const symbol_definition> symbols) {
    doc_ = s;
    symbols_ = symbols;
}

double chronogram_panel::pixels_per_mm() const {
    return logicalDpiX() / 25.4;
}

double chronogram_panel::width_mm() const {
    return width_mm_;
}

void chronogram_panel::set_width_mm(double w) {
    double most = 1000;
    if (const QWidget* p = parentWidget())
        most = std::max(minimum_mm, p->width() / pixels_per_mm());
    width_mm_ = std::clamp(std::isfinite(w) ? w : minimum_mm, minimum_mm, most);
    lay_out();
    update();
}

bool chronogram_panel::paused() const {
    return pause_->isChecked();
}

void chronogram_panel::set_paused(bool on) {
    pause_->setChecked(on);
}

void chronogram_panel::fill() {
    if (doc_) model_.fill(*doc_, symbols_);
}

void chronogram_panel::texteinit() {
    model_.restart();
    selected_ = std::min(selected_, model_.used());
    lay_out();
    update();
}

void chronogram_panel::lay_out() {
    const double ppm = pixels_per_mm();
    const int bar = std::max(static_cast<int>(std::lround(5 * ppm)), buttons_->sizeHint().height());
    const int traces = static_cast<int>(std::lround((model_.height() - 5) * ppm));
    resize(static_cast<int>(std::lround(width_mm_ * ppm)), traces + bar);
}

void chronogram_panel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const int title = static_cast<int>(std::lround(title_mm * pixels_per_mm()));
    title_->setGeometry(0, 0, width(), title);
    close_->setGeometry(width() - title, 0, title, title);
    const int bar =
        std::max(static_cast<int>(std::lround(5 * pixels_per_mm())), buttons_->sizeHint().height());
    buttons_->setGeometry(0, height() - bar, width(), bar);
}

void chronogram_panel::take_sample() {
    if (!doc_ || paused()) return;
    model_.sample(*doc_, width_mm_);
    update();
}

void chronogram_panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setTransform(QtSurface::world_transform(0, 0, pixels_per_mm()));
    QtSurface s(p);
    draw_chronogram(s, model_, {width_mm_, false, hover_ ? hover_ : selected_, chrono_background});
}

QPointF chronogram_panel::to_mm(const QPoint& p) const {
    return QPointF(p) / pixels_per_mm();
}

bool chronogram_panel::near_right_edge(double x_mm) const {
    return x_mm >= width_mm_ - edge_mm;
}

void chronogram_panel::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = to_mm(event->position().toPoint());
    if (widening_) {
        set_width_mm(at.x());
        return;
    }
    if (near_right_edge(at.x())) {
        setCursor(Qt::SizeHorCursor);
        return;
    }
    unsetCursor();
    // Over the names: the one under the mouse in red, and the hint.
    const int slot = at.x() < chrono_trace_left ? model_.slot_at(at.y()) : 0;
    if (slot != hover_) {
        hover_ = slot;
        update();
    }
    if (slot)
        QToolTip::showText(event->globalPosition().toPoint(), QStringLiteral("Modifier"), this);
    else
        QToolTip::hideText();
}

void chronogram_panel::leaveEvent(QEvent* event) {
    QFrame::leaveEvent(event);
    if (hover_) {
        hover_ = 0;
        update();
    }
}

void chronogram_panel::mousePressEvent(QMouseEvent* event) {
    const QPointF at = to_mm(event->position().toPoint());
    if (event->button() == Qt::LeftButton && near_right_edge(at.x())) {
        widening_ = true;
        return;
    }
    const int slot = at.x() < chrono_trace_left ? model_.slot_at(at.y()) : 0;
    if (slot) open_menu(slot, event->globalPosition().toPoint());
}

void chronogram_panel::mouseReleaseEvent(QMouseEvent* event) {
    if (widening_) {
        widening_ = false;
        set_width_mm(to_mm(event->position().toPoint()).x());
    }
}

// ---- the menu "Liste visu" -------------------------------------------------------------------

QMenu* chronogram_panel::build_menu(bool with_add_and_remove) {
    if (menu_) {
        // Deleted later: it may be closing; meanwhile it goes by no name.
        menu_->setObjectName(QString());
        menu_->deleteLater();
    }
    auto* m = new QMenu(QStringLiteral("Liste visu"), this);
    m->setObjectName(QStringLiteral("Liste_visu"));
    m->setAttribute(Qt::WA_DeleteOnClose);
    menu_ = m;
    const auto& candidates = model_.candidates();
    const trace& chosen = model_.slot_table()[std::clamp(selected_, 0, max_traces)];
    const QString chosen_name = chosen.empty() ? QString() : qs(trace_caption(chosen));
    // Entries of traces shown are ticked and disabled, the selected trace's entry is not.
    auto fill_list = [&](QMenu* list, const char* key, int what) {
        for (int c = 0; c < static_cast<int>(candidates.size()); ++c) {
            QAction* a =
                list->addAction(qs(trace_caption(candidates[static_cast<std::size_t>(c)])));
            a->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(key)).arg(c + 1));
            const bool ticked = model_.shown(c, selected_);
            a->setCheckable(true);
            a->setChecked(ticked);
            a->setEnabled(!ticked);
            connect(a, &QAction::triggered, this, [this, what, c] { apply(what, c); });
        }
    };
    if (with_add_and_remove) {
        QMenu* add = m->addMenu(QStringLiteral("Ajouter"));
        add->setObjectName(QStringLiteral("listajout"));
        fill_list(add, "listajoutx", command_add);
        add->menuAction()->setEnabled(model_.used() < max_traces);
    }
    QMenu* change = m->addMenu(QStringLiteral("Modifier  : ") + chosen_name);
    change->setObjectName(QStringLiteral("listcomp"));
    fill_list(change, "listcompx", command_change);
    if (with_add_and_remove) {
        QAction* remove = m->addAction(QStringLiteral("Supprimer : ") + chosen_name);
        remove->setObjectName(QStringLiteral("listsupp"));
        remove->setEnabled(model_.used() >= 2);
        connect(remove, &QAction::triggered, this, [this] { apply(command_remove, -1); });
    }
    return m;
}

QMenu* chronogram_panel::open_menu(int slot, const QPoint& global) {
    if (!model_.filled() || slot < 1 || slot > model_.used()) return nullptr;
    selected_ = slot;
    update();
    QMenu* m = build_menu(true);
    m->popup(global);
    return m;
}

QMenu* chronogram_panel::add_trace(const QPoint& global) {
    const int slot = model_.next_slot();
    if (!model_.filled() || slot == 0) return nullptr;
    selected_ = slot;
    // Only the list of candidates: the one chosen fills the new slot.
    QMenu* m = build_menu(false);
    QMenu* list = m->findChild<QMenu*>(QStringLiteral("listcomp"));
    list->setAttribute(Qt::WA_DeleteOnClose);
    connect(list, &QMenu::aboutToHide, m, [m] { m->close(); });
    list->popup(global);
    return list;
}

void chronogram_panel::remove_trace() {
    if (model_.remove_last()) texteinit();
}

void chronogram_panel::apply(int command, int candidate) {
    if (!model_.filled()) return;
    bool changed = false;
    switch (command) {
    case command_add:
        changed = model_.insert(selected_, candidate);
        break;
    case command_change:
        changed = model_.replace(selected_, candidate);
        break;
    default:
        changed = model_.remove(selected_);
        break;
    }
    if (changed) texteinit();
}

// ---- printing ------------------------------------------------------------------------------

void chronogram_panel::print() {
    QPrinter printer(QPrinter::HighResolution);
    if (!print_dialog(this)(printer)) return;
    print_to(printer);
}

void chronogram_panel::print_to(QPrinter& printer) const {
    QPainter p;
    if (!printer_has_target(printer) || !p.begin(&printer)) {
        prompt_.inform(m_(message_print_failed), prompt_icon::warning, application_title);
        return;
    }
    const double ppm = printer.resolution() / 25.4;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setTransform(QtSurface::world_transform(0, 0, ppm));
    QtSurface s(p, printer.resolution() / 96.0);
    draw_chronogram(s, model_, {width_mm_, true, 0, std::nullopt});
    p.end();
}

} // namespace pelor
