#pragma once
// The nomenclature list Liste1 of the main window: shows the nomenclature list, grows when
// pressed and circles on the canvas the components bearing the chosen name, and edits a
// description on a double click.

#include "common/message_table.h"
#include "printing/nomenclature.h"
#include "symbols/symbol_definition.h"

#include <QObject>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPainter;

namespace pelor {

class nomenclature_view : public QObject {
    Q_OBJECT
  public:
    struct hooks {
        std::function<bool()> simulating;
        std::function<void()> canvas_refresh;
        // Asks for a new description: title, prompt, proposed answer; false on cancel.
        std::function<bool(const QString&, const QString&, QString&)> ask_text;
    };

    nomenclature_view(QListWidget* list, QLabel* status, schematic& doc,
                      const std::vector<symbol_definition>& table, const message_table& messages,
                      hooks h);

    // Brings the list up to date (full after cells or names changed); the widget shows it.
    void refresh(bool full);
    // Another schematic is active: the list starts again from it.
    void reset();
    nomenclature_list& model() { return model_; }
    const std::vector<std::string>& items() const { return model_.items(); }

    // The red circles of the name pressed in the list, drawn over the canvas in world units.
    void paint_circles(QPainter& p) const;
    const std::vector<world_point>& circles() const { return circles_; }

    // The double click's edit of the selected item's description.
    void edit_description();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fill_widget();
    void pressed();
    void focus_lost();

    QListWidget* list_;
    QLabel* status_;
    schematic& doc_;
    const std::vector<symbol_definition>& table_;
    const message_table& messages_;
    hooks hooks_;
    nomenclature_list model_;
    std::vector<world_point> circles_;
    int normal_height_ = 0;
};

} // namespace pelor
