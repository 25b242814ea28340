#pragma once
// The dialog Photo_compo, "Choisir les photos ": assigns bitmap files to component types.
// On the left the photo families (TreeView2) and the library's components (TreeView1) with
// the component's drawing (Picture1, Label1); on the right the photo of the chosen type
// (Picture2) and the folders and bitmaps to choose from (Drive1, Dir1, File1). Command1
// assigns the chosen file to the type, Command2 takes the type's photo away. The
// assignment lives in the photo files' names (see photos/photo_files.h).

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "editor/palette.h"
#include "symbols/symbol_definition.h"

#include <QDialog>
#include <filesystem>
#include <span>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace pelor {

class symbol_preview;

class Photo_compo : public QDialog {
    Q_OBJECT
  public:
    // `family_captions` are the captions of the three "Types de photos" items.
    Photo_compo(const message_table& messages, user_prompt& prompt, std::filesystem::path home,
                const std::vector<library_page>& pages, std::span<const symbol_definition> table,
                int family, const QStringList& family_captions, QWidget* parent = nullptr);

    int family() const { return family_; }
    int current_type() const { return type_; }
    std::filesystem::path family_folder() const;
    std::filesystem::path directory() const { return directory_; }

    QTreeWidget* families() const { return families_; }
    QTreeWidget* components() const { return components_; }
    QListWidget* files() const { return files_; }
    QPushButton* assign_button() const { return assign_; }
    QPushButton* unassign_button() const { return unassign_; }
    QLabel* photo() const { return photo_; }
    QLabel* prefixes() const { return prefixes_; }

    // What a click does, for the controls and the tests.
    void choose_family(int family);
    void choose_component(QTreeWidgetItem* item);
    void choose_directory(const std::filesystem::path& dir);
    void choose_file(const QString& name);
    void assign();
    void unassign();

  private:
    void build_component_tree(const std::vector<library_page>& pages);
    void refresh_files();
    void show_type_photo();
    void show_picture(const std::filesystem::path& file);
    void report(const std::exception& e);

    const message_table& m_;
    user_prompt& prompt_;
    std::filesystem::path home_;
    std::span<const symbol_definition> table_;
    int family_ = 0;
    int type_ = 0;
    std::filesystem::path directory_;
    QString chosen_file_;
    QTreeWidget* families_ = nullptr;   // TreeView2
    QTreeWidget* components_ = nullptr; // TreeView1
    symbol_preview* drawing_ = nullptr; // Picture1
    QLabel* prefixes_ = nullptr;        // Label1
    QLabel* photo_ = nullptr;           // Picture2
    QComboBox* drives_ = nullptr;       // Drive1
    QTreeView* folders_ = nullptr;      // Dir1
    QFileSystemModel* folder_model_ = nullptr;
    QListWidget* files_ = nullptr;    // File1
    QPushButton* assign_ = nullptr;   // Command1
    QPushButton* unassign_ = nullptr; // Command2
};

} // namespace pelor
