#pragma once
// The start dialog and the main window it opens, in turn: the dialog comes back each time
// the main window closes, and the program ends only when the dialog itself is closed.

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/session.h"
#include "document/start_choices.h"
#include "ui/frame/commande.h"

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <memory>

namespace pelor {

class attente;
class sound_player;
class start_dialog;

class start_procedure : public QObject {
    Q_OBJECT
  public:
    // `splash` and `sounds` may be null (tests).
    start_procedure(const message_table& messages, session& state, user_prompt& prompt,
                    attente* splash, sound_player* sounds, QObject* parent = nullptr);
    ~start_procedure() override;

    start_dialog& dialog() { return *dialog_; }
    // The main window while it is open; null while the dialog is shown.
    Commande* main_window() const { return window_; }

    // Opens the main window on a choice of the dialog: the dialog goes away meanwhile.
    void start(const start_choice& choice);
    // Opens the main window in free work on the first course offered to free work (else the
    // first course, else the program home itself) and opens a schematic in it: a file named
    // on the command line skips the dialog.
    void start_on_file(const std::filesystem::path& file);

  signals:
    // The dialog was closed: nothing is left open.
    void finished();

  private:
    void main_window_closed();

    session& state_;
    trazel_context ctx_;
    std::unique_ptr<start_dialog> dialog_;
    QPointer<Commande> window_;
};

} // namespace pelor
