#include "ui/printing/printing_desk.h"

#include "common/codepage.h"
#include "document/session.h"
#include "printing/nomenclature_page.h"
#include "ui/common/qt_text.h"
#include "ui/printing/dossier_output.h"
#include "ui/printing/fbornier.h"
#include "ui/printing/feuilleapercu.h"
#include "ui/printing/imprimer_dialog.h"
#include "ui/printing/nomenclature_view.h"
#include "ui/printing/printer_setup.h"

#include <QApplication>
#include <QCursor>
#include <QPageLayout>
#include <QPrinter>
#include <filesystem>

namespace pelor {

namespace {
// The hourglass for the time of a step.
struct hourglass {
    hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~hourglass() { QApplication::restoreOverrideCursor(); }
    hourglass(const hourglass&) = delete;
    hourglass& operator=(const hourglass&) = delete;
};
} // namespace

printing_desk::printing_desk(QWidget* window, schematic& doc,
                             const std::vector<symbol_definition>& table,
                             const message_table& messages, user_prompt& prompt, QListWidget* list,
                             QLabel* status, int& margins, window_hooks hooks)
    : QObject(window), window_(window), doc_(doc), table_(table), messages_(messages),
      prompt_(prompt), hooks_(std::move(hooks)), printer_(std::make_unique<QPrinter>()),
      margins_(margins) {
    nomenclature_view::hooks h;
    h.simulating = hooks_.simulating;
    h.canvas_refresh = hooks_.canvas_refresh;
    h.ask_text = hooks_.ask_text;
    list_ = std::make_unique<nomenclature_view>(list, status, doc_, table_, messages_, h);
    // The dossier is printed across the paper: the printer starts in landscape.
    printer_->setPageOrientation(QPageLayout::Landscape);
    printer_->setFullPage(false);
}

printing_desk::~printing_desk() = default;

void printing_desk::refresh_nomenclature(bool full) {
    if (hooks_.checked && hooks_.checked(QStringLiteral("utilnom"))) list_->refresh(full);
}

void printing_desk::reset_nomenclature() {
    list_->reset();
    refresh_nomenclature(true);
}

void printing_desk::paint_overlay(QPainter& p) const {
    list_->paint_circles(p);
}

title_strip printing_desk::current_strip() const {
    title_strip strip;
    strip.name = doc_.title.name;
    strip.first_name = doc_.title.first_name;
    strip.date = today_ddmmyyyy();
    strip.caption = hooks_.caption ? hooks_.caption() : application_title;
    return strip;
}

dossier printing_desk::make_dossier(bool refresh_list) {
    // Printing the nomenclature refreshes the list in full, shown or not; the comments lose
    // their trailing line breaks for good.
    if (refresh_list) list_->refresh(true);
    clean_comment_end(doc_.title.comments);
    const bool equipotentials = hooks_.checked && hooks_.checked(QStringLiteral("visuéquip"));
    return prepare_dossier(doc_, table_, messages_, current_strip(), list_->items(), margins_ != 0,
                           equipotentials);
}

page_presence printing_desk::presence(const terminal_blocks& quick) const {
    return compute_page_presence(doc_, quick.any());
}

std::vector<std::string> printing_desk::strip_lines(const terminal_blocks& blocks) const {
    std::vector<std::string> lines;
    for (const terminal_strip& strip : blocks.strips) {
        const std::string line = strip_nomenclature_line(doc_, strip);
        lines.push_back(
            Imprimer::strip_line(messages_, line.empty() ? "" : fit_fixed(line, 30), strip.number));
    }
    return lines;
}

bool printing_desk::landscape_ok() {
    return landscape_check(*printer_, prompt_, messages_, hooks_.page_setup) ==
           landscape_answer::ok;
}

bool printing_desk::ensure_printer_target() {
    if (printer_has_target(*printer_)) return true;
    // No printer yet: the print dialog offers the system's printers, or a PDF file.
    if (hooks_.choose_printer) hooks_.choose_printer(*printer_);
    return printer_has_target(*printer_);
}

bool printing_desk::print_with(dossier& d, const std::vector<dossier_page>& pages) {
    if (pages.empty() || !ensure_printer_target()) return false;
    bool done = false;
    {
        hourglass busy;
        done = print_dossier(*printer_, d, pages);
    }
    if (!done) prompt_.inform(messages_.message(576), prompt_icon::critical, "Erreur");
    return done;
}

bool printing_desk::print_pages(const std::vector<dossier_page>& pages) {
    dossier d = make_dossier(true);
    return print_with(d, pages);
}

bool printing_desk::choose_pages(bool export_mode) {
    const terminal_blocks quick = build_terminal_blocks(doc_, table_, false);
    const page_presence present = presence(quick);
    Imprimer::actions run;
    run.landscape = [this] { return landscape_ok(); };
    run.printer_setup = [this] {
        if (hooks_.choose_printer) hooks_.choose_printer(*printer_);
        landscape_ok();
    };
    run.title_block = [this] {
        if (hooks_.edit_title_block) hooks_.edit_title_block();
    };
    bool margins = margins_ != 0;
    Imprimer dialog(messages_, present, strip_lines(quick), margins, run, export_mode, window_);
    dialog.exec();
    margins_ = margins ? 1 : 0;
    selection_ = dialog.selection();
    return selection_.any();
}

std::vector<dossier_page> printing_desk::selected_pages(const dossier& d) const {
    return dossier_pages(selection_, static_cast<int>(d.nomenclature_items.size()),
                         static_cast<int>(d.blocks.strips.size()));
}

void printing_desk::print_command() {
    {
        hourglass busy;
        if (hooks_.drop_selections) hooks_.drop_selections();
    }
    landscape_ok();
    if (!choose_pages(false)) return;
    dossier d = make_dossier(selection_.nomenclature);
    print_with(d, selected_pages(d));
}

void printing_desk::export_pdf() {
    if (hooks_.drop_selections) hooks_.drop_selections();
    if (!choose_pages(true) || !hooks_.pdf_file_name) return;
    QString name = hooks_.pdf_file_name(qs(messages_.message(572)), qs(messages_.message(573)));
    if (name.isEmpty()) return;
    std::filesystem::path file(ss(name));
    if (file.extension().empty()) file += ".pdf";
    std::string error;
    {
        hourglass busy;
        dossier d = make_dossier(selection_.nomenclature);
        error = write_dossier_pdf(file, d, selected_pages(d), trim(doc_.title.title));
    }
    if (!error.empty()) {
        prompt_.inform(messages_.message(574) + "\n" + file.string() + "\n(" + error + ")",
                       prompt_icon::critical, application_title);
        return;
    }
    if (hooks_.status) hooks_.status(qs(messages_.message(575) + file.string()));
}

void printing_desk::open_preview() {
    std::unique_ptr<feuilleapercu> preview;
    bool preview_margins = false;
    {
        hourglass busy;
        if (hooks_.drop_selections) hooks_.drop_selections();
        const terminal_blocks quick = build_terminal_blocks(doc_, table_, false);
        const page_presence present = presence(quick);
        const bool list_shown = hooks_.checked && hooks_.checked(QStringLiteral("utilnom"));
        const int pages =
            list_shown ? nomenclature_page_count(static_cast<int>(list_->items().size())) : 0;
        feuilleapercu::actions run;
        run.print = [this](dossier& d, const std::vector<dossier_page>& wanted) {
            if (!landscape_ok()) return;
            for (const dossier_page& page : wanted) {
                if (hooks_.drop_selections) hooks_.drop_selections();
                // Each page its own document, on a printer across the paper.
                while (printer_->pageLayout().orientation() != QPageLayout::Landscape) {
                    prompt_.inform(messages_.message(257), prompt_icon::warning,
                                   messages_.message(258));
                    if (!hooks_.page_setup || !hooks_.page_setup(*printer_)) return;
                }
                if (!print_with(d, {page})) return;
            }
        };
        run.title_block = [this] {
            if (hooks_.edit_title_block) hooks_.edit_title_block();
            return current_strip();
        };
        run.printer_setup = [this] {
            if (hooks_.choose_printer) hooks_.choose_printer(*printer_);
            landscape_ok();
        };
        preview_margins = margins_ != 0;
        preview = std::make_unique<feuilleapercu>(messages_, make_dossier(false), present, pages,
                                                  preview_margins, run, window_);
    }
    preview->exec();
    margins_ = preview_margins ? 1 : 0;
    const bool dialog = preview->print_dialog_wanted();
    preview.reset();
    if (dialog) print_command();
}

void printing_desk::terminal_block_window() {
    terminal_blocks blocks;
    {
        hourglass busy;
        blocks = build_terminal_blocks(doc_, table_, true);
    }
    if (!blocks.any()) {
        prompt_.inform(messages_.message(234), prompt_icon::information, application_title);
        return;
    }
    fbornier window(doc_, messages_, std::move(blocks), window_);
    window.exec();
}

} // namespace pelor
