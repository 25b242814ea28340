// The main window's file commands: new, open, save, close, switching between open
// schematics, the title block, preferences and the recovery of working copies.

#include "ui/frame/commande.h"

#include "ui/frame/busy_guard.h"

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

// True as soon as any cell of any folio and column holds a symbol (index 0 or above); with no
// symbol placed, a conductor, a second text or a third rectangle still counts as a drawing.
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
    // A name with no matching action is skipped rather than dereferenced, so a menu built without
    // one of these items leaves the others working.
    auto check = [this](const char* name, bool on) {
        if (QAction* a = action(QString::fromUtf8(name))) a->setChecked(on);
    };
    check("Fondblanc", prefs_.white_page);
    // Both background items come from the one boolean with opposite states, so exactly one of the
    // two is ticked.
    check("Fondgris", !prefs_.white_page);
    check("grilleouinon", prefs_.grid);
    check("sonouinon", prefs_.sound);
    check("utilnom", prefs_.nomenclature);
    check("visuéquip", prefs_.equipotentials);
    check("points", prefs_.connection_points);
    check("visu_numé", prefs_.terminal_numbers);
    check("listevisu_chrono", prefs_.chronogram);
    check("VisuPhoto", prefs_.photos);
    // Only the item whose index equals photo_type is ticked; a stored value outside 0 to 2 leaves
    // all three unticked.
    for (int i = 0; i < 3; ++i)
        check(QStringLiteral("phototype(%1)").arg(i).toUtf8().constData(), prefs_.photo_type == i);
    static const int zooms[] = {100, 150, 200, 250, 300, 350};
    // Item zoomc(i) stands for zooms[i]: a stored zoom of 200 ticks zoomc(2) and unticks the five
    // others.
    for (int i = 0; i < 6; ++i) {
        QAction* a = action(QStringLiteral("zoomc(%1)").arg(i));
        // Another zoom (175...) leaves every item unticked.
        if (a->actionGroup())
            a->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        a->setChecked(prefs_.zoom == zooms[i]);
    }
}

// Reverse of apply_preferences: the menu ticks go back into prefs_, but the zoom is read from the
// canvas, so a zoom absent from the menu is still kept.
void Commande::collect_preferences() {
    auto on = [this](const char* name) {
        QAction* a = action(QString::fromUtf8(name));
        // A missing action reads as unticked.
        return a && a->isChecked();
    };
    // The grey background item is not read: white_page alone decides, and the two were set as
    // opposites.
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
    // If several photo types are ticked, the highest index wins; if none is, photo_type keeps its
    // previous value.
    for (int i = 0; i < 3; ++i)
        if (on(QStringLiteral("phototype(%1)").arg(i).toUtf8().constData())) prefs_.photo_type = i;
}

// The write happens only when defaults_changed_ is set, and the flag is cleared even after a
// failed write, so that failure is reported once and not retried by the next call.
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

// Each read error gets its own warning; the dropped values then share a single message. For
// example, 20 dropped values list the first 15, followed by message 488 filled with 5.
void Commande::show_read_report(const read_report& report) {
    for (const auto& e : report.errors)
        ctx_.prompt.inform(ctx_.messages.message(211) + std::to_string(e.code) +
                               ctx_.messages.message(212) + "\n" + e.file.string(),
                           prompt_icon::warning, application_title);
    if (!report.dropped.empty()) {
        // A damaged file: say what was left out, at most a screenful.
        constexpr std::size_t shown = 15;
        std::string text = ctx_.messages.message(487);
        for (std::size_t i = 0; i < report.dropped.size() && i < shown; ++i)
            text += "\n- " + describe(report.dropped[i], ctx_.messages);
        if (report.dropped.size() > shown)
            text += "\n" +
                    describe({488, {std::to_string(report.dropped.size() - shown)}}, ctx_.messages);
        ctx_.prompt.inform(text, prompt_icon::warning, application_title);
    }
}

void Commande::tell_working_copy_failed() {
    ctx_.prompt.inform(ctx_.messages.message(484), prompt_icon::warning, application_title);
}

// The tail is appended unchanged after the numbered message, as in the conductor count built by
// the callers.
void Commande::show_loading_status(int message, const std::string& tail) {
    status_->setText(qs(ctx_.messages.message(message) + tail));
    // Seen while the loading goes on.
    status_->repaint();
}

// The error_code overload makes a vanished or unreachable folder read as false instead of
// throwing, and the dialog then falls back to the course directory.
void Commande::point_file_dialog() {
    const open_entry& e = docs_.active();
    std::error_code ec;
    if (!e.file.empty() && fs::is_directory(e.file.parent_path(), ec))
        file_dialog_->set_directory(e.file.parent_path());
    else
        file_dialog_->set_directory(ctx_.state.course_directory);
}

// --- list of open schematics and tabs ---------------------------------------------------------

void Commande::refresh_schematic_list() {
    // The menu entries are rebuilt from scratch on every call: the old ones are removed, then one
    // entry per open schematic is inserted just after the template item schem(0).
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
    // before is the item following the template; if the template is last or absent, before stays
    // null and insertAction appends at the end of the menu.
    for (int i = 0; i + 1 < all.size(); ++i)
        if (all[i] == tmpl) before = all[i + 1];
    for (const auto& e : docs_.entries()) {
        auto* a = new QAction(qs(is_course_exercise(e)
                                     ? ctx_.messages.message(338) + course_exercise_name()
                                     : docs_.entry_caption(e, ctx_.messages)),
                              this);
        a->setObjectName(QStringLiteral("schem(%1)").arg(e.number));
        a->setCheckable(true);
        a->setChecked(e.number == docs_.active_number());
        // The entry number is captured, not the loop position, so the action keeps pointing at its
        // schematic even if the order of entries changes.
        const int k = e.number;
        // Clicking a checkable action toggles its tick; switch_schematic rebuilds this list, which
        // puts the ticks back in line with the active entry.
        connect(a, &QAction::triggered, this, [this, k] { switch_schematic(k); });
        files->insertAction(before, a);
        schem_actions_.push_back(a);
    }

    // Blocking signals keeps the removals and setCurrentIndex below from emitting tab-change
    // signals while the strip is rebuilt.
    const QSignalBlocker block(tab_strip_);
    while (tab_strip_->count() > 0)
        tab_strip_->removeTab(0);
    for (const auto& e : docs_.entries()) {
        const int i = tab_strip_->addTab(qs(
            is_course_exercise(e) ? course_exercise_name() : docs_.tab_caption(e, ctx_.messages)));
        tab_strip_->setTabData(i, QStringLiteral("A%1").arg(e.number));
        if (e.number == docs_.active_number()) tab_strip_->setCurrentIndex(i);
    }
    close_button_->setEnabled(true);
}

// An exercise opened from a file carries its path, so only a pupil's or the author's exercise
// without a path is the course's numbered exercise.
bool Commande::is_course_exercise(const open_entry& e) const {
    return (e.mode == mode_exercise_by_number || e.mode == mode_author) && e.file.empty();
}

std::string Commande::course_exercise_name() const {
    // The exercise of the course is named by its number.
    return fill_message(ctx_.messages.message(534), {std::to_string(ctx_.state.exercise_number)});
}

void Commande::after_document_change() {
    const int mode = docs_.active().mode;
    // save_schematic_as and the title block dialog read the mode from ctx_.state, so it must
    // follow the active entry before any later command.
    ctx_.state.document_mode = mode;
    apply_mode_rules();
    refresh_schematic_list();
    rebuild_caption();
    // The statement strip is shown for exercises only.
    show_statement_strip();
    // An exercise file opened from disk is shown without the library.
    const bool library = mode != mode_exercise_file;
    // The library palette is also hidden while a simulation runs.
    palette_->setVisible(library && !simulating());
    if (QMenu* lib = menu(QStringLiteral("biblio"))) lib->menuAction()->setVisible(library);
    reset_nomenclature_for_new_document();
    canvas_->picture()->update();
    apply_toolbar_rules();
    update_undo_actions();
    emit document_changed();
}

// --- commands ---------------------------------------------------------------------------------

void Commande::new_schematic() {
    busy_guard busy(ctx_.state.busy);
    end_pending_edits();
    armed_ = armed_component{};
    // docs_.new_schematic parks the current schematic and returns 0 when it cannot; only after it
    // succeeds does doc_ hold the fresh document.
    if (docs_.new_schematic(doc_) == 0) {
        // The schematic shown could not be parked: it stays, with its edits.
        tell_working_copy_failed();
        after_document_change();
        return;
    }
    clear_chronogram();
    // A new schematic's title block starts from the name defaults kept in the preferences.
    doc_.title.name = prefs_.name_default;
    doc_.title.first_name = prefs_.first_name_default;
    docs_.opened(doc_);
    file_dialog_->set_file_name("");
    action(QStringLiteral("effaselec"))->setEnabled(false);
    after_document_change();
}

void Commande::open_schematic() {
    busy_guard busy(ctx_.state.busy);
    file_dialog_->set_save_mode(false);
    file_dialog_->setWindowTitle(qs(ctx_.messages.message(237)));
    file_dialog_->set_pattern("*.exo;*.sch");
    point_file_dialog();
    if (!file_dialog_->run()) return;
    open_schematic_file(file_dialog_->chosen_path());
}

// Returns true only when the file ends up as the active schematic.
bool Commande::open_schematic_file(const fs::path& p) {
    // A file already open is not opened twice: its tab comes to the front.
    if (const int k = docs_.entry_of_file(p); k > 0) {
        if (k != docs_.active_number()) switch_schematic(k);
        // switch_schematic can stay where it is when parking fails, so the result is checked again
        // rather than assumed.
        return docs_.active_number() == k;
    }
    end_pending_edits();
    armed_ = armed_component{};
    // The wait cursor is restored on each of the three ways out below: read failure, parking
    // failure and success.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    show_loading_status(314);
    read_report report;
    schematic loaded;
    std::vector<int> added;
    try {
        loaded = read_schematic(p, report);
        complete_nomenclature(loaded);
        // Symbols restored from the file go into the library table; when any were added, the
        // library pages are rebuilt after the switch.
        added = restore_custom_symbols(p, loaded, lib_.table);
        // A damaged file leaves no black box with a point that is no labelled pin.
        for (dropped_value& d : check_black_boxes(loaded, lib_.table, macros_))
            report.dropped.push_back(std::move(d));
    } catch (const file_error& e) {
        QApplication::restoreOverrideCursor();
        status_->clear();
        show_file_error(e.code());
        return false;
    }
    // The file's family chooses the mode: an exercise file opens as mode_exercise_file, anything
    // else as mode_normal.
    const int mode = family_of(p) == family_kind::exo ? mode_exercise_file : mode_normal;
    // The schematic on screen is parked before it is replaced; on failure, the loaded one is
    // dropped and the current one stays untouched.
    if (docs_.entry_for_opened_file(p, mode, doc_) == 0) {
        QApplication::restoreOverrideCursor();
        status_->clear();
        tell_working_copy_failed();
        return false;
    }
    clear_chronogram();
    doc_ = std::move(loaded);
    docs_.has_content = true;
    docs_.opened(doc_);
    file_dialog_->set_directory(p.parent_path());
    file_dialog_->set_file_name(p.filename().string());
    if (!added.empty()) rebuild_library_pages();
    show_loading_status(315);
    after_document_change();
    // A negative conductor count shows as 0; 12 conductors show as 12/12.
    const int count = std::max(0, doc_.conductor_count);
    show_loading_status(316, std::to_string(count) + "/" + std::to_string(count));
    QApplication::restoreOverrideCursor();
    show_read_report(report);
    return true;
}

// Returns false only when the file dialog is cancelled; a failed write or a clash with another
// open schematic loops back to the dialog until a save succeeds.
bool Commande::save_schematic_as(bool keep_name) {
    busy_guard busy(ctx_.state.busy);
    put_back(doc_, armed_);
    // The longer of the text backup and the text table is the one saved: a backup of 8 entries
    // replaces a table of 5.
    doc_.text_table =
        doc_.text_backup.size() > doc_.text_table.size() ? doc_.text_backup : doc_.text_table;
    const int mode = ctx_.state.document_mode;
    const bool exo = mode == mode_exercise_by_number || mode == mode_exercise_file;
    const std::string pattern = exo ? "*.exo" : "*.sch";

    // The dialog shows the active schematic's own name: none while it is untitled.
    const open_entry& entry = docs_.active();
    point_file_dialog();
    file_dialog_->set_file_name(entry.file.empty() ? std::string()
                                                   : entry.file.filename().string());
    file_dialog_->set_save_mode(true);
    file_dialog_->setWindowTitle(qs(ctx_.messages.message(exo ? 232 : 233)));
    file_dialog_->set_pattern(pattern);
    file_dialog_->set_current_title_block(&doc_.title);
    file_dialog_->on_title_block = [this] { edit_title_block(); };

    // "Enregistrer" keeps a known name; otherwise, and after a failure, the dialog asks.
    const fs::path previous = entry.file;
    // The known name is reused only when keep_name is set and the file name has at least 5
    // characters, so a.sch is kept while a.sc brings up the dialog.
    bool use_dialog = !(keep_name && !previous.empty() && previous.filename().string().size() >= 5);
    for (;;) {
        fs::path p = previous;
        if (use_dialog) {
            if (!file_dialog_->run()) return false;
            p = file_dialog_->chosen_path();
        }
        // Another open schematic is that file: saving over it would undo its edits there.
        if (const int other = docs_.entry_of_file(p); other > 0 && other != docs_.active_number()) {
            ctx_.prompt.inform(ctx_.messages.message(500) + p.filename().string(),
                               prompt_icon::warning, application_title);
            use_dialog = true;
            continue;
        }
        try {
            save_custom_symbols(p, doc_, lib_.table);
            save_schematic(p, doc_);
            // Path and mode change only after both writes succeed. A non-exercise save becomes
            // mode_normal, and an .exo save keeps a pupil's mode but otherwise becomes
            // mode_exercise_file.
            docs_.active().file = p;
            if (!exo)
                docs_.active().mode = mode_normal;
            else if (mode != mode_exercise_by_number)
                docs_.active().mode = mode_exercise_file;
            docs_.mark_saved(doc_);
            break;
        } catch (const file_error& e) {
            // The previous files are untouched; the dialog comes back.
            show_file_error(e.code());
            use_dialog = true;
        }
    }
    // The menu and tabs are rebuilt because the entry's file name, and so its caption, may have
    // changed.
    refresh_schematic_list();
    rebuild_caption();
    comment_strip_->setPlainText(qs(trim(doc_.title.comments)));
    write_name_defaults_if_changed();
    update_undo_actions();
    return true;
}

bool Commande::worth_saving() const {
    // Only changes since the last save are worth a question; an untitled schematic with
    // nothing drawn is not.
    const open_entry& e = docs_.active();
    // For example, an untitled schematic holding only one modified conductor is worth a question,
    // while an untitled one with just its initial texts is not.
    return e.history.modified() && (!e.file.empty() || has_drawing(doc_));
}

void Commande::close_schematic() {
    // With one or no schematic open, closing it closes the whole window instead.
    if (docs_.entries().size() <= 1) {
        close();
        return;
    }
    end_pending_edits();
    armed_ = armed_component{};
    if (worth_saving()) {
        const std::string name = is_course_exercise(docs_.active())
                                     ? course_exercise_name()
                                     : docs_.display_name(docs_.active(), ctx_.messages);
        // "Oui" then a cancelled file dialog: nothing is closed.
        if (ctx_.prompt.ask_yes_no(ctx_.messages.message(235), prompt_icon::question,
                                   application_title + " " + name) &&
            !save_schematic_as(false))
            return;
    }
    read_report report;
    // close_active brings another entry into doc_; problems met while reading it are gathered in
    // the report and shown once the window is updated.
    docs_.close_active(doc_, report);
    after_document_change();
    show_read_report(report);
}

void Commande::switch_schematic(int k) {
    // Re-selecting the active schematic only restores the ticks and the tab that the click may
    // have changed.
    if (k == docs_.active_number()) {
        refresh_schematic_list();
        return;
    }
    busy_guard busy(ctx_.state.busy);
    end_pending_edits();
    armed_ = armed_component{};
    read_report report;
    show_loading_status(314);
    // switch_to returns false when the current schematic cannot be parked; the list is rebuilt so
    // the menu tick and the tab go back to it.
    if (!docs_.switch_to(k, doc_, report)) {
        // Parking failed: stay on this schematic rather than lose it.
        status_->clear();
        tell_working_copy_failed();
        refresh_schematic_list();
        return;
    }
    show_loading_status(315);
    after_document_change();
    const int count = std::max(0, doc_.conductor_count);
    show_loading_status(316, std::to_string(count) + "/" + std::to_string(count));
    show_read_report(report);
}

void Commande::edit_title_block() {
    busy_guard busy(ctx_.state.busy);
    // The dialog edits doc_.title directly; once it closes, the name defaults are written if
    // defaults_changed_ is set, and the caption and comment strip are refreshed.
    Cartouche dialog(ctx_.messages, ctx_.state.document_mode, doc_.title, prefs_, defaults_changed_,
                     this);
    dialog.exec();
    write_name_defaults_if_changed();
    rebuild_caption();
    comment_strip_->setPlainText(qs(trim(doc_.title.comments)));
    // The title block is part of the schematic: a change is one step to undo.
    record_change();
}

// Returns false to keep the window open: when a schematic cannot be shown, or when a save is
// agreed to and then cancelled in the file dialog.
bool Commande::ask_save_before_closing() {
    // The active schematic first, then each of the others that changed since it was saved.
    std::vector<int> order{docs_.active_number()};
    // The others are taken in entry order, and each is switched to so that the question is asked
    // with that schematic in view.
    for (const auto& e : docs_.entries())
        if (e.number != docs_.active_number() && e.history.modified()) order.push_back(e.number);
    for (int k : order) {
        if (k != docs_.active_number()) {
            switch_schematic(k);
            if (docs_.active_number() != k) return false; // it could not be shown
        }
        if (!worth_saving()) continue;
        const std::string name = is_course_exercise(docs_.active())
                                     ? course_exercise_name()
                                     : docs_.display_name(docs_.active(), ctx_.messages);
        // "Oui" then a cancelled file dialog keeps the window open.
        if (ctx_.prompt.ask_yes_no(ctx_.messages.message(235), prompt_icon::question,
                                   application_title + " " + name) &&
            !save_schematic_as(false))
            return false;
    }
    return true;
}

void Commande::recover_working_copies() {
    // The flag is set before the author check, so recovery is tried at most once per window and
    // never during an author session.
    if (recovered_) return;
    recovered_ = true;
    // Author work stays on its one exercise (the author save writes whatever is shown): the
    // copies wait for the next free work or pupil's exercise.
    if (mode_at_load_ == mode_author) return;
    read_report report;
    const auto found = docs_.recover(doc_, report);
    // Nothing is shown when no working copy is found; otherwise the recovered schematics are
    // displayed before the message and any read report.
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
