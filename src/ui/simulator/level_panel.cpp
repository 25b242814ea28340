#include "ui/simulator/level_panel.h"

#include "simulator/simulation.h"

#include <QGridLayout>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

namespace pelor {

namespace {
constexpr int message_help = 827;
constexpr int message_help_title = 828;
constexpr int message_tank = 823; // "Cuve "
} // namespace

// A tank cut open: its water at the level, the two set points of the switch under the
// panel as dashed marks, the tank's number and level printed at the top.
class tank_view : public QWidget {
  public:
    explicit tank_view(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("cuve"));
        setFixedSize(100, 92);
    }
    void set(const QString& title, int level, int low, int high) {
        title_ = title;
        level_ = level;
        low_ = low;
        high_ = high;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont f = font();
        p.setFont(f);
        const double top_text = QFontMetricsF(f).height();
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, width(), top_text), Qt::AlignHCenter | Qt::AlignTop, title_);
        const QRectF tank(10, top_text + 4, width() - 20, height() - top_text - 8);
        auto y_of = [&](int percent) { return tank.bottom() - tank.height() * percent / 100.0; };
        if (level_ >= 0) {
            QLinearGradient water(tank.topLeft(), tank.topRight());
            water.setColorAt(0, QColor(40, 110, 200));
            water.setColorAt(0.5, QColor(110, 170, 235));
            water.setColorAt(1, QColor(40, 110, 200));
            p.setPen(Qt::NoPen);
            p.setBrush(water);
            p.drawRect(
                QRectF(tank.left(), y_of(level_), tank.width(), tank.bottom() - y_of(level_)));
        }
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.setBrush(Qt::NoBrush);
        // Open at the top: two walls and a floor.
        p.drawLine(tank.topLeft(), tank.bottomLeft());
        p.drawLine(tank.bottomLeft(), tank.bottomRight());
        p.drawLine(tank.bottomRight(), tank.topRight());
        QFont small = font();
        small.setPointSizeF(6);
        p.setFont(small);
        for (const auto& [v, mark] :
             {std::pair{high_, QStringLiteral("H")}, std::pair{low_, QStringLiteral("B")}}) {
            if (v < 0) continue;
            p.setPen(QPen(QColor(200, 30, 30), 1, Qt::DashLine));
            p.drawLine(QPointF(tank.left() - 6, y_of(v)), QPointF(tank.right(), y_of(v)));
            p.setPen(QColor(200, 30, 30));
            p.drawText(QRectF(0, y_of(v) - 8, 9, 8), Qt::AlignLeft | Qt::AlignBottom, mark);
        }
    }

  private:
    QString title_;
    int level_ = -1, low_ = -1, high_ = -1;
};

level_panel::level_panel(const message_table& messages, user_prompt& prompt, QWidget* parent)
    : floating_panel(messages, prompt, message_help, message_help_title, "niveau", parent) {
    setObjectName(QStringLiteral("panneau_niveau"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    view_ = new tank_view(this);
    grid->addWidget(view_, 0, 0, 2, 1);
    grid->addWidget(help_button(), 0, 1, Qt::AlignHCenter | Qt::AlignTop);
    slider_ = new QSlider(Qt::Vertical, this);
    slider_->setObjectName(QStringLiteral("curseur_niveau"));
    slider_->setRange(0, 100);
    slider_->setSingleStep(1);
    slider_->setPageStep(10);
    slider_->setCursor(Qt::ArrowCursor);
    slider_->setFixedHeight(70);
    grid->addWidget(slider_, 1, 1, Qt::AlignHCenter);
    connect(slider_, &QSlider::valueChanged, this, &level_panel::slider_moved);
    show_values();
}

void level_panel::attach(simulator* sim, std::span<const symbol_definition> symbols) {
    sim_ = sim;
    symbols_ = symbols;
    if (!sim_) tank_ = 0;
    show_values();
}

void level_panel::show_for(int folio, int column, int row) {
    if (!sim_) return;
    const int tank = sim_->tank_of_cell(folio, column, row);
    if (tank == 0) return;
    tank_ = tank;
    const cell& x = sim_->tables().at(folio, column, row);
    const int n = -x.preset % 10000;
    low_ = n % 100;
    high_ = std::max(n / 100, low_);
    syncing_ = true;
    slider_->setValue(sim_->level(tank_));
    syncing_ = false;
    show_values();
}

void level_panel::slider_moved(int v) {
    if (syncing_ || !sim_ || tank_ == 0) {
        show_values();
        return;
    }
    sim_->set_level(tank_, v);
    show_values();
    emit changed();
}

void level_panel::show_values() {
    if (!sim_ || tank_ == 0) {
        view_->set(QString(), -1, -1, -1);
        return;
    }
    const int v = sim_->level(tank_);
    view_->set(QString::fromStdString(m_.message(message_tank)) + QString::number(tank_) +
                   QStringLiteral(" : %1 %").arg(v),
               v, low_, high_);
}

} // namespace pelor
