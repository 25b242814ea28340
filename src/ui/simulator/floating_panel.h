#pragma once
// A small floating panel over the schematic window: a raised frame that the operator drags
// with the left mouse button pressed on its background (its labels and painted parts count
// as background; its buttons, lists and sliders keep their own mouse), and a help button
// "?" (Image5) showing an information box from the message table.

#include "common/message_table.h"
#include "common/user_prompt.h"

#include <QFrame>
#include <QPoint>

class QToolButton;

namespace pelor {

class floating_panel : public QFrame {
    Q_OBJECT
  public:
    // `help` and `help_title` are message numbers; `tag` names the panel for drops
    // ("tempé", "pression", "equipotentiel"), kept as the property "tag".
    floating_panel(const message_table& messages, user_prompt& prompt, int help, int help_title,
                   const char* tag, QWidget* parent = nullptr);

    QToolButton* help_button() const { return help_; }
    // Shows the panel's help box.
    void show_help();
    bool dragging() const { return dragging_; }

  signals:
    // A drag ended with the panel at a new place (pos() in the parent's coordinates).
    void dragged();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    const message_table& m_;
    user_prompt& prompt_;

  private:
    int help_message_ = 0, help_title_ = 0;
    QToolButton* help_ = nullptr;
    bool dragging_ = false;
    bool moved_ = false;
    QPoint grab_global_; // where the mouse took the panel, in screen coordinates
    QPoint grab_pos_;    // the panel's place in its parent at that moment
};

} // namespace pelor
