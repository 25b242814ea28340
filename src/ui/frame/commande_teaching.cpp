// The checks a pupil runs on a schematic: the menu "Vérifier", the wiring check's window,
// and the places a check shows on the canvas (framed in red, flashing).

#include "ui/frame/commande.h"

#include "document/exercise_collection.h"
#include "simulator/simulation.h"
#include "teaching/behaviour_recorder.h"
#include "teaching/grading.h"
#include "teaching/wiring_check.h"
#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/frame/busy_guard.h"
#include "ui/teaching/check_windows.h"
#include "ui/teaching/class_grading.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pelor {

namespace {
constexpr int msg_menu = 730, msg_wiring = 703, msg_check_mine = 721, msg_behaviour = 722,
              msg_no_scenario = 727, msg_scenario_error = 729, msg_grade_class = 787,
              msg_record = 788, msg_not_written_yet = 802, msg_recording = 804,
              msg_recording_short = 807, msg_copies_folder = 805, msg_marks_file = 806,
              msg_open_solution = 814, msg_open_start = 815, msg_save_solution = 816;

// The exercise's scenario as written by the teacher; nullopt when there is none.
std::optional<std::string> read_scenario_file(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (char& ch : text)
        if (ch == '\r') ch = '\n';
    return text;
}
// A check window opens at the lower right of the main window, over the palette's side,
// leaving the top left of the canvas (where schematics start) in view.
void place_beside_canvas(QWidget* window, const QWidget* main, QSize wanted = QSize(560, 360)) {
    const QRect frame = main->geometry();
    const QSize size(std::min(wanted.width(), frame.width() / 2 + frame.width() / 4),
                     std::min(wanted.height(), frame.height() / 2 + frame.height() / 8));
    window->resize(size);
    window->move(frame.right() - size.width() - 16, frame.bottom() - size.height() - 48);
}

} // namespace

void Commande::build_teaching() {
    // The flashing of highlighted places, in simulation (faults) and while editing (checks).
    fault_timer_ = new QTimer(this);
    fault_timer_->setInterval(350);
    connect(fault_timer_, &QTimer::timeout, this, [this] {
        fault_flash_on_ = !fault_flash_on_;
        canvas_->picture()->update();
    });
    canvas_->picture()->fault_overlay = [this](QPainter& p) { paint_fault_highlight(p); };

    // The menu "Vérifier", before the library's.
    auto* m = new QMenu(qs(ctx_.messages.message(msg_menu)), this);
    m->setObjectName(QStringLiteral("verifier"));
    m->menuAction()->setObjectName(QStringLiteral("verifier"));
    QAction* before = nullptr;
    if (QMenu* lib = menu(QStringLiteral("biblio"))) before = lib->menuAction();
    menuBar()->insertMenu(before, m);
    // An entry of the menu: its text, its name, what it does.
    auto add = [this, m](int text, const QString& name, auto slot) {
        QAction* a = m->addAction(qs(ctx_.messages.message(text)));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QAction* wiring =
        add(msg_wiring, QStringLiteral("verifcablage"), [this] { show_wiring_check(); });
    wiring->setShortcut(QKeySequence(QStringLiteral("F10")));
    check_schematic_action_ =
        add(msg_check_mine, QStringLiteral("verifschema"), [this] { check_my_schematic(); });
    behaviour_action_ =
        add(msg_behaviour, QStringLiteral("comportement"), [this] { edit_expected_behaviour(); });
    // The teacher's tools of author work: the expected behaviour recorded from a run of
    // the solution, the solution itself (drawn and saved apart from the start the pupils
    // get), and a class's copies marked by the behaviour.
    record_action_ = m->addAction(qs(ctx_.messages.message(msg_record)));
    record_action_->setObjectName(QStringLiteral("enregistrercomportement"));
    record_action_->setCheckable(true);
    connect(record_action_, &QAction::toggled, this, [this](bool on) {
        if (on)
            start_recording();
        else
            finish_recording();
    });
    recording_label_ = new QLabel(qs(ctx_.messages.message(msg_recording_short)), this);
    recording_label_->setObjectName(QStringLiteral("Etiquette2"));
    recording_label_->setToolTip(qs(ctx_.messages.message(msg_recording)));
    recording_label_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    recording_label_->hide();
    statusBar()->addPermanentWidget(recording_label_);
    open_solution_action_ =
        add(msg_open_solution, QStringLiteral("ouvrircorrige"), [this] { open_author_solution(); });
    save_solution_action_ = add(msg_save_solution, QStringLiteral("enregistrercorrige"),
                                [this] { save_author_solution(); });
    open_start_action_ =
        add(msg_open_start, QStringLiteral("ouvrirdepart"), [this] { open_author_start(); });
    grade_class_action_ =
        add(msg_grade_class, QStringLiteral("noterclasse"), [this] { grade_a_class(); });
    connect(m, &QMenu::aboutToShow, this, [this] { update_teaching_actions(); });
    update_teaching_actions();
}

void Commande::update_teaching_actions() {
    // The pupil checks an exercise opened by its number; the teacher writes what it must do.
    const int mode = document_mode();
    const bool on_exercise = exercise_number() != 0;
    const bool pupil = on_exercise && mode == mode_exercise_by_number;
    const bool author = on_exercise && mode == mode_author;
    check_schematic_action_->setVisible(pupil);
    check_schematic_action_->setEnabled(pupil && !simulating());
    behaviour_action_->setVisible(author);
    behaviour_action_->setEnabled(author && !simulating());
    record_action_->setVisible(author);
    record_action_->setEnabled(author);
    grade_class_action_->setVisible(author);
    grade_class_action_->setEnabled(author && !simulating());
    const bool saved_exercise = author && exercise_in_collection();
    open_solution_action_->setVisible(author && !author_on_solution_);
    open_solution_action_->setEnabled(saved_exercise && !simulating());
    save_solution_action_->setVisible(author);
    save_solution_action_->setEnabled(saved_exercise && !simulating());
    open_start_action_->setVisible(author && author_on_solution_);
    open_start_action_->setEnabled(saved_exercise && !simulating());
}

std::optional<std::string> Commande::author_scenario() const {
    if (pending_scenario_) return pending_scenario_;
    return read_scenario_file(exercise_scenario_path(course_directory(), exercise_number()));
}

scenario_outcome Commande::run_scenario_on_copy(const std::vector<scenario_step>& steps) const {
    // The pupil's tables are not touched: the scenario presses buttons on a copy.
    schematic copy = doc_;
    scenario_runner runner(copy, lib_.table, ctx_.messages);
    return runner.run(steps);
}

void Commande::check_my_schematic() {
    update_teaching_actions();
    if (!check_schematic_action_->isEnabled()) return;
    if (!behaviour_window_) {
        behaviour_window_ = new check_window(ctx_.messages, QStringLiteral("Verifschema"),
                                             qs(ctx_.messages.message(msg_check_mine)), this);
        place_beside_canvas(behaviour_window_, this);
        connect(behaviour_window_, &check_window::places_chosen, this, &Commande::mark_places);
        connect(behaviour_window_, &check_window::refresh_requested, this,
                [this] { check_my_schematic(); });
    }
    const auto text =
        read_scenario_file(exercise_scenario_path(course_directory(), exercise_number()));
    if (!text) {
        behaviour_window_->show_lines(qs(ctx_.messages.message(msg_no_scenario)), {});
    } else {
        try {
            const scenario_outcome outcome = run_scenario_on_copy(parse_scenario(*text));
            behaviour_window_->show_lines(behaviour_summary(outcome, ctx_.messages),
                                          behaviour_lines(outcome));
        } catch (const scenario_error& e) {
            // The teacher's mistake, said as it is so that the pupil can report it.
            behaviour_window_->show_lines(
                qs(fill_message(ctx_.messages.message(msg_scenario_error), {e.what()})), {});
        }
    }
    behaviour_window_->show();
    behaviour_window_->raise();
}

void Commande::edit_expected_behaviour() {
    update_teaching_actions();
    if (!behaviour_action_->isEnabled()) return;
    open_scenario_editor(std::nullopt);
}

void Commande::open_scenario_editor(std::optional<std::string> start) {
    const std::string saved = author_scenario().value_or(std::string());
    const std::string text = start ? *start : saved;
    busy_guard busy(ctx_.state.busy);
    scenario_editor editor(
        ctx_.messages, qs(text),
        [this](const std::vector<scenario_step>& steps) { return run_scenario_on_copy(steps); },
        this);
    if (editor.exec() != QDialog::Accepted) return;
    const std::string edited = editor.text().toStdString();
    if (edited == saved) return;
    pending_scenario_ = edited;
}

void Commande::start_recording() {
    update_teaching_actions();
    if (!record_action_->isVisible() || recorder_) return;
    if (!simulating()) enter_simulation();
    if (!simulating()) {
        const QSignalBlocker block(record_action_);
        record_action_->setChecked(false);
        return;
    }
    recorder_ = std::make_unique<behaviour_recorder>(doc_, lib_.table, *sim_);
    recorder_->start();
    recorder_->settled({});
    status_->setText(qs(ctx_.messages.message(msg_recording)));
    recording_label_->show();
}

void Commande::record_operation(double x, double y, bool press, Qt::MouseButton button) {
    int f = 0, c = 0, r = 0;
    if (!recorder_ || !operator_cell(x, y, f, c, r)) return;
    recorder_->operated({f, c, r}, press, button == Qt::RightButton);
}

void Commande::finish_recording() {
    if (!recorder_) return;
    const std::string text = recorder_->text();
    recorder_.reset();
    {
        const QSignalBlocker block(record_action_);
        record_action_->setChecked(false);
    }
    status_->clear();
    recording_label_->hide();
    if (simulating()) leave_simulation();
    // The editor opens once the simulation has been left, with what was recorded.
    QTimer::singleShot(0, this, [this, text] {
        if (isVisible()) open_scenario_editor(text);
    });
}

void Commande::grade_a_class() {
    update_teaching_actions();
    if (!grade_class_action_->isEnabled()) return;
    const auto text = author_scenario();
    if (!text) {
        ctx_.prompt.inform(ctx_.messages.message(msg_not_written_yet), prompt_icon::information,
                           application_title);
        return;
    }
    std::vector<scenario_step> steps;
    try {
        steps = parse_scenario(*text);
    } catch (const scenario_error& e) {
        ctx_.prompt.inform(fill_message(ctx_.messages.message(msg_scenario_error), {e.what()}),
                           prompt_icon::critical, application_title);
        return;
    }
    if (!class_window_) {
        class_grading_window::hooks h;
        h.choose_folder = [this] {
            return QFileDialog::getExistingDirectory(
                this, qs(ctx_.messages.message(msg_copies_folder)), qpath(course_directory()));
        };
        h.csv_file_name = [this] {
            return QFileDialog::getSaveFileName(this, qs(ctx_.messages.message(msg_marks_file)),
                                                QString(), QStringLiteral("CSV (*.csv)"));
        };
        class_window_ = new class_grading_window(ctx_.messages, ctx_.prompt, h, this);
        place_beside_canvas(class_window_, this, QSize(900, 520));
        connect(class_window_, &class_grading_window::copy_chosen, this,
                [this](const std::filesystem::path& file, const std::vector<grid_place>& places) {
                    if (simulating()) leave_simulation();
                    if (!open_schematic_file(file)) return;
                    // Framed once the opened schematic is laid out in the canvas.
                    QTimer::singleShot(0, this, [this, places] { mark_places(places); });
                });
    }
    // Each grading takes the behaviour as it is written now.
    class_window_->set_grader([this, steps](const std::filesystem::path& folder) {
        std::vector<graded_file> out;
        busy_guard busy(ctx_.state.busy);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (const auto& f : schematic_files({folder}))
            out.push_back(grade_file(f, steps, lib_.table, ctx_.messages));
        QApplication::restoreOverrideCursor();
        return out;
    });
    class_window_->show();
    class_window_->raise();
}

void Commande::show_wiring_check() {
    if (!wiring_window_) {
        wiring_window_ = new check_window(ctx_.messages, QStringLiteral("Verifcablage"),
                                          qs(ctx_.messages.message(msg_wiring)), this);
        place_beside_canvas(wiring_window_, this);
        connect(wiring_window_, &check_window::places_chosen, this, &Commande::mark_places);
        connect(wiring_window_, &check_window::refresh_requested, this,
                [this] { show_wiring_check(); });
    }
    const auto findings = check_wiring(doc_, lib_.table, ctx_.messages);
    wiring_window_->show_lines(wiring_summary(findings, ctx_.messages),
                               wiring_lines(findings, ctx_.messages));
    wiring_window_->show();
    wiring_window_->raise();
}

void Commande::mark_places(const std::vector<grid_place>& places) {
    marked_places_ = places;
    if (!places.empty()) {
        // The folio of the first place is brought into view when any of its places is not.
        const int folio = places.front().folio;
        const canvas_view& view = canvas_->picture()->view();
        const bool hidden = std::any_of(places.begin(), places.end(), [&](const grid_place& p) {
            const world_point at = cell_to_world({p.folio, p.column, p.row});
            return p.folio == folio && (at.x < view.left() || at.x > view.left() + view.width() ||
                                        at.y < view.top() || at.y > view.top() + view.height());
        });
        if (hidden) canvas_->go_to_folio(folio);
        fault_flash_on_ = true;
        fault_timer_->start();
    } else if (!simulating() || sim_->highlight().empty()) {
        fault_timer_->stop();
    }
    canvas_->picture()->update();
}

void Commande::paint_marked_places(QPainter& p) {
    if (marked_places_.empty() || !fault_flash_on_) return;
    QPen frame(QColor(255, 0, 0), 3);
    frame.setCosmetic(true);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    for (const grid_place& c : marked_places_)
        p.drawRect(QRectF(160.0 * c.folio + 10.0 * c.column + 0.4, 10.0 * c.row + 0.4, 9.2, 9.2));
}

} // namespace pelor
