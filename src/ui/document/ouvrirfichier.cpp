#include "ui/document/ouvrirfichier.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/record_file.h"
#include "document/file_names.h"
#include "document/schematic_file.h"
#include "document/session.h"
#include "ui/common/qt_text.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace pelor {

namespace fs = std::filesystem;

namespace {

QLabel* caption_label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The places a Linux user looks for files first: the root, the home folder, mounted volumes.
std::vector<fs::path> drive_list() {
    std::vector<fs::path> out{fs::path("/")};
    const QString home = QDir::homePath();
    if (!home.isEmpty()) out.push_back(fs::path(ss(home)));
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const fs::path root(ss(v.rootPath()));
        const std::string r = root.string();
        if (r.rfind("/media", 0) == 0 || r.rfind("/mnt", 0) == 0 || r.rfind("/run/media", 0) == 0)
            out.push_back(root);
    }
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

ouvrirfichier::ouvrirfichier(const message_table& messages, user_prompt& prompt, QWidget* parent)
    : QDialog(parent), m_(messages), prompt_(prompt) {
    setObjectName(QStringLiteral("ouvrirfichier"));
    setModal(true);
    auto* grid = new QGridLayout(this);

    auto* left = new QVBoxLayout();
    left->addWidget(caption_label(qs(m_.message(452)), this));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Texte1"));
    left->addWidget(name_);
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("Fichier1"));
    files_->setMinimumSize(220, 260);
    left->addWidget(files_);
    grid->addLayout(left, 0, 0);

    auto* middle = new QVBoxLayout();
    middle->addWidget(caption_label(qs(m_.message(453)), this));
    folder_label_ = new QLabel(this);
    folder_label_->setObjectName(QStringLiteral("Etiquette1"));
    folder_label_->setWordWrap(true);
    folder_label_->setMinimumWidth(220);
    middle->addWidget(folder_label_);
    folders_ = new QListWidget(this);
    folders_->setObjectName(QStringLiteral("Répertoire1"));
    middle->addWidget(folders_, 1);
    middle->addWidget(caption_label(qs(m_.message(451)), this));
    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("Lecteur1"));
    middle->addWidget(drives_);
    grid->addLayout(middle, 0, 1);

    auto* right = new QVBoxLayout();
    auto* preview = new QGroupBox(this);
    auto* pv = new QGridLayout(preview);
    auto add_row = [&](int row, int message, QLabel*& value, const char* name) {
        pv->addWidget(new QLabel(qs(m_.message(message)), preview), row, 0, Qt::AlignTop);
        value = new QLabel(preview);
        value->setObjectName(QString::fromUtf8(name));
        value->setWordWrap(true);
        value->setMinimumWidth(160);
        pv->addWidget(value, row, 1);
    };
    add_row(0, 409, preview_title_, "Etiquette5");
    add_row(1, 310, preview_name_, "Etiquette6");
    add_row(2, 311, preview_first_name_, "Etiquette11");
    add_row(3, 265, preview_date_, "Etiquette7");
    right->addWidget(preview);
    right->addStretch(1);
    ok_ = new QPushButton(qs(m_.message(17)), this);
    ok_->setObjectName(QStringLiteral("Commande1"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(qs(m_.message(431)), this);
    cancel_->setObjectName(QStringLiteral("Commande2"));
    title_button_ = new QPushButton(qs(m_.message(423)), this);
    title_button_->setObjectName(QStringLiteral("Commande3"));
    // Enter means OK only: a button that had the focus before never takes it over.
    cancel_->setAutoDefault(false);
    title_button_->setAutoDefault(false);
    right->addWidget(ok_);
    right->addWidget(cancel_);
    right->addWidget(title_button_);
    grid->addLayout(right, 0, 2);

    for (const auto& d : drive_list())
        drives_->addItem(qpath(d), qpath(d));

    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString& t) { ok_->setEnabled(!t.isEmpty()); });
    connect(files_, &QListWidget::itemClicked, this, &ouvrirfichier::file_clicked);
    // Moving in the list with the keys is a click too; a current item that changes by
    // itself (the list taking or losing the focus as the dialog shows or hides) is not, or
    // it would replace the name typed.
    connect(files_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) {
                if (item && isVisible() && files_->hasFocus()) file_clicked(item);
            });
    connect(files_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        file_clicked(item);
        accept_clicked();
    });
    connect(folders_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        change_directory(fs::path(ss(item->data(Qt::UserRole).toString())));
    });
    // Enter in the folder list opens the folder and nothing more (not the OK button).
    folders_->installEventFilter(this);
    connect(drives_, qOverload<int>(&QComboBox::activated), this, &ouvrirfichier::change_drive);
    connect(ok_, &QPushButton::clicked, this, &ouvrirfichier::accept_clicked);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        name_->setText(qs(remembered_name_));
        reject();
    });
    connect(title_button_, &QPushButton::clicked, this, [this] {
        if (on_title_block) on_title_block();
        if (current_)
            show_preview(*current_, QDateTime::currentDateTime().toString(
                                        QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    });

    // The caller points the dialog at the active schematic's folder or the course folder
    // before each use; until then, the current folder.
    std::error_code ec;
    directory_ = fs::current_path(ec);
}

bool ouvrirfichier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == folders_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QListWidgetItem* item = folders_->currentItem())
                change_directory(fs::path(ss(item->data(Qt::UserRole).toString())));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ouvrirfichier::set_directory(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    directory_ = dir;
    // While the dialog is shown its lists follow.
    if (isVisible()) refresh_lists();
}

void ouvrirfichier::set_file_name(const std::string& name) {
    name_->setText(qs(name));
}

std::string ouvrirfichier::file_name() const {
    return ss(name_->text());
}

bool ouvrirfichier::run() {
    activate();
    adjustSize();
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    return exec() == QDialog::Accepted;
}

void ouvrirfichier::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Showing gives the name box the focus as a Tab would, which selects all of it: the
    // name part is selected after that.
    if (visible) select_name_part();
}

void ouvrirfichier::clear_preview() {
    for (QLabel* l : {preview_title_, preview_name_, preview_first_name_, preview_date_})
        l->clear();
}

void ouvrirfichier::show_preview(const title_block& tb, const QString& date) {
    preview_title_->setText(qs(tb.title));
    preview_name_->setText(qs(trim(tb.name)));
    preview_first_name_->setText(qs(trim(tb.first_name)));
    preview_date_->setText(date);
}

void ouvrirfichier::activate() {
    clear_preview();
    refresh_lists();
    if (save_mode_) {
        if (current_)
            show_preview(*current_, QDateTime::currentDateTime().toString(
                                        QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        title_button_->setVisible(true);
    } else {
        title_button_->setVisible(false);
        name_->clear();
    }
    const std::string name = file_name();
    for (const char* ext : {".exo", ".sch"})
        if (pattern_ == std::string("*") + ext &&
            (name.size() < 4 || name.substr(name.size() - 4) != ext))
            name_->setText(QString::fromUtf8(ext));
    ok_->setEnabled(!name_->text().isEmpty());
    remembered_name_ = file_name();
}

void ouvrirfichier::select_name_part() {
    // What the pupil types replaces the name part: it is selected, the cursor before the
    // extension (".sch" alone: the cursor at the start).
    const QString shown = name_->text();
    const int dot = shown.lastIndexOf(QLatin1Char('.'));
    name_->setFocus(Qt::OtherFocusReason);
    if (dot > 0)
        name_->setSelection(0, dot);
    else
        name_->setCursorPosition(0);
}

void ouvrirfichier::refresh_lists() {
    folder_label_->setText(qpath(directory_ / ""));
    files_->clear();
    folders_->clear();
    std::vector<std::string> files, dirs;
    std::error_code ec;
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        const std::string n = it->path().filename().string();
        if (it->is_directory(ec2)) {
            if (n[0] != '.') dirs.push_back(n);
        } else if (matches_pattern(n, pattern_)) {
            files.push_back(n);
        }
    }
    std::sort(files.begin(), files.end());
    std::sort(dirs.begin(), dirs.end());
    const QIcon file_icon = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon folder_icon = style()->standardIcon(QStyle::SP_DirIcon);
    for (const auto& f : files)
        files_->addItem(new QListWidgetItem(file_icon, qs(f)));
    if (directory_.has_parent_path() && directory_ != directory_.root_path()) {
        auto* up = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogToParent),
                                       QStringLiteral(".."), folders_);
        up->setData(Qt::UserRole, qpath(directory_.parent_path()));
    }
    for (const auto& d : dirs) {
        auto* item = new QListWidgetItem(folder_icon, qs(d), folders_);
        item->setData(Qt::UserRole, qpath(directory_ / d));
    }
}

void ouvrirfichier::change_directory(const fs::path& dir) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(dir, ec);
    if (!fs::is_directory(target, ec)) return;
    // A folder that cannot be listed is reported as the drive errors are.
    fs::directory_iterator probe(target, ec);
    if (ec) {
        prompt_.inform(file_error_text(file_error_code_of(ec), m_), prompt_icon::warning,
                       application_title);
        return;
    }
    directory_ = target;
    refresh_lists();
    if (!save_mode_) {
        clear_preview();
        name_->clear();
    }
}

void ouvrirfichier::change_drive(int index) {
    change_directory(fs::path(ss(drives_->itemData(index).toString())));
}

void ouvrirfichier::file_clicked(QListWidgetItem* item) {
    if (!item) return;
    name_->setText(item->text());
    if (save_mode_ || folder_label_->text().trimmed().isEmpty()) return;
    const fs::path p = directory_ / ss(item->text());
    try {
        const record_file f = record_file::load(p, document_record_length);
        schematic s;
        read_report report;
        decode_document_record(f.read(1), s, report);
        const QDateTime changed = QFileInfo(qpath(p)).lastModified();
        show_preview(s.title, changed.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    } catch (const file_error&) {
        clear_preview();
    }
}

void ouvrirfichier::accept_clicked() {
    // The name may carry a folder, relative to the one shown or absolute.
    const typed_name typed = split_typed_name(directory_, file_name());
    const std::string& name = typed.file;
    const std::string title = m_.message(290);
    std::error_code ec;
    if (typed.has_folder && !fs::is_directory(typed.folder, ec)) {
        prompt_.inform(m_.message(499) + typed.folder.string(), prompt_icon::warning, title);
        return;
    }
    if (!save_mode_) {
        if (!open_extension_allowed(name, pattern_)) {
            prompt_.inform(m_.message(446) + name, prompt_icon::warning, title);
            return;
        }
        bool listed = false;
        if (typed.has_folder) {
            listed = fs::is_regular_file(typed.folder / name, ec);
        } else {
            for (int i = 0; i < files_->count(); ++i)
                listed |= ss(files_->item(i)->text()) == name;
        }
        if (!listed) {
            prompt_.inform(m_.message(449) + name + m_.message(450), prompt_icon::warning, title);
            return;
        }
    } else {
        const std::string fixed = save_file_name(name, pattern_);
        const std::string e =
            pattern_.size() >= 4 ? pattern_.substr(pattern_.size() - 4) : pattern_;
        if (fixed == e) {
            prompt_.inform(m_.message(446) + fixed, prompt_icon::warning, title);
            return;
        }
        // Whatever way the name was given, an existing file is replaced only when the
        // pupil says so.
        if (fs::exists(typed.folder / fixed, ec) &&
            !prompt_.ask_yes_no(m_.message(447) + fixed, prompt_icon::question, m_.message(448)))
            return;
        name_->setText(qs(fixed));
    }
    if (typed.has_folder) {
        // The dialog moves to the folder named; the box keeps the file name alone.
        directory_ = typed.folder;
        refresh_lists();
        if (!save_mode_) name_->setText(qs(name));
    }
    chosen_ = directory_ / file_name();
    accept();
}

} // namespace pelor
