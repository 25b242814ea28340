#include "ui/frame/start_dialog.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "document/session.h"
#include "ui/common/qt_text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pelor {

namespace fs = std::filesystem;

namespace {

constexpr int course_role = Qt::UserRole;
constexpr int exercise_role = Qt::UserRole + 1; // index in the course's exercises, -1: none

QLabel* title_label(const QString& text, int point_size, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(point_size);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* hint_label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(90, 90, 90));
    l->setPalette(p);
    return l;
}

} // namespace

QHBoxLayout* start_dialog::panel_buttons(QWidget* page, const QString& back_name,
                                         const QString& start_name, QPushButton*& back,
                                         QPushButton*& start) {
    // "Retour" and the Échap hint on the left, the start button on the right.
    auto* buttons = new QHBoxLayout();
    back = new QPushButton(qs(trim(messages_.message(13))), page);
    back->setObjectName(back_name);
    back->setAutoDefault(false);
    buttons->addWidget(back);
    buttons->addWidget(hint_label(qs(trim(messages_.message(14))), page), 1);
    start = new QPushButton(page);
    start->setObjectName(start_name);
    start->setMinimumWidth(220);
    buttons->addWidget(start);
    return buttons;
}

start_dialog::start_dialog(const message_table& messages, const fs::path& home, user_prompt& prompt,
                           QWidget* parent)
    : QDialog(parent), messages_(messages), home_(home), prompt_(prompt) {
    setObjectName(QStringLiteral("Démarrage"));
    setWindowTitle(qs(application_title + " - " + trim(messages_.message(1))));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);
    auto* outer = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    pages_->addWidget(build_home());
    pages_->addWidget(build_courses());
    pages_->addWidget(build_exercises());
    outer->addWidget(pages_);
    resize(900, 540);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    refresh();
    show_panel(panel::home);
}

QWidget* start_dialog::build_home() {
    const auto& m = messages_;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Accueil"));
    auto* outer = new QVBoxLayout(page);
    outer->addStretch(1);
    auto* row = new QHBoxLayout();
    row->setSpacing(24);
    auto* picture = new QLabel(page);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFrameShape(QFrame::StyledPanel);
    // A missing picture leaves the panel without it.
    QPixmap schema(qpath(resolve_nocase(home_, "schema02.bmp")));
    if (!schema.isNull())
        picture->setPixmap(schema);
    else
        picture->hide();
    row->addWidget(picture, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout();
    column->addWidget(title_label(qs(application_title), 22, page));
    column->addWidget(hint_label(qs(trim(m.message(201))), page));
    column->addSpacing(18);
    column->addWidget(title_label(qs(trim(m.message(2))), 11, page));
    auto* free_work = new QCommandLinkButton(qs(trim(m.message(3))), qs(trim(m.message(4))), page);
    free_work->setObjectName(QStringLiteral("Commande3"));
    auto* exercises = new QCommandLinkButton(qs(trim(m.message(5))), qs(trim(m.message(6))), page);
    exercises->setObjectName(QStringLiteral("Commande4"));
    column->addWidget(free_work);
    column->addWidget(exercises);
    row->addLayout(column, 1);
    outer->addLayout(row);
    outer->addStretch(1);

    auto* footer = new QHBoxLayout();
    footer->addWidget(hint_label(qs(trim(m.message(202)) + " - " + trim(m.message(203))), page), 1);
    auto* quit = new QPushButton(qs(trim(m.message(7))), page);
    quit->setObjectName(QStringLiteral("Commande5"));
    quit->setAutoDefault(false);
    footer->addWidget(quit);
    outer->addLayout(footer);

    connect(free_work, &QPushButton::clicked, this, [this] { show_panel(panel::courses); });
    connect(exercises, &QPushButton::clicked, this, [this] { show_panel(panel::exercises); });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    return page;
}

QWidget* start_dialog::build_courses() {
    const auto& m = messages_;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Cours"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(title_label(qs(trim(m.message(15))), 13, page));
    column->addWidget(new QLabel(qs(trim(m.message(8))), page));
    course_list_ = new QListWidget(page);
    course_list_->setObjectName(QStringLiteral("Liste1"));
    column->addWidget(course_list_, 1);
    course_note_ = hint_label(QString(), page);
    course_note_->setObjectName(QStringLiteral("Etiquette2"));
    column->addWidget(course_note_);

    QPushButton* back = nullptr;
    column->addLayout(panel_buttons(page, QStringLiteral("Retour1"), QStringLiteral("Commande1"),
                                    back, free_start_));

    // The arrows move the choice in the list by one, stopping at its ends, wherever the
    // focus is on this panel.
    for (const int key : {Qt::Key_Up, Qt::Key_Down}) {
        auto* arrow = new QShortcut(QKeySequence(key), page, nullptr, nullptr,
                                    Qt::WidgetWithChildrenShortcut);
        connect(arrow, &QShortcut::activated, this, [this, key] {
            if (course_list_->count() == 0) return;
            const int step = key == Qt::Key_Up ? -1 : 1;
            course_list_->setCurrentRow(
                std::clamp(course_list_->currentRow() + step, 0, course_list_->count() - 1));
        });
    }
    connect(back, &QPushButton::clicked, this, [this] { show_panel(panel::home); });
    connect(course_list_, &QListWidget::currentRowChanged, this, [this] { course_chosen(); });
    connect(course_list_, &QListWidget::itemDoubleClicked, this, [this] { start_free_work(); });
    connect(free_start_, &QPushButton::clicked, this, [this] { start_free_work(); });
    return page;
}

QWidget* start_dialog::build_exercises() {
    const auto& m = messages_;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Exercices"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(title_label(qs(trim(m.message(16))), 13, page));

    auto* row = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel(qs(trim(m.message(9))), page));
    tree_view_ = new QTreeWidget(page);
    tree_view_->setObjectName(QStringLiteral("Arbre1"));
    tree_view_->setHeaderHidden(true);
    tree_view_->setColumnCount(1);
    left->addWidget(tree_view_, 1);
    tree_note_ = hint_label(qs(trim(m.message(19))), page);
    tree_note_->setObjectName(QStringLiteral("Etiquette3"));
    left->addWidget(tree_note_);
    row->addLayout(left, 5);

    auto* right = new QVBoxLayout();
    right->addWidget(new QLabel(qs(trim(m.message(10))), page));
    heading_ = title_label(QString(), 10, page);
    heading_->setObjectName(QStringLiteral("Etiquette4"));
    heading_->setWordWrap(true);
    right->addWidget(heading_);
    statement_ = new QLabel(page);
    statement_->setObjectName(QStringLiteral("Etiquette1"));
    statement_->setWordWrap(true);
    statement_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    statement_->setTextFormat(Qt::PlainText);
    statement_->setMargin(6);
    statement_->setBackgroundRole(QPalette::Base);
    statement_->setAutoFillBackground(true);
    auto* scroll = new QScrollArea(page);
    scroll->setWidget(statement_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::StyledPanel);
    right->addWidget(scroll, 1);
    author_ = new QCheckBox(qs(trim(m.message(11))), page);
    author_->setObjectName(QStringLiteral("Coche1"));
    auto* author_row = new QHBoxLayout();
    author_row->addWidget(author_, 1);
    delete_ = new QPushButton(qs(trim(m.message(544))), page);
    delete_->setObjectName(QStringLiteral("Supprimer"));
    delete_->setAutoDefault(false);
    delete_->setVisible(false);
    author_row->addWidget(delete_);
    right->addLayout(author_row);
    row->addLayout(right, 5);
    column->addLayout(row, 1);

    QPushButton* back = nullptr;
    column->addLayout(panel_buttons(page, QStringLiteral("Retour2"), QStringLiteral("Commande2"),
                                    back, exercise_start_));

    connect(back, &QPushButton::clicked, this, [this] { show_panel(panel::home); });
    connect(tree_view_, &QTreeWidget::currentItemChanged, this,
            [this] { tree_choice_changed(false); });
    connect(tree_view_, &QTreeWidget::itemClicked, this, [this] { tree_choice_changed(true); });
    connect(tree_view_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (exercise_start_->isEnabled()) start_exercise();
    });
    connect(author_, &QCheckBox::toggled, this, [this] { tree_choice_changed(clicked_); });
    connect(exercise_start_, &QPushButton::clicked, this, [this] { start_exercise(); });
    connect(delete_, &QPushButton::clicked, this, [this] { delete_chosen_exercise(); });
    return page;
}

void start_dialog::refresh() {
    const auto courses = list_courses(home_);
    free_courses_ = free_work_courses(courses, messages_);
    tree_ = exercise_tree(courses, messages_);
    fill_courses();
    fill_tree();
}

void start_dialog::fill_courses() {
    const QSignalBlocker block(course_list_);
    course_list_->clear();
    int again = 0;
    for (std::size_t i = 0; i < free_courses_.size(); ++i) {
        course_list_->addItem(qs(trim(free_courses_[i].description.name)));
        if (free_courses_[i].directory == last_course_) again = static_cast<int>(i);
    }
    course_note_->setText(free_courses_.empty()
                              ? qs(fill_message(messages_.message(530), {home_.string()}))
                              : QString());
    if (!free_courses_.empty()) course_list_->setCurrentRow(again);
    course_chosen();
}

void start_dialog::fill_tree() {
    const QSignalBlocker block(tree_view_);
    tree_view_->clear();
    QTreeWidgetItem* again = nullptr;
    for (std::size_t c = 0; c < tree_.size(); ++c) {
        const course_node& node = tree_[c];
        auto* root = new QTreeWidgetItem(tree_view_, {qs(node.text)});
        root->setData(0, course_role, static_cast<int>(c));
        root->setData(0, exercise_role, -1);
        QFont bold = root->font(0);
        bold.setBold(true);
        root->setFont(0, bold);
        if (node.course.directory == last_course_ && last_exercise_ == 0) again = root;
        for (std::size_t e = 0; e < node.exercises.size(); ++e) {
            const exercise_node& x = node.exercises[e];
            auto* leaf = new QTreeWidgetItem(root, {qs(x.text)});
            leaf->setData(0, course_role, static_cast<int>(c));
            leaf->setData(0, exercise_role, static_cast<int>(e));
            if (!x.new_entry)
                leaf->setToolTip(
                    0, qs(fill_message(messages_.message(534), {std::to_string(x.number)}) + " - " +
                          x.text));
            if (node.course.directory == last_course_ && x.number == last_exercise_) again = leaf;
        }
        root->setExpanded(true);
    }
    tree_note_->setText(tree_.empty() ? qs(fill_message(messages_.message(531), {home_.string()}))
                                      : qs(trim(messages_.message(19))));
    clicked_ = false;
    if (again) {
        // The earlier choice, chosen again.
        tree_view_->setCurrentItem(again);
        tree_choice_changed(false);
        return;
    }
    // The first node is selected; nothing is chosen yet.
    if (tree_view_->topLevelItemCount() > 0)
        tree_view_->setCurrentItem(tree_view_->topLevelItem(0));
    heading_->clear();
    statement_->clear();
    const start_button b = exercise_button(nullptr, false, author_->isChecked(), false, messages_);
    exercise_start_->setText(qs(b.caption));
    exercise_start_->setEnabled(b.enabled);
    delete_->setVisible(author_->isChecked());
    delete_->setEnabled(false);
}

void start_dialog::show_panel(panel p) {
    pages_->setCurrentIndex(static_cast<int>(p));
    if (p == panel::courses) {
        course_list_->setFocus();
        if (course_list_->currentRow() < 0 && course_list_->count() > 0)
            course_list_->setCurrentRow(0);
    } else if (p == panel::exercises) {
        tree_view_->setFocus();
    }
}

void start_dialog::remember(const start_choice& choice) {
    last_course_ = choice.course.directory;
    last_exercise_ = choice.document_mode == mode_normal ? 0 : choice.exercise_number;
}

start_dialog::panel start_dialog::current_panel() const {
    return static_cast<panel>(pages_->currentIndex());
}

// --- free work --------------------------------------------------------------------------------

void start_dialog::course_chosen() {
    const int row = course_list_->currentRow();
    if (row < 0 || row >= static_cast<int>(free_courses_.size())) {
        free_start_->setText(qs(trim(messages_.message(536))));
        free_start_->setEnabled(false);
        return;
    }
    // The course's description is read again: it may have changed since the list was made.
    course_folder course = free_courses_[static_cast<std::size_t>(row)];
    if (auto d = read_course_description(course.directory)) course.description = *d;
    const start_button b = free_work_button(course, messages_);
    free_start_->setText(qs(b.caption));
    free_start_->setEnabled(b.enabled);
    free_start_->setDefault(b.enabled);
}

void start_dialog::start_free_work() {
    const int row = course_list_->currentRow();
    if (!free_start_->isEnabled() || row < 0 || row >= static_cast<int>(free_courses_.size()))
        return;
    emit started(choose_free_work(free_courses_[static_cast<std::size_t>(row)]));
}

// --- exercises --------------------------------------------------------------------------------

const course_node* start_dialog::chosen_course() const {
    const QTreeWidgetItem* item = tree_view_->currentItem();
    if (!item) return nullptr;
    const int c = item->data(0, course_role).toInt();
    return c >= 0 && c < static_cast<int>(tree_.size()) ? &tree_[static_cast<std::size_t>(c)]
                                                        : nullptr;
}

const exercise_node* start_dialog::chosen_exercise() const {
    const course_node* course = chosen_course();
    if (!course) return nullptr;
    const int e = tree_view_->currentItem()->data(0, exercise_role).toInt();
    return e >= 0 && e < static_cast<int>(course->exercises.size())
               ? &course->exercises[static_cast<std::size_t>(e)]
               : nullptr;
}

void start_dialog::tree_choice_changed(bool clicked) {
    clicked_ = clicked;
    const course_node* course = chosen_course();
    const exercise_node* exercise = chosen_exercise();
    heading_->clear();
    statement_->clear();
    if (course && !exercise) {
        heading_->setText(qs(course->text));
        // A course: what it offers, or why its exercises cannot be read.
        if (!course->offers_exercises)
            statement_->setText(qs(trim(messages_.message(533))));
        else if (!course->error.empty())
            statement_->setText(qs(fill_message(messages_.message(532), {course->error})));
    } else if (exercise && exercise->new_entry) {
        heading_->setText(qs(exercise->text));
        statement_->setText(
            qs(fill_message(messages_.message(535), {std::to_string(exercise->number)})));
    } else if (exercise) {
        // The header is read again from the course: it may have changed since the tree was
        // made. An unreadable one keeps what the tree read.
        exercise_header h = exercise->header;
        try {
            h = read_exercise_header(course->course.directory, exercise->number);
        } catch (const file_error&) {
        }
        heading_->setText(
            qs(fill_message(messages_.message(534), {std::to_string(exercise->number)}) + " - " +
               trim(h.title)));
        statement_->setText(qs(trim(h.statement)));
    }
    const start_button b =
        exercise_button(exercise, course != nullptr, author_->isChecked(), clicked, messages_);
    exercise_start_->setText(qs(b.caption));
    exercise_start_->setEnabled(b.enabled);
    exercise_start_->setDefault(b.enabled);
    // Only the author deletes, and only an exercise the author may change.
    delete_->setVisible(author_->isChecked());
    delete_->setEnabled(author_->isChecked() && exercise && !exercise->new_entry &&
                        exercise->header.number != locked_exercise_number);
}

void start_dialog::start_exercise() {
    const course_node* course = chosen_course();
    const exercise_node* exercise = chosen_exercise();
    if (!exercise_start_->isEnabled() || !course || !exercise) return;
    start_choice choice = choose_exercise(*course, *exercise, author_->isChecked(), messages_);
    if (!exercise->new_entry) {
        try {
            choice.header = read_exercise_header(course->course.directory, exercise->number);
        } catch (const file_error&) {
        }
    }
    emit started(choice);
}

void start_dialog::delete_chosen_exercise() {
    const course_node* course = chosen_course();
    const exercise_node* exercise = chosen_exercise();
    if (!delete_->isEnabled() || !course || !exercise || exercise->new_entry) return;
    const course_folder where = course->course;
    const int n = exercise->number;
    if (!prompt_.ask_yes_no(
            fill_message(messages_.message(545), {std::to_string(n), trim(exercise->header.title),
                                                  trim(where.description.name)}),
            prompt_icon::question, application_title))
        return;
    std::string failure;
    try {
        delete_exercise(where.directory, n);
    } catch (const file_error& e) {
        failure = file_error_text(e.code(), messages_) + "\n" + e.path().string();
    } catch (const exercise_error& e) {
        failure = e.what();
    }
    if (!failure.empty())
        prompt_.inform(fill_message(messages_.message(546), {failure}), prompt_icon::critical,
                       application_title);
    // The tree shows the collection as it now is, on the same place: the exercise that took
    // the number, else the new-exercise entry.
    last_course_ = where.directory;
    last_exercise_ = n;
    refresh();
}

// --- closing -------------------------------------------------------------------------

void start_dialog::reject() {
    show_panel(panel::home);
}

void start_dialog::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

} // namespace pelor
