#include "ui/frame/trazel_app.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "common/program_home.h"
#include "document/session.h"
#include "ui/common/qt_french.h"
#include "ui/common/qt_prompt.h"
#include "ui/common/qt_text.h"
#include "ui/common/sound_player.h"
#include "ui/frame/attente.h"
#include "ui/frame/start_dialog.h"
#include "ui/frame/start_procedure.h"

#include <QApplication>
#include <QMessageBox>
#include <iostream>
#include <optional>

namespace pelor {

int run_trazel(int argc, char** argv) {
    QApplication app(argc, argv);
    install_french_qt_texts(app);
    QApplication::setApplicationName(QStringLiteral("trazel"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));

    std::vector<std::string> args(argv + 1, argv + argc);
    session state;
    state.home =
        resolve_home(args, std::filesystem::path(ss(QCoreApplication::applicationDirPath())));

    // The writable files: in the home, or in the user's own folder when the home is shared
    // read-only.
    state.writable = writable_folder(state.home);

    // 1. Messages.
    message_table messages;
    const auto texts = resolve_nocase(state.home, "texte.rst");
    try {
        messages.read_messages(texts, 1, last_trazel_message);
    } catch (const file_error& e) {
        const std::string why =
            "Impossible de lire le fichier des messages « " + texts.string() + " » : " +
            (e.code() == err_file_not_found ? std::string("fichier introuvable.")
                                            : std::string(e.what()));
        std::cerr << "trazel: " << why << '\n';
        // Without a display (offscreen) nobody could close the box.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(nullptr, qs(application_title), qs(why));
        return 1;
    }
    // Read but empty or damaged: without any message the program stops; otherwise it starts
    // with the texts it has.
    if (const message_file_check check = check_message_file(messages, texts);
        check.what != message_file_check::verdict::sound) {
        const bool stop = check.what == message_file_check::verdict::unusable;
        std::cerr << "trazel: " << check.text << '\n';
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            if (stop)
                QMessageBox::critical(nullptr, qs(application_title), qs(check.text));
            else
                QMessageBox::warning(nullptr, qs(application_title), qs(check.text));
        }
        if (stop) return 1;
    }

    qt_prompt prompt;
    sound_player sounds(state.home);

    // 2. Splash.
    attente splash(state.home);
    splash.show_now();

    // 3. The start dialog records the mode and the course and opens the main window; it
    // comes back each time the main window closes, and closing it ends the program. A
    // schematic named on the command line (a double click in a file manager) opens at once
    // in free work.
    QApplication::setQuitOnLastWindowClosed(false);
    start_procedure procedure(messages, state, prompt, &splash, &sounds);
    QObject::connect(&procedure, &start_procedure::finished, &app, &QCoreApplication::quit);
    std::optional<std::filesystem::path> file;
    for (const auto& a : without_home_argument(args))
        if (a.size() > 4 && a[0] != '-') {
            file = std::filesystem::absolute(a);
            break;
        }
    if (file)
        procedure.start_on_file(*file);
    else
        procedure.dialog().show();

    // 4. Splash away.
    splash.hide();
    return QApplication::exec();
}

} // namespace pelor
