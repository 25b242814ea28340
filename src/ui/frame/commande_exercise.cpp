// The exercises of the course in the main window: the exercise chosen in the start dialog
// opened at load (a pupil's, or the author's), "Enregistrer mode auteur" and the withdrawal
// of an exercise left without a title. The collection's files are exercise_collection's.

#include "ui/frame/commande.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "document/exercise_collection.h"
#include "ui/common/qt_text.h"
#include "ui/frame/busy_guard.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>

namespace pelor {

void Commande::open_chosen_exercise() {
    const int mode = mode_at_load_;
    if (mode != mode_exercise_by_number && mode != mode_author) return;
    // The first open schematic is the exercise, in the mode it was chosen in.
    docs_.active().mode = mode;
    // The author's new-exercise entry starts from an empty schematic.
    if (mode == mode_author && ctx_.state.new_exercise_entry) return;

    const int n = ctx_.state.exercise_number;
    const auto& m = ctx_.messages;
    read_report report;
    try {
        schematic opened = open_exercise(ctx_.state.course_directory, n, report);
        complete_nomenclature(opened);
        // A pupil's title block carries the pupil's name (from the preferences), not the
        // author's kept in the exercise.
        if (mode == mode_exercise_by_number) {
            opened.title.name = doc_.title.name;
            opened.title.first_name = doc_.title.first_name;
        }
        doc_ = std::move(opened);
        ctx_.state.exercise = {n, trim(doc_.title.comments), trim(doc_.title.title)};
        docs_.has_content = true;
    } catch (const exercise_error& e) {
        ctx_.prompt.inform(fill_message(m.message(537), {std::to_string(n), e.what()}),
                           prompt_icon::warning, application_title);
    } catch (const file_error& e) {
        ctx_.prompt.inform(m.message(211) + std::to_string(e.code()) + m.message(212) + "\n" +
                               e.path().string(),
                           prompt_icon::warning, application_title);
    }
    show_read_report(report);
}

int Commande::document_mode() const {
    return docs_.active().mode;
}

const std::filesystem::path& Commande::course_directory() const {
    return ctx_.state.course_directory;
}

int Commande::exercise_number() const {
    return is_course_exercise(docs_.active()) ? ctx_.state.exercise_number : 0;
}

bool Commande::exercise_in_collection() const {
    return exercise_number() != 0 && !ctx_.state.new_exercise_entry;
}

void Commande::apply_mode_rules() {
    // A pupil's exercise is neither replaced nor wiped out; neither is an exercise file.
    const int mode = docs_.active().mode;
    const bool exercise = mode == mode_exercise_file || mode == mode_exercise_by_number ||
                          mode_at_load_ == mode_exercise_by_number;
    action(QStringLiteral("effacer"))->setEnabled(!exercise && !simulating());
    action(QStringLiteral("nouveau"))->setEnabled(mode_at_load_ != mode_exercise_by_number);
    if (check_schematic_action_) update_teaching_actions();
}

void Commande::show_author_save_error(const std::string& reason) {
    ctx_.prompt.inform(reason + "\n" + ctx_.messages.message(541), prompt_icon::critical,
                       application_title);
}

Commande::author_save_result Commande::author_save() {
    if (mode_at_load_ != mode_author || simulating()) return author_save_result::not_saved;
    busy_guard busy(ctx_.state.busy);
    const auto& m = ctx_.messages;
    // 1. What is under way ends; the texts recoloured by a simulation come back.
    end_pending_edits();
    doc_.text_table =
        doc_.text_backup.size() > doc_.text_table.size() ? doc_.text_backup : doc_.text_table;
    // The solution shown is saved as the solution: a wired drawing never becomes the start.
    if (author_on_solution_)
        return write_shown_solution() ? author_save_result::saved : author_save_result::not_saved;

    const int n = ctx_.state.exercise_number;
    const std::filesystem::path& course = ctx_.state.course_directory;
    // 2. An exercise is known by its title: without one, the title block is asked for.
    if (trim(doc_.title.title).empty()) {
        ctx_.prompt.inform(m.message(226), prompt_icon::information, application_title);
        edit_title_block();
    }

    if (trim(doc_.title.title).empty()) {
        // Still without a title. An exercise not yet in the collection has nothing to take
        // out: the drawing stays on screen, nothing is written.
        exercise_header on_disk;
        try {
            if (n <= static_cast<int>(list_exercises(course).size()))
                on_disk = read_exercise_header(course, n);
        } catch (const file_error& e) {
            show_author_save_error(file_error_text(e.code(), m) + "\n" + e.path().string());
            return author_save_result::not_saved;
        }
        if (on_disk.number == 0) return author_save_result::not_saved;
        // An exercise of the collection is withdrawn from it, once the author agrees.
        if (!ctx_.prompt.ask_yes_no(
                fill_message(m.message(539), {std::to_string(n), trim(on_disk.title)}),
                prompt_icon::question, application_title))
            return author_save_result::not_saved;
        try {
            delete_exercise(course, n);
        } catch (const file_error& e) {
            show_author_save_error(file_error_text(e.code(), m) + "\n" + e.path().string());
            return author_save_result::not_saved;
        } catch (const exercise_error& e) {
            show_author_save_error(e.what());
            return author_save_result::not_saved;
        }
        action(QStringLiteral("enregistrer"))->setEnabled(false);
        ctx_.prompt.inform(m.message(321), prompt_icon::information, application_title);
        docs_.has_content = false;
        exercise_withdrawn_ = true;
        return author_save_result::withdrawn;
    }

    // 3 to 6. Record n, header n and the side files, all of them or none.
    try {
        // The expected behaviour edited meanwhile is written with the exercise.
        save_exercise(course, n, doc_, pending_scenario_);
    } catch (const file_error& e) {
        const int code = e.code();
        const bool known = code == err_bad_file_name || code == err_device_unavailable ||
                           code == err_permission_denied || code == err_disk_not_ready;
        show_author_save_error((known ? file_error_text(code, m)
                                      : "L'ERREUR " + std::to_string(code) + " est survenue.") +
                               "\n" + e.path().string());
        return author_save_result::not_saved;
    } catch (const exercise_error& e) {
        show_author_save_error(e.what());
        return author_save_result::not_saved;
    }
    // The new exercise now has its place in the collection, with its expected behaviour.
    ctx_.state.new_exercise_entry = false;
    pending_scenario_.reset();
    ctx_.state.exercise = {n, trim(doc_.title.comments), trim(doc_.title.title)};
    docs_.mark_saved(doc_);
    write_name_defaults_if_changed();
    rebuild_caption();
    update_undo_actions();
    comment_strip_->setPlainText(qs(trim(doc_.title.comments)));
    status_->setText(
        qs(fill_message(m.message(540), {std::to_string(n), trim(ctx_.state.course.name)})));
    emit document_changed();
    return author_save_result::saved;
}

void Commande::author_save_command() {
    if (author_save() == author_save_result::withdrawn) close();
}

bool Commande::ask_author_save_before_closing() {
    if (exercise_withdrawn_ || (!docs_.active().history.modified() && !pending_scenario_))
        return true;
    if (!ctx_.prompt.ask_yes_no(ctx_.messages.message(538), prompt_icon::question,
                                application_title))
        return true;
    // A save that did not happen keeps the window open; a withdrawal closes it.
    return author_save() != author_save_result::not_saved;
}

bool Commande::write_shown_solution() {
    const auto& m = ctx_.messages;
    const int n = ctx_.state.exercise_number;
    const std::filesystem::path& course = ctx_.state.course_directory;
    try {
        save_solution(course, n, doc_);
        // The expected behaviour edited meanwhile goes with the exercise too.
        if (pending_scenario_) save_scenario(course, n, *pending_scenario_);
    } catch (const file_error& e) {
        show_author_save_error(file_error_text(e.code(), m) + "\n" + e.path().string());
        return false;
    } catch (const exercise_error& e) {
        show_author_save_error(e.what());
        return false;
    }
    pending_scenario_.reset();
    author_on_solution_ = true;
    docs_.mark_saved(doc_);
    rebuild_caption();
    update_undo_actions();
    update_teaching_actions();
    status_->setText(
        qs(fill_message(m.message(817), {std::to_string(n), trim(ctx_.state.course.name)})));
    emit document_changed();
    return true;
}

void Commande::save_author_solution() {
    if (mode_at_load_ != mode_author || simulating() || !exercise_in_collection()) return;
    busy_guard busy(ctx_.state.busy);
    end_pending_edits();
    doc_.text_table =
        doc_.text_backup.size() > doc_.text_table.size() ? doc_.text_backup : doc_.text_table;
    // From the start: the drawing wired from it becomes the solution, the start stays as
    // it was saved, and the window now holds the solution.
    write_shown_solution();
}

void Commande::open_author_solution() {
    if (mode_at_load_ != mode_author || simulating() || !exercise_in_collection()) return;
    const auto& m = ctx_.messages;
    const int n = ctx_.state.exercise_number;
    std::optional<schematic> solution;
    try {
        solution = open_solution(ctx_.state.course_directory, n);
    } catch (const exercise_error& e) {
        ctx_.prompt.inform(fill_message(m.message(537), {std::to_string(n), e.what()}),
                           prompt_icon::warning, application_title);
        return;
    } catch (const file_error& e) {
        ctx_.prompt.inform(file_error_text(e.code(), m) + "\n" + e.path().string(),
                           prompt_icon::warning, application_title);
        return;
    }
    if (!solution) {
        ctx_.prompt.inform(m.message(819), prompt_icon::information, application_title);
        return;
    }
    // The start's changes are saved first, if the author wants them.
    if (docs_.active().history.modified() &&
        ctx_.prompt.ask_yes_no(m.message(538), prompt_icon::question, application_title) &&
        author_save() == author_save_result::not_saved)
        return;
    end_pending_edits();
    complete_nomenclature(*solution);
    clear_chronogram();
    doc_ = std::move(*solution);
    author_on_solution_ = true;
    docs_.opened(doc_);
    after_document_change();
    rebuild_caption();
    update_teaching_actions();
    status_->setText(qs(fill_message(m.message(820), {std::to_string(n)})));
}

void Commande::open_author_start() {
    if (mode_at_load_ != mode_author || simulating() || !author_on_solution_) return;
    const auto& m = ctx_.messages;
    if (docs_.active().history.modified() &&
        ctx_.prompt.ask_yes_no(m.message(538), prompt_icon::question, application_title) &&
        author_save() == author_save_result::not_saved)
        return;
    end_pending_edits();
    clear_chronogram();
    author_on_solution_ = false;
    open_chosen_exercise();
    docs_.opened(doc_);
    after_document_change();
    rebuild_caption();
    update_teaching_actions();
}

} // namespace pelor
