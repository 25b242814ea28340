#pragma once
// The texts Qt draws itself (buttons of its standard dialogs and boxes, context menus of
// text fields) in French, like the rest of the program.

class QCoreApplication;

namespace pelor {

// Loads Qt's own French translation when the system has it; without it those few texts
// stay in English and nothing else changes.
void install_french_qt_texts(QCoreApplication& app);

} // namespace pelor
