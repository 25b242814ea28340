// The main window's file commands: new, open, save, close, switching between open
// schematics, the title block, preferences and the recovery of working copies.

#include "ui/frame/commande.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "document/custom_symbols.h"
#include "document/file_names.h"
#include "document/schematic_file.h"
#include "ui/common/qt_text.h"
#include "ui/document/cartouche.h"
#include "ui/document/ouvrirfichier.h"
#include "ui/editor/canvas.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTabBar>
#include <QToolButton>

namespace pelor {

namespace fs = std::filesystem;

namespace {
struct busy_guard {
    bool& flag;
    explicit busy_guard(bool& f) : flag(f) { flag = true; }
    ~busy_guard() { flag = false; }
};

bool has_drawing(const schematic& s) {
    for (const auto& folio : s.cell_grid)
        for (const auto& column : folio)
            for (const auto& c : column)
                if (c.symbol >= 0) return true;
    return s.conductor_count > 0 || s.text_table.size() > 1 || s.rectangle_table.size() > 2;
}
} // namespace

// --- preferences ------------------------------------------------------------------------------

void Commande::apply_preferences() {
    auto check = [this](const char* name, bool on) {
        if (QAction* a = action(QString::fromUtf8(name))) a->setChecked(on);
    };
    check("Fondblanc", prefs_.white_page);
    check("Fondgris", !prefs_.white_page);
    check("grilleouinon", prefs_.grid);
    check("sonouinon", prefs_.sound);
    check("utilnom", prefs_.nomenclature);
    check("visuéquip", prefs_.equipotentials);
    check("points", prefs_.connection_points);
    check("visu_numé", prefs_.terminal_numbers);
    check("listevisu_chrono", prefs_.chronogram);
    check("VisuPhoto", prefs_.photos);
    for (int i = 0; i < 3; ++i)
        check(QStringLiteral("phototype(%1)").arg(i).toUtf8().constData(), prefs_.photo_type == i);
    static const int zooms[] = {100, 150, 200, 250, 300, 350};
    for (int i = 0; i < 6; ++i) {
        QAction* a = action(QStringLiteral("zoomc(%1)").arg(i));
        // Another zoom (175...) leaves every item unticked.
        if (a->actionGroup())
            a->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        a->setChecked(prefs_.zoom == zooms[i]);
    }
}

void Commande::collect_preferences() {
    auto on = [this](const char* name) {
        QAction* a = action(QString::fromUtf8(name));
        return a && a->isChecked();
    };
    prefs_.white_page = on("Fondblanc");
    prefs_.zoom = canvas_->zoom();
    prefs_.grid = on("grilleouinon");
    prefs_.sound = on("sonouinon");
    prefs_.nomenclature = on("utilnom");
    prefs_.equipotentials = on("visuéquip");
    prefs_.connection_points = on("points");
    prefs_.terminal_numbers = on("visu_numé");
    prefs_.chronogram = on("listevisu_chrono");
    prefs_.photos = on("VisuPhoto");
    for (int i = 0; i < 3; ++i)
        if (on(QStringLiteral("phototype(%1)").arg(i).toUtf8().constData())) prefs_.photo_type = i;
}

void Commande::write_name_defaults_if_changed() {
    if (!defaults_changed_) return;
    try {
        write_name_defaults(resolve_nocase(ctx_.state.writable_home(), "pelor.ini"),
                            prefs_.name_default, prefs_.first_name_default);
    } catch (const file_error& e) {
        show_file_error(e.code());
    }
    defaults_changed_ = false;
}

// --- messages ---------------------------------------------------------------------------------

void Commande::show_file_error(int code) {
    ctx_.prompt.inform(file_error_text(code, ctx_.messages), prompt_icon::critical,
                       application_title);
}

void Commande::show_read_report(const read_report& report) {
    for (const auto& e : report.errors)
        ctx_.prompt.inform(ctx_.messages.message(211) + std::to_string(e.code) +
                               ctx_.messages.message(212) + "\n" + e.file.string(),
                           prompt_icon::warning, application_title);
    if (!report.dropped.empty()) {
        // A damaged file: say what was left out, at most a screenful.
        std::string text = "Le fichier est endommagé ; ces éléments n'ont pas pu être repris :";
        for (std::size_t i = 0; i < report.dropped.size() && i < 15; ++i)
            text += "\n- " + report.dropped[i];
        if (report.dropped.size() > 15)
            text += "\n(et " + std::to_string(report.dropped.size() - 15) + " autres)";
        ctx_.prompt.inform(text, prompt_icon::warning, application_title);
    }
}

// --- list of open schematics and tabs ---------------------------------------------------------

void Commande::refresh_schematic_list() {
    QMenu* files = menu(QStringLiteral("fichiers"));
    QAction* tmpl = action(QStringLiteral("schem(0)"));
    for (QAction* a : schem_actions_) {
        files->removeAction(a);
        // Deleted later: the action may be the one whose click is being handled.
        a->setObjectName(QString());
        a->deleteLater();
    }
    schem_actions_.clear();
    QAction* before = nullptr;
    const auto all = files->actions();
    for (int i = 0; i + 1 < all.size(); ++i)
        if (all[i] == tmpl) before = all[i + 1];
    for (const auto& e : docs_.entries()) {
        auto* a = new QAction(qs(docs_.entry_caption(e, ctx_.messages)), this);
        a->setObjectName(QStringLiteral("schem(%1)").arg(e.number));
        a->setCheckable(true);
        a->setChecked(e.number == docs_.active_number());
        const int k = e.number;
        connect(a, &QAction::triggered, this, [this, k] { switch_schematic(k); });
        files->insertAction(before, a);
        schem_actions_.push_back(a);
    }

    const QSignalBlocker block(tab_strip_);
    while (tab_strip_->count() > 0)
        tab_strip_->removeTab(0);
    for (const auto& e : docs_.entries()) {
        const int i = tab_strip_->addTab(qs(docs_.tab_caption(e, ctx_.messages)));
        tab_strip_->setTabData(i, QStringLiteral("A%1").arg(e.number));
        if (e.number == docs_.active_number()) tab_strip_->setCurrentIndex(i);
    }
    close_button_->setEnabled(true);
}

void Commande::after_document_change() {
    const int mode = docs_.active().mode;
    ctx_.state.document_mode = mode;
    const bool exercise_file = mode == mode_exercise_file || mode == mode_exercise_by_number;
    action(QStringLiteral("effacer"))
        ->setEnabled(!exercise_file && mode_at_load_ != mode_exercise_by_number);
    refresh_schematic_list();
    rebuild_caption();
    comment_strip_->setPlainText(qs(trim(doc_.title.comments)));
    // The statement strip is shown for exercises only.
    comment_strip_->setVisible(exercise_file);
    // An exercise file opened from disk is shown without the library.
    const bool library = mode != mode_exercise_file;
    palette_->setVisible(library && !simulating());
    if (QMenu* lib = menu(QStringLiteral("biblio"))) lib->menuAction()->setVisible(library);
    reset_nomenclature_for_new_document();
    canvas_->picture()->update();
    apply_toolbar_rules();
}

// --- commands ---------------------------------------------------------------------------------

void Commande::new_schematic() {
    busy_guard busy(ctx_.state.busy);
    docs_.new_schematic(doc_);
    clear_chronogram();
    doc_.title.name = prefs_.name_default;
    doc_.title.first_name = prefs_.first_name_default;
    file_dialog_->set_file_name("");
    action(QStringLiteral("effaselec"))->setEnabled(false);
    after_document_change();
}

void Commande::open_schematic() {
    busy_guard busy(ctx_.state.busy);
    file_dialog_->set_save_mode(false);
    file_dialog_->setWindowTitle(qs(ctx_.messages.message(237)));
    file_dialog_->set_pattern("*.exo;*.sch");
    if (!file_dialog_->run()) return;
    open_schematic_file(file_dialog_->chosen_path());
}

bool Commande::open_schematic_file(const fs::path& p) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    read_report report;
    schematic loaded;
    try {
        loaded = read_schematic(p, report);
        restore_custom_symbols(p, loaded, lib_.table);
    } catch (const file_error& e) {
        QApplication::restoreOverrideCursor();
        show_file_error(e.code());
        return false;
    }
    const int mode = family_of(p) == family_kind::exo ? mode_exercise_file : mode_normal;
    docs_.entry_for_opened_file(p, mode, doc_);
    clear_chronogram();
    doc_ = std::move(loaded);
    docs_.has_content = true;
    file_dialog_->set_directory(p.parent_path());
    file_dialog_->set_file_name(p.filename().string());
    status_->setText(qs(ctx_.messages.message(315)));
    after_document_change();
    status_->clear();
    QApplication::restoreOverrideCursor();
    show_read_report(report);
    return true;
}

bool Commande::save_schematic_as(bool keep_name) {
    busy_guard busy(ctx_.state.busy);
    doc_.text_table =
        doc_.text_backup.size() > doc_.text_table.size() ? doc_.text_backup : doc_.text_table;
    const int mode = ctx_.state.document_mode;
    const bool exo = mode == mode_exercise_by_number || mode == mode_exercise_file;
    const std::string pattern = exo ? "*.exo" : "*.sch";

    const open_entry& entry = docs_.active();
    if (!entry.file.empty()) {
        file_dialog_->set_directory(entry.file.parent_path());
        file_dialog_->set_file_name(entry.file.filename().string());
    }
    file_dialog_->set_save_mode(true);
    file_dialog_->setWindowTitle(qs(ctx_.messages.message(exo ? 232 : 233)));
    file_dialog_->set_pattern(pattern);
    file_dialog_->set_current_title_block(&doc_.title);
    file_dialog_->on_title_block = [this] { edit_title_block(); };

    // "Enregistrer" keeps a known name; otherwise, and after a failure, the dialog asks.
    const fs::path previous = entry.file;
    bool use_dialog = !(keep_name && !previous.empty() && previous.filename().string().size() >= 5);
    for (;;) {
        fs::path p = previous;
        if (use_dialog) {
            if (!file_dialog_->run()) return false;
            p = file_dialog_->chosen_path();
        }
        try {
            save_custom_symbols(p, doc_, lib_.table);
            save_schematic(p, doc_);
            docs_.active().file = p;
            if (!exo)
                docs_.active().mode = mode_normal;
            else if (mode != mode_exercise_by_number)
                docs_.active().mode = mode_exercise_file;
            break;
        } catch (const file_error& e) {
            // The previous files are untouched; the dialog comes back.
            show_file_error(e.code());
            use_dialog = true;
        }
    }
    refresh_schematic_list();
    rebuild_caption();
    comment_strip_->setPlainText(qs(trim(doc_.title.comments)));
    write_name_defaults_if_changed();
    return true;
}

void Commande::close_schematic() {
    if (docs_.entries().size() <= 1) {
        close();
        return;
    }
    if (docs_.has_content && has_drawing(doc_)) {
        const std::string name = docs_.display_name(docs_.active(), ctx_.messages);
        if (ctx_.prompt.ask_yes_no(ctx_.messages.message(235), prompt_icon::question,
                                   application_title + " " + name))
            save_schematic_as(false);
    }
    read_report report;
    docs_.close_active(doc_, report);
    after_document_change();
    show_read_report(report);
}

void Commande::switch_schematic(int k) {
    if (k == docs_.active_number()) {
        refresh_schematic_list();
        return;
    }
    busy_guard busy(ctx_.state.busy);
    read_report report;
    if (!docs_.save_working_copy(doc_)) {
        // Parking failed: stay on this schematic rather than lose it.
        ctx_.prompt.inform(
            "La copie de travail du schéma n'a pas pu être écrite dans le dossier Temp ; "
            "le schéma reste affiché.",
            prompt_icon::warning, application_title);
        refresh_schematic_list();
        return;
    }
    docs_.switch_to(k, doc_, report);
    after_document_change();
    show_read_report(report);
}

void Commande::edit_title_block() {
    busy_guard busy(ctx_.state.busy);
    Cartouche dialog(ctx_.messages, ctx_.state.document_mode, doc_.title, prefs_, defaults_changed_,
                     this);
    dialog.exec();
    write_name_defaults_if_changed();
    rebuild_caption();
    comment_strip_->setPlainText(qs(trim(doc_.title.comments)));
}

bool Commande::ask_save_before_closing() {
    // The active schematic first, then each of the others.
    std::vector<int> order{docs_.active_number()};
    for (const auto& e : docs_.entries())
        if (e.number != docs_.active_number()) order.push_back(e.number);
    for (int k : order) {
        if (k != docs_.active_number()) switch_schematic(k);
        if (!has_drawing(doc_)) continue;
        const std::string name = docs_.display_name(docs_.active(), ctx_.messages);
        if (ctx_.prompt.ask_yes_no(ctx_.messages.message(235), prompt_icon::question,
                                   application_title + " " + name))
            save_schematic_as(false);
    }
    for (const auto& e : docs_.entries())
        delete_working_copy(ctx_.state.writable_home(), e.number);
    return true;
}

void Commande::recover_working_copies() {
    if (recovered_) return;
    recovered_ = true;
    read_report report;
    const auto found = docs_.recover(doc_, report);
    if (found.empty()) return;
    after_document_change();
    ctx_.prompt.inform(ctx_.messages.message(335), prompt_icon::information, application_title);
    show_read_report(report);
}

void Commande::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!recovered_)
        QMetaObject::invokeMethod(
            this, [this] { recover_working_copies(); }, Qt::QueuedConnection);
}

} // namespace pelor
