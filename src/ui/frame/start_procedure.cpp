#include "ui/frame/start_procedure.h"

#include "common/codepage.h"
#include "document/course.h"
#include "ui/frame/attente.h"
#include "ui/frame/start_dialog.h"

#include <QApplication>

namespace pelor {

start_procedure::start_procedure(const message_table& messages, session& state, user_prompt& prompt,
                                 attente* splash, sound_player* sounds, QObject* parent)
    : QObject(parent), state_(state), ctx_{messages, state, prompt, splash, sounds, {}} {
    ctx_.on_closed = [this] { main_window_closed(); };
    dialog_ = std::make_unique<start_dialog>(messages, state.home, prompt);
    connect(dialog_.get(), &start_dialog::started, this, &start_procedure::start);
    connect(dialog_.get(), &start_dialog::closed, this, &start_procedure::finished);
}

start_procedure::~start_procedure() {
    delete window_.data();
}

void start_procedure::start(const start_choice& choice) {
    if (window_) return;
    dialog_->remember(choice);
    state_.document_mode = choice.document_mode;
    state_.course_directory = choice.course.directory;
    state_.course = choice.course.description;
    state_.exercise_number = choice.exercise_number;
    state_.exercise = choice.header;
    state_.new_exercise_entry = choice.new_exercise_entry;
    // The hourglass and the splash while the main window loads; it puts both away.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (ctx_.splash) ctx_.splash->show_now();
    dialog_->hide();
    window_ = new Commande(ctx_);
    window_->show();
    if (ctx_.splash) ctx_.splash->hide();
    QApplication::restoreOverrideCursor();
}

void start_procedure::start_on_file(const std::filesystem::path& file) {
    const auto courses = list_courses(state_.home);
    const auto free = free_work_courses(courses, ctx_.messages);
    start_choice choice;
    if (!free.empty())
        choice = choose_free_work(free.front());
    else if (!courses.empty())
        choice = choose_free_work(courses.front());
    else
        choice = choose_free_work({state_.home, {}});
    start(choice);
    if (window_)
        QMetaObject::invokeMethod(
            window_.data(),
            [w = window_, file] {
                if (w) w->open_schematic_file(file);
            },
            Qt::QueuedConnection);
}

void start_procedure::main_window_closed() {
    // Called while the main window handles its closing: it goes once that is over.
    if (window_) window_->deleteLater();
    window_ = nullptr;
    dialog_->refresh();
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

} // namespace pelor
