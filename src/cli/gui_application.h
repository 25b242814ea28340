#pragma once
// Commands that draw need fonts, and so a Qt application object: made here when there is
// none, on the offscreen platform unless another is asked for. Keep the result alive while
// drawing.

#include <QGuiApplication>
#include <memory>

namespace pelor::cli {

inline std::unique_ptr<QGuiApplication> ensure_gui_application() {
    if (QGuiApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "trazel-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace pelor::cli
