#include "ui/frame/trazel_app.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "common/program_home.h"
#include "document/course.h"
#include "document/session.h"
#include "ui/common/qt_prompt.h"
#include "ui/common/qt_text.h"
#include "ui/common/sound_player.h"
#include "ui/frame/attente.h"
#include "ui/frame/commande.h"

#include <QApplication>
#include <QMessageBox>
#include <iostream>
#include <memory>

namespace pelor {

namespace {

// Until the start dialog offers the choice, trazel works freely in the first course of the
// home that offers free work (kind equal to message 53), else the first course found.
void choose_course(session& state, const message_table& messages) {
    const auto courses = list_courses(state.home);
    const std::string free_kind = trim_right(messages.message(53));
    const course_folder* chosen = nullptr;
    for (const auto& c : courses)
        if (trim_right(c.description.kind) == free_kind) {
            chosen = &c;
            break;
        }
    if (!chosen && !courses.empty()) chosen = &courses.front();
    state.document_mode = mode_normal;
    if (chosen) {
        state.course_directory = chosen->directory;
        state.course = chosen->description;
    } else {
        state.course_directory = state.home;
        state.course = {};
    }
}

} // namespace

int run_trazel(int argc, char** argv) {
    QApplication app(argc, argv);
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

    // 3. The start dialog records the mode and the course.
    choose_course(state, messages);
    std::unique_ptr<Commande> main_window;
    trazel_context ctx{messages, state, prompt, &splash, &sounds, {}};
    ctx.on_closed = [] {
        // The start dialog would come back here; without it the program ends.
        QCoreApplication::quit();
    };
    main_window = std::make_unique<Commande>(ctx);
    main_window->show();
    // A schematic named on the command line (a double click in a file manager) opens at once.
    for (const auto& a : without_home_argument(args))
        if (a.size() > 4 && a[0] != '-') {
            const std::filesystem::path p = std::filesystem::absolute(a);
            QMetaObject::invokeMethod(
                main_window.get(), [w = main_window.get(), p] { w->open_schematic_file(p); },
                Qt::QueuedConnection);
            break;
        }

    // 4. Splash away.
    splash.hide();
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}

} // namespace pelor
