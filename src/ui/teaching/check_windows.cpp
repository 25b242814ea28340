/*
 * Builds the two non-modal check windows and the scenario editor, and turns wiring findings and
 * scenario outcomes into the lines and summaries they display. check_window keeps its own copy of
 * the lines, so that a row picked in the list maps back to that line's places, which go out
 * through places_chosen. Each refill and each close emits an empty place list, which removes any
 * earlier highlight. scenario_editor parses its text anew on every Try or OK through
 * checked_steps; that method shows a mistake, or the lack of any expectation, in the window, and
 * only parsed steps ever reach the try_it callback.
 */
#include "ui/teaching/check_windows.h"

#include "ui/common/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace pelor {

namespace {

// Numbers of texts in the message table; every text these windows show is fetched by number.
constexpr int msg_all_good = 702, msg_wiring = 703, msg_click_hint = 704, msg_again = 705,
              msg_close = 706, msg_met_of = 707, msg_bravo = 708, msg_syntax_steps = 723,
              msg_syntax_expect = 724, msg_try = 725, msg_no_expect = 726, msg_mistake = 729;

QString text_of(const message_table& m, int n) {
    return qs(m.message(n));
}

} // namespace

check_window::check_window(const message_table& messages, const QString& object_name,
                           const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(object_name);
    setWindowTitle(title);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("Etiquette1"));
    summary_->setWordWrap(true);
    QFont bold = summary_->font();
    bold.setBold(true);
    summary_->setFont(bold);
    layout->addWidget(summary_);
    auto* hint = new QLabel(text_of(messages, msg_click_hint), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Liste1"));
    list_->setWordWrap(true);
    list_->setAlternatingRowColors(true);
    layout->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    auto* again = new QPushButton(text_of(messages, msg_again), this);
    again->setObjectName(QStringLiteral("Commande1"));
    auto* close = new QPushButton(text_of(messages, msg_close), this);
    close->setObjectName(QStringLiteral("Commande2"));
    buttons->addStretch(1);
    buttons->addWidget(again);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(again, &QPushButton::clicked, this, &check_window::refresh_requested);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // While the list is empty the row is -1, and a row with no matching line emits an empty list,
    // which clears the highlight.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(lines_.size()))
            emit places_chosen(lines_[static_cast<std::size_t>(row)].places);
        else
            emit places_chosen({});
    });
}

void check_window::show_lines(const QString& summary, const std::vector<line>& lines) {
    // The copy keeps list rows and lines_ indices in step for the row handler.
    lines_ = lines;
    summary_->setText(summary);
    // Blocked so that clear and refill fire no currentRowChanged for stale rows; the single empty
    // emission after the loop takes their place.
    const QSignalBlocker block(list_);
    list_->clear();
    const QIcon good = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon bad = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const line& l : lines)
        new QListWidgetItem(l.good ? good : bad, l.text, list_);
    emit places_chosen({});
}

void check_window::closeEvent(QCloseEvent* event) {
    // Closing the window also takes the highlight off the schematic.
    emit places_chosen({});
    QDialog::closeEvent(event);
}

std::vector<check_window::line> wiring_lines(const std::vector<wiring_finding>& findings,
                                             const message_table& messages) {
    std::vector<check_window::line> out;
    for (const wiring_finding& f : findings) {
        check_window::line l;
        l.text = qs(f.line(messages));
        // A finding without a place gets no places, so clicking it only clears the highlight; good
        // stays false, so each finding gets the warning sign.
        if (f.place) l.places.push_back(*f.place);
        out.push_back(std::move(l));
    }
    return out;
}

QString wiring_summary(const std::vector<wiring_finding>& findings, const message_table& messages) {
    // The summary depends only on whether any finding exists.
    return findings.empty() ? text_of(messages, msg_all_good) : text_of(messages, msg_wiring);
}

std::vector<check_window::line> behaviour_lines(const scenario_outcome& outcome) {
    std::vector<check_window::line> out;
    for (const expectation_result& r : outcome.results)
        out.push_back({qs(r.message), r.met, r.places});
    return out;
}

QString behaviour_summary(const scenario_outcome& outcome, const message_table& messages) {
    // A scenario with no expectation at all is reported as such before pass or fail is looked at.
    if (outcome.total == 0) return text_of(messages, msg_no_expect);
    // For example, 4 of 4 met fills the bravo text with "4"; 2 of 4 met fills the other text with
    // "2" and "4".
    if (outcome.passed())
        return qs(fill_message(messages.message(msg_bravo), {std::to_string(outcome.total)}));
    return qs(fill_message(messages.message(msg_met_of),
                           {std::to_string(outcome.met), std::to_string(outcome.total)}));
}

scenario_editor::scenario_editor(
    const message_table& messages, const QString& text,
    std::function<scenario_outcome(const std::vector<scenario_step>&)> try_it, QWidget* parent)
    : QDialog(parent), messages_(messages), try_it_(std::move(try_it)) {
    setObjectName(QStringLiteral("Comportement"));
    // The title is message 722 with any U+2026 ellipsis removed and the surrounding spaces
    // trimmed.
    setWindowTitle(text_of(messages, 722).remove(QChar(0x2026)).trimmed());
    auto* layout = new QVBoxLayout(this);
    for (int n : {msg_syntax_steps, msg_syntax_expect}) {
        auto* help = new QLabel(text_of(messages, n), this);
        help->setWordWrap(true);
        layout->addWidget(help);
    }
    edit_ = new QPlainTextEdit(text, this);
    edit_->setObjectName(QStringLiteral("Texte1"));
    // The style hint lets Qt choose another monospace family if this one is not installed.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    edit_->setFont(mono);
    layout->addWidget(edit_, 2);
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("Etiquette1"));
    verdict_->setWordWrap(true);
    layout->addWidget(verdict_);
    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("Liste1"));
    results_->setWordWrap(true);
    layout->addWidget(results_, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* try_button = box->addButton(text_of(messages, msg_try), QDialogButtonBox::ActionRole);
    try_button->setObjectName(QStringLiteral("Commande1"));
    layout->addWidget(box);
    resize(640, 560);

    // When the text does not parse, checked_steps has already written the mistake; otherwise the
    // steps run through try_it_, and the verdict and result list are replaced.
    connect(try_button, &QPushButton::clicked, this, [this] {
        const auto steps = checked_steps();
        if (!steps) return;
        const scenario_outcome o = try_it_(*steps);
        verdict_->setText(behaviour_summary(o, messages_));
        results_->clear();
        const QIcon good = style()->standardIcon(QStyle::SP_DialogApplyButton);
        const QIcon bad = style()->standardIcon(QStyle::SP_MessageBoxWarning);
        for (const auto& l : behaviour_lines(o))
            new QListWidgetItem(l.good ? good : bad, l.text, results_);
    });
    // OK accepts only text that parses and has an expect step; otherwise the dialog stays open
    // with the mistake shown.
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (checked_steps()) accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString scenario_editor::text() const {
    return edit_->toPlainText();
}

std::optional<std::vector<scenario_step>> scenario_editor::checked_steps() {
    try {
        auto steps = parse_scenario(ss(edit_->toPlainText()));
        // Text without any "expect" step is refused in the same way as a syntax mistake.
        if (std::none_of(steps.begin(), steps.end(),
                         [](const scenario_step& s) { return s.verb() == "expect"; })) {
            verdict_->setText(text_of(messages_, msg_no_expect));
            results_->clear();
            return std::nullopt;
        }
        // Only the verdict is cleared here; results from an earlier try stay until the next try.
        verdict_->clear();
        return steps;
    } catch (const scenario_error& e) {
        verdict_->setText(qs(fill_message(messages_.message(msg_mistake), {e.what()})));
        // The verdicts of an earlier try are not those of this text.
        results_->clear();
        // The cursor goes to the line at fault.
        const QTextBlock block = edit_->document()->findBlockByNumber(e.line() - 1);
        if (block.isValid()) {
            QTextCursor c(block);
            edit_->setTextCursor(c);
            edit_->setFocus();
        }
        return std::nullopt;
    }
}

} // namespace pelor
