// The printing commands of the main window: preview, print dialog, PDF export, the
// terminal-block window and the nomenclature list. The work is the printing desk's; this
// file only wires it to the menus and to the window's state.

#include "ui/frame/commande.h"

#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/printing/nomenclature_view.h"
#include "ui/printing/printer_setup.h"
#include "ui/printing/printing_desk.h"
#include "ui/simulator/equipotential_panel.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>

namespace pelor {

void Commande::build_printing() {
    printing_desk::window_hooks h;
    h.simulating = [this] { return simulating(); };
    h.drop_selections = [this] { drop_selections_for_printing(); };
    h.edit_title_block = [this] { edit_title_block(); };
    h.caption = [this] { return ss(windowTitle()); };
    h.checked = [this](const QString& name) {
        const QAction* a = action(name);
        return a && a->isChecked();
    };
    h.canvas_refresh = [this] { canvas_->picture()->update(); };
    h.status = [this](const QString& text) { status_->setText(text); };
    h.pdf_file_name = [this](const QString& title, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, QString(), filter);
    };
    h.page_setup = page_setup_dialog(this);
    h.choose_printer = print_dialog(this);
    h.ask_text = [this](const QString& title, const QString& prompt, QString& answer) {
        bool ok = false;
        const QString typed =
            QInputDialog::getText(this, title, prompt, QLineEdit::Normal, answer, &ok);
        if (ok) answer = typed;
        return ok;
    };
    printing_ = std::make_unique<printing_desk>(this, doc_, lib_.table, ctx_.messages, ctx_.prompt,
                                                nomenclature_, status_, prefs_.margins, h);

    // The circles of the nomenclature list are drawn over the rest of the canvas overlay.
    canvas_picture* pic = canvas_->picture();
    auto editing_overlay = pic->overlay;
    pic->overlay = [this, editing_overlay](QPainter& p) {
        if (editing_overlay) editing_overlay(p);
        printing_->paint_overlay(p);
    };

    connect(action(QStringLiteral("Apercu")), &QAction::triggered, this,
            [this] { printing_->open_preview(); });
    connect(action(QStringLiteral("imprim")), &QAction::triggered, this,
            [this] { printing_->print_command(); });
    connect(action(QStringLiteral("exportpdf")), &QAction::triggered, this,
            [this] { printing_->export_pdf(); });
    connect(action(QStringLiteral("folio_bornier")), &QAction::triggered, this,
            [this] { printing_->terminal_block_window(); });
    connect(action(QStringLiteral("utilnom")), &QAction::toggled, this, [this](bool on) {
        if (on) printing_->refresh_nomenclature(true);
    });
}

void Commande::refresh_nomenclature(bool full) {
    if (printing_) printing_->refresh_nomenclature(full);
}

void Commande::reset_nomenclature_for_new_document() {
    if (printing_) printing_->reset_nomenclature();
}

void Commande::drop_selections_for_printing() {
    abandon_conductor(doc_, drawing_);
    clear_conductor_selection(doc_, csel_);
    sel_ = component_selection{};
    band_press_.reset();
    drag_from_.reset();
    put_back(doc_, armed_);
    armed_ = armed_component{};
    palette_->picture()->set_armed(-1);
    action(QStringLiteral("effaselec"))->setEnabled(false);
    equipotentials_->hide();
    canvas_->picture()->update();
}

} // namespace pelor
