// The toolbar Toolbar1: command buttons by position, the selection-filter presets and the
// zoom label, and the rules that enable them.

#include "ui/frame/commande.h"

#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/frame/toolbar_icons.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

namespace pelor {

void Commande::build_toolbar() {
    auto* bar = addToolBar(QStringLiteral("Toolbar1"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    const auto& m = ctx_.messages;
    struct button {
        int position;
        tool_icon icon;
        int tooltip;       // message number, 0 = the text below
        const char* text;  // tooltip when no message
        const char* relay; // the menu item the button stands for ("" = none)
        bool checkable;
    };
    const button buttons[] = {
        {1, tool_icon::open, 237, "", "ouvrirnormal", false},
        {2, tool_icon::save, 238, "", "enregistrer_normal", false},
        {4, tool_icon::preview, 239, "", "Apercu", false},
        {6, tool_icon::simulate, 240, "", "Simuler", false},
        {7, tool_icon::stop, 241, "", "Simuler", false},
        {9, tool_icon::horizontal, 242, "", "Orienta(0)", false},
        {10, tool_icon::vertical, 243, "", "Orienta(1)", false},
        {12, tool_icon::zoom_out, 245, "", "zoommoins", false},
        {14, tool_icon::zoom_in, 244, "", "zoomplus", false},
        {16, tool_icon::text, 248, "", "", false},
        {17, tool_icon::frame, 322, "", "", false},
        {19, tool_icon::erase, 246, "", "effaselec", false},
        {20, tool_icon::library, 247, "", "", false},
        {22, tool_icon::photo, 0, "Visualiser les photos", "VisuPhoto", true},
        {23, tool_icon::chronogram, 0, "Visualiser le chronogramme", "listevisu_chrono", true},
    };
    int position = 1;
    for (const button& b : buttons) {
        for (; position < b.position; ++position)
            bar->addSeparator();
        QAction* a = bar->addAction(make_tool_icon(b.icon), QString());
        a->setObjectName(QStringLiteral("Toolbar1(%1)").arg(b.position));
        a->setToolTip(b.tooltip ? qs(m.message(b.tooltip)) : QString::fromUtf8(b.text));
        a->setCheckable(b.checkable);
        tool_[b.position] = a;
        ++position;
        if (!*b.relay) continue;
        QAction* item = action(QString::fromUtf8(b.relay));
        if (!item) continue;
        if (b.checkable) {
            // Two-state buttons stay in step with their menu item.
            a->setChecked(item->isChecked());
            connect(a, &QAction::toggled, item, &QAction::setChecked);
            connect(item, &QAction::toggled, a, &QAction::setChecked);
        } else {
            connect(a, &QAction::triggered, item, &QAction::trigger);
        }
    }
    // Button 20 pops up the library menu.
    connect(tool_[20], &QAction::triggered, this, [this] {
        if (QMenu* lib = menu(QStringLiteral("biblio")))
            lib->popup(mapToGlobal(QPoint(width() / 2, 60)));
    });

    bar->addSeparator();
    presets_ = new QComboBox(bar);
    presets_->setObjectName(QStringLiteral("ListeModifiable1"));
    for (int n = 325; n <= 331; ++n)
        presets_->addItem(qs(m.message(n)));
    presets_->setToolTip(qs(m.message(325)));
    bar->addWidget(presets_);
    connect(presets_, qOverload<int>(&QComboBox::activated), this,
            &Commande::apply_selection_preset);

    bar->addSeparator();
    zoom_label_ = new QLabel(bar);
    zoom_label_->setObjectName(QStringLiteral("Label1"));
    zoom_label_->setMinimumWidth(48);
    zoom_label_->setAlignment(Qt::AlignCenter);
    bar->addWidget(zoom_label_);
}

void Commande::apply_selection_preset(int entry) {
    static const bool table[7][3] = {
        {true, true, true},  {true, false, false}, {false, true, false}, {false, false, true},
        {true, true, false}, {true, false, true},  {false, true, true}};
    if (entry < 0 || entry > 6) return;
    for (int i = 0; i < 3; ++i) {
        QAction* a = action(QStringLiteral("sélec(%1)").arg(i));
        const QSignalBlocker block(a);
        a->setChecked(table[entry][i]);
    }
    apply_toolbar_rules();
    if (!table[entry][0]) tool_[16]->setEnabled(false);
    if (!table[entry][2]) tool_[17]->setEnabled(false);
}

void Commande::apply_toolbar_rules() {
    if (!tool_[1]) return;
    QAction* simulate = action(QStringLiteral("Simuler"));
    const bool running = simulate && simulate->text().toStdString() == ctx_.messages.message(149);
    const bool author_save_visible = action(QStringLiteral("enregistrer"))->isVisible();
    QMenu* lib = menu(QStringLiteral("biblio"));
    const bool library_shown = lib && lib->menuAction()->isVisible() && lib->isEnabled();

    tool_[1]->setEnabled(!author_save_visible);
    tool_[2]->setEnabled(true);
    // The commands some buttons stand for may not be available yet: follow them.
    tool_[4]->setEnabled(action(QStringLiteral("Apercu"))->isEnabled());
    tool_[6]->setEnabled(!running && simulate->isEnabled());
    tool_[7]->setEnabled(running);
    for (int i = 0; i < 3; ++i)
        action(QStringLiteral("sélec(%1)").arg(i))->setEnabled(!running);
    presets_->setEnabled(!running);
    tool_[9]->setEnabled(true);
    tool_[10]->setEnabled(true);
    tool_[12]->setEnabled(action(QStringLiteral("zoommoins"))->isEnabled());
    tool_[14]->setEnabled(action(QStringLiteral("zoomplus"))->isEnabled());
    tool_[19]->setEnabled(false);
    // Texts and frames are placed with the text and frame editors.
    tool_[16]->setEnabled(false);
    tool_[17]->setEnabled(false);
    tool_[20]->setEnabled(library_shown);
    if (running)
        for (int k : {1, 2, 4, 9, 10, 19, 20, 16, 17})
            tool_[k]->setEnabled(false);
}

} // namespace pelor
