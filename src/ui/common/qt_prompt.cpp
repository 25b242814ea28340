#include "ui/common/qt_prompt.h"

#include "ui/common/qt_text.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace pelor {

namespace {
QMessageBox::Icon to_qt(prompt_icon icon) {
    switch (icon) {
    case prompt_icon::information:
        return QMessageBox::Information;
    case prompt_icon::question:
        return QMessageBox::Question;
    case prompt_icon::warning:
        return QMessageBox::Warning;
    case prompt_icon::critical:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

int run_box(QWidget* parent, const std::string& text, prompt_icon icon, const std::string& title,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def) {
    QMessageBox box(to_qt(icon), qs(title), qs(text), buttons, parent);
    box.setDefaultButton(def);
    // The boxes speak French whatever the system language.
    if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("&Oui"));
    if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("&Non"));
    if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("Annuler"));
    return box.exec();
}
} // namespace

void qt_prompt::inform(const std::string& text, prompt_icon icon, const std::string& title) {
    run_box(parent_, text, icon, title, QMessageBox::Ok, QMessageBox::Ok);
}

bool qt_prompt::ask_yes_no(const std::string& text, prompt_icon icon, const std::string& title) {
    return run_box(parent_, text, icon, title, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes) == QMessageBox::Yes;
}

bool qt_prompt::ask_ok_cancel(const std::string& text, prompt_icon icon, const std::string& title) {
    return run_box(parent_, text, icon, title, QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok) == QMessageBox::Ok;
}

} // namespace pelor
