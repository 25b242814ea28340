#include "ui/symbol_editor/boitetexte.h"

#include "common/codepage.h"
#include "ui/common/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelor {

boitetexte::boitetexte(const text_request& request, QWidget* parent)
    : QDialog(parent), max_length_(request.max_length) {
    setObjectName(QStringLiteral("boitetexte"));
    setWindowTitle(qs(request.title));
    auto* prompt = new QLabel(qs(request.prompt), this);
    prompt->setObjectName(QStringLiteral("Etiquette1"));
    prompt->setWordWrap(true);
    box_ = new QLineEdit(qs(trim(request.text)), this);
    box_->setObjectName(QStringLiteral("Texte1"));
    last_ = box_->text();
    // A character is refused once the box holds max_length; erasing is always allowed.
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& now) {
        if (now.size() > max_length_ && now.size() > last_.size()) {
            const int cursor = box_->cursorPosition() - static_cast<int>(now.size() - last_.size());
            box_->setText(last_);
            box_->setCursorPosition(std::max(0, cursor));
            return;
        }
        last_ = now;
    });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Commande1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("Commande2"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(box_);
    layout->addLayout(buttons);
    setMinimumWidth(380);
    box_->setFocus();
    box_->selectAll();
}

QString boitetexte::typed() const {
    return box_->text();
}

std::string qt_text_input::ask(const text_request& request) {
    boitetexte dialog(request, parent_);
    if (dialog.exec() != QDialog::Accepted) return request.text;
    return ss(dialog.typed());
}

} // namespace pelor
