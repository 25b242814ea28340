#pragma once
// Moves a floating panel while the mouse is pressed on its handle (a title bar), keeping
// the handle within the panel's parent; and brings the panel back within the parent when
// the parent or the panel changes size, so that it can always be taken back.

#include <QObject>
#include <QPoint>

class QWidget;

namespace pelor {

class panel_mover : public QObject {
  public:
    panel_mover(QWidget* panel, QWidget* handle);
    // Moves the panel within its parent (wholly, when it fits).
    void keep_inside();
    bool dragging() const { return dragging_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* panel_;
    QWidget* handle_;
    bool dragging_ = false;
    QPoint grab_global_; // where the mouse took the handle, screen coordinates
    QPoint grab_pos_;    // the panel's place at that moment
};

} // namespace pelor
