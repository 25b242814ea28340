#include "ui/editor/editext.h"

#include "common/codepage.h"
#include "document/session.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pelor {

namespace {

constexpr int message_ok = 17;
constexpr int message_too_wide = 411;
constexpr int message_too_high = 412;
constexpr int message_caption = 413;
constexpr int message_bold = 414;
constexpr int message_underline = 415;
constexpr int message_italic = 416;
constexpr int message_left = 632;
constexpr int message_centred = 633;
constexpr int message_cancel = 634;
constexpr int message_font_missing = 639;
constexpr int message_too_long = 640;
constexpr int message_face = 644;
constexpr int message_size = 645;

// The editor shows the text at most this large, in points.
constexpr double largest_shown_points = 84;
// A text must fit a folio: 150 by 100 world units.
constexpr double widest = 150, highest = 100;

QString caption(const message_table& t, int n) {
    return qs(trim(t.message(n)));
}

// Sizes are shown the French way: 4,5.
QString size_text(double points) {
    return QString::number(points, 'g', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

// True when the face, as the drawing resolves it, is installed here.
bool face_installed(const std::string& face) {
    const QString resolved = QtSurface::resolve_face(face);
    return QFontDatabase::families().contains(resolved, Qt::CaseInsensitive);
}

} // namespace

Editext::Editext(const message_table& messages, const text_item& start, int zoom, QWidget* parent)
    : QDialog(parent), messages_(messages), start_(start), zoom_(zoom > 0 ? zoom : 150) {
    setObjectName(QStringLiteral("Editext"));
    setWindowTitle(caption(messages, message_caption) + QLatin1Char(' ') + qs(application_title));
    setModal(true);

    fonts_ = new QComboBox(this);
    fonts_->setObjectName(QStringLiteral("ListeModifiable1"));
    QStringList faces = QFontDatabase::families();
    // The program's usual face, and the text's own face even when it is not installed here:
    // the stored name is kept, the drawing falls back on the nearest installed face.
    const QString own =
        qs(trim(start.font).empty() ? std::string(default_text_face) : trim(start.font));
    for (const QString& extra : {QString::fromUtf8(default_text_face), own})
        if (!faces.contains(extra, Qt::CaseInsensitive)) faces.append(extra);
    faces.sort(Qt::CaseInsensitive);
    fonts_->addItems(faces);
    fonts_->setCurrentIndex(std::max(0, fonts_->findText(own, Qt::MatchFixedString)));

    sizes_ = new QComboBox(this);
    sizes_->setObjectName(QStringLiteral("ListeModifiable2"));
    const std::vector<double> points = text_point_sizes();
    for (double p : points)
        sizes_->addItem(size_text(p), p);
    int size_index = 3; // 9 points
    for (std::size_t i = 0; i < points.size(); ++i)
        if (std::abs(points[i] - start.size) < 1e-3) size_index = static_cast<int>(i);
    sizes_->setCurrentIndex(size_index);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Texte1"));
    text_->setPlainText(qs(text_for_editing(start.text)));
    text_->setMinimumSize(420, 160);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);

    const bool has_text = !text_unused(start);
    bold_ = new QCheckBox(caption(messages, message_bold), this);
    bold_->setObjectName(QStringLiteral("Coche1"));
    bold_->setChecked(has_text && start.bold != 0);
    underline_ = new QCheckBox(caption(messages, message_underline), this);
    underline_->setObjectName(QStringLiteral("Coche2"));
    underline_->setChecked(has_text && start.underline != 0);
    italic_ = new QCheckBox(caption(messages, message_italic), this);
    italic_->setObjectName(QStringLiteral("Coche3"));
    italic_->setChecked(has_text && start.italic != 0);
    left_ = new QRadioButton(caption(messages, message_left), this);
    left_->setObjectName(QStringLiteral("Option1(0)"));
    centred_ = new QRadioButton(caption(messages, message_centred), this);
    centred_->setObjectName(QStringLiteral("Option1(1)"));
    (start.alignment == 1 ? centred_ : left_)->setChecked(true);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("Etiquette1"));
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    message_->setWordWrap(true);
    font_note_ = new QLabel(this);
    font_note_->setObjectName(QStringLiteral("Etiquette2"));
    font_note_->setWordWrap(true);

    ok_ = new QPushButton(caption(messages, message_ok), this);
    ok_->setObjectName(QStringLiteral("Commande1"));
    ok_->setDefault(false);
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(caption(messages, message_cancel), this);
    cancel_->setObjectName(QStringLiteral("Commande2"));
    cancel_->setAutoDefault(false);

    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel(caption(messages, message_face), this), 0, 0);
    choices->addWidget(fonts_, 0, 1);
    choices->addWidget(new QLabel(caption(messages, message_size), this), 0, 2);
    choices->addWidget(sizes_, 0, 3);
    choices->setColumnStretch(1, 1);
    auto* flags = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{bold_, underline_, italic_})
        flags->addWidget(w);
    flags->addSpacing(24);
    flags->addWidget(left_);
    flags->addWidget(centred_);
    flags->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(flags);
    layout->addWidget(text_, 1);
    layout->addWidget(font_note_);
    layout->addWidget(message_);
    layout->addLayout(buttons);

    connect(fonts_, &QComboBox::currentIndexChanged, this, [this] { check(); });
    connect(sizes_, &QComboBox::currentIndexChanged, this, [this] { check(); });
    for (QCheckBox* c : {bold_, underline_, italic_})
        connect(c, &QCheckBox::toggled, this, [this] { check(); });
    connect(centred_, &QRadioButton::toggled, this, [this] { check(); });
    connect(text_, &QPlainTextEdit::textChanged, this, &Editext::text_edited);
    connect(ok_, &QPushButton::clicked, this, &Editext::accept);
    connect(cancel_, &QPushButton::clicked, this, &Editext::reject);
    check();
    text_->setFocus();
    text_->moveCursor(QTextCursor::End);
}

bool Editext::run() {
    return exec() == QDialog::Accepted;
}

text_item Editext::edited() const {
    text_item t = start_;
    t.text = text_for_storing(ss(text_->toPlainText()));
    t.font = ss(fonts_->currentText());
    t.size = static_cast<float>(sizes_->currentData().toDouble());
    t.bold = bold_->isChecked() ? -1 : 0;
    t.underline = underline_->isChecked() ? -1 : 0;
    t.italic = italic_->isChecked() ? -1 : 0;
    t.alignment = centred_->isChecked() ? 1 : 0;
    return t;
}

text_extent Editext::extent() const {
    // Measured as the canvas measures: through the drawing surface, in world units.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    QtSurface surface(painter);
    return measure_text(surface, edited(), text_drawing::on_canvas(zoom_, 0, 0));
}

void Editext::text_edited() {
    const std::string typed = ss(text_->toPlainText());
    if (stored_length(typed) > max_text_characters) {
        // Held to the field's length: what goes beyond is not taken.
        const QSignalBlocker block(text_);
        text_->setPlainText(qs(cut_to_stored_length(typed, max_text_characters)));
        text_->moveCursor(QTextCursor::End);
        check();
        shown_message_ = message_too_long;
        message_->setText(qs(fill_message(messages_.message(message_too_long),
                                          {std::to_string(max_text_characters)})));
        return;
    }
    check();
}

void Editext::check() {
    show_in_font();
    const text_extent e = extent();
    shown_message_ = 0;
    if (e.width > widest)
        shown_message_ = message_too_wide;
    else if (e.height > highest)
        shown_message_ = message_too_high;
    message_->setText(shown_message_ ? caption(messages_, shown_message_) : QString());
    ok_->setEnabled(shown_message_ == 0);
    const std::string face = ss(fonts_->currentText());
    font_note_->setText(face_installed(face)
                            ? QString()
                            : qs(fill_message(messages_.message(message_font_missing), {face})));
}

void Editext::show_in_font() {
    const text_item t = edited();
    QFont f(QtSurface::resolve_face(t.font));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(std::min(largest_shown_points, t.size * zoom_ / 100.0));
    f.setBold(t.bold != 0);
    f.setItalic(t.italic != 0);
    f.setUnderline(t.underline != 0);
    text_->setFont(f);
}

void Editext::accept() {
    check();
    if (shown_message_ == message_too_wide || shown_message_ == message_too_high) return;
    QDialog::accept();
}

} // namespace pelor
