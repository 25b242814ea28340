// The toolbar Toolbar1: command buttons by position, the selection-filter presets and the
// zoom label, and the rules that enable them.

#include "ui/frame/commande.h"

#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/frame/toolbar_icons.h"
#include "ui/symbols/palette_widget.h"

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
    const bool author = ctx_.state.document_mode == mode_author;
    struct button {
        int position;
        tool_icon icon;
        int tooltip;       // message number, 0 = the text below
        const char* text;  // tooltip when no message
        const char* relay; // the menu item the button stands for ("" = none)
    };
    const button buttons[] = {
        {1, tool_icon::open, 237, "", "ouvrirnormal"},
        // In author work the save button writes the exercise into the course.
        {2, tool_icon::save, author ? 105 : 238, "", author ? "enregistrer" : "enregistrer_normal"},
        {4, tool_icon::preview, 239, "", "Apercu"},
        {6, tool_icon::simulate, 240, "", "Simuler"},
        {7, tool_icon::stop, 241, "", "Simuler"},
        {9, tool_icon::horizontal, 242, "", "Orienta(0)"},
        {10, tool_icon::vertical, 243, "", "Orienta(1)"},
        {12, tool_icon::zoom_out, 245, "", "zoommoins"},
        {14, tool_icon::zoom_in, 244, "", "zoomplus"},
        {16, tool_icon::text, 248, "", ""},
        {17, tool_icon::frame, 322, "", ""},
        {19, tool_icon::erase, 246, "", "effaselec"},
        {20, tool_icon::library, 247, "", ""},
        {22, tool_icon::photo, 0, "Visualiser les photos", "VisuPhoto"},
        {23, tool_icon::chronogram, 0, "Visualiser le chronogramme", "listevisu_chrono"},
        {25, tool_icon::undo, 482, "", "annuler"},
        {26, tool_icon::redo, 483, "", "rétablir"},
    };
    int position = 1;
    for (const button& b : buttons) {
        for (; position < b.position; ++position)
            bar->addSeparator();
        QAction* a = bar->addAction(make_tool_icon(b.icon), QString());
        a->setObjectName(QStringLiteral("Toolbar1(%1)").arg(b.position));
        a->setToolTip(b.tooltip ? qs(m.message(b.tooltip)) : QString::fromUtf8(b.text));
        tool_[b.position] = a;
        ++position;
        if (!*b.relay) continue;
        QAction* item = action(QString::fromUtf8(b.relay));
        if (!item) continue;
        relay_[b.position] = item;
        // The button runs its item's command; a two-state item's button shows its check.
        a->setCheckable(item->isCheckable() && b.position != 6 && b.position != 7);
        if (a->isCheckable()) {
            a->setChecked(item->isChecked());
            connect(a, &QAction::triggered, item, [item, a](bool) {
                // A click on a checked orientation button leaves it checked, as the menu does.
                item->trigger();
                a->setChecked(item->isChecked());
            });
        } else {
            connect(a, &QAction::triggered, item, &QAction::trigger);
        }
        // Enabled and checked as the item is, whenever it changes.
        connect(item, &QAction::changed, this, &Commande::sync_tool_buttons);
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
    connect_item_commands();
}

void Commande::apply_selection_preset(int entry) {
    static const bool table[7][3] = {
        {true, true, true},  {true, false, false}, {false, true, false}, {false, false, true},
        {true, true, false}, {true, false, true},  {false, true, true}};
    if (entry < 0 || entry > 6) return;
    // The selections made under the previous filters are dropped.
    sel_ = component_selection{};
    band_press_.reset();
    drag_from_.reset();
    if (armed_.carried()) {
        put_back(doc_, armed_);
        armed_ = armed_component{};
        palette_->picture()->set_armed(-1);
    }
    action(QStringLiteral("effaselec"))->setEnabled(armed_.armed() || csel_.present());
    canvas_->picture()->update();
    for (int i = 0; i < 3; ++i) {
        QAction* a = action(QStringLiteral("sélec(%1)").arg(i));
        const QSignalBlocker block(a);
        a->setChecked(table[entry][i]);
    }
    apply_toolbar_rules();
    if (!table[entry][0]) rule_enabled_[16] = false;
    if (!table[entry][2]) rule_enabled_[17] = false;
    sync_tool_buttons();
}

void Commande::apply_toolbar_rules() {
    if (!tool_[1]) return;
    QAction* simulate = action(QStringLiteral("Simuler"));
    const bool running = simulate && simulate->text().toStdString() == ctx_.messages.message(149);
    const bool author_save_visible = action(QStringLiteral("enregistrer"))->isVisible();
    QMenu* lib = menu(QStringLiteral("biblio"));
    const bool library_shown = lib && lib->menuAction()->isVisible() && lib->isEnabled();

    rule_enabled_.fill(true);
    rule_enabled_[1] = !author_save_visible;
    rule_enabled_[6] = !running;
    rule_enabled_[7] = running;
    for (int i = 0; i < 3; ++i)
        action(QStringLiteral("sélec(%1)").arg(i))->setEnabled(!running);
    presets_->setEnabled(!running);
    // Texts and frames are added while nothing is selected, with their filter on; never in
    // an exercise opened by number.
    const bool may_add = ctx_.state.document_mode != mode_exercise_by_number && library_shown &&
                         !action(QStringLiteral("effaselec"))->isEnabled();
    rule_enabled_[16] = may_add && action(QStringLiteral("sélec(0)"))->isChecked();
    rule_enabled_[17] = may_add && action(QStringLiteral("sélec(2)"))->isChecked();
    rule_enabled_[20] = library_shown;
    if (running)
        for (int k : {1, 2, 4, 9, 10, 19, 20, 16, 17, 25, 26})
            rule_enabled_[k] = false;
    sync_tool_buttons();
}

void Commande::sync_tool_buttons() {
    // A button that stands for a menu item is available exactly when the rules allow it and
    // its item is: the buttons never offer a command that the menus refuse.
    for (int k = 1; k < static_cast<int>(tool_.size()); ++k) {
        QAction* a = tool_[k];
        if (!a) continue;
        QAction* item = relay_[k];
        a->setEnabled(rule_enabled_[k] && (!item || item->isEnabled()));
        if (item && a->isCheckable()) a->setChecked(item->isChecked());
    }
}

} // namespace pelor
