#include "ui/symbol_editor/glyphor_app.h"

#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/message_table.h"
#include "common/program_home.h"
#include "symbol_editor/glyphor_messages.h"
#include "symbol_editor/program_folder.h"
#include "ui/common/qt_french.h"
#include "ui/common/qt_text.h"
#include "ui/symbol_editor/edit2.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <iostream>

namespace pelor {

int run_glyphor(int argc, char** argv) {
    QApplication app(argc, argv);
    install_french_qt_texts(app);
    QApplication::setApplicationName(QStringLiteral("glyphor"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));

    const std::vector<std::string> args(argv + 1, argv + argc);
    const char* env = std::getenv("PELORANDIX_HOME");
    const std::filesystem::path folder =
        glyphor_program_folder(args, env ? std::optional<std::string>(env) : std::nullopt,
                               std::filesystem::path(ss(QCoreApplication::applicationDirPath())));

    // Without its messages the program cannot speak: it says so and stops.
    message_table messages;
    const auto texts = resolve_nocase(folder, "texte.rst");
    try {
        messages.read_messages(texts, glyphor_msg::first, glyphor_msg::last);
    } catch (const file_error& e) {
        const std::string why =
            "Impossible de lire le fichier des messages « " + texts.string() + " » : " +
            (e.code() == err_file_not_found ? std::string("fichier introuvable.")
                                            : std::string(e.what()));
        std::cerr << "glyphor: " << why << '\n';
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(nullptr, qs(glyphor_box_title), qs(why));
        return 1;
    }

    // The custom library is written where this user may write: the program folder, or the
    // perso/ of the user's own folder when the installation is shared read-only.
    const std::filesystem::path library_folder =
        can_write_in(folder) ? folder : writable_folder(folder.parent_path()) / "perso";
    edit2 window(library_folder, messages);
    window.show();
    return app.exec();
}

} // namespace pelor
