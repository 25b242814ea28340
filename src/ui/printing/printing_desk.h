#pragma once
// Printing seen from the main window: the nomenclature list, the preview, the print dialog
// and its runs, the PDF export and the terminal-block window. The main window owns one desk
// and calls it from its menus and after its edits.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/schematic.h"
#include "printing/dossier.h"
#include "symbols/symbol_definition.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPainter;
class QPrinter;
class QWidget;

namespace pelor {

class nomenclature_view;

class printing_desk : public QObject {
    Q_OBJECT
  public:
    // What the desk asks of the main window.
    struct window_hooks {
        std::function<bool()> simulating;
        // The editor's selections are dropped and the equipotential panel hidden.
        std::function<void()> drop_selections;
        // The title-block dialog; the window's caption follows.
        std::function<void()> edit_title_block;
        // The window's caption as it stands.
        std::function<std::string()> caption;
        // A menu item's check mark ("utilnom", "visuéquip", "points").
        std::function<bool(const QString&)> checked;
        std::function<void()> canvas_refresh;
        std::function<void(const QString&)> status;
        // A new file name for the PDF export (empty when cancelled).
        std::function<QString(const QString& title, const QString& filter)> pdf_file_name;
        // Set-up dialogs on the printer; false when cancelled.
        std::function<bool(QPrinter&)> page_setup;
        std::function<bool(QPrinter&)> choose_printer;
        // A description typed in an input box (title, prompt, answer); false when cancelled.
        std::function<bool(const QString&, const QString&, QString&)> ask_text;
    };

    // `margins` is the preference the margins flag is kept in (1 with margins).
    printing_desk(QWidget* window, schematic& doc, const std::vector<symbol_definition>& table,
                  const message_table& messages, user_prompt& prompt, QListWidget* list,
                  QLabel* status, int& margins, window_hooks hooks);
    ~printing_desk() override;

    // The menus.
    void open_preview();
    void print_command();
    void export_pdf();
    void terminal_block_window();

    // The nomenclature list: refreshed when "Visualiser la nomenclature" is ticked; started
    // again for another schematic.
    void refresh_nomenclature(bool full);
    void reset_nomenclature();
    nomenclature_view& nomenclature() { return *list_; }
    void paint_overlay(QPainter& p) const;

    QPrinter& printer() { return *printer_; }
    bool margins() const { return margins_ != 0; }
    // The selection of the last print dialog (nothing after "Annuler").
    const page_selection& last_selection() const { return selection_; }

    // The landscape check with the page set-up dialog; false when the operator gave up.
    bool landscape_ok();
    // Prints pages as one document on the printer, as they are composed now.
    bool print_pages(const std::vector<dossier_page>& pages);

  private:
    title_strip current_strip() const;
    dossier make_dossier(bool refresh_list);
    std::vector<std::string> strip_lines(const terminal_blocks& blocks) const;
    page_presence presence(const terminal_blocks& quick) const;
    // Runs the dialog; false when nothing is to be printed.
    bool choose_pages(bool export_mode);
    std::vector<dossier_page> selected_pages(const dossier& d) const;
    bool ensure_printer_target();
    bool print_with(dossier& d, const std::vector<dossier_page>& pages);

    QWidget* window_;
    schematic& doc_;
    const std::vector<symbol_definition>& table_;
    const message_table& messages_;
    user_prompt& prompt_;
    window_hooks hooks_;
    std::unique_ptr<nomenclature_view> list_;
    std::unique_ptr<QPrinter> printer_;
    int& margins_;
    page_selection selection_;
};

} // namespace pelor
