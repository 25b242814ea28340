#include "ui/symbols/description_panel.h"

#include "common/codepage.h"
#include "editor/palette.h"
#include "symbols/library.h"
#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelor {

// The preview Image7: one symbol cell, 10 x 10 units, filling the picture.
class preview_picture : public QWidget {
  public:
    preview_picture(description_panel* panel, QWidget* parent) : QWidget(parent), panel_(panel) {
        setObjectName(QStringLiteral("Image7"));
        setFixedSize(120, 120);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }
    std::span<const symbol_definition> table;
    int symbol = -1;
    int etat = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(rect(), Qt::white);
        if (symbol < 0) return;
        const double ppu = width() / 10.0;
        p.setTransform(QtSurface::world_transform(0, 0, ppu));
        QtSurface surface(p);
        const double mm_per_unit = ppu * 25.4 / logicalDpiX();
        symbole(surface, symbole_view::preview(mm_per_unit), table, symbol, 5, 5, colour_black, 0,
                "", etat, 0, 0);
    }
    void mousePressEvent(QMouseEvent* e) override {
        panel_->preview_pressed(e->button() == Qt::LeftButton);
    }
    void mouseReleaseEvent(QMouseEvent*) override { panel_->preview_released(); }

  private:
    description_panel* panel_;
};

namespace {
QLabel* blue_label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(pal);
    return l;
}

// The panel's text boxes show, and take no typing.
QPlainTextEdit* read_only_box(const char* name, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setReadOnly(true);
    return box;
}
} // namespace

description_panel::description_panel(const message_table& messages, std::filesystem::path home,
                                     QWidget* parent)
    : QWidget(parent), m_(messages), home_(std::move(home)) {
    setObjectName(QStringLiteral("Image4"));
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(blue_label(QStringLiteral("Description du symbole:"), this), 0, 0, 1, 2);
    description_ = read_only_box("Texte1", this);
    description_->setMinimumHeight(60);
    description_->setMaximumHeight(80);
    grid->addWidget(description_, 1, 0, 1, 3);
    grid->addWidget(blue_label(QStringLiteral("Comportement du symbole dans le simulateur:"), this),
                    2, 0, 1, 2);
    behaviour_ = read_only_box("Texte2", this);
    behaviour_->setMaximumHeight(130);
    grid->addWidget(behaviour_, 3, 0, 3, 2);
    preview_ = new preview_picture(this, this);
    grid->addWidget(preview_, 3, 2, 3, 1, Qt::AlignCenter);
    auto* names = new QHBoxLayout();
    names->addWidget(blue_label(QStringLiteral("Noms fonctionnels:"), this));
    prefixes_ = new QLabel(this);
    prefixes_->setObjectName(QStringLiteral("Etiquette4"));
    prefixes_->setFrameShape(QFrame::Box);
    names->addWidget(prefixes_);
    names->addStretch(1);
    grid->addLayout(names, 6, 0, 1, 2);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Etiquette2"));
    grid->addWidget(status_, 7, 0, 1, 2);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("Commande1"));
    grid->addWidget(ok_, 8, 0, Qt::AlignLeft);
    demo_ = new QPushButton(qs(m_.message(215)), this);
    demo_->setObjectName(QStringLiteral("Commande4"));
    grid->addWidget(demo_, 8, 2);
    grid->setColumnStretch(0, 1);

    flash_.setObjectName(QStringLiteral("Minuterie6"));
    flash_.setInterval(1000);
    connect(&flash_, &QTimer::timeout, this, [this] {
        blink_phase_ = !blink_phase_;
        draw(blink_phase_ ? 1 : 0);
    });
    connect(demo_, &QPushButton::clicked, this, &description_panel::demonstrate);
    connect(ok_, &QPushButton::clicked, this, &description_panel::close_panel);
    hide();
}

void description_panel::draw(int etat) {
    etat_ = etat;
    preview_->table = table_;
    preview_->symbol = symbol_;
    preview_->etat = etat;
    preview_->update();
}

void description_panel::open_for(int symbol, const std::string& status) {
    flash_.stop();
    if (symbol < 0 || symbol >= static_cast<int>(table_.size())) return;
    const symbol_definition& def = table_[symbol];
    status_->setText(qs(status));
    std::string names = trim(def.name_prefixes[0]) + " ";
    for (int i = 1; i <= 10; ++i) {
        const std::string p = trim(def.name_prefixes[i]);
        if (!p.empty() && def.name_prefixes[i] != def.name_prefixes[0]) names += p + " ";
    }
    prefixes_->setText(qs(names));
    symbol_ = symbol;
    state_ = 0;
    draw(0);
    if (const auto b = demo_button_for(def)) {
        demo_->setText(qs(m_.message(b->caption)));
        demo_->setEnabled(b->enabled);
    }
    const symbol_help help = read_help(home_, symbol);
    description_->setPlainText(qs(help.description));
    behaviour_->setPlainText(qs(help.behaviour));
    show();
    raise();
    preview_->setFocus();
}

void description_panel::demonstrate() {
    if (symbol_ < 0 || symbol_ >= static_cast<int>(table_.size())) return;
    const demo_step s = demonstration_step(table_[symbol_], state_);
    if (s.flashing < 0) flash_.stop();
    if (!s.draws) return;
    draw(s.etat);
    state_ = s.state_after;
    demo_->setText(qs(m_.message(s.caption)));
    if (s.flashing > 0) flash_.start();
    if (play_sound) play_sound(s.sound);
}

void description_panel::preview_pressed(bool left_button) {
    if (symbol_ < 0) return;
    if (const auto c = preview_press(table_[symbol_], state_, left_button)) {
        state_ = c->state;
        draw(c->etat);
    }
}

void description_panel::preview_released() {
    if (symbol_ < 0) return;
    if (const auto c = preview_release(table_[symbol_], state_)) {
        state_ = c->state;
        draw(c->etat);
    }
}

void description_panel::close_panel() {
    flash_.stop();
    hide();
    if (play_sound) play_sound(0);
    emit closed();
}

} // namespace pelor
