// pelor-icons OUTDIR: draws the desktop icons of the two programs (256 x 256 PNG).
//
//   trazel.png   a contact closing onto a lamp, on a folio
//   glyphor.png  a symbol being drawn: a pen over a coil's square

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

void folio(QPainter& p, const QColor& edge) {
    p.setPen(QPen(edge, 8));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(QRectF(20, 20, 216, 216), 24, 24);
}

QImage trazel_icon() {
    QImage img(256, 256, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    folio(p, QColor(0, 70, 140));
    QPen wire(QColor(200, 30, 30), 10, Qt::SolidLine, Qt::RoundCap);
    p.setPen(wire);
    p.drawLine(QPointF(50, 128), QPointF(90, 128));
    p.drawLine(QPointF(90, 128), QPointF(130, 98)); // the contact's blade
    p.drawLine(QPointF(130, 128), QPointF(150, 128));
    // The lamp: a circle with its cross, lit.
    p.setBrush(QColor(255, 230, 0));
    p.setPen(QPen(QColor(0, 70, 140), 8));
    p.drawEllipse(QPointF(180, 128), 30, 30);
    p.drawLine(QPointF(159, 107), QPointF(201, 149));
    p.drawLine(QPointF(159, 149), QPointF(201, 107));
    return img;
}

QImage glyphor_icon() {
    QImage img(256, 256, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    folio(p, QColor(0, 110, 60));
    p.setPen(QPen(QColor(0, 70, 140), 10));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(60, 80, 90, 90));
    p.drawLine(QPointF(105, 50), QPointF(105, 80));
    p.drawLine(QPointF(105, 170), QPointF(105, 200));
    // The pen.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 120, 20));
    QPolygonF pen;
    pen << QPointF(150, 180) << QPointF(215, 75) << QPointF(230, 85) << QPointF(165, 190);
    p.drawPolygon(pen);
    p.setBrush(QColor(40, 40, 40));
    QPolygonF tip;
    tip << QPointF(150, 180) << QPointF(165, 190) << QPointF(148, 205);
    p.drawPolygon(tip);
    return img;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelor-icons OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!trazel_icon().save(out + QStringLiteral("/trazel.png"), "PNG") ||
        !glyphor_icon().save(out + QStringLiteral("/glyphor.png"), "PNG")) {
        std::fprintf(stderr, "pelor-icons: cannot write the icons in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
