#include "ui/frame/commande.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "document/home_problems.h"
#include "simulator/simulation.h"
#include "teaching/behaviour_recorder.h"
#include "ui/common/qt_text.h"
#include "ui/common/sound_player.h"
#include "ui/document/ouvrirfichier.h"
#include "ui/editor/canvas.h"
#include "ui/frame/attente.h"
#include "ui/printing/printing_desk.h"
#include "ui/symbols/description_panel.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelor {

Commande::Commande(trazel_context& ctx, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), docs_(ctx.state.writable_home()) {
    setObjectName(QStringLiteral("Commande"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    build_widgets();
    build_menus();
    // The toolbar relays its buttons to the menu items: they must exist first.
    build_toolbar();
    build_chronogram();
    build_photos();
    build_teaching();
    load();
}

Commande::~Commande() = default;

void Commande::build_widgets() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Band carrying the tab strip of open schematics and the close button.
    auto* band = new QWidget(central);
    band->setObjectName(QStringLiteral("Image10"));
    auto* band_layout = new QHBoxLayout(band);
    band_layout->setContentsMargins(2, 2, 2, 0);
    tab_strip_ = new QTabBar(band);
    tab_strip_->setObjectName(QStringLiteral("TabStrip1"));
    tab_strip_->setExpanding(false);
    tab_strip_->setDrawBase(false);
    band_layout->addWidget(tab_strip_, 1);
    close_button_ = new QToolButton(band);
    close_button_->setObjectName(QStringLiteral("Command1"));
    close_button_->setText(QStringLiteral("✕"));
    close_button_->setAutoRaise(true);
    // Closing a schematic comes with the open-schematics list.
    close_button_->setEnabled(false);
    band_layout->addWidget(close_button_);
    outer->addWidget(band);

    auto* middle = new QHBoxLayout();
    middle->setSpacing(0);
    canvas_ = new canvas_area(central);
    canvas_->picture()->set_source(&doc_, {});
    middle->addWidget(canvas_, 1);
    palette_ = new palette_widget(central);
    middle->addWidget(palette_);
    panel_ = new description_panel(ctx_.messages, ctx_.state.home, central);
    connect_canvas();
    build_simulation_panels();
    outer->addLayout(middle, 1);

    comment_strip_ = new QPlainTextEdit(central);
    comment_strip_->setObjectName(QStringLiteral("Texte3"));
    comment_strip_->setReadOnly(true);
    // 5 mm high.
    const double dots_per_mm = logicalDpiY() / 25.4;
    comment_strip_->setFixedHeight(std::max(18, static_cast<int>(5 * dots_per_mm + 8)));
    comment_strip_->viewport()->installEventFilter(this);
    comment_strip_->installEventFilter(this);
    comment_strip_->viewport()->setMouseTracking(true);
    outer->addWidget(comment_strip_);
    // The nomenclature list lies along the bottom, over the status line's band.
    nomenclature_ = new QListWidget(central);
    nomenclature_->setObjectName(QStringLiteral("Liste1"));
    nomenclature_->setSortingEnabled(true);
    nomenclature_->setFixedHeight(std::max(60, static_cast<int>(18 * dots_per_mm)));
    outer->addWidget(nomenclature_);
    band->installEventFilter(this);
    band->setMouseTracking(true);

    setCentralWidget(central);
    file_dialog_ = new ouvrirfichier(ctx_.messages, ctx_.prompt, this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Etiquette1"));
    statusBar()->addWidget(status_, 1);
}

void Commande::load() {
    // 1. The window's own background is the grey page colour.
    grey_page_ = palette().color(QPalette::Window);
    page_colour_ = grey_page_;

    // 2. Preferences: the menus' check marks, page colour, zoom, title-block defaults.
    home_files home;
    home.preferences_file = resolve_nocase(ctx_.state.writable_home(), "pelor.ini");
    const bool preferences_read =
        read_preferences(home.preferences_file, prefs_, doc_.title.name, doc_.title.first_name,
                         &home.preferences_unusable_lines);
    apply_preferences();

    // 3. Empty dynamic tables; the title block keeps the name and first name just read.
    {
        const std::string name = doc_.title.name, first_name = doc_.title.first_name;
        doc_.clear();
        doc_.title.name = name;
        doc_.title.first_name = first_name;
    }

    // 4. Menu captions from the message table.
    apply_menu_captions();

    // 5. Black-box models; a missing or unreadable file gives none (said at the end).
    home.macro_file = resolve_nocase(ctx_.state.home, "Macrocop.mac");
    home.macros = &macros_;
    std::error_code missing;
    if (!std::filesystem::exists(home.macro_file, missing)) home.macro_error = err_file_not_found;
    try {
        macros_ = read_macro_table(home.macro_file);
    } catch (const file_error& e) {
        macros_ = macro_table{};
        home.macro_error = e.code();
    }

    // 6. Sounds are on.
    sound_flag_ = true;

    // 7. Enabling.
    action(QStringLiteral("effaselec"))->setEnabled(false);
    apply_toolbar_rules();

    // 8. Empty instance table.
    clear_instance_table(doc_);

    // 9. Document mode at load.
    mode_at_load_ = ctx_.state.document_mode;
    if (mode_at_load_ == mode_exercise_by_number) {
        action(QStringLiteral("effacer"))->setEnabled(false);
        action(QStringLiteral("nouveau"))->setEnabled(false);
    } else if (mode_at_load_ == mode_author) {
        action(QStringLiteral("enregistrer"))->setVisible(true);
        for (const char* n : {"enregistrersous", "nouveau", "enregistrer_normal", "ouvrirnormal"})
            action(QString::fromUtf8(n))->setVisible(false);
    }

    // 10. Caption; empty title and comments.
    doc_.title.title.clear();
    doc_.title.comments.clear();
    if (mode_at_load_ == mode_normal || mode_at_load_ == mode_author) rebuild_caption();

    // 11. Editing buffer cell.
    editing_buffer_ = cell{};
    editing_buffer_.symbol = -2;
    editing_buffer_.orientation = 0;

    // 12. Centred, then maximised.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        resize(g.width() * 3 / 4, g.height() * 3 / 4);
        move(g.center() - QPoint(width() / 2, height() / 2));
    }
    setWindowState(windowState() | Qt::WindowMaximized);

    // 13. Canvas background, grid, zoom.
    set_page_colour(prefs_.white_page ? QColor(Qt::white) : grey_page_);
    canvas_->set_grid(prefs_.grid);
    canvas_->set_terminal_numbers(prefs_.terminal_numbers);
    canvas_->set_equipotentials(prefs_.equipotentials);
    canvas_->picture()->options().junction_dots = prefs_.connection_points;
    apply_zoom(prefs_.zoom);

    // 15. Empty grid.
    clear_cell_grid(doc_.cell_grid);

    // 16. The symbol library and the custom library; the library menu is built from it.
    lib_ = load_trazel_library(ctx_.state.home, ctx_.state.course_directory,
                               ctx_.state.writable_home());
    docs_.use_symbol_table(&lib_.table);
    canvas_->picture()->set_source(&doc_, lib_.table);
    palette_->picture()->set_table(lib_.table);
    panel_->set_table(lib_.table);
    // 17-18. Library menu, first page.
    build_library_menu();

    // 19. Names.
    for (auto& t : doc_.tag_names)
        t.clear();
    for (auto& n : doc_.functional_names)
        n.clear();
    doc_.cable_table.assign(1, cable_item{});

    // 21. The exercise chosen in the start dialog (a pupil's, or the author's unless it is
    // a new one).
    open_chosen_exercise();

    // 22. Splash away; status empty.
    if (ctx_.splash) ctx_.splash->hide();
    QApplication::restoreOverrideCursor();
    apply_toolbar_rules();
    status_->clear();
    // Without its preferences file the program says so once loaded (message 485); a file
    // that is there but cannot be read is told apart.
    if (!preferences_read) {
        std::error_code ec;
        const bool there = std::filesystem::exists(home.preferences_file, ec);
        status_->setText(qs(ctx_.messages.message(there ? 543 : 485)));
    }
    // Files of the home missing or damaged: said in one box; the window works with what
    // could be read.
    home.library = &lib_;
    if (const auto problems = home_problems(home, ctx_.messages); !problems.empty())
        ctx_.prompt.inform(home_problems_text(problems, ctx_.messages), prompt_icon::warning,
                           application_title);

    // 23. First open schematic and its tab; its history starts from the empty schematic.
    refresh_schematic_list();
    docs_.opened(doc_);
    update_undo_actions();

    apply_mode_rules();
    rebuild_caption();
    // The statement of the exercise shows under the canvas.
    show_statement_strip();
    // The nomenclature list shows when "Visualiser la nomenclature" is ticked.
    nomenclature_->setVisible(action(QStringLiteral("utilnom"))->isChecked());
    refresh_nomenclature(true);
    emit document_changed();
}

bool Commande::shows_statement() const {
    // An exercise, a pupil's or the author's, shows its statement under the canvas.
    const open_entry& e = docs_.active();
    return e.mode == mode_exercise_file || is_course_exercise(e);
}

void Commande::rebuild_caption() {
    const auto& m = ctx_.messages;
    const open_entry& e = docs_.active();
    const std::string title = trim(doc_.title.title);
    std::string caption = application_title + " " + trim(ctx_.state.course.name);
    if (is_course_exercise(e)) {
        // An exercise of the course: its course, its kind and its title; without a title,
        // the new exercise's entry or the exercise's number.
        std::string shown = title;
        if (shown.empty())
            shown =
                ctx_.state.new_exercise_entry
                    ? m.message(22)
                    : fill_message(m.message(534), {std::to_string(ctx_.state.exercise_number)});
        caption += " " + trim(ctx_.state.course.kind) + m.message(210) + shown;
        if (author_on_solution_) caption += m.message(818);
        setWindowTitle(qs(caption));
        return;
    }
    const bool exercise = e.mode == mode_exercise_by_number || e.mode == mode_exercise_file;
    caption += m.message(exercise ? 210 : 209) + title + (title.empty() ? "" : " ") + "(";
    if (e.file.empty())
        caption += trim_right(m.message(337)) + " " + std::to_string(e.number);
    else
        caption += e.file.filename().string();
    setWindowTitle(qs(caption + ")"));
}

void Commande::show_statement_strip() {
    comment_strip_->setPlainText(qs(trim(doc_.title.comments)));
    comment_strip_->setVisible(shows_statement());
    statement_fitted_ = true;
    fit_statement_strip();
}

void Commande::fit_statement_strip() {
    const QString text = comment_strip_->toPlainText();
    // 5 mm for one line; when the statement runs over it, as tall as it needs (up to a
    // quarter of the window), so that the pupil reads what to do without looking for it.
    // A click still switches between 5 and 20 mm.
    const double mm = logicalDpiY() / 25.4;
    const int low = std::max(18, static_cast<int>(5 * mm + 8));
    const int frame = 2 * comment_strip_->frameWidth() +
                      2 * static_cast<int>(comment_strip_->document()->documentMargin()) + 4;
    // The text's width: the strip's, less its frame, margins and a scroll bar's room.
    const int room = std::max(200, comment_strip_->width() - frame -
                                       comment_strip_->verticalScrollBar()->sizeHint().width());
    const QRect needed = QFontMetrics(comment_strip_->font())
                             .boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text);
    const int high = std::max(static_cast<int>(20 * mm + 8), height() / 4);
    comment_strip_->setFixedHeight(std::clamp(needed.height() + frame, low, high));
}

bool Commande::eventFilter(QObject* watched, QEvent* event) {
    if (watched == comment_strip_->viewport()) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            status_->setText(qs(trim(ctx_.messages.message(305))));
        } else if (event->type() == QEvent::MouseButtonPress) {
            // A click switches the strip between 5 mm and 20 mm.
            const double mm = logicalDpiY() / 25.4;
            const bool tall = comment_strip_->height() >= 20 * mm;
            comment_strip_->setFixedHeight(static_cast<int>((tall ? 5 : 20) * mm + 8));
            statement_fitted_ = false; // the pupil's choice holds from now on
            return true;
        }
    } else if (watched == comment_strip_ && event->type() == QEvent::Resize) {
        // Laid out anew (the window resized): the fitted strip follows its new width.
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (statement_fitted_ && resize->size().width() != resize->oldSize().width())
            fit_statement_strip();
    } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        // Over the top band the status line empties.
        status_->clear();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Commande::set_page_colour(const QColor& c) {
    page_colour_ = c;
    canvas_->set_background(c);
    palette_->set_background(c);
}

void Commande::stop_all_timers() {
    for (auto& row : doc_.instance_table)
        if (row[20] == 0) row[20] = -1;
}

void Commande::about_box() {
    const auto& m = ctx_.messages;
    const std::string text = m.message(201) + "\n" + application_title + "\n" + m.message(202) +
                             "\n" + m.message(203) + "\n" + m.message(204);
    ctx_.prompt.inform(text, prompt_icon::information, m.message(208) + application_title);
}

void Commande::closeEvent(QCloseEvent* event) {
    // Author work closes without the questions of free work, but changes not yet written
    // to the course are not dropped unasked.
    if (mode_at_load_ == mode_author && !ask_author_save_before_closing()) {
        event->ignore();
        return;
    }
    // 1. Preferences.
    collect_preferences();
    const auto ini = resolve_nocase(ctx_.state.writable_home(), "pelor.ini");
    try {
        write_preferences(ini, prefs_);
    } catch (const file_error& e) {
        // Said once; the closing goes on.
        ctx_.prompt.inform(fill_message(ctx_.messages.message(542), {ini.string()}) + "\n" +
                               file_error_text(e.code(), ctx_.messages),
                           prompt_icon::warning, application_title);
    }

    if (mode_at_load_ == mode_author) {
        // 2. Author work: no question.
        if (simulating()) leave_simulation();
        stop_all_timers();
        if (ctx_.splash) ctx_.splash->show_now();
        docs_.close_all();
        doc_.title.first_name.clear();
        if (ctx_.splash) ctx_.splash->hide();
        ctx_.state.document_mode = mode_exercise_by_number;
        event->accept();
        if (ctx_.on_closed) ctx_.on_closed();
        return;
    }

    // 3. Confirm.
    if (!ctx_.prompt.ask_yes_no(ctx_.messages.message(236), prompt_icon::question,
                                application_title)) {
        event->ignore();
        return;
    }
    if (simulating()) leave_simulation();

    // 4. Every open schematic, the active one first: save it if wanted, then close it. A
    // cancelled save keeps the window open.
    if (!ask_save_before_closing()) {
        event->ignore();
        return;
    }
    docs_.close_all();

    // 5. Timers, splash, end sound.
    stop_all_timers();
    if (ctx_.splash) ctx_.splash->show_now();
    if (sound_flag_ && ctx_.sounds) ctx_.sounds->play("fin.wav", sound_player::mode::wait);

    // 6. Back to the start.
    doc_.title.name.clear();
    if (ctx_.splash) ctx_.splash->hide();
    ctx_.state.document_mode = mode_exercise_by_number;
    event->accept();
    if (ctx_.on_closed) ctx_.on_closed();
}

} // namespace pelor
