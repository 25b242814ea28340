#pragma once
// The preview window feuilleapercu ("Aperçu"): the pages of the dossier one at a time on an
// A4 landscape sheet at 50 % to 200 %, drawn by the same page drawing as the printer's.

#include "common/message_table.h"
#include "printing/dossier.h"

#include <QDialog>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QScrollArea;

namespace pelor {

// The picture: one page on a sheet of 297 x 210 mm times the zoom.
class apercu_picture : public QWidget {
    Q_OBJECT
  public:
    apercu_picture(dossier& d, QWidget* parent = nullptr);
    void show_page(const dossier_page& page, double zoom);
    const dossier_page& page() const { return page_; }
    double zoom() const { return zoom_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    dossier& d_;
    dossier_page page_;
    double zoom_ = 0.5;
};

class feuilleapercu : public QDialog {
    Q_OBJECT
  public:
    struct actions {
        // Prints pages of the preview's dossier, each as its own document.
        std::function<void(dossier&, const std::vector<dossier_page>&)> print;
        // "Cartouche": the title-block dialog; gives the new title strip.
        std::function<title_strip()> title_block;
        // "Imprimante": the printer set-up and the landscape check.
        std::function<void()> printer_setup;
    };

    // `present` gives the folio pages; `nomenclature_pages` is 0 when the list is not shown.
    feuilleapercu(const message_table& messages, dossier d, const page_presence& present,
                  int nomenclature_pages, bool& margins, actions run, QWidget* parent = nullptr);

    const dossier_page& page_shown() const { return picture_->page(); }
    double zoom() const { return picture_->zoom(); }
    dossier& contents() { return d_; }
    // "Imprimer ....": the preview closed so that the print dialog opens.
    bool print_dialog_wanted() const { return print_dialog_wanted_; }
    // The pages of "Imprimer tout le dossier", each its own document: the folios, the
    // strips, then the nomenclature pages.
    std::vector<dossier_page> whole_dossier() const;
    // Shows a page (a folio, a nomenclature page or a strip).
    void show(const dossier_page& page);
    // After the title block or the margins changed.
    void redraw();

  private:
    void build_menus();
    void set_zoom(double zoom);
    dossier_page folio_page(int folio) const;

    const message_table& messages_;
    dossier d_;
    page_presence present_;
    int nomenclature_pages_ = 0;
    bool& margins_;
    actions run_;
    bool print_dialog_wanted_ = false;
    QScrollArea* scroll_ = nullptr;
    apercu_picture* picture_ = nullptr;
    QActionGroup* zooms_ = nullptr;
};

} // namespace pelor
