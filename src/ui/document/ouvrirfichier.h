#pragma once
// The program's own file dialog, for opening and for saving schematics, with a preview of
// the title block of the file under the cursor.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/schematic.h"

#include <QDialog>
#include <filesystem>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace pelor {

class ouvrirfichier : public QDialog {
    Q_OBJECT
  public:
    ouvrirfichier(const message_table& messages, user_prompt& prompt, QWidget* parent = nullptr);

    // Set by the caller before run(): open (false) or save (true), caption, pattern
    // ("*.sch", "*.exo" or "*.exo;*.sch").
    void set_save_mode(bool save) { save_mode_ = save; }
    void set_pattern(const std::string& pattern) { pattern_ = pattern; }
    void set_directory(const std::filesystem::path& dir);
    void set_file_name(const std::string& name);
    // What the save preview shows (the active schematic's title block).
    void set_current_title_block(const title_block* tb) { current_ = tb; }
    // The title-block button (save mode).
    std::function<void()> on_title_block;

    // Shows the dialog modally; true when confirmed.
    bool run();

    std::filesystem::path directory() const { return directory_; }
    std::string file_name() const;
    // The file confirmed by OK, as it was then.
    std::filesystem::path chosen_path() const { return chosen_; }

    // For tests and the keyboard: the OK button's action.
    void accept_clicked();

    void setVisible(bool visible) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void activate();
    void select_name_part();
    void refresh_lists();
    void change_directory(const std::filesystem::path& dir);
    void file_clicked(QListWidgetItem* item);
    void show_preview(const title_block& tb, const QString& date);
    void clear_preview();
    void change_drive(int index);

    const message_table& m_;
    user_prompt& prompt_;
    bool save_mode_ = false;
    std::string pattern_ = "*.sch";
    std::filesystem::path directory_;
    std::string remembered_name_;
    std::filesystem::path chosen_;
    const title_block* current_ = nullptr;

    QLineEdit* name_ = nullptr;
    QListWidget* files_ = nullptr;
    QListWidget* folders_ = nullptr;
    QComboBox* drives_ = nullptr;
    QLabel* folder_label_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* title_button_ = nullptr;
    QLabel* preview_title_ = nullptr;
    QLabel* preview_name_ = nullptr;
    QLabel* preview_first_name_ = nullptr;
    QLabel* preview_date_ = nullptr;
};

} // namespace pelor
