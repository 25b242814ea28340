#include "ui/common/qt_french.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pelor {

void install_french_qt_texts(QCoreApplication& app) {
    auto* qt_texts = new QTranslator(&app);
    if (qt_texts->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt_texts);
    else
        delete qt_texts;
}

} // namespace pelor
