#pragma once
// `Import_compo`: the dialog that exports the current symbol to a .syp file and imports one
// from a .syp file (trazel's side files of a schematic included), with a preview.

#include "symbols/symbol_definition.h"

#include <QDialog>
#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pelor {

class symbol_editor;
class symbol_picture;

class Import_compo : public QDialog {
    Q_OBJECT
  public:
    enum class dialog_mode { import_symbol = 0, export_symbol = 1 };
    // Opens in `folder`. In export mode the preview is the current record (taken as the
    // clipboard); in import mode it fills when a file is clicked.
    Import_compo(symbol_editor& editor, dialog_mode m, const std::filesystem::path& folder,
                 QWidget* parent = nullptr);

    const std::filesystem::path& folder() const { return folder_; }
    void set_folder(const std::filesystem::path& folder);
    const symbol_definition& preview() const { return preview_; }
    // Draws the preview record in `Picture1`.
    void Symbole_importer();
    // The folder the dialogs of this run opened last.
    static std::filesystem::path last_folder;

  private:
    void fill_folders();
    void fill_files();
    void file_clicked(const QString& name);
    void replace_clicked();
    void save_clicked();

    symbol_editor& editor_;
    dialog_mode mode_;
    std::filesystem::path folder_;
    symbol_definition preview_;

    QComboBox* drives_;
    QListWidget* folders_;
    QListWidget* files_;
    QLineEdit* name_;
    symbol_picture* picture_;
    QLabel* note_;
    QPushButton* replace_;
    QPushButton* quit_;
    QPushButton* save_;
};

} // namespace pelor
