#pragma once
// `edit2`: glyphor's main window. The custom library is browsed with the scroll bar
// `DéfilementH1`; the record is drawn in `Image1` and changed with the menus, the toolbar
// and the mouse; beside it, the symbol as trazel will draw it.
//
// Every command goes to the symbol_editor; the window then copies the editor's control
// states to its menus and buttons and repaints.

#include "common/message_table.h"
#include "symbol_editor/symbol_editor.h"
#include "ui/common/qt_prompt.h"
#include "ui/symbol_editor/boitetexte.h"

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QFrame;
class QComboBox;
class QLabel;
class QMenu;
class QScrollBar;
class QToolBar;

namespace pelor {

class drawing_area;
class trazel_preview;

class edit2 : public QMainWindow {
    Q_OBJECT
  public:
    // `folder` is glyphor's program folder (bibliop.sym lives there). Without a prompt or a
    // text input the window uses message boxes and `boitetexte`.
    edit2(const std::filesystem::path& folder, const message_table& messages,
          user_prompt* prompt = nullptr, text_input* input = nullptr, QWidget* parent = nullptr);
    ~edit2() override;

    symbol_editor& editor() { return *editor_; }
    drawing_area& area() { return *area_; }
    QScrollBar& scroll_bar() { return *scroll_; }
    trazel_preview& preview() { return *preview_; }
    // A menu item or a toolbar button by its objectName; null when there is none.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QToolBar& toolbar() { return *toolbar_; }

    // Copies the editor's states to the controls and repaints.
    void refresh();
    // The commands that open the import/export dialog.
    void export_symbol();
    void import_symbol();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The text dialog as the editor sees it: the window shows the step's instruction and
    // leaves out the edited text before the dialog opens.
    class refreshing_input : public text_input {
      public:
        refreshing_input(edit2& window, text_input& dialog) : window_(window), dialog_(dialog) {}
        std::string ask(const text_request& request) override;

      private:
        edit2& window_;
        text_input& dialog_;
    };

    void build_menus();
    void build_toolbar();
    void place_controls();
    void show_record(int n);
    void save();
    void text_menu_popup();
    // Runs a command of the editor, then refreshes.
    void run(const std::function<void()>& command);

    const message_table& messages_;
    qt_prompt own_prompt_;
    qt_text_input own_input_;
    std::unique_ptr<refreshing_input> input_;
    std::unique_ptr<symbol_editor> editor_;
    std::filesystem::path folder_;

    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    QToolBar* toolbar_ = nullptr;
    QWidget* central_ = nullptr;
    drawing_area* area_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QLabel* comment_ = nullptr;     // Commentaire
    QFrame* strip_ = nullptr;       // Image2
    QLabel* instruction_ = nullptr; // Etiquette1
    QFrame* number_box_ = nullptr;  // Picture1
    QLabel* number_ = nullptr;      // Etiquette2
    trazel_preview* preview_ = nullptr;
    QLabel* behaviour_label_ = nullptr; // "Comportement en simulation :"
    QComboBox* behaviour_ = nullptr;    // comportement: the kinds of behaviour_kinds()
    QLabel* behaviour_hint_ = nullptr;  // what trazel will do with it
    bool refreshing_ = false;
};

} // namespace pelor
