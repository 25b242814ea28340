#include "ui/simulator/temperature_panel.h"

#include "simulator/simulation.h"
#include "ui/common/qt_text.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

namespace pelor {

namespace {
constexpr int message_title = 303; // "Température"
constexpr int message_zone = 300;  // "Zone "
constexpr int message_help = 253;
constexpr int message_help_title = 254;
} // namespace

// A thermometer drawn from a temperature: a scale every 10° from -20 to 60, a glass tube and
// a red column from the bulb up to the temperature.
class thermometer : public QWidget {
  public:
    explicit thermometer(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("thermometre"));
        setFixedWidth(46);
        setMinimumHeight(130);
    }
    void set_value(int t) {
        if (t == value_) return;
        value_ = t;
        update();
    }
    int value() const { return value_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double bulb = 9;                         // bulb radius
        const double tube = 3.5;                       // half width of the tube
        const double cx = width() - 14;                // tube axis
        const double top = 8;                          // the 60° mark
        const double bottom = height() - 2 * bulb - 6; // the -20° mark
        auto y_of = [&](double t) {
            return bottom - (t - temperature_panel::minimum) * (bottom - top) /
                                (temperature_panel::maximum - temperature_panel::minimum);
        };
        // Scale: a tick every 5°, a number every 10°.
        QFont f = font();
        f.setPointSizeF(6.5);
        p.setFont(f);
        const QFontMetricsF fm(f);
        for (int t = temperature_panel::minimum; t <= temperature_panel::maximum; t += 5) {
            const double y = y_of(t);
            const bool major = t % 10 == 0;
            p.setPen(QPen(QColor(60, 60, 60), major ? 1.0 : 0.6));
            p.drawLine(QPointF(cx - tube - (major ? 6 : 3), y), QPointF(cx - tube - 1, y));
            if (major) {
                const QString n = QString::number(t);
                p.drawText(
                    QPointF(cx - tube - 8 - fm.horizontalAdvance(n), y + fm.ascent() / 2 - 1), n);
            }
        }
        // Glass: tube and bulb.
        const QRectF tube_rect(cx - tube, top - 4, 2 * tube, height() - top);
        const QRectF bulb_rect(cx - bulb, height() - 2 * bulb - 3, 2 * bulb, 2 * bulb);
        QPainterPath glass;
        glass.addRoundedRect(tube_rect, tube, tube);
        glass.addEllipse(bulb_rect);
        glass.setFillRule(Qt::WindingFill);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(glass.simplified());
        // Mercury: from the bulb up to the temperature.
        const QColor red(210, 30, 30);
        p.setBrush(red);
        const double level =
            y_of(std::clamp(value_, temperature_panel::minimum, temperature_panel::maximum));
        p.drawRect(QRectF(cx - tube + 1.5, level, 2 * tube - 3, bulb_rect.top() + 3 - level));
        p.drawEllipse(bulb_rect.adjusted(2.5, 2.5, -2.5, -2.5));
        p.setPen(QPen(QColor(90, 90, 90), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(glass.simplified());
    }

  private:
    int value_ = 0;
};

temperature_panel::temperature_panel(const message_table& messages, user_prompt& prompt,
                                     QWidget* parent)
    : floating_panel(messages, prompt, message_help, message_help_title, "tempé", parent) {
    setObjectName(QStringLiteral("Image3"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 4, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    auto* title = new QLabel(qs(m_(message_title)), this);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 4);
    grid->addWidget(help_button(), 0, 4, Qt::AlignRight | Qt::AlignTop);

    auto* zone_header = new QLabel(qs(m_(message_zone)).trimmed(), this);
    grid->addWidget(zone_header, 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);

    auto* group = new QButtonGroup(this);
    for (int z = 1; z <= 3; ++z) {
        auto* option = new QRadioButton(QString::number(z), this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(z));
        option->setEnabled(false);
        option->setCursor(Qt::ArrowCursor);
        group->addButton(option, z);
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Etiquette7_%1").arg(z - 1));
        label->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-20°")) + 6);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, Qt::white);
        label->setPalette(pal);
        grid->addWidget(option, 1 + z, 0);
        grid->addWidget(label, 1 + z, 1);
        options_[z - 1] = option;
        labels_[z - 1] = label;
    }
    grid->setRowStretch(5, 1);
    connect(group, &QButtonGroup::idClicked, this, &temperature_panel::select_zone);

    thermometer_ = new thermometer(this);
    grid->addWidget(thermometer_, 1, 2, 5, 1);
    slider_ = new QSlider(Qt::Vertical, this);
    slider_->setObjectName(QStringLiteral("DéfilementV3"));
    slider_->setRange(minimum, maximum);
    slider_->setSingleStep(1);
    slider_->setPageStep(5);
    slider_->setValue(0);
    slider_->setCursor(Qt::ArrowCursor);
    grid->addWidget(slider_, 1, 3, 5, 2, Qt::AlignHCenter);
    connect(slider_, &QSlider::valueChanged, this, &temperature_panel::slider_moved);
    show_values();
}

void temperature_panel::attach(simulator* sim) {
    sim_ = sim;
    refresh();
}

int temperature_panel::zone() const {
    return sim_ ? std::clamp(sim_->selected_zone(), 1, 3) : 1;
}

QRadioButton* temperature_panel::zone_option(int zone) const {
    return zone >= 1 && zone <= 3 ? options_[zone - 1] : nullptr;
}

QLabel* temperature_panel::zone_label(int zone) const {
    return zone >= 1 && zone <= 3 ? labels_[zone - 1] : nullptr;
}

QString temperature_panel::zone_text(int zone) const {
    if (!sim_ || zone < 1 || zone > 3 || !sim_->state().zone_has_value[zone]) return {};
    return QString::number(sim_->temperature(zone)) + QStringLiteral("°");
}

void temperature_panel::refresh() {
    syncing_ = true;
    for (int z = 1; z <= 3; ++z)
        options_[z - 1]->setEnabled(sim_ && sim_->zone_enabled(z));
    if (sim_) {
        options_[zone() - 1]->setChecked(true);
        slider_->setValue(sim_->temperature(zone()));
    }
    syncing_ = false;
    show_values();
}

void temperature_panel::select_zone(int zone) {
    if (!sim_ || zone < 1 || zone > 3) return;
    // The zone the slider acts on is kept with the simulation's sensor state.
    sim_->state().selected_zone = zone;
    options_[zone - 1]->setChecked(true);
    // As with the original slider, taking the zone's value is a change of the slider when
    // it differs: the zone is evaluated at that temperature.
    slider_->setValue(sim_->temperature(zone));
    show_values();
}

void temperature_panel::slider_moved(int t) {
    if (!syncing_ && sim_) {
        sim_->set_temperature(zone(), t);
        show_values();
        emit changed();
        return;
    }
    show_values();
}

void temperature_panel::show_values() {
    for (int z = 1; z <= 3; ++z)
        labels_[z - 1]->setText(zone_text(z));
    thermometer_->set_value(sim_ ? sim_->temperature(zone()) : slider_->value());
}

} // namespace pelor
