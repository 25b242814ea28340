#pragma once
// The printer side of printing: the landscape check every run goes through, and making sure
// the printer has somewhere to print (a system printer, or a PDF file when there is none).

#include "common/message_table.h"
#include "common/user_prompt.h"

#include <functional>

class QPrinter;
class QWidget;

namespace pelor {

enum class landscape_answer { ok, cancelled, error };

// Opens a set-up dialog on the printer; false when the operator cancels it.
using printer_setup_dialog = std::function<bool(QPrinter&)>;

// While the printer is in portrait: message 257 (OK/Cancel, title message 258); Cancel gives
// up, OK opens the set-up dialog and the test is repeated (a cancelled set-up too). An
// unusable printer is reported in a box titled "Erreur".
landscape_answer landscape_check(QPrinter& printer, user_prompt& prompt,
                                 const message_table& messages, const printer_setup_dialog& setup);

// The set-up dialogs of the platform: the page set-up (orientation, paper) and the print
// dialog (which printer, or a PDF file).
printer_setup_dialog page_setup_dialog(QWidget* parent);
printer_setup_dialog print_dialog(QWidget* parent);

// True when the printer can start a document: a system printer, or a file to print to.
bool printer_has_target(const QPrinter& printer);

} // namespace pelor
