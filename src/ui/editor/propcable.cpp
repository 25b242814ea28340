/*
 * Builds the cable dialog over a propcable_model opened from the schematic for one cable name. The
 * constructor fills the users list, the section choices and the editable designation from the
 * model, then connects each widget so every change goes straight into the model. Only accept
 * writes back, through apply_propcable, after re-reading the designation text; closing any other
 * way leaves the schematic as it was. run reports whether that write happened.
 */
#include "ui/editor/propcable.h"

#include "common/codepage.h"
#include "ui/common/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelor {

namespace {

constexpr int message_ok = 17;
constexpr int message_cable_properties = 404;
constexpr int message_users = 600;
constexpr int message_pe = 601;
constexpr int message_section = 602;
constexpr int message_designation = 603;

// Message texts are trimmed before they become captions, so padding in the table does not show on
// labels.
QString caption(const message_table& t, int n) {
    return qs(trim(t.message(n)));
}

} // namespace

propcable::propcable(const message_table& messages, schematic& s, const symbol_list& symbols,
                     std::string_view cable_name, QWidget* parent)
    : QDialog(parent), schematic_(s), model_(open_propcable(s, symbols, cable_name)) {
    setObjectName(QStringLiteral("propcable"));
    setWindowTitle(qs(trim(messages.message(message_cable_properties)) + " : " + model_.name));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(caption(messages, message_users), this));
    users_ = new QListWidget(this);
    users_->setObjectName(QStringLiteral("Liste1"));
    users_->setSortingEnabled(true);
    for (const std::string& line : model_.users)
        users_->addItem(qs(line));
    // The minimum width is half the advance of 32 'M's, so the list is as wide as 16 of the widest
    // letters.
    users_->setMinimumWidth(users_->fontMetrics().horizontalAdvance(QString(32, QChar('M'))) / 2);
    layout->addWidget(users_);

    auto* form = new QFormLayout;
    pe_ = new QCheckBox(caption(messages, message_pe), this);
    pe_->setObjectName(QStringLiteral("Coche1"));
    pe_->setChecked(model_.pe);
    form->addRow(pe_);

    section_ = new QComboBox(this);
    section_->setObjectName(QStringLiteral("ListeModifiable1"));
    for (const std::string& v : cable_sections())
        section_->addItem(qs(v));
    // The model's section is used directly as a combo index, so it must follow the order of
    // cable_sections().
    section_->setCurrentIndex(model_.section);
    form->addRow(caption(messages, message_section), section_);

    designation_ = new QComboBox(this);
    designation_->setObjectName(QStringLiteral("ListeModifiable2"));
    designation_->setEditable(true);
    // NoInsert keeps typed designations out of the list; they reach the model only through
    // set_designation.
    designation_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& v : cable_designations())
        designation_->addItem(qs(v));
    designation_->lineEdit()->setMaxLength(static_cast<int>(cable_designation_typed));
    designation_->setEditText(qs(model_.designation));
    form->addRow(caption(messages, message_designation), designation_);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(qs(messages.message(message_ok)), this);
    ok_->setObjectName(QStringLiteral("Commande1"));
    ok_->setDefault(true);
    buttons->addWidget(ok_);
    layout->addLayout(buttons);
    // The change handlers below are connected only after the widgets hold the model's values, so
    // filling them does not write back into the model.
    connect(ok_, &QPushButton::clicked, this, &propcable::accept);
    // The editor takes fifteen characters at most: typing beyond them changes nothing.
    connect(designation_, &QComboBox::editTextChanged, this,
            [this](const QString& text) { set_designation(model_, ss(text)); });
    connect(section_, &QComboBox::currentIndexChanged, this,
            [this](int index) { model_.section = index; });
    connect(pe_, &QCheckBox::toggled, this, [this](bool on) { model_.pe = on; });
}

bool propcable::run() {
    // True only when accept ran, which means apply_propcable has already written the cable.
    return exec() == QDialog::Accepted;
}

void propcable::accept() {
    // The shown text is passed through set_designation once more so the model holds exactly what
    // the editor shows before it is written to the schematic.
    set_designation(model_, ss(designation_->currentText()));
    apply_propcable(schematic_, model_);
    QDialog::accept();
}

} // namespace pelor
