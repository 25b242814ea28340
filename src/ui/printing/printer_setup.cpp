#include "ui/printing/printer_setup.h"

#include "document/session.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace pelor {

landscape_answer landscape_check(QPrinter& printer, user_prompt& prompt,
                                 const message_table& messages, const printer_setup_dialog& setup) {
    if (!printer.isValid()) {
        prompt.inform(messages.message(576), prompt_icon::critical, "Erreur");
        return landscape_answer::error;
    }
    while (printer.pageLayout().orientation() != QPageLayout::Landscape) {
        if (!prompt.ask_ok_cancel(messages.message(257), prompt_icon::warning,
                                  messages.message(258)))
            return landscape_answer::cancelled;
        if (setup) setup(printer);
    }
    return landscape_answer::ok;
}

printer_setup_dialog page_setup_dialog(QWidget* parent) {
    return [parent](QPrinter& printer) {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

printer_setup_dialog print_dialog(QWidget* parent) {
    return [parent](QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QString::fromStdString(application_title));
        return dialog.exec() == QDialog::Accepted;
    };
}

bool printer_has_target(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty();
}

} // namespace pelor
