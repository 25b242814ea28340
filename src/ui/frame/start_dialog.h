#pragma once
// The start dialog: the home panel (free work or exercises), the list of courses open to
// free work and the tree of courses and their exercises. It is shown when trazel starts and
// again whenever the main window closes; closing it ends the program. The choices are the
// rules of document/start_choices; this window shows them and reports the one made.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/start_choices.h"

#include <QDialog>
#include <filesystem>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace pelor {

class start_dialog : public QDialog {
    Q_OBJECT
  public:
    enum class panel { home, courses, exercises };

    start_dialog(const message_table& messages, const std::filesystem::path& home,
                 user_prompt& prompt, QWidget* parent = nullptr);

    // Reads the course folders again (an author may have added or removed exercises) and
    // shows the panel in use, the previous choice selected again where it still exists.
    void refresh();
    void show_panel(panel p);
    // The choice started, chosen again when the dialog comes back.
    void remember(const start_choice& choice);
    panel current_panel() const;

  signals:
    // A choice was started: the main window opens on it.
    void started(const pelor::start_choice& choice);
    // The dialog was closed: the program ends.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Échap goes back to the home panel rather than closing the dialog.
    void reject() override;

  private:
    QWidget* build_home();
    QWidget* build_courses();
    QWidget* build_exercises();
    QHBoxLayout* panel_buttons(QWidget* page, const QString& back_name, const QString& start_name,
                               QPushButton*& back, QPushButton*& start);
    void fill_courses();
    void fill_tree();
    void course_chosen();
    void tree_choice_changed(bool clicked);
    void start_free_work();
    void start_exercise();
    // The author takes the chosen exercise out of its course, once asked; the exercises
    // after it move down one number.
    void delete_chosen_exercise();
    // The node chosen in the tree: its course and, for an exercise node, the exercise.
    const course_node* chosen_course() const;
    const exercise_node* chosen_exercise() const;

    const message_table& messages_;
    std::filesystem::path home_;
    user_prompt& prompt_;
    std::vector<course_folder> free_courses_;
    std::vector<course_node> tree_;
    // The previous choice, found again after a refresh.
    std::filesystem::path last_course_;
    int last_exercise_ = 0;
    bool clicked_ = false;

    QStackedWidget* pages_ = nullptr;
    QListWidget* course_list_ = nullptr;
    QLabel* course_note_ = nullptr;
    QPushButton* free_start_ = nullptr;
    QTreeWidget* tree_view_ = nullptr;
    QLabel* tree_note_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* statement_ = nullptr;
    QCheckBox* author_ = nullptr;
    QPushButton* exercise_start_ = nullptr;
    QPushButton* delete_ = nullptr;
};

} // namespace pelor
