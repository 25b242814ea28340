/*
 * Builds the splash window: at least 356 x 35 pixels, grown to fit titre.bmp when that file is
 * found and loads, otherwise showing the program title as text. It is then centred on the primary
 * screen. show_now shows and paints it at once, then handles pending non-input events so it
 * appears before long work holds up the event loop.
 */
#include "ui/frame/attente.h"

#include "common/file_lookup.h"
#include "ui/common/qt_text.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace pelor {

attente::attente(const std::filesystem::path& home, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("attente"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // 5340 x 525 twips: 356 x 35 pixels at 96 dots per inch.
    setFixedSize(356, 35);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignCenter);
    if (auto file = find_nocase(home, "titre.bmp")) {
        QPixmap pm(qpath(*file));
        if (!pm.isNull()) {
            picture->setPixmap(pm);
            // std::max keeps at least the base size, so a small picture never shrinks the window.
            setFixedSize(std::max(356, pm.width()), std::max(35, pm.height()));
        }
    }
    // This also covers a file that was found but could not be loaded as a picture.
    if (picture->pixmap().isNull()) {
        // No picture: the title alone, so the window still says what is starting.
        picture->setText(QStringLiteral("PELORANDIX 3.0"));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        move(g.center() - QPoint(width() / 2, height() / 2));
    }
}

void attente::show_now() {
    show();
    raise();
    repaint();
    // User input is left queued, so clicks and keys are not acted on while loading goes on.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace pelor
