#pragma once
// The chronogram panel Picture2 (tag "listevisu"), floating over the schematic while it is
// simulated: the title bar Picture5 with the close button Command3, the traces, and the
// button bar Picture4 with "Imprimer" (Command6), Add and Remove (Command2(0), (1)) and the
// pause box Check1. A press on a trace's name pops up the menu "Liste visu" to add, change
// or remove traces; a press near the right edge widens the panel; the title bar moves it.
//
// The panel draws in millimetres of the screen: its width is the chronogram's W.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/schematic.h"
#include "simulator/chronogram.h"
#include "symbols/symbol_definition.h"

#include <QFrame>
#include <QPointer>
#include <span>

class QCheckBox;
class QMenu;
class QPrinter;
class QPushButton;
class QToolButton;

namespace pelor {

class chronogram_panel : public QFrame {
    Q_OBJECT
  public:
    chronogram_panel(const message_table& messages, user_prompt& prompt, QWidget* parent = nullptr);

    chronogram& model() { return model_; }
    const chronogram& model() const { return model_; }
    // The schematic sampled and the symbols its candidates come from (both outlive the panel).
    void attach(const schematic* s, std::span<const symbol_definition> symbols);

    // Candidates and traces from the schematic (the list of traces chosen when empty).
    void fill();
    // The trace area empties, the panel takes the height of its traces and the clock
    // starts again at the left.
    void texteinit();
    // One sample, unless the pause box is ticked.
    void take_sample();
    bool paused() const;
    void set_paused(bool on);

    // Millimetres: the panel's width W, and the screen's pixels per millimetre.
    double width_mm() const;
    double pixels_per_mm() const;
    // Sets W (at least 40 mm, at most the parent's width).
    void set_width_mm(double w);

    // The menu "Liste visu" for a slot (1..9): a press on a name opens it. Returns the menu
    // shown, or null when nothing may be changed yet.
    QMenu* open_menu(int slot, const QPoint& global);
    // The Add and Remove buttons.
    QMenu* add_trace(const QPoint& global);
    void remove_trace();
    int selected_slot() const { return selected_; }
    // The chronogram on a printer: names, ticks and baselines in black, traces in red.
    void print_to(QPrinter& printer) const;

  signals:
    // The close button: the window unticks "Visualiser le chronogramme".
    void close_requested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QMenu* build_menu(bool with_add_and_remove);
    void apply(int command, int candidate);
    void print();
    QPointF to_mm(const QPoint& p) const;
    bool near_right_edge(double x_mm) const;
    void lay_out();

    const message_table& m_;
    user_prompt& prompt_;
    chronogram model_;
    const schematic* doc_ = nullptr;
    std::span<const symbol_definition> symbols_;
    double width_mm_ = 130;
    int selected_ = 0;
    int hover_ = 0;
    bool widening_ = false;
    QWidget* title_ = nullptr;      // Picture5
    QToolButton* close_ = nullptr;  // Command3
    QWidget* buttons_ = nullptr;    // Picture4
    QPushButton* print_ = nullptr;  // Command6
    QPushButton* add_ = nullptr;    // Command2(0)
    QPushButton* remove_ = nullptr; // Command2(1)
    QCheckBox* pause_ = nullptr;    // Check1
    QPointer<QMenu> menu_;
};

} // namespace pelor
