#include "ui/symbol_editor/import_compo.h"

#include "common/file_error.h"
#include "symbol_editor/custom_library.h"
#include "symbol_editor/edit_area.h"
#include "symbol_editor/glyphor_messages.h"
#include "symbol_editor/symbol_editor.h"
#include "symbols/symbol_file.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pelor {

namespace fs = std::filesystem;

fs::path Import_compo::last_folder;

// `Picture1`: a symbol drawn as the horizontal view of the drawing area shows it.
class symbol_picture : public QWidget {
  public:
    explicit symbol_picture(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Picture1"));
        setFixedSize(180, 180);
    }
    void show_symbol(const symbol_definition& def) {
        def_ = def;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setWorldTransform(QTransform::fromScale(width() / 10.0, height() / 10.0));
        QtSurface s(p);
        draw_background(s, true);
        redraw_horizontal(s, def_, area_fonts{});
    }

  private:
    symbol_definition def_ = blank_symbol();
};

Import_compo::Import_compo(symbol_editor& editor, dialog_mode m, const fs::path& folder,
                           QWidget* parent)
    : QDialog(parent), editor_(editor), mode_(m) {
    setObjectName(QStringLiteral("Import_compo"));
    const bool exporting = m == dialog_mode::export_symbol;
    setWindowTitle(exporting ? QStringLiteral("Exporter un composant")
                             : QStringLiteral("Importer un composant"));

    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("Drive1"));
    for (const QFileInfo& d : QDir::drives())
        drives_->addItem(d.absoluteFilePath());
    drives_->addItem(QDir::homePath());
    folders_ = new QListWidget(this);
    folders_->setObjectName(QStringLiteral("Dir1"));
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("File1"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Text1"));
    picture_ = new symbol_picture(this);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("Etiquette3"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #a03c00"));
    auto* label1 = new QLabel(qs(editor_.message(glyphor_msg::import_folder)), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(qs(editor_.message(glyphor_msg::import_file)), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto* frame = new QGroupBox(QStringLiteral("Composant  *.syp"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->addWidget(picture_, 0, Qt::AlignCenter);
    frame_layout->addWidget(note_);

    replace_ = new QPushButton(this);
    replace_->setObjectName(QStringLiteral("Command1"));
    replace_->setText(QStringLiteral("Remplacer le composant ") + qs(editor_.record_line()));
    quit_ = new QPushButton(QStringLiteral("Quitter"), this);
    quit_->setObjectName(QStringLiteral("Command2"));
    save_ = new QPushButton(QStringLiteral("Enregistrer"), this);
    save_->setObjectName(QStringLiteral("Command3"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(drives_, 0, 0);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(folders_, 2, 0);
    grid->addWidget(label2, 0, 1);
    grid->addWidget(files_, 1, 1, 2, 1);
    grid->addWidget(name_, 3, 1);
    grid->addWidget(frame, 0, 2, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(replace_);
    buttons->addWidget(save_);
    buttons->addStretch();
    buttons->addWidget(quit_);
    grid->addLayout(buttons, 4, 0, 1, 3);
    resize(760, 420);

    connect(drives_, &QComboBox::activated, this, [this](int i) {
        std::error_code ec;
        const fs::path root(ss(drives_->itemText(i)));
        // A drive that cannot be read is ignored.
        if (fs::is_directory(root, ec)) set_folder(root);
    });
    connect(folders_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        set_folder(fs::path(ss(item->data(Qt::UserRole).toString())));
    });
    connect(files_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { file_clicked(item->text()); });
    connect(replace_, &QPushButton::clicked, this, &Import_compo::replace_clicked);
    connect(save_, &QPushButton::clicked, this, &Import_compo::save_clicked);
    connect(quit_, &QPushButton::clicked, this, &QDialog::reject);

    if (exporting) {
        replace_->hide();
        save_->show();
        preview_ = editor_.take_for_export();
        name_->setEnabled(true);
        name_->setText(QStringLiteral(".syp"));
    } else {
        save_->hide();
        replace_->show();
        preview_ = blank_symbol();
        name_->setEnabled(false);
        name_->clear();
    }
    Symbole_importer();
    replace_->setEnabled(false);
    set_folder(folder);
}

void Import_compo::Symbole_importer() {
    picture_->show_symbol(preview_);
}

void Import_compo::set_folder(const fs::path& folder) {
    std::error_code ec;
    folder_ = fs::absolute(folder, ec).lexically_normal();
    if (ec) folder_ = folder;
    last_folder = folder_;
    replace_->setEnabled(false);
    fill_folders();
    fill_files();
}

void Import_compo::fill_folders() {
    folders_->clear();
    auto add = [this](const QString& text, const fs::path& target) {
        auto* item = new QListWidgetItem(text, folders_);
        item->setData(Qt::UserRole, qpath(target));
    };
    add(qpath(folder_), folder_);
    if (folder_.has_parent_path() && folder_.parent_path() != folder_)
        add(QStringLiteral(".."), folder_.parent_path());
    std::vector<fs::path> subfolders;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code dec;
        if (it->is_directory(dec)) subfolders.push_back(it->path());
    }
    std::sort(subfolders.begin(), subfolders.end());
    for (const fs::path& p : subfolders)
        add(QStringLiteral("  ") + qpath(p.filename()), p);
}

void Import_compo::fill_files() {
    files_->clear();
    for (const std::string& name : list_syp_files(folder_))
        files_->addItem(qs(name));
}

void Import_compo::file_clicked(const QString& name) {
    name_->setText(name);
    if (mode_ != dialog_mode::import_symbol) return;
    note_->clear();
    try {
        const imported_symbol read = read_import_file(folder_ / ss(name));
        preview_ = read.def;
        if (read.short_file) note_->setText(qs(editor_.message(glyphor_msg::import_short)));
        Symbole_importer();
        replace_->setEnabled(true);
    } catch (const file_error& e) {
        replace_->setEnabled(false);
        note_->setText(
            qs(editor_.message(glyphor_msg::import_failed) + editor_.file_failure_text(e.code())));
    }
}

void Import_compo::replace_clicked() {
    editor_.import_symbol(preview_);
    accept();
}

void Import_compo::save_clicked() {
    using result = symbol_editor::export_result;
    switch (editor_.export_symbol(folder_, ss(name_->text()), preview_)) {
    case result::missing_name:
        name_->setFocus();
        break;
    case result::missing_extension:
        name_->setCursorPosition(static_cast<int>(name_->text().size()));
        name_->setFocus();
        break;
    case result::written:
        fill_files();
        Symbole_importer();
        replace_->setEnabled(true);
        break;
    case result::declined:
    case result::failed:
        break;
    }
}

} // namespace pelor
