#include "ui/simulator/equipotential_panel.h"

#include "editor/routing.h"
#include "ui/common/qt_text.h"
#include "ui/frame/toolbar_icons.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <array>

namespace pelor {

namespace {
constexpr int message_title = 148; // "N° d'équipotentielle"
constexpr int message_help = 313;
constexpr int message_help_title = 312;
const QString used_entry = QStringLiteral("-");

bool in_use(const conductor& w) {
    return w.start_instance != 0;
}
} // namespace

void give_equipotential_number(schematic& s, int row, int number) {
    if (row < 1 || row > max_conductor || number < 1 || number > highest_equipotential_number)
        return;
    const float from = s.conductor_table[row].equipotential;
    for (int k = 1; k <= max_conductor; ++k) {
        conductor& w = s.conductor_table[k];
        if (in_use(w) && w.equipotential == from) w.equipotential = static_cast<float>(number);
    }
}

equipotential_panel::equipotential_panel(const message_table& messages, user_prompt& prompt,
                                         QWidget* parent)
    : floating_panel(messages, prompt, message_help, message_help_title, "equipotentiel", parent) {
    setObjectName(QStringLiteral("Image9"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(5, 4, 5, 5);
    grid->setSpacing(3);

    auto* title = new QLabel(qs(m_(message_title)), this);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont(QStringLiteral("Arial"), 8));
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(help_button(), 0, 2, Qt::AlignRight | Qt::AlignTop);

    number_ = new QLabel(this);
    number_->setObjectName(QStringLiteral("Etiquette8"));
    number_->setAlignment(Qt::AlignCenter);
    number_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    number_->setAutoFillBackground(true);
    QPalette pal = number_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0, 0, 160));
    number_->setPalette(pal);
    QFont big = number_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    number_->setFont(big);
    grid->addWidget(number_, 1, 0, 1, 3);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Liste2"));
    list_->setUniformItemSizes(true);
    list_->setFixedHeight(110);
    for (int n = 1; n <= highest_equipotential_number; ++n)
        list_->addItem(QString::number(n));
    grid->addWidget(list_, 2, 0, 1, 3);
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(list_->row(item) + 1); });

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("Commande2"));
    grid->addWidget(ok_, 3, 0, 1, 2);
    connect(ok_, &QPushButton::clicked, this, &equipotential_panel::accept);

    delete_ = new QToolButton(this);
    delete_->setObjectName(QStringLiteral("Image6"));
    delete_->setIcon(make_tool_icon(tool_icon::erase));
    delete_->setIconSize(QSize(18, 18));
    delete_->setToolTip(QStringLiteral("Effacer la sélection"));
    grid->addWidget(delete_, 3, 2);
    connect(delete_, &QToolButton::clicked, this, [this] {
        emit delete_requested();
        hide();
    });

    trace_ = new QPushButton(QStringLiteral("Tracé auto"), this);
    trace_->setObjectName(QStringLiteral("Command7"));
    trace_->setEnabled(false);
    grid->addWidget(trace_, 4, 0, 1, 3);
    connect(trace_, &QPushButton::clicked, this, [this] {
        emit trace_auto_requested();
        hide();
    });
    for (QWidget* w : std::array<QWidget*, 4>{list_, ok_, trace_, delete_})
        w->setCursor(Qt::ArrowCursor);
    setFixedWidth(160);
}

void equipotential_panel::open_for(schematic& s, int row) {
    s_ = &s;
    row_ = row >= 1 && row <= max_conductor ? row : 0;
    std::array<bool, highest_equipotential_number + 1> used{};
    for (int k = 1; k <= max_conductor; ++k) {
        const conductor& w = s.conductor_table[k];
        const int e = static_cast<int>(w.equipotential);
        if (in_use(w) && e >= 1 && e <= highest_equipotential_number) used[e] = true;
    }
    int first_free = 0;
    for (int n = 1; n <= highest_equipotential_number; ++n) {
        list_->item(n - 1)->setText(used[n] ? used_entry : QString::number(n));
        if (!used[n] && n >= 2 && first_free == 0) first_free = n;
    }
    const conductor* w = row_ ? &s.conductor_table[row_] : nullptr;
    const int e = w ? static_cast<int>(w->equipotential) : 0;
    number_->setText(e > 0 ? QString::number(e) : QString());
    trace_->setEnabled(w && hand_placed(*w));
    // Offer the first free number at or above 2; the operator picks the number to give.
    if (first_free > 0) {
        list_->setCurrentRow(first_free - 1);
        list_->scrollToItem(list_->item(first_free - 1), QAbstractItemView::PositionAtCenter);
    } else {
        list_->clearSelection();
    }
    show();
    raise();
}

int equipotential_panel::chosen_number() const {
    return number_->text().toInt();
}

void equipotential_panel::choose(int number) {
    if (number < 1 || number > highest_equipotential_number) return;
    if (list_->item(number - 1)->text() == used_entry) return;
    number_->setText(QString::number(number));
}

void equipotential_panel::accept() {
    const int n = chosen_number();
    if (s_ && row_ > 0) give_equipotential_number(*s_, row_, n);
    hide();
    emit accepted(n);
}

} // namespace pelor
