#include "ui/simulator/pressure_panel.h"

#include "simulator/simulation.h"

#include <QGridLayout>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelor {

namespace {
constexpr int message_help = 255;
constexpr int message_help_title = 256;
} // namespace

// A manometer: a dial from 0 to 100 over 240 degrees, a needle and the value printed in its
// top-left corner (nothing printed and the needle at rest off a sensor).
class pressure_dial : public QWidget {
  public:
    explicit pressure_dial(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("manometre"));
        setFixedSize(74, 74);
    }
    void set(const QString& text, int value) {
        text_ = text;
        value_ = value;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(width() / 2.0, height() / 2.0 + 4);
        const double r = std::min(width(), height()) / 2.0 - 6;
        p.setPen(QPen(QColor(70, 70, 70), 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(c, r, r);
        // Angles in degrees, counter-clockwise from the x axis: 0 at 210°, 100 at -30°.
        auto angle_of = [](double v) {
            return (210.0 - 240.0 * v / pressure_panel::maximum) * std::numbers::pi / 180.0;
        };
        auto at = [&](double v, double radius) {
            const double a = angle_of(v);
            return QPointF(c.x() + radius * std::cos(a), c.y() - radius * std::sin(a));
        };
        QFont f = font();
        f.setPointSizeF(5.5);
        p.setFont(f);
        const QFontMetricsF fm(f);
        for (int v = 0; v <= pressure_panel::maximum; v += 10) {
            const bool major = v % 50 == 0;
            p.setPen(QPen(QColor(60, 60, 60), major ? 1.3 : 0.7));
            p.drawLine(at(v, r - (major ? 6 : 3.5)), at(v, r - 1));
            if (major) {
                const QString n = QString::number(v);
                const QPointF q = at(v, r - 12);
                p.drawText(
                    QPointF(q.x() - fm.horizontalAdvance(n) / 2, q.y() + fm.ascent() / 2 - 1), n);
            }
        }
        if (!text_.isEmpty()) {
            p.setPen(QPen(QColor(200, 20, 20), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c, at(std::clamp(value_, 0, pressure_panel::maximum), r - 5));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 70, 70));
        p.drawEllipse(c, 2.5, 2.5);
        QFont big = font();
        big.setBold(true);
        p.setFont(big);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, width(), QFontMetricsF(big).height()), Qt::AlignLeft | Qt::AlignTop,
                   text_);
    }

  private:
    QString text_;
    int value_ = 0;
};

pressure_panel::pressure_panel(const message_table& messages, user_prompt& prompt, QWidget* parent)
    : floating_panel(messages, prompt, message_help, message_help_title, "pression", parent) {
    setObjectName(QStringLiteral("Image8"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    dial_ = new pressure_dial(this);
    grid->addWidget(dial_, 0, 0, 2, 1);
    grid->addWidget(help_button(), 0, 1, Qt::AlignHCenter | Qt::AlignTop);
    slider_ = new QSlider(Qt::Vertical, this);
    slider_->setObjectName(QStringLiteral("DéfilementV4"));
    slider_->setRange(minimum, maximum);
    slider_->setSingleStep(1);
    slider_->setPageStep(10);
    slider_->setCursor(Qt::ArrowCursor);
    slider_->setFixedHeight(56);
    grid->addWidget(slider_, 1, 1, Qt::AlignHCenter);
    connect(slider_, &QSlider::valueChanged, this, &pressure_panel::slider_moved);
    show_values();
}

void pressure_panel::attach(simulator* sim, std::span<const symbol_definition> symbols) {
    sim_ = sim;
    symbols_ = symbols;
    if (!sim_) folio_ = column_ = row_ = -1;
    show_values();
}

int pressure_panel::sensor_instance() const {
    if (!sim_ || folio_ < 0 || folio_ >= folio_count || column_ < 0 || column_ >= grid_columns ||
        row_ < 0 || row_ >= grid_rows)
        return 0;
    const cell& x = sim_->tables().at(folio_, column_, row_);
    if (x.symbol < 0 || x.symbol >= static_cast<int>(symbols_.size()) || x.instance <= 0 ||
        x.instance > max_instance)
        return 0;
    return is_pressure_sensor(symbols_[x.symbol]) ? x.instance : 0;
}

bool pressure_panel::on_sensor() const {
    return sensor_instance() > 0;
}

QString pressure_panel::value_text() const {
    const int i = sensor_instance();
    return i > 0 ? QString::number(sim_->pressure(i)) : QString();
}

void pressure_panel::show_for(int folio, int column, int row) {
    folio_ = folio;
    column_ = column;
    row_ = row;
    if (const int i = sensor_instance()) {
        syncing_ = true;
        slider_->setValue(sim_->pressure(i));
        syncing_ = false;
    }
    apply(slider_->value());
}

void pressure_panel::slider_moved(int p) {
    if (syncing_) {
        show_values();
        return;
    }
    apply(p);
}

void pressure_panel::apply(int p) {
    if (sim_ && folio_ >= 0) sim_->set_pressure(folio_, column_, row_, p);
    show_values();
    if (sim_) emit changed();
}

void pressure_panel::show_values() {
    const int i = sensor_instance();
    dial_->set(value_text(), i > 0 ? sim_->pressure(i) : 0);
}

} // namespace pelor
