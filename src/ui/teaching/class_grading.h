#pragma once
// "Noter une classe…": the teacher picks the folder of a class's copies; each copy is
// simulated through the exercise's expected behaviour and marked. The table shows the
// pupil, the mark, whether it passed and the first miss with its cause; a double click on a
// row opens that copy with the miss framed on the schematic; the table exports to a
// spreadsheet. It stays open beside the canvas (not modal) and changes no copy.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "teaching/grading.h"

#include <QDialog>
#include <filesystem>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace pelor {

class class_grading_window : public QDialog {
    Q_OBJECT
  public:
    // `grade` marks one folder's copies; the hooks ask the user for a folder and for the
    // spreadsheet's file name (an empty answer: given up).
    struct hooks {
        std::function<std::vector<graded_file>(const std::filesystem::path&)> grade;
        std::function<QString()> choose_folder;
        std::function<QString()> csv_file_name;
    };
    class_grading_window(const message_table& messages, user_prompt& prompt, hooks h,
                         QWidget* parent = nullptr);

    // How the copies are marked from now on (the expected behaviour may have changed).
    void set_grader(std::function<std::vector<graded_file>(const std::filesystem::path&)> g) {
        hooks_.grade = std::move(g);
    }
    // Marks the copies of a folder and shows them.
    void grade_folder(const std::filesystem::path& folder);
    const std::vector<graded_file>& graded() const { return graded_; }
    QTableWidget* table() const { return table_; }

  signals:
    // A row was opened: the copy's file and the places of its first miss.
    void copy_chosen(const std::filesystem::path& file,
                     const std::vector<pelor::grid_place>& places);

  private:
    void choose_and_grade();
    void export_csv();
    QString text(int n) const;

    const message_table& messages_;
    user_prompt& prompt_;
    hooks hooks_;
    QLabel* summary_;
    QTableWidget* table_;
    QPushButton* export_;
    std::vector<graded_file> graded_;
};

} // namespace pelor
