#include "ui/photos/photo_compo.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "document/session.h"
#include "editor/naming.h"
#include "photos/photo_files.h"
#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace pelor {

namespace fs = std::filesystem;

namespace {
constexpr int message_unreadable = 657;
constexpr int message_name_taken = 658;
constexpr int message_not_assignable = 659;
constexpr int key_role = Qt::UserRole;
constexpr QSize photo_box(260, 200);

bool is_bitmap(const QString& name) {
    return name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
}
} // namespace

// The component's drawing at (5, 5) on a 10 x 10 scale, black, horizontal, without name.
class symbol_preview : public QWidget {
  public:
    explicit symbol_preview(std::span<const symbol_definition> table, QWidget* parent)
        : QWidget(parent), table_(table) {
        setObjectName(QStringLiteral("Picture1"));
        setFixedSize(110, 110);
    }
    void set_symbol(int s) {
        symbol_ = s;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (symbol_ <= 0 || symbol_ >= static_cast<int>(table_.size())) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const double ppu = width() / 10.0;
        p.setTransform(QtSurface::world_transform(0, 0, ppu));
        QtSurface s(p);
        symbole(s, symbole_view::photo(ppu * 25.4 / logicalDpiX()), table_, symbol_, 5, 5,
                colour_black, 0, "", 0, 0, 0);
    }

  private:
    std::span<const symbol_definition> table_;
    int symbol_ = 0;
};

Photo_compo::Photo_compo(const message_table& messages, user_prompt& prompt, fs::path home,
                         const std::vector<library_page>& pages,
                         std::span<const symbol_definition> table, int family,
                         const QStringList& family_captions, QWidget* parent)
    : QDialog(parent), m_(messages), prompt_(prompt), home_(std::move(home)), table_(table),
      family_(std::clamp(family, 0, photo_family_count - 1)) {
    setObjectName(QStringLiteral("Photo_compo"));
    setWindowTitle(QStringLiteral("Choisir les photos "));
    auto* grid = new QGridLayout(this);

    // Left: families, components, the component's drawing.
    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel(QStringLiteral("Types de photos:"), this));
    families_ = new QTreeWidget(this);
    families_->setObjectName(QStringLiteral("TreeView2"));
    families_->setHeaderHidden(true);
    families_->setRootIsDecorated(false);
    for (int f = 0; f < photo_family_count; ++f) {
        auto* item = new QTreeWidgetItem(families_);
        item->setText(0, f < family_captions.size() ? family_captions[f] : QString::number(f));
        item->setData(0, key_role, QStringLiteral("fc%1").arg(f));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, f == family_ ? Qt::Checked : Qt::Unchecked);
    }
    families_->setFixedHeight(families_->sizeHintForRow(0) * 3 + 8);
    left->addWidget(families_);
    left->addWidget(new QLabel(QStringLiteral("Composants:"), this));
    components_ = new QTreeWidget(this);
    components_->setObjectName(QStringLiteral("TreeView1"));
    components_->setHeaderHidden(true);
    components_->setMinimumSize(240, 260);
    left->addWidget(components_, 1);
    auto* drawing_row = new QHBoxLayout();
    drawing_ = new symbol_preview(table_, this);
    prefixes_ = new QLabel(this);
    prefixes_->setObjectName(QStringLiteral("Label1"));
    drawing_row->addWidget(drawing_);
    drawing_row->addWidget(prefixes_, 1);
    left->addLayout(drawing_row);
    grid->addLayout(left, 0, 0, 2, 1);

    // Right: the photo, then the files to choose from.
    photo_ = new QLabel(this);
    photo_->setObjectName(QStringLiteral("Picture2"));
    photo_->setFixedSize(photo_box);
    photo_->setAlignment(Qt::AlignCenter);
    photo_->setWordWrap(true);
    photo_->setFrameStyle(QFrame::Box | QFrame::Plain);
    grid->addWidget(photo_, 0, 1, Qt::AlignHCenter);

    auto* box = new QGroupBox(QStringLiteral("Photos à affecter au composant:"), this);
    auto* files_layout = new QGridLayout(box);
    drives_ = new QComboBox(box);
    drives_->setObjectName(QStringLiteral("Drive1"));
    for (const QFileInfo& d : QDir::drives())
        drives_->addItem(d.absolutePath());
    folder_model_ = new QFileSystemModel(this);
    folder_model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folder_model_->setRootPath(QString());
    folders_ = new QTreeView(box);
    folders_->setObjectName(QStringLiteral("Dir1"));
    folders_->setModel(folder_model_);
    for (int c = 1; c < folder_model_->columnCount(); ++c)
        folders_->hideColumn(c);
    folders_->header()->hide();
    files_ = new QListWidget(box);
    files_->setObjectName(QStringLiteral("File1"));
    files_layout->addWidget(drives_, 0, 0);
    files_layout->addWidget(folders_, 1, 0);
    files_layout->addWidget(files_, 0, 1, 2, 1);
    files_layout->setColumnStretch(0, 3);
    files_layout->setColumnStretch(1, 2);
    grid->addWidget(box, 1, 1);

    auto* buttons = new QHBoxLayout();
    assign_ = new QPushButton(QStringLiteral("Affecter la photo au composant sélectionnée "), this);
    assign_->setObjectName(QStringLiteral("Command1"));
    unassign_ = new QPushButton(QStringLiteral("Ne plus affecter la photo à ce composant"), this);
    unassign_->setObjectName(QStringLiteral("Command2"));
    assign_->setEnabled(false);
    unassign_->setEnabled(false);
    buttons->addWidget(assign_);
    buttons->addWidget(unassign_);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    build_component_tree(pages);

    connect(families_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        choose_family(item->data(0, key_role).toString().mid(2).toInt());
    });
    connect(components_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { choose_component(item); });
    connect(drives_, &QComboBox::activated, this,
            [this](int i) { choose_directory(ss(drives_->itemText(i))); });
    connect(folders_, &QTreeView::clicked, this,
            [this](const QModelIndex& i) { choose_directory(ss(folder_model_->filePath(i))); });
    // The folders are read in the background: the current one is shown once its parents are.
    connect(folder_model_, &QFileSystemModel::directoryLoaded, this, [this] {
        const QModelIndex i = folder_model_->index(qpath(directory_));
        if (i.isValid() && folders_->currentIndex() != i) {
            folders_->setCurrentIndex(i);
            folders_->scrollTo(i);
        }
    });
    connect(files_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose_file(item->text()); });
    connect(assign_, &QPushButton::clicked, this, &Photo_compo::assign);
    connect(unassign_, &QPushButton::clicked, this, &Photo_compo::unassign);

    std::error_code ec;
    choose_directory(fs::is_directory(family_folder(), ec) ? family_folder() : home_);
    show_type_photo();
}

fs::path Photo_compo::family_folder() const {
    return photo_folder(home_, family_);
}

void Photo_compo::build_component_tree(const std::vector<library_page>& pages) {
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const library_page& page = pages[n];
        auto* node = new QTreeWidgetItem(components_);
        node->setText(0, page.custom ? QStringLiteral("Personnalisé") : qs(trim(page.caption)));
        node->setData(0, key_role, QStringLiteral("fa%1").arg(n));
        for (int s : page.symbols) {
            if (s <= 0 || s >= static_cast<int>(table_.size())) continue;
            const std::string name = trim(table_[static_cast<std::size_t>(s)].description);
            if (page.custom && name == "FIN") break;
            auto* item = new QTreeWidgetItem(node);
            item->setText(0, qs(name));
            item->setData(0, key_role, QStringLiteral("fa%1comp%2").arg(n).arg(s));
        }
    }
}

void Photo_compo::choose_family(int family) {
    family_ = std::clamp(family, 0, photo_family_count - 1);
    const QSignalBlocker block(families_);
    for (int f = 0; f < families_->topLevelItemCount(); ++f)
        families_->topLevelItem(f)->setCheckState(0, f == family_ ? Qt::Checked : Qt::Unchecked);
    families_->setCurrentItem(families_->topLevelItem(family_));
    show_type_photo();
    assign_->setEnabled(false);
}

void Photo_compo::choose_component(QTreeWidgetItem* item) {
    if (!item) return;
    assign_->setEnabled(false);
    // The type is the number after the last "p" of the key ("fa3comp54"); a page has none.
    const QString key = item->data(0, key_role).toString();
    const int p = key.lastIndexOf(QLatin1Char('p'));
    const int type = p >= 0 ? key.mid(p + 1).toInt() : 0;
    if (type > 0 && type < static_cast<int>(table_.size())) {
        type_ = type;
        drawing_->set_symbol(type);
        prefixes_->setText(qs(nom_fontionnel(table_[static_cast<std::size_t>(type)])));
    } else {
        type_ = 0;
        drawing_->set_symbol(0);
        prefixes_->clear();
    }
    show_type_photo();
}

void Photo_compo::show_picture(const fs::path& file) {
    QImageReader reader(qpath(file));
    const QImage image = reader.read();
    if (image.isNull()) {
        photo_->setPixmap(QPixmap());
        photo_->setText(qs(m_(message_unreadable)).arg(qpath(file)));
        return;
    }
    photo_->setPixmap(QPixmap::fromImage(
        image.size().boundedTo(photo_box) == image.size()
            ? image
            : image.scaled(photo_box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void Photo_compo::show_type_photo() {
    show_picture(photo_to_show(family_folder(), type_));
    unassign_->setEnabled(type_ > 0 && photo_of_type(family_folder(), type_).has_value());
}

void Photo_compo::choose_directory(const fs::path& dir) {
    directory_ = dir;
    chosen_file_.clear();
    assign_->setEnabled(false);
    const QModelIndex i = folder_model_->index(qpath(dir));
    if (i.isValid() && folders_->currentIndex() != i) {
        folders_->setCurrentIndex(i);
        folders_->scrollTo(i);
    }
    refresh_files();
}

void Photo_compo::refresh_files() {
    files_->clear();
    QDir d(qpath(directory_));
    QStringList names = d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const QString& n) { return !is_bitmap(n); }),
        names.end());
    files_->addItems(names);
}

void Photo_compo::choose_file(const QString& name) {
    unassign_->setEnabled(false);
    chosen_file_ = name;
    if (!is_bitmap(name)) {
        assign_->setEnabled(false);
        return;
    }
    const fs::path file = directory_ / ss(name);
    show_picture(file);
    assign_->setEnabled(can_assign_photo(file, family_folder(), type_));
}

void Photo_compo::report(const std::exception& e) {
    if (const auto* f = dynamic_cast<const file_error*>(&e)) {
        if (f->code() == photo_name_taken)
            prompt_.inform(ss(qs(m_(message_name_taken)).arg(qpath(f->path()))),
                           prompt_icon::warning, application_title);
        else if (f->code() == err_bad_file_name)
            prompt_.inform(m_(message_not_assignable), prompt_icon::warning, application_title);
        else
            prompt_.inform(file_error_text(f->code(), m_) + "\n" + f->path().string(),
                           prompt_icon::warning, application_title);
        return;
    }
    prompt_.inform(e.what(), prompt_icon::warning, application_title);
}

void Photo_compo::assign() {
    if (chosen_file_.isEmpty()) return;
    try {
        assign_photo(directory_ / ss(chosen_file_), family_folder(), type_);
    } catch (const std::exception& e) {
        report(e);
    }
    refresh_files();
    assign_->setEnabled(false);
    unassign_->setEnabled(type_ > 0 && photo_of_type(family_folder(), type_).has_value());
}

void Photo_compo::unassign() {
    assign_->setEnabled(false);
    unassign_->setEnabled(false);
    show_picture(resolve_nocase(family_folder(), std::string(no_photo_name)));
    try {
        unassign_photo(family_folder(), type_);
    } catch (const std::exception& e) {
        report(e);
    }
    refresh_files();
}

} // namespace pelor
