// Component photos in the main window: the menu items "Visualiser les photos" (Ctrl+F12,
// toolbar button 22), the three "Types de photos" and "Choisir les photos ", the photo
// panel Picture8 over the canvas, and the photo of the type under the mouse on the
// palette and on the canvas.

#include "ui/frame/commande.h"

#include "ui/frame/busy_guard.h"

#include "editor/instances.h"
#include "ui/editor/canvas.h"
#include "ui/photos/photo_compo.h"
#include "ui/photos/photo_panel.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QMenu>

namespace pelor {

int Commande::photo_family() const {
    for (int f = 0; f < 3; ++f)
        if (QAction* a = action(QStringLiteral("phototype(%1)").arg(f)); a && a->isChecked())
            return f;
    return 0; // none ticked: the industrial photos
}

void Commande::build_photos() {
    photos_ = new photo_panel(ctx_.messages, ctx_.state.home, canvas_->picture());
    photos_->hide();

    auto* types = new QMenu(QStringLiteral("Types de photos"), this);
    types->setObjectName(QStringLiteral("Types_de_photos"));
    for (int f = 0; f < 3; ++f) {
        QAction* a = action(QStringLiteral("phototype(%1)").arg(f));
        types->addAction(a);
        // A new family: the photo shown is read again from its folder.
        connect(a, &QAction::triggered, this, [this] {
            photos_->set_family(photo_family());
            charger_photo_again();
        });
    }
    photos_->set_types_menu(types);

    QAction* item = action(QStringLiteral("VisuPhoto"));
    connect(item, &QAction::toggled, this, [this](bool on) { show_photos(on); });
    // The preferences read at load may leave the item ticked as designed: once the window
    // runs, the panel follows the tick.
    QMetaObject::invokeMethod(
        this, [this, item] { show_photos(item->isChecked()); }, Qt::QueuedConnection);
    connect(photos_, &photo_panel::hide_requested, item, [item] { item->setChecked(false); });

    QAction* choose = action(QStringLiteral("Choix_photo"));
    choose->setEnabled(true);
    connect(choose, &QAction::triggered, this, [this] { open_photo_dialog(); });

    connect(palette_->picture(), &palette_picture::hovered, this,
            [this](int symbol) { charger_photo(symbol); });
    connect(canvas_->picture(), &canvas_picture::moved, this, [this] {
        if (armed_.armed()) return;
        const cell_ref c = canvas_->picture()->current_cell();
        if (!in_edit_area(c)) return;
        const int symbol = doc_.cell_grid[c.folio][c.column][c.row].symbol;
        if (symbol >= 0) charger_photo(symbol);
    });
}

void Commande::charger_photo(int type) {
    photos_->set_table(lib_.table);
    photos_->charger_photo(type);
}

void Commande::charger_photo_again() {
    photos_->set_table(lib_.table);
    photos_->reload();
}

void Commande::show_photos(bool on) {
    if (!on) {
        photos_->forget();
        photos_->hide();
        return;
    }
    photos_->set_family(photo_family());
    photos_->show();
    photos_->raise();
    charger_photo_again();
    if (!photos_->property("placed").toBool()) {
        // First shown at the top right of the canvas; then where the user put it.
        const QWidget* host = photos_->parentWidget();
        photos_->move(std::max(0, host->width() - photos_->width() - 8), 8);
        photos_->setProperty("placed", true);
    }
}

void Commande::open_photo_dialog() {
    busy_guard busy(ctx_.state.busy);
    QStringList captions;
    for (int f = 0; f < 3; ++f)
        captions << action(QStringLiteral("phototype(%1)").arg(f))->text();
    Photo_compo dialog(ctx_.messages, ctx_.prompt, ctx_.state.home, pages_, lib_.table,
                       photo_family(), captions, this);
    dialog.exec();
    // Assignments may have changed the photo of the type shown.
    if (!photos_->isHidden()) charger_photo_again();
}

} // namespace pelor
