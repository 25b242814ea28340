// The menus of the main window: built from the item table, captioned from the messages.

#include "ui/frame/commande.h"
#include "ui/frame/menu_items.h"

#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/simulator/equipotential_panel.h"
#include "ui/symbols/palette_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>

#include <QAction>
#include <QActionGroup>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolButton>

#include <map>

namespace pelor {

QAction* Commande::action(const QString& name) const {
    for (QAction* a : findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

QMenu* Commande::menu(const QString& name) const {
    return findChild<QMenu*>(name);
}

void Commande::build_menus() {
    std::map<std::string, QMenu*> menus;
    std::map<std::string, QActionGroup*> groups;
    QMenuBar* bar = menuBar();
    for (const auto& item : commande_menu_items()) {
        const QString name = QString::fromUtf8(item.name);
        QMenu* parent = *item.parent ? menus.at(item.parent) : nullptr;
        if (item.separator_before && parent) parent->addSeparator();
        if (item.is_menu) {
            auto* m = new QMenu(QString::fromUtf8(item.caption),
                                parent ? static_cast<QWidget*>(parent) : bar);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            if (parent)
                parent->addMenu(m);
            else
                bar->addMenu(m);
            menus[item.name] = m;
            continue;
        }
        auto* a = new QAction(QString::fromUtf8(item.caption), this);
        a->setObjectName(name);
        a->setCheckable(item.checkable);
        a->setChecked(item.checked);
        a->setVisible(item.visible);
        a->setEnabled(item.enabled);
        if (*item.shortcut) {
            QList<QKeySequence> keys;
            for (const QString& sc : QString::fromUtf8(item.shortcut).split(QLatin1Char(';')))
                keys.append(sc == QLatin1String("Del") ? QKeySequence(QKeySequence::Delete)
                                                       : QKeySequence(sc));
            a->setShortcuts(keys);
        }
        if (*item.group) {
            auto& g = groups[item.group];
            if (!g) g = new QActionGroup(this);
            g->addAction(a);
        }
        if (parent)
            parent->addAction(a);
        else
            bar->addAction(a);
    }
    connect_menus();
    build_printing();
}

void Commande::apply_menu_captions() {
    for (const auto& item : commande_menu_items()) {
        if (item.message == 0) continue;
        const QString text = qs(ctx_.messages.message(item.message));
        if (item.is_menu) {
            if (QMenu* m = menu(QString::fromUtf8(item.name))) m->setTitle(text);
        } else if (QAction* a = action(QString::fromUtf8(item.name))) {
            a->setText(text);
        }
    }
}

void Commande::connect_menus() {
    connect(action(QStringLiteral("fini")), &QAction::triggered, this, [this] {
        // "Quitter" settles the live tables as a save would, then closes.
        end_pending_edits();
        close();
    });
    connect(action(QStringLiteral("enregistrer")), &QAction::triggered, this,
            [this] { author_save_command(); });
    connect(action(QStringLiteral("nouveau")), &QAction::triggered, this,
            [this] { new_schematic(); });
    connect(action(QStringLiteral("ouvrirnormal")), &QAction::triggered, this,
            [this] { open_schematic(); });
    connect(action(QStringLiteral("enregistrer_normal")), &QAction::triggered, this,
            [this] { save_schematic_as(true); });
    connect(action(QStringLiteral("enregistrersous")), &QAction::triggered, this,
            [this] { save_schematic_as(false); });
    connect(action(QStringLiteral("fermerschéma")), &QAction::triggered, this,
            [this] { close_schematic(); });
    connect(close_button_, &QToolButton::clicked, this, [this] { close_schematic(); });
    connect(action(QStringLiteral("cartouch")), &QAction::triggered, this,
            [this] { edit_title_block(); });
    connect(tab_strip_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0) return;
        const QString key = tab_strip_->tabData(index).toString();
        if (key.startsWith(QLatin1Char('A'))) switch_schematic(key.mid(1).toInt());
    });
    connect(action(QStringLiteral("apropo")), &QAction::triggered, this, [this] { about_box(); });
    connect(action(QStringLiteral("Fondgris")), &QAction::triggered, this,
            [this] { set_page_colour(grey_page_); });
    connect(action(QStringLiteral("Fondblanc")), &QAction::triggered, this,
            [this] { set_page_colour(Qt::white); });
    connect(action(QStringLiteral("utilnom")), &QAction::toggled, this,
            [this](bool on) { nomenclature_->setVisible(on); });
    for (int o = 0; o < 2; ++o)
        connect(action(QStringLiteral("Orienta(%1)").arg(o)), &QAction::triggered, this,
                [this, o] { set_orientation(o); });
    connect(action(QStringLiteral("effaselec")), &QAction::triggered, this,
            [this] { delete_selected(); });
    connect(action(QStringLiteral("effacer")), &QAction::triggered, this, [this] { erase_all(); });
    connect(action(QStringLiteral("Simuler")), &QAction::triggered, this,
            [this] { toggle_simulation(); });
    for (int i = 0; i < 6; ++i)
        connect(action(QStringLiteral("zoomc(%1)").arg(i)), &QAction::triggered, this,
                [this, i] { apply_zoom(100 + 50 * i); });
    connect(action(QStringLiteral("zoomplus")), &QAction::triggered, this,
            [this] { apply_zoom(next_zoom(canvas_->zoom(), +1)); });
    connect(action(QStringLiteral("zoommoins")), &QAction::triggered, this,
            [this] { apply_zoom(next_zoom(canvas_->zoom(), -1)); });
    for (int f = 0; f < 3; ++f)
        connect(action(QStringLiteral("paged(%1)").arg(f)), &QAction::triggered, this,
                [this, f] { canvas_->go_to_folio(f); });
    connect(action(QStringLiteral("grilleouinon")), &QAction::toggled, this,
            [this](bool on) { canvas_->set_grid(on); });
    connect(action(QStringLiteral("visu_numé")), &QAction::toggled, this,
            [this](bool on) { canvas_->set_terminal_numbers(on); });
    connect(action(QStringLiteral("visuéquip")), &QAction::toggled, this,
            [this](bool on) { canvas_->set_equipotentials(on); });
    connect(action(QStringLiteral("points")), &QAction::toggled, this, [this](bool on) {
        canvas_->picture()->options().junction_dots = on;
        canvas_->picture()->update();
    });
    connect(action(QStringLiteral("annuler")), &QAction::triggered, this, [this] { undo(); });
    connect(action(QStringLiteral("rétablir")), &QAction::triggered, this, [this] { redo(); });
    connect(action(QStringLiteral("copprespap")), &QAction::triggered, this, [this] {
        equipotentials_->hide();
        band_press_.reset();
        canvas_->picture()->repaint();
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setPixmap(canvas_->picture()->grab());
    });
    for (int i = 0; i < 3; ++i) {
        QAction* a = action(QStringLiteral("sélec(%1)").arg(i));
        connect(a, &QAction::toggled, this, [this, a] { selection_filter_toggled(a); });
    }
}

void Commande::selection_filter_toggled(QAction*) {
    // At least one filter stays on: unticking the last one ticks the components again.
    for (int i = 0; i < 3; ++i)
        if (action(QStringLiteral("sélec(%1)").arg(i))->isChecked()) return;
    action(QStringLiteral("sélec(1)"))->setChecked(true);
}

} // namespace pelor

namespace pelor {

void Commande::apply_zoom(int zoom) {
    canvas_->set_zoom(zoom);
    const int z = canvas_->zoom();
    for (int i = 0; i < 6; ++i)
        action(QStringLiteral("zoomc(%1)").arg(i))->setChecked(z == 100 + 50 * i);
    action(QStringLiteral("zoomplus"))->setEnabled(z < 350);
    action(QStringLiteral("zoommoins"))->setEnabled(z > 100);
    if (zoom_label_) zoom_label_->setText(QStringLiteral("%1%").arg(z));
    apply_toolbar_rules();
}

void Commande::keyReleaseEvent(QKeyEvent* event) {
    // Releasing Shift ends duplication.
    if (event->key() == Qt::Key_Shift && selection_present())
        action(QStringLiteral("copier"))->setChecked(false);
    QMainWindow::keyReleaseEvent(event);
}

void Commande::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel_pending();
        return;
    case Qt::Key_Shift:
        // Shift held over a selection: the next move duplicates it.
        // Author work edits as free work does.
        if ((ctx_.state.document_mode == mode_normal || ctx_.state.document_mode == mode_author) &&
            selection_present())
            action(QStringLiteral("copier"))->setChecked(true);
        return;
    case Qt::Key_Left:
        canvas_->scroll_by(-10, 0);
        return;
    case Qt::Key_Right:
        canvas_->scroll_by(10, 0);
        return;
    case Qt::Key_Up:
        canvas_->scroll_by(0, -10);
        return;
    case Qt::Key_Down:
        canvas_->scroll_by(0, 10);
        return;
    // + and - zoom, from the numeric pad and from the main keyboard alike (text boxes take
    // their own keys before the window sees them).
    case Qt::Key_Plus:
        if (action(QStringLiteral("zoomplus"))->isEnabled())
            apply_zoom(next_zoom(canvas_->zoom(), +1));
        return;
    case Qt::Key_Minus:
        if (action(QStringLiteral("zoommoins"))->isEnabled())
            apply_zoom(next_zoom(canvas_->zoom(), -1));
        return;
    default:
        break;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace pelor
