// pelor-photos LIST SOURCES HOME: draws the shipped component photos.
//
// LIST names one picture a line: the photo folder of the home, the bitmap's name and the
// SVG drawing it comes from (in SOURCES), separated by blanks; "#" starts a comment. Each
// drawing is rendered at its own size on white and written as a 24-bit BMP, the format
// the photo folders hold.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>

namespace {
// A drawing that uses what the SVG renderer does not support comes out wrong: its warnings
// fail the build rather than ship a broken picture.
int svg_warnings = 0;
void on_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && context.category &&
        QByteArray(context.category).startsWith("qt.svg"))
        ++svg_warnings;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pelor-photos LIST SOURCES HOME\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(on_message);
    const QString list_path = QString::fromLocal8Bit(argv[1]);
    const QDir sources(QString::fromLocal8Bit(argv[2]));
    const QDir home(QString::fromLocal8Bit(argv[3]));
    QFile list(list_path);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "pelor-photos: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextStream in(&list);
    int line_number = 0, written = 0;
    while (!in.atEnd()) {
        QString line = in.readLine();
        ++line_number;
        if (const int hash = line.indexOf(QLatin1Char('#')); hash >= 0) line.truncate(hash);
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        if (words.size() != 3) {
            std::fprintf(stderr, "%s:%d: folder, bitmap and drawing expected\n", argv[1],
                         line_number);
            return 1;
        }
        svg_warnings = 0;
        QSvgRenderer svg(sources.filePath(words[2]));
        if (!svg.isValid() || svg_warnings > 0) {
            std::fprintf(stderr, "%s:%d: %s is not a drawing that can be read\n", argv[1],
                         line_number, qPrintable(words[2]));
            return 1;
        }
        QImage image(svg.defaultSize(), QImage::Format_RGB888);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            svg.render(&p);
        }
        if (!home.mkpath(words[0]) ||
            !image.save(home.filePath(words[0] + "/" + words[1]), "BMP")) {
            std::fprintf(stderr, "pelor-photos: cannot write %s/%s\n", qPrintable(words[0]),
                         qPrintable(words[1]));
            return 1;
        }
        ++written;
    }
    std::printf("pelor-photos: %d photos\n", written);
    return 0;
}
