#pragma once
// The symbol being edited as trazel will draw it on its canvas (zoom 150 %, "Arial" or
// "Small Fonts" as trazel chooses, a sample functional name and rank): horizontal and
// vertical, at rest and in its first active state.

#include <QWidget>

namespace pelor {

class symbol_editor;
class message_table;

class trazel_preview : public QWidget {
    Q_OBJECT
  public:
    trazel_preview(const symbol_editor& editor, const message_table& messages,
                   QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const symbol_editor& editor_;
    const message_table& messages_;
};

} // namespace pelor
