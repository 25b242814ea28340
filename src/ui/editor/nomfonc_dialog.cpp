#include "ui/editor/nomfonc_dialog.h"

#include "common/codepage.h"
#include "editor/terminals.h"
#include "ui/common/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace pelor {

namespace {

constexpr int message_ok = 17;
constexpr int message_outside = 402;
constexpr int message_back = 403;
constexpr int message_cable_properties = 404;
constexpr int message_cable_name = 405;
constexpr int message_prefix = 433;
constexpr int message_number = 434;
constexpr int message_nomenclature = 435;
constexpr int message_low = 436;
constexpr int message_high = 437;
constexpr int message_rank = 438;
constexpr int message_delay = 439;
constexpr int message_counter_preset = 830; // a pulse counter's preset
constexpr int message_sensor = 440;
constexpr int message_terminals = 441;
constexpr int message_strip_numbers = 442;
constexpr int message_zone1 = 443;
constexpr int message_tank1 = 824; // Cuve 1, Cuve 2, Cuve 3

// Messages end with blanks or a colon meant to precede a value; labels show them trimmed.
QString caption(const message_table& t, int n) {
    return qs(trim(t.message(n)));
}

QScrollBar* make_bar(QWidget* parent, const QString& name, int low, int high, int page) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(low, high);
    bar->setPageStep(page);
    bar->setSingleStep(1);
    bar->setMinimumWidth(200);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QLabel* value_label(QWidget* parent, const QString& widest) {
    auto* l = new QLabel(parent);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(widest) + 4);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// The terminals of a terminal strip, as in the picture of the component: a small circle
// with two strokes each, its number beside it; the selected one is drawn red. Stored text
// k sits in box 5 - k (top to bottom) of a horizontal component, box k (left to right) of
// a vertical one, as the numbers on the canvas.
class strip_picture : public QWidget {
  public:
    strip_picture(const nomfonc_model& m, std::function<void(int)> clicked, QWidget* parent)
        : QWidget(parent), model_(m), clicked_(std::move(clicked)) {
        setObjectName(QStringLiteral("Image1"));
        setFocusPolicy(Qt::NoFocus);
        if (vertical())
            setFixedSize(4 * pitch + 8, 96);
        else
            setFixedSize(150, 4 * pitch + 8);
    }

    QRect slot_rect(int k) const {
        const int box = vertical() ? k : 5 - k;
        if (vertical()) return QRect(4 + (box - 1) * pitch, 4, pitch, height() - 8);
        return QRect(4, 4 + (box - 1) * pitch, width() - 8, pitch);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), palette().base());
        for (int k = 1; k <= 4; ++k) {
            if (!model_.terminal_present[static_cast<std::size_t>(k - 1)]) continue;
            const QRect r = slot_rect(k);
            const bool selected = model_.selected_terminal == k;
            const QColor ink = selected ? QColor(Qt::red) : palette().text().color();
            p.setPen(QPen(palette().text().color(), 1.5));
            const QString number = qs(terminal_number_text(model_.terminals[k - 1]));
            if (vertical()) {
                const QPointF c(r.center().x(), r.top() + 30);
                p.drawLine(QPointF(c.x(), r.top() + 2), QPointF(c.x(), c.y() - radius));
                p.drawLine(QPointF(c.x(), c.y() + radius), QPointF(c.x(), r.top() + 58));
                p.setPen(QPen(ink, selected ? 2.5 : 1.5));
                p.drawEllipse(c, radius, radius);
                p.setPen(ink);
                p.drawText(QRect(r.left(), r.top() + 60, r.width(), 24), Qt::AlignCenter, number);
            } else {
                const QPointF c(r.left() + 46, r.center().y());
                p.drawLine(QPointF(r.left() + 4, c.y()), QPointF(c.x() - radius, c.y()));
                p.drawLine(QPointF(c.x() + radius, c.y()), QPointF(r.left() + 88, c.y()));
                p.setPen(QPen(ink, selected ? 2.5 : 1.5));
                p.drawEllipse(c, radius, radius);
                p.setPen(ink);
                p.drawText(QRect(r.left() + 94, r.top(), r.width() - 94, r.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, number);
            }
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        for (int k = 1; k <= 4; ++k)
            if (model_.terminal_present[static_cast<std::size_t>(k - 1)] &&
                slot_rect(k).contains(e->position().toPoint())) {
                clicked_(k);
                return;
            }
    }

  private:
    static constexpr int pitch = 30;
    static constexpr double radius = 5;
    bool vertical() const { return model_.orientation == 1; }

    const nomfonc_model& model_;
    std::function<void(int)> clicked_;
};

namespace {

// Enter in the strip combo enters the number instead of pressing OK.
class enter_filter : public QObject {
  public:
    enter_filter(std::function<void()> on_enter, QObject* parent)
        : QObject(parent), on_enter_(std::move(on_enter)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                on_enter_();
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    std::function<void()> on_enter_;
};

// The nomenclature box refuses every edit that touches its first five characters, the
// padded name.
class head_validator : public QValidator {
  public:
    head_validator(std::function<QString()> head, QObject* parent)
        : QValidator(parent), head_(std::move(head)) {}
    State validate(QString& input, int&) const override {
        return input.startsWith(head_()) ? Acceptable : Invalid;
    }

  private:
    std::function<QString()> head_;
};

QString without_trailing_blanks(QString s) {
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

nomfonc::nomfonc(const message_table& messages, schematic& s,
                 const std::vector<symbol_definition>& symbols, const cell_ref& where,
                 std::string_view starting_name, QWidget* parent)
    : QDialog(parent), messages_(messages), schematic_(s), symbols_(symbols),
      model_(open_nomfonc(s, symbols, where, starting_name)) {
    setObjectName(QStringLiteral("nomfonc"));
    setWindowTitle(QStringLiteral("Nom fonctionnel."));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // the dialog fits what shows
    build_name_panel(this);
    build_rank_panel(this);
    build_delay_panel(this);
    build_sensor_panel(this);
    build_terminal_panel(this);
    build_strip_panel(this);
    for (QWidget* w : {static_cast<QWidget*>(name_box_), static_cast<QWidget*>(rank_box_),
                       static_cast<QWidget*>(delay_box_), static_cast<QWidget*>(sensor_box_),
                       static_cast<QWidget*>(terminal_box_), static_cast<QWidget*>(strip_box_)})
        layout->addWidget(w);
    build_cable_panel(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(qs(messages_.message(message_ok)), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    cancel_ = new QPushButton(qs(messages_.message(message_back)), this);
    cancel_->setObjectName(QStringLiteral("Retour"));
    cancel_->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &nomfonc::accept);
    connect(cancel_, &QPushButton::clicked, this, &nomfonc::reject);

    name_box_->setVisible(model_.name_panels);
    rank_box_->setVisible(model_.rank_panel);
    delay_box_->setVisible(model_.delay_panel);
    sensor_box_->setVisible(model_.sensor != sensor_panel::none);
    terminal_box_->setVisible(model_.terminal_boxes);
    strip_box_->setVisible(model_.strip_panel);
    set_tab_order();
    refresh();
    if (model_.strip_panel) {
        // The first terminal is selected at once, its number shown in the combo.
        for (int k = 1; k <= 4; ++k)
            if (model_.terminal_present[static_cast<std::size_t>(k - 1)]) {
                select_terminal(k);
                break;
            }
    }
    if (model_.name_panels) number_bar_->setFocus();
}

void nomfonc::build_name_panel(QWidget* parent) {
    name_box_ = new QGroupBox(parent);
    name_box_->setObjectName(QStringLiteral("cadre_nom"));
    auto* grid = new QGridLayout(name_box_);

    auto* prefix_caption = new QLabel(caption(messages_, message_prefix), name_box_);
    prefix_list_ = new QListWidget(name_box_);
    prefix_list_->setObjectName(QStringLiteral("Liste1"));
    // One row of prefixes, as wide as they need.
    prefix_list_->setFlow(QListView::LeftToRight);
    prefix_list_->setWrapping(false);
    prefix_list_->setUniformItemSizes(true);
    const QSize cell(prefix_list_->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16,
                     prefix_list_->fontMetrics().height() + 8);
    prefix_list_->setGridSize(cell);
    prefix_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    prefix_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const std::string& p : model_.prefixes) {
        auto* item = new QListWidgetItem(qs(trim(p)), prefix_list_);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(cell);
    }
    const int frame = 2 * prefix_list_->frameWidth();
    prefix_list_->setFixedSize(
        std::max(static_cast<int>(model_.prefixes.size()), 1) * cell.width() + frame,
        cell.height() + frame);
    prefix_list_->setEnabled(model_.prefix_list_enabled);
    prefix_caption->setBuddy(prefix_list_);

    auto* number_caption = new QLabel(caption(messages_, message_number), name_box_);
    number_bar_ = make_bar(name_box_, QStringLiteral("DéfilementH1"), 1, max_name_number, 10);
    number_caption->setBuddy(number_bar_);

    name_label_ = new QLabel(name_box_);
    name_label_->setObjectName(QStringLiteral("Etiquette1"));
    QFont big = name_label_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name_label_->setFont(big);
    name_label_->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("WW400")) + 8);
    name_label_->setAlignment(Qt::AlignCenter);
    name_label_->setFrameShape(QFrame::StyledPanel);

    auto* nomenclature_caption = new QLabel(caption(messages_, message_nomenclature), name_box_);
    nomenclature_ = new QLineEdit(name_box_);
    nomenclature_->setObjectName(QStringLiteral("nomencla"));
    nomenclature_->setMaxLength(30);
    nomenclature_->setValidator(
        new head_validator([this] { return qs(fit_fixed(model_.name(), 5)); }, nomenclature_));
    nomenclature_->setMinimumWidth(
        nomenclature_->fontMetrics().horizontalAdvance(QString(30, 'n')));
    nomenclature_caption->setBuddy(nomenclature_);

    grid->addWidget(prefix_caption, 0, 0);
    grid->addWidget(prefix_list_, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(number_caption, 1, 0);
    grid->addWidget(number_bar_, 1, 1);
    grid->addWidget(name_label_, 1, 2);
    grid->addWidget(nomenclature_caption, 2, 0, 1, 3);
    grid->addWidget(nomenclature_, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(prefix_list_, &QListWidget::currentRowChanged, this, [this] { name_changed(); });
    connect(number_bar_, &QScrollBar::valueChanged, this, [this] { name_changed(); });
    connect(nomenclature_, &QLineEdit::textEdited, this, &nomfonc::nomenclature_edited);
}

void nomfonc::build_rank_panel(QWidget* parent) {
    rank_box_ = new QGroupBox(caption(messages_, message_rank), parent);
    rank_box_->setObjectName(QStringLiteral("cadre_rang"));
    auto* grid = new QGridLayout(rank_box_);
    rank_bar_ = make_bar(rank_box_, QStringLiteral("DéfilementH2"), 1, max_rank, 1);
    // The two terminal numbers the rank gives, e.g. "13 - 14".
    rank_terminals_ = value_label(rank_box_, QStringLiteral("00 - 00"));
    rank_terminals_->setObjectName(QStringLiteral("bornes_rang"));
    rank_message_ = new QLabel(rank_box_);
    rank_message_->setObjectName(QStringLiteral("message_rang"));
    rank_message_->setWordWrap(true);
    rank_message_->setStyleSheet(QStringLiteral("color: red"));
    grid->addWidget(rank_bar_, 0, 0);
    grid->addWidget(rank_terminals_, 0, 1);
    grid->addWidget(rank_message_, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    rank_bar_->setEnabled(model_.rank_enabled);
    connect(rank_bar_, &QScrollBar::valueChanged, this, [this](int v) {
        set_rank(model_, v);
        refresh();
    });
}

void nomfonc::build_delay_panel(QWidget* parent) {
    delay_box_ = new QGroupBox(
        caption(messages_, model_.counter ? message_counter_preset : message_delay), parent);
    delay_box_->setObjectName(QStringLiteral("cadre_tempo"));
    auto* row = new QHBoxLayout(delay_box_);
    delay_bar_ = make_bar(delay_box_, QStringLiteral("DéfilementH3"), 1, 3600, 10);
    delay_value_ = value_label(delay_box_, QStringLiteral("3600 s"));
    delay_value_->setObjectName(QStringLiteral("valeur_tempo"));
    row->addWidget(delay_bar_, 1);
    row->addWidget(delay_value_);
    connect(delay_bar_, &QScrollBar::valueChanged, this, [this](int v) {
        model_.delay = std::clamp(v, 1, 3600);
        refresh();
    });
}

void nomfonc::build_sensor_panel(QWidget* parent) {
    sensor_box_ = new QGroupBox(caption(messages_, message_sensor), parent);
    sensor_box_->setObjectName(QStringLiteral("cadre_capteur"));
    auto* column = new QVBoxLayout(sensor_box_);
    zone_row_ = new QWidget(sensor_box_);
    auto* zones = new QHBoxLayout(zone_row_);
    zones->setContentsMargins(0, 0, 0, 0);
    const bool level = model_.sensor == sensor_panel::level;
    for (int i = 0; i < 3; ++i) {
        // A level switch is set on a tank, a thermostat in a zone.
        zones_[i] = new QRadioButton(
            qs(messages_.message((level ? message_tank1 : message_zone1) + i)), zone_row_);
        zones_[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        zones->addWidget(zones_[i]);
        connect(zones_[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) sensor_changed();
        });
    }
    zones->addStretch(1);
    column->addWidget(zone_row_);

    const bool temperature = model_.sensor == sensor_panel::temperature;
    for (int i = 0; i < 4; ++i) {
        const bool temperature_bar = i < 2;
        set_point_rows_[i] = new QWidget(sensor_box_);
        auto* row = new QHBoxLayout(set_point_rows_[i]);
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(caption(messages_, i % 2 == 0 ? message_low : message_high),
                                 set_point_rows_[i]);
        label->setMinimumWidth(
            label->fontMetrics().horizontalAdvance(caption(messages_, message_high)) + 8);
        set_point_bars_[i] =
            make_bar(set_point_rows_[i], QStringLiteral("DéfilementH%1").arg(4 + i),
                     temperature_bar ? -20 : 0, temperature_bar ? 60 : 99, 10);
        set_point_values_[i] = value_label(set_point_rows_[i], QStringLiteral("-20 °"));
        label->setBuddy(set_point_bars_[i]);
        row->addWidget(label);
        row->addWidget(set_point_bars_[i], 1);
        row->addWidget(set_point_values_[i]);
        column->addWidget(set_point_rows_[i]);
        set_point_rows_[i]->setVisible(temperature_bar == temperature);
        connect(set_point_bars_[i], &QScrollBar::valueChanged, this, [this] { sensor_changed(); });
    }
    zone_row_->setVisible(temperature || level);
}

void nomfonc::build_terminal_panel(QWidget* parent) {
    terminal_box_ = new QGroupBox(caption(messages_, message_terminals), parent);
    terminal_box_->setObjectName(QStringLiteral("cadre_bornes"));
    // Boxes top to bottom for a horizontal component, left to right for a vertical one,
    // as the terminals sit on the drawing.
    const bool vertical = model_.orientation == 1;
    QBoxLayout* line = vertical ? static_cast<QBoxLayout*>(new QHBoxLayout(terminal_box_))
                                : static_cast<QBoxLayout*>(new QVBoxLayout(terminal_box_));
    for (int box = 1; box <= 4; ++box) {
        terminal_rows_[box - 1] = new QWidget(terminal_box_);
        auto* row = new QHBoxLayout(terminal_rows_[box - 1]);
        row->setContentsMargins(0, 0, 0, 0);
        auto* edit = new QLineEdit(terminal_rows_[box - 1]);
        edit->setObjectName(QStringLiteral("Texte1(%1)").arg(box));
        edit->setMaxLength(3);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        edit->setAlignment(Qt::AlignCenter);
        auto* label = new QLabel(QStringLiteral("%1").arg(box), terminal_rows_[box - 1]);
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit);
        row->addStretch(1);
        line->addWidget(terminal_rows_[box - 1]);
        terminal_edits_[box - 1] = edit;
        connect(edit, &QLineEdit::textEdited, this,
                [this, box](const QString& text) { set_terminal_box(model_, box, ss(text)); });
        // Box b shows stored text k with b = terminal_box_of_text(k).
        bool shown = false;
        for (int k = 1; k <= 4; ++k)
            if (terminal_box_of_text(k, model_.orientation) == box)
                shown = model_.terminal_present[static_cast<std::size_t>(k - 1)];
        terminal_rows_[box - 1]->setVisible(shown);
    }
}

void nomfonc::build_strip_panel(QWidget* parent) {
    strip_box_ = new QGroupBox(caption(messages_, message_terminals), parent);
    strip_box_->setObjectName(QStringLiteral("cadre_bornier"));
    auto* row = new QHBoxLayout(strip_box_);
    strip_picture_ = new strip_picture(
        model_, [this](int k) { select_terminal(k); }, strip_box_);
    row->addWidget(strip_picture_);

    auto* side = new QVBoxLayout;
    auto* numbers_caption = new QLabel(caption(messages_, message_strip_numbers), strip_box_);
    strip_numbers_ = new QComboBox(strip_box_);
    strip_numbers_->setObjectName(QStringLiteral("ListeModifiable2"));
    strip_numbers_->setEditable(true);
    strip_numbers_->setInsertPolicy(QComboBox::NoInsert);
    strip_numbers_->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}")), strip_numbers_));
    strip_numbers_->lineEdit()->installEventFilter(
        new enter_filter([this] { strip_number_entered(); }, strip_numbers_));
    numbers_caption->setBuddy(strip_numbers_);
    strip_message_ = new QLabel(strip_box_);
    strip_message_->setObjectName(QStringLiteral("message_bornier"));
    strip_message_->setWordWrap(true);
    strip_message_->setStyleSheet(QStringLiteral("color: red"));
    strip_message_->setMinimumWidth(220);
    side->addWidget(numbers_caption);
    side->addWidget(strip_numbers_);
    side->addWidget(strip_message_);
    side->addStretch(1);
    row->addLayout(side, 1);
    // Picking a number from the list enters it, as typing it does.
    connect(strip_numbers_, &QComboBox::activated, this, [this] { strip_number_entered(); });
}

void nomfonc::build_cable_panel(QWidget* parent) {
    auto* layout = static_cast<QVBoxLayout*>(parent->layout());
    outside_ = new QCheckBox(qs(messages_.message(message_outside)), parent);
    outside_->setObjectName(QStringLiteral("Coche1"));
    layout->addWidget(outside_);

    cable_panel_ = new QWidget(parent);
    cable_panel_->setObjectName(QStringLiteral("cadre_cable"));
    auto* row = new QHBoxLayout(cable_panel_);
    row->setContentsMargins(20, 0, 0, 0);
    auto* label = new QLabel(caption(messages_, message_cable_name), cable_panel_);
    cable_ = new QComboBox(cable_panel_);
    cable_->setObjectName(QStringLiteral("ListeModifiable1"));
    cable_->setEditable(true);
    cable_->setInsertPolicy(QComboBox::NoInsert);
    cable_->lineEdit()->setMaxLength(5);
    cable_->setMinimumWidth(cable_->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) + 40);
    for (const std::string& name : model_.cable_names)
        cable_->addItem(qs(name));
    label->setBuddy(cable_);
    cable_properties_ =
        new QPushButton(qs(messages_.message(message_cable_properties)), cable_panel_);
    cable_properties_->setObjectName(QStringLiteral("Commande1"));
    cable_properties_->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(cable_);
    row->addWidget(cable_properties_);
    row->addStretch(1);
    layout->addWidget(cable_panel_);

    connect(outside_, &QCheckBox::toggled, this, [this](bool on) {
        model_.outside = on;
        refresh();
    });
    connect(cable_, &QComboBox::currentTextChanged, this, &nomfonc::cable_edited);
    connect(cable_properties_, &QPushButton::clicked, this,
            [this] { emit cable_properties_requested(qs(model_.cable_name)); });
}

void nomfonc::set_tab_order() {
    std::vector<QWidget*> order{prefix_list_, number_bar_, nomenclature_, rank_bar_, delay_bar_};
    for (QRadioButton* z : zones_)
        order.push_back(z);
    for (QScrollBar* b : set_point_bars_)
        order.push_back(b);
    for (QLineEdit* e : terminal_edits_)
        order.push_back(e);
    order.insert(order.end(), {strip_numbers_, outside_, cable_, cable_properties_, ok_, cancel_});
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void nomfonc::refresh() {
    const nomfonc_check check = validate_nomfonc(model_);

    {
        const QSignalBlocker a(prefix_list_), b(number_bar_), c(nomenclature_);
        prefix_list_->setCurrentRow(model_.prefix_index);
        number_bar_->setValue(model_.number);
        name_label_->setText(qs(trim(model_.name())));
        // A name owned by another component is shown red; OK stays disabled.
        name_label_->setStyleSheet(check.name_taken ? QStringLiteral("color: red") : QString());
        // The padded name, then the description; blanks typed at the end stay while typing.
        const QString wanted = qs(fit_fixed(model_.name(), 5)) + qs(model_.nomenclature).mid(5);
        if (without_trailing_blanks(nomenclature_->text()) != without_trailing_blanks(wanted))
            nomenclature_->setText(wanted);
    }
    {
        const QSignalBlocker a(rank_bar_);
        rank_bar_->setValue(std::clamp(model_.rank, 1, max_rank));
        const auto t = model_.rank_terminals();
        rank_terminals_->setText(qs(t[0] + " - " + t[1]));
        rank_terminals_->setStyleSheet(check.rank_taken ? QStringLiteral("color: red") : QString());
        rank_message_->setText(model_.rank_message ? qs(messages_.message(model_.rank_message))
                                                   : QString());
        rank_message_->setVisible(model_.rank_message != 0);
    }
    {
        const QSignalBlocker a(delay_bar_);
        delay_bar_->setValue(model_.delay);
        delay_value_->setText(model_.counter ? QString::number(model_.delay)
                                             : QStringLiteral("%1 s").arg(model_.delay));
    }
    {
        const bool temperature = model_.sensor == sensor_panel::temperature;
        const std::array<int, 4> values{model_.settings.set_point1, model_.settings.set_point2,
                                        model_.settings.set_point1, model_.settings.set_point2};
        const bool level = model_.sensor == sensor_panel::level;
        for (int i = 0; i < 4; ++i) {
            const QSignalBlocker b(set_point_bars_[i]);
            set_point_bars_[i]->setValue(values[i]);
            set_point_values_[i]->setText(i < 2   ? QStringLiteral("%1 °").arg(values[i])
                                          : level ? QStringLiteral("%1 %").arg(values[i])
                                                  : QString::number(values[i]));
        }
        for (int i = 0; i < 3; ++i) {
            const QSignalBlocker b(zones_[i]);
            zones_[i]->setChecked((temperature || level) && model_.settings.zone == i);
        }
    }
    for (int k = 1; k <= 4; ++k) {
        QLineEdit* edit = terminal_edits_[terminal_box_of_text(k, model_.orientation) - 1];
        const QString text = qs(terminal_number_text(model_.terminals[k - 1]));
        if (edit->text() != text) {
            const QSignalBlocker b(edit);
            edit->setText(text);
        }
    }
    if (model_.strip_panel) {
        const QSignalBlocker b(strip_numbers_);
        const QString typed = strip_numbers_->currentText();
        strip_numbers_->clear();
        for (int n : model_.strip_list)
            strip_numbers_->addItem(QString::number(n));
        strip_numbers_->setEditText(typed);
        strip_picture_->update();
    }
    {
        const QSignalBlocker a(outside_), b(cable_);
        outside_->setChecked(model_.outside);
        cable_panel_->setVisible(model_.outside);
        if (cable_->currentText() != qs(model_.cable_name))
            cable_->setEditText(qs(model_.cable_name));
        cable_properties_->setEnabled(!trim(model_.cable_name).empty());
    }
    ok_->setEnabled(check.ok_enabled);
}

void nomfonc::name_changed() {
    set_name(model_, schematic_, symbols_, std::max(prefix_list_->currentRow(), 0),
             number_bar_->value());
    if (model_.strip_panel && model_.selected_terminal != 0) {
        select_terminal(model_.selected_terminal);
        return;
    }
    refresh();
}

void nomfonc::nomenclature_edited(const QString& text) {
    // The validator keeps the first five characters equal to the padded name.
    set_nomenclature(model_, ss(qs(fit_fixed(model_.name(), 5)) + text.mid(5)));
}

void nomfonc::sensor_changed() {
    sensor_settings v = model_.settings;
    if (model_.sensor == sensor_panel::temperature) {
        for (int i = 0; i < 3; ++i)
            if (zones_[i]->isChecked()) v.zone = i;
        v.set_point1 = set_point_bars_[0]->value();
        v.set_point2 = set_point_bars_[1]->value();
    } else if (model_.sensor == sensor_panel::pressure || model_.sensor == sensor_panel::level) {
        if (model_.sensor == sensor_panel::level)
            for (int i = 0; i < 3; ++i)
                if (zones_[i]->isChecked()) v.zone = i;
        v.set_point1 = set_point_bars_[2]->value();
        v.set_point2 = set_point_bars_[3]->value();
    }
    set_sensor(model_, v);
    refresh();
}

void nomfonc::select_terminal(int k) {
    const int message = select_strip_terminal(model_, k);
    refresh();
    if (model_.selected_terminal != k) return;
    const int n = unpack_terminal_number(model_.terminals[k - 1]);
    const QSignalBlocker b(strip_numbers_);
    const int row = strip_numbers_->findText(QString::number(n));
    strip_numbers_->setCurrentIndex(row);
    strip_numbers_->setEditText(row >= 0 ? QString::number(n) : QString());
    strip_numbers_->setEnabled(message == 0);
    show_strip_message(message);
}

void nomfonc::strip_number_entered() {
    if (model_.selected_terminal == 0) return;
    bool number = false;
    const int n = strip_numbers_->currentText().toInt(&number);
    if (!number) return;
    const int message = set_strip_number(model_, n);
    refresh();
    show_strip_message(message);
    const QSignalBlocker b(strip_numbers_);
    strip_numbers_->setEditText(
        QString::number(unpack_terminal_number(model_.terminals[model_.selected_terminal - 1])));
}

void nomfonc::show_strip_message(int message) {
    strip_message_->setText(message ? qs(messages_.message(message)) : QString());
}

void nomfonc::cable_edited(const QString& text) {
    model_.cable_name = trim(fit_fixed(ss(text), 5));
    cable_properties_->setEnabled(!model_.cable_name.empty());
}

void nomfonc::accept() {
    if (!validate_nomfonc(model_).ok_enabled) return;
    apply_nomfonc(schematic_, symbols_, model_);
    applied_ = true;
    QDialog::accept();
}

bool nomfonc::run() {
    applied_ = false;
    exec();
    return applied_;
}

} // namespace pelor
