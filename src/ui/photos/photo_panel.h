#pragma once
// The photo panel Picture8 (tag "Photos"), floating over the schematic: the photo of the
// component type under the mouse, from the folder of the checked photo family. Its title
// bar Picture10 names the type and moves the panel; the box Picture11 at the top-right
// corner holds Command5 (the "Types de photos" menu) and Command4 (hide); the grip
// Image14 at the bottom-right corner resizes it. A photo is shown at its own size when
// it is loaded, and scaled to the panel when the panel is resized.

#include "common/message_table.h"
#include "symbols/symbol_definition.h"

#include <QFrame>
#include <QImage>
#include <filesystem>
#include <span>

class QLabel;
class QMenu;
class QToolButton;

namespace pelor {

class photo_panel : public QFrame {
    Q_OBJECT
  public:
    photo_panel(const message_table& messages, std::filesystem::path home,
                QWidget* parent = nullptr);

    void set_table(std::span<const symbol_definition> table) { table_ = table; }
    // The family whose folder the photos come from (0 industrial, 1 domestic, 2 personal).
    void set_family(int family) { family_ = family; }
    int family() const { return family_; }
    // The menu Command5 pops up.
    void set_types_menu(QMenu* menu) { types_menu_ = menu; }

    // Shows the photo of type N (a symbol index): nothing while the panel is hidden; the
    // title names a type above 0; the photo file is read only when it differs from the one
    // shown.
    void charger_photo(int type);
    // The photo of the type shown, read again (after a change of family or of visibility).
    void reload();
    // Forgets the photo shown (the panel is being hidden).
    void forget();

    int shown_type() const { return type_; }
    // The file shown (its name), empty when none.
    QString shown_file() const { return file_; }
    QString title() const;
    // Whether a picture was read; otherwise the panel says why.
    bool has_picture() const { return !image_.isNull(); }
    QString problem() const { return problem_; }
    QToolButton* types_button() const { return types_; }
    QToolButton* hide_button() const { return hide_; }
    QWidget* grip() const { return grip_; }

  signals:
    // Command4: the window unticks "Visualiser les photos".
    void hide_requested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void take_size_of_picture();
    QSize minimum_panel() const;

    const message_table& m_;
    std::filesystem::path home_;
    std::span<const symbol_definition> table_;
    QMenu* types_menu_ = nullptr;
    int family_ = 0;
    int type_ = 0;
    QString file_;
    QImage image_;
    QString problem_;
    QLabel* title_ = nullptr;      // Picture10
    QWidget* corner_ = nullptr;    // Picture11
    QToolButton* types_ = nullptr; // Command5
    QToolButton* hide_ = nullptr;  // Command4
    QWidget* grip_ = nullptr;      // Image14
    bool sizing_ = false;          // the grip is being dragged
    QPoint grab_global_;           // where the mouse took the grip, screen coordinates
    QSize grab_size_;              // the panel's size at that moment
};

} // namespace pelor
