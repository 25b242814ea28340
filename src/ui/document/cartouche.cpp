#include "ui/document/cartouche.h"

#include "common/codepage.h"
#include "document/session.h"
#include "ui/common/qt_text.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pelor {

namespace {
void grey_out(QWidget* w) {
    w->setEnabled(false);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    w->setPalette(pal);
}
} // namespace

Cartouche::Cartouche(const message_table& m, int document_mode, title_block& tb, preferences& prefs,
                     bool& defaults_changed, QWidget* parent)
    : QDialog(parent), tb_(tb), prefs_(prefs), defaults_changed_(defaults_changed),
      mode_(document_mode) {
    setObjectName(QStringLiteral("Cartouche"));
    setWindowTitle(qs(application_title + m.message(406)));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Texte1"));
    name_->setMaxLength(30);
    first_name_ = new QLineEdit(this);
    first_name_->setObjectName(QStringLiteral("Texte2"));
    first_name_->setMaxLength(20);
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("Texte3"));
    title_->setMaxLength(50);
    title_->setMinimumWidth(380);
    comments_ = new QPlainTextEdit(this);
    comments_->setObjectName(QStringLiteral("Texte4"));
    comments_->setMinimumHeight(120);
    form->addRow(qs(m.message(310)), name_);
    form->addRow(qs(m.message(311)), first_name_);
    form->addRow(qs(m.message(409)), title_);
    form->addRow(qs(m.message(410)), comments_);
    layout->addLayout(form);
    auto* ok = new QPushButton(qs(m.message(17)), this);
    ok->setObjectName(QStringLiteral("Commande1"));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);

    // On load: an empty name or first name takes its default; the flag starts clear.
    if (mode_ <= mode_normal) {
        if (trim(tb_.name).empty()) tb_.name = prefs_.name_default;
        if (trim(tb_.first_name).empty()) tb_.first_name = prefs_.first_name_default;
    }
    defaults_changed_ = false;

    // On activation: the boxes show the title block.
    name_->setText(qs(trim(tb_.name)));
    first_name_->setText(qs(trim(tb_.first_name)));
    title_->setText(qs(trim(tb_.title)));
    comments_->setPlainText(qs(trim(tb_.comments)));
    if (mode_ == mode_exercise_by_number) {
        grey_out(title_);
        grey_out(comments_);
    } else if (mode_ == mode_exercise_file) {
        for (QWidget* w : std::initializer_list<QWidget*>{name_, first_name_, title_, comments_})
            grey_out(w);
    }

    connect(name_, &QLineEdit::textEdited, this, [this] { defaults_changed_ = true; });
    connect(first_name_, &QLineEdit::textEdited, this, [this] { defaults_changed_ = true; });
    connect(ok, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void Cartouche::store() {
    tb_.name = fit_fixed(trim(ss(name_->text())), 30);
    tb_.first_name = fit_fixed(trim(ss(first_name_->text())), 20);
    // The title is one line: line ends typed or pasted into it are dropped.
    std::string title = ss(title_->text());
    std::erase_if(title, [](char c) { return c == '\r' || c == '\n'; });
    tb_.title = fit_fixed(trim(title), 50);
    tb_.comments = fit_fixed(trim(ss(comments_->toPlainText())), 1024);
    if (mode_ <= mode_normal && defaults_changed_) {
        bool changed = false;
        if (trim(tb_.name) != prefs_.name_default) {
            prefs_.name_default = trim(tb_.name);
            changed = true;
        }
        if (trim(tb_.first_name) != prefs_.first_name_default) {
            prefs_.first_name_default = trim(tb_.first_name);
            changed = true;
        }
        defaults_changed_ = changed;
    } else {
        defaults_changed_ = false;
    }
}

} // namespace pelor
