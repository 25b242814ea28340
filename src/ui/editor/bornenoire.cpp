#include "ui/editor/bornenoire.h"

#include "common/codepage.h"
#include "editor/cables.h"
#include "ui/common/qt_text.h"
#include "ui/editor/propcable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace pelor {

namespace {

constexpr int message_ok = 17;
constexpr int message_caption = 401;
constexpr int message_outside = 402;
constexpr int message_back = 403;
constexpr int message_cable_properties = 404;
constexpr int message_cable_name = 405;
constexpr int message_title = 409;

QString caption(const message_table& t, int n) {
    return qs(trim(t.message(n)));
}

} // namespace

bornenoire_picture::bornenoire_picture(const bornenoire_model& m, QWidget* parent)
    : QWidget(parent), model_(m) {
    setObjectName(QStringLiteral("Image1"));
    setFixedSize(sizeHint());
}

QSize bornenoire_picture::sizeHint() const {
    return {model_.block.columns * cell_pixels, model_.block.rows * cell_pixels};
}

QPointF bornenoire_picture::to_pixels(double x, double y) const {
    return {x * cell_pixels, y * cell_pixels};
}

void bornenoire_picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const bool vertical = model_.block.orientation == 1;
    // Where the cells meet, faintly: one square per cell of the block.
    p.setPen(QPen(QColor(220, 220, 220), 1, Qt::DotLine));
    for (int c = 1; c < model_.block.columns; ++c)
        p.drawLine(to_pixels(c, 0), to_pixels(c, model_.block.rows));
    for (int r = 1; r < model_.block.rows; ++r)
        p.drawLine(to_pixels(0, r), to_pixels(model_.block.columns, r));
    const picture_box box = outline_of(model_);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRectF(to_pixels(box.x1, box.y1), to_pixels(box.x2, box.y2)));

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(6.5);
    p.setFont(font);
    const QFontMetricsF fm(font);
    const double radius = 0.05 * cell_pixels;
    for (int i = 0; i < static_cast<int>(model_.work.size()); ++i) {
        const black_box& b = model_.work[static_cast<std::size_t>(i)];
        const bool far = model_.side_of(i) == 2;
        for (int k = 0; k < black_box_pin_count; ++k) {
            const pin_place pin = pin_place_of(model_, i, k);
            const QPointF centre = to_pixels(pin.x, pin.y);
            const QPointF outer = to_pixels(pin.stroke_x, pin.stroke_y);
            // The stroke runs from outside the block up to the circle.
            const QPointF towards = centre - outer;
            const double length = std::hypot(towards.x(), towards.y());
            const QPointF inner = length > 0 ? centre - towards * (radius / length) : centre;
            const bool selected = model_.cell == i && model_.pin == k;
            p.setPen(QPen(Qt::red, 1));
            p.drawLine(outer, inner);
            p.setBrush(selected ? QBrush(Qt::red) : Qt::NoBrush);
            p.drawEllipse(centre, radius, radius);
            p.setBrush(Qt::NoBrush);
            const std::string label = b.pin_used[static_cast<std::size_t>(k)] != 0
                                          ? cable_key(b.pin_label[static_cast<std::size_t>(k)])
                                          : std::string();
            if (label.empty() || selected) continue;
            const QString text = qs(label);
            const double w = fm.horizontalAdvance(text);
            const QPointF at = to_pixels(pin.label_x, pin.label_y);
            p.setPen(Qt::black);
            if (!vertical) {
                const double x = far ? at.x() - w : at.x();
                p.drawText(QPointF(x, at.y() + (fm.ascent() - fm.descent()) / 2), text);
            } else {
                // Turned a quarter, reading upwards, centred on the pin.
                p.save();
                p.translate(at.x() + (fm.ascent() - fm.descent()) / 2, at.y());
                p.rotate(-90);
                p.drawText(QPointF(far ? 0 : -w, 0), text);
                p.restore();
            }
        }
    }
    // The title along the middle, as the folio shows it.
    if (!model_.title.empty()) {
        QFont title_font(QStringLiteral("Arial"));
        title_font.setPointSizeF(8);
        p.setFont(title_font);
        p.setPen(Qt::darkBlue);
        const QFontMetricsF tm(title_font);
        const QString t = qs(model_.title);
        const QPointF mid(width() / 2.0, height() / 2.0);
        p.save();
        p.translate(mid);
        if (!vertical) p.rotate(-90);
        p.drawText(QPointF(-tm.horizontalAdvance(t) / 2, (tm.ascent() - tm.descent()) / 2), t);
        p.restore();
    }
}

void bornenoire_picture::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit clicked(at.x() / cell_pixels, at.y() / cell_pixels);
}

Bornenoire::Bornenoire(const message_table& messages, schematic& s, const symbol_list& symbols,
                       const black_box_block& block, QWidget* parent)
    : QDialog(parent), messages_(messages), schematic_(s), symbols_(symbols),
      model_(open_bornenoire(s, block)) {
    setObjectName(QStringLiteral("Bornenoire"));
    setWindowTitle(caption(messages, message_caption));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    picture_ = new bornenoire_picture(model_, this);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    label_ = new QLineEdit(picture_);
    label_->setObjectName(QStringLiteral("Texte1"));
    label_->setMaxLength(static_cast<int>(black_box_label_length));
    label_->setFixedWidth(label_->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 8);
    label_->hide();

    auto* title_row = new QHBoxLayout;
    title_row->addWidget(new QLabel(caption(messages, message_title), this));
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("Texte2"));
    title_->setMaxLength(static_cast<int>(model_.title_limit));
    title_->setText(qs(model_.title));
    title_row->addWidget(title_);
    layout->addLayout(title_row);

    outside_ = new QCheckBox(caption(messages, message_outside), this);
    outside_->setObjectName(QStringLiteral("Coche1"));
    outside_->setChecked(model_.outside);
    layout->addWidget(outside_);

    cable_panel_ = new QWidget(this);
    cable_panel_->setObjectName(QStringLiteral("cadre_cable"));
    auto* cable_row = new QHBoxLayout(cable_panel_);
    cable_row->setContentsMargins(0, 0, 0, 0);
    cable_row->addWidget(new QLabel(caption(messages, message_cable_name), cable_panel_));
    cable_ = new QComboBox(cable_panel_);
    cable_->setObjectName(QStringLiteral("ListeModifiable1"));
    cable_->setEditable(true);
    cable_->setInsertPolicy(QComboBox::NoInsert);
    cable_->lineEdit()->setMaxLength(static_cast<int>(cable_name_length));
    cable_row->addWidget(cable_);
    cable_properties_ = new QPushButton(caption(messages, message_cable_properties), cable_panel_);
    cable_properties_->setObjectName(QStringLiteral("Commande3"));
    cable_properties_->setAutoDefault(false);
    cable_row->addWidget(cable_properties_);
    layout->addWidget(cable_panel_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(qs(messages.message(message_ok)), this);
    ok_->setObjectName(QStringLiteral("Commande1"));
    ok_->setAutoDefault(false);
    back_ = new QPushButton(caption(messages, message_back), this);
    back_->setObjectName(QStringLiteral("Commande2"));
    back_->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(back_);
    layout->addLayout(buttons);

    connect(picture_, &bornenoire_picture::clicked, this, &Bornenoire::picture_clicked);
    connect(label_, &QLineEdit::returnPressed, this, &Bornenoire::store_pin);
    connect(ok_, &QPushButton::clicked, this, &Bornenoire::store_pin);
    connect(back_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
        set_title(model_, ss(text));
        picture_->update();
    });
    connect(outside_, &QCheckBox::toggled, this, [this](bool on) {
        model_.outside = on;
        refresh();
    });
    connect(cable_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        model_.cable = trim(ss(text));
        cable_properties_->setEnabled(!model_.cable.empty());
    });
    connect(cable_properties_, &QPushButton::clicked, this, &Bornenoire::open_cable_properties);
    fill_cables();
    refresh();
    title_->setFocus();
}

void Bornenoire::run() {
    exec();
}

void Bornenoire::fill_cables() {
    const QString typed = cable_->currentText();
    const QSignalBlocker block(cable_);
    cable_->clear();
    for (const std::string& name : model_.cable_names)
        cable_->addItem(qs(name));
    cable_->setEditText(typed);
}

void Bornenoire::refresh() {
    const bool editing = model_.editing();
    label_->setVisible(editing);
    ok_->setEnabled(editing);
    back_->setEnabled(!editing);
    outside_->setEnabled(editing);
    cable_panel_->setVisible(model_.outside);
    cable_->setEnabled(editing);
    cable_properties_->setEnabled(!trim(ss(cable_->currentText())).empty());
    if (editing) {
        const pin_place pin = pin_place_of(model_, model_.cell, model_.pin);
        const QPointF centre = picture_->to_pixels(pin.box_x, pin.box_y);
        label_->move((centre - QPointF(label_->width() / 2.0, label_->height() / 2.0)).toPoint());
    }
    picture_->update();
}

void Bornenoire::picture_clicked(double x, double y) {
    const auto hit = pin_at(model_, x, y);
    if (!hit) {
        // Anywhere else the title takes the keys; a pin being labelled stays so.
        if (!model_.editing()) title_->setFocus();
        return;
    }
    select_pin(model_, *hit);
    label_->setText(qs(model_.label));
    cable_->setEditText(qs(model_.cable));
    refresh();
    label_->setFocus();
    label_->selectAll();
}

void Bornenoire::store_pin() {
    if (!model_.editing()) return;
    model_.label = ss(label_->text());
    model_.cable = trim(ss(cable_->currentText()));
    model_.outside = outside_->isChecked();
    commit_pin(model_);
    fill_cables();
    refresh();
    back_->setFocus();
}

void Bornenoire::open_cable_properties() {
    const std::string name = trim(ss(cable_->currentText()));
    if (name.empty()) return;
    propcable dialog(messages_, schematic_, symbols_, name, this);
    if (dialog.run()) {
        model_.cable_names = cable_names(schematic_);
        fill_cables();
    }
}

void Bornenoire::done(int r) {
    if (!written_) {
        // What was stored pin by pin stays; a pin still being labelled is given up.
        written_ = true;
        model_.cell = -1;
        model_.pin = -1;
        result_ = close_bornenoire(schematic_, symbols_, model_);
    }
    QDialog::done(r);
}

} // namespace pelor
