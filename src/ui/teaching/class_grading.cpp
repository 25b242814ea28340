/*
 * Grades every copy in a folder through the hooks and shows one row per copy (file, pupil, mark,
 * passed, first problem), then can export the marks as CSV. The hooks supply the folder choice,
 * the grading and the CSV file name. graded_ persists between grading and export, so an export
 * always writes the outcome of the last grade_folder. Export is enabled only after a grading that
 * found at least one file. A double click on a readable row emits copy_chosen with that file and
 * the places of its first problem.
 */
#include "ui/teaching/class_grading.h"

#include "common/record_file.h"
#include "ui/common/qt_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pelor {

namespace {

constexpr int msg_title = 787, msg_choose = 789, msg_export = 790, msg_column_file = 791,
              msg_column_pupil = 792, msg_column_mark = 793, msg_column_passed = 794,
              msg_column_miss = 795, msg_yes = 796, msg_no = 797, msg_unreadable = 798,
              msg_summary = 799, msg_no_copy = 800, msg_hint = 801, msg_not_written = 803,
              msg_close = 706;

// Column indices in display order; columns is their count, 5.
enum column { col_file, col_pupil, col_mark, col_passed, col_miss, columns };

} // namespace

class_grading_window::class_grading_window(const message_table& messages, user_prompt& prompt,
                                           hooks h, QWidget* parent)
    : QDialog(parent), messages_(messages), prompt_(prompt), hooks_(std::move(h)) {
    setObjectName(QStringLiteral("Noterclasse"));
    setWindowTitle(text(msg_title).remove(QChar(0x2026)).trimmed());
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(text(msg_hint), this);
    summary_->setObjectName(QStringLiteral("Etiquette1"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    table_ = new QTableWidget(0, columns, this);
    table_->setObjectName(QStringLiteral("Tableau1"));
    table_->setHorizontalHeaderLabels({text(msg_column_file), text(msg_column_pupil),
                                       text(msg_column_mark), text(msg_column_passed),
                                       text(msg_column_miss)});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(true);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->setVisible(false);
    QHeaderView* header = table_->horizontalHeader();
    // The four short columns fit their contents, and the miss column stretches over the remaining
    // width.
    for (int c : {col_file, col_pupil, col_mark, col_passed})
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(col_miss, QHeaderView::Stretch);
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    auto* choose = new QPushButton(text(msg_choose), this);
    choose->setObjectName(QStringLiteral("Commande1"));
    export_ = new QPushButton(text(msg_export), this);
    export_->setObjectName(QStringLiteral("Commande2"));
    // Stays disabled until a folder has been graded.
    export_->setEnabled(false);
    auto* close = new QPushButton(text(msg_close), this);
    close->setObjectName(QStringLiteral("Commande3"));
    buttons->addWidget(choose);
    buttons->addWidget(export_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 520);

    connect(choose, &QPushButton::clicked, this, &class_grading_window::choose_and_grade);
    connect(export_, &QPushButton::clicked, this, &class_grading_window::export_csv);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Rows and graded_ share indices because grade_folder fills both from the same vector.
        if (row < 0 || row >= static_cast<int>(graded_.size())) return;
        const graded_file& g = graded_[static_cast<std::size_t>(row)];
        if (!g.readable) return; // nothing to show of a file that is no schematic
        const expectation_result* first = g.outcome.first_problem();
        // A copy with no problem sends an empty place list.
        emit copy_chosen(g.file, first ? first->places : std::vector<grid_place>{});
    });
}

QString class_grading_window::text(int n) const {
    return qs(messages_.message(n));
}

void class_grading_window::choose_and_grade() {
    // A missing hook or a cancelled choice (an empty string) does nothing.
    const QString folder = hooks_.choose_folder ? hooks_.choose_folder() : QString();
    if (folder.isEmpty()) return;
    grade_folder(std::filesystem::path(ss(folder)));
}

void class_grading_window::grade_folder(const std::filesystem::path& folder) {
    // graded_ is replaced before the table, and each row k shows graded_[k].
    graded_ = hooks_.grade(folder);
    // Blocked so that filling the table emits no cell signals.
    const QSignalBlocker block(table_);
    table_->setRowCount(static_cast<int>(graded_.size()));
    int passed = 0, unreadable = 0;
    for (std::size_t k = 0; k < graded_.size(); ++k) {
        const graded_file& g = graded_[k];
        const int row = static_cast<int>(k);
        // Each cell also carries its full value as a tooltip, for text that wraps or is cut off.
        auto put = [&](int column, const QString& value) {
            auto* item = new QTableWidgetItem(value);
            item->setToolTip(value);
            table_->setItem(row, column, item);
        };
        put(col_file, qs(g.file.filename().string()));
        put(col_pupil, qs(g.pupil));
        // An unreadable copy gets no mark, "no" for passed, and its error in dark red; it is
        // counted apart from the failed ones.
        if (!g.readable) {
            ++unreadable;
            put(col_mark, QString());
            put(col_passed, text(msg_no));
            put(col_miss, qs(fill_message(messages_.message(msg_unreadable), {g.error})));
            table_->item(row, col_miss)->setForeground(QColor(160, 0, 0));
            continue;
        }
        const bool ok = g.outcome.passed();
        passed += ok ? 1 : 0;
        // For example, a score of 7 out of 10 shows as "7/10".
        put(col_mark, QStringLiteral("%1/%2").arg(g.outcome.mark.score).arg(g.outcome.mark.out_of));
        put(col_passed, text(ok ? msg_yes : msg_no));
        const expectation_result* first = g.outcome.first_problem();
        put(col_miss, first ? qs(first->message) : QString());
        table_->item(row, col_passed)->setForeground(ok ? QColor(0, 128, 0) : QColor(160, 0, 0));
    }
    table_->resizeRowsToContents();
    const int total = static_cast<int>(graded_.size());
    // The fills are folder, total, passed, failed and unreadable; for 10 copies with 6 passed and
    // 1 unreadable, failed = 10 - 6 - 1 = 3. An empty folder shows only the no-copy text, without
    // the hint.
    summary_->setText(total == 0 ? text(msg_no_copy)
                                 : qs(fill_message(messages_.message(msg_summary),
                                                   {folder.string(), std::to_string(total),
                                                    std::to_string(passed),
                                                    std::to_string(total - passed - unreadable),
                                                    std::to_string(unreadable)})) +
                                       "\n" + text(msg_hint));
    export_->setEnabled(total > 0);
}

void class_grading_window::export_csv() {
    const QString name = hooks_.csv_file_name ? hooks_.csv_file_name() : QString();
    if (name.isEmpty()) return;
    // Built from graded_, the result of the last grading.
    const std::string data = class_marks_csv(graded_);
    try {
        // The CSV string's bytes are written unchanged; any exception is caught and reported, with
        // the file name and its reason, in a critical prompt, and the window stays open.
        write_file_atomic(
            std::filesystem::path(ss(name)),
            std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    } catch (const std::exception& e) {
        prompt_.inform(fill_message(messages_.message(msg_not_written), {ss(name), e.what()}),
                       prompt_icon::critical, "PELORANDIX 3.0");
    }
}

} // namespace pelor
