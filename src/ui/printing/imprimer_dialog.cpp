#include "ui/printing/imprimer_dialog.h"

#include "document/session.h"
#include "ui/common/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pelor {

namespace {
// The mark that begins a line: three characters.
QString mark_of(const QString& line) {
    return line.left(3);
}
} // namespace

std::string Imprimer::strip_line(const message_table& m, const std::string& nomenclature,
                                 int number) {
    if (!nomenclature.empty()) return m.message(417) + " " + nomenclature;
    return m.message(419) + " " + std::to_string(number);
}

Imprimer::Imprimer(const message_table& m, const page_presence& present,
                   const std::vector<std::string>& strips, bool& margins, actions run,
                   bool export_mode, QWidget* parent)
    : QDialog(parent), messages_(m), margins_(margins), run_(std::move(run)),
      export_mode_(export_mode) {
    setObjectName(QStringLiteral("Imprimer"));
    setWindowTitle(qs(m.message(422) + application_title));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGridLayout();
    const int captions[4] = {425, 426, 427, 259};
    for (int i = 0; i < 4; ++i) {
        pages_[i] = new QCheckBox(qs(m.message(captions[i])), this);
        pages_[i]->setObjectName(QStringLiteral("Coche1(%1)").arg(i));
        boxes->addWidget(pages_[i], i, 0);
    }
    margins_box_ = new QCheckBox(qs(m.message(428)), this);
    margins_box_->setObjectName(QStringLiteral("Coche2"));
    strips_box_ = new QCheckBox(qs(m.message(429)), this);
    strips_box_->setObjectName(QStringLiteral("Coche3"));
    boxes->addWidget(margins_box_, 0, 1);
    boxes->addWidget(strips_box_, 1, 1);
    layout->addLayout(boxes);

    auto* label = new QLabel(qs(m.message(424)), this);
    label->setObjectName(QStringLiteral("Etiquette1"));
    layout->addWidget(label);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Liste1"));
    list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('n'))));
    list_->addItem(qs(m.message(421)));
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout();
    struct button {
        const char* name;
        int message;
    };
    const button defs[] = {
        {"Commande1", 430}, {"Commande4", 423}, {"Commande3", 258}, {"Commande2", 431}};
    QPushButton* made[4] = {};
    for (int i = 0; i < 4; ++i) {
        made[i] = new QPushButton(qs(m.message(defs[i].message)), this);
        made[i]->setObjectName(QString::fromUtf8(defs[i].name));
        made[i]->setAutoDefault(false);
        buttons->addWidget(made[i]);
    }
    if (export_mode) {
        made[0]->setVisible(false);
        made[2]->setText(qs(m.message(571)));
    }
    made[2]->setDefault(true);
    layout->addLayout(buttons);

    // Every page box starts ticked grey and disabled; the present ones are offered ticked.
    for (int i = 0; i < 4; ++i) {
        pages_[i]->setTristate(true);
        pages_[i]->setCheckState(Qt::PartiallyChecked);
        pages_[i]->setEnabled(false);
    }
    for (int i = 0; i < 3; ++i)
        if (present.folios[i]) {
            pages_[i]->setEnabled(true);
            pages_[i]->setCheckState(Qt::Checked);
        }
    if (present.nomenclature) {
        pages_[3]->setEnabled(true);
        pages_[3]->setCheckState(Qt::Checked);
    }
    for (QCheckBox* b : pages_)
        connect(b, &QCheckBox::clicked, b, [b] {
            // Once offered, a page box is either ticked or not.
            if (b->checkState() == Qt::PartiallyChecked) b->setCheckState(Qt::Checked);
        });
    margins_box_->setEnabled(present.any_folio());
    margins_box_->setChecked(margins_);
    connect(margins_box_, &QCheckBox::clicked, this,
            [this] { margins_ = margins_box_->isChecked(); });

    strips_box_->setChecked(present.terminal_blocks);
    strips_box_->setEnabled(present.terminal_blocks);
    list_->setEnabled(present.terminal_blocks);
    strips_flag_ = present.terminal_blocks;
    if (present.terminal_blocks)
        for (const std::string& line : strips)
            list_->addItem(qs(line));
    connect(strips_box_, &QCheckBox::clicked, this, [this] {
        strips_flag_ = strips_box_->isChecked();
        list_->setEnabled(strips_flag_);
    });
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { toggle_line(list_->row(item)); });

    connect(made[0], &QPushButton::clicked, this, [this] {
        if (run_.printer_setup) run_.printer_setup();
    });
    connect(made[1], &QPushButton::clicked, this, [this] {
        if (run_.title_block) run_.title_block();
    });
    connect(made[2], &QPushButton::clicked, this, &Imprimer::print_clicked);
    connect(made[3], &QPushButton::clicked, this, [this] {
        selection_ = page_selection{};
        reject();
    });

    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Imprimer::toggle_line(int row) {
    if (row < 1) return;
    QListWidgetItem* item = list_->item(row);
    const QString text = item->text();
    const QString selected = qs(messages_.message(417)), unselected = qs(messages_.message(420));
    if (mark_of(text) == selected.left(3))
        item->setText(unselected.left(3) + text.mid(3));
    else if (mark_of(text) == unselected.left(3))
        item->setText(selected.left(3) + text.mid(3));
}

void Imprimer::print_clicked() {
    if (!export_mode_ && run_.landscape && !run_.landscape()) return;
    page_selection sel;
    for (int i = 0; i < 3; ++i)
        sel.folios[static_cast<std::size_t>(i)] =
            pages_[i]->checkState() == Qt::Checked && pages_[i]->isEnabled();
    sel.nomenclature = pages_[3]->checkState() == Qt::Checked && pages_[3]->isEnabled();
    const QString selected = qs(messages_.message(417)).left(3);
    sel.strips.assign(static_cast<std::size_t>(std::max(0, list_->count() - 1)), false);
    sel.terminal_blocks = false;
    if (strips_flag_)
        for (int row = 1; row < list_->count(); ++row)
            if (mark_of(list_->item(row)->text()) == selected) {
                sel.strips[static_cast<std::size_t>(row - 1)] = true;
                sel.terminal_blocks = true;
            }
    selection_ = sel;
    accept();
}

} // namespace pelor
