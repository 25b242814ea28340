// pelor-pictures OUTDIR: draws the pictures of the program home.
//
//   titre.bmp    the splash banner (356 x 35 pixels)
//   schema02.bmp the picture of the start dialog: a small control circuit

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

QFont sans(int pixels, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QImage title_banner() {
    QImage img(356, 35, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A contact symbol at the left: the tool's emblem.
    QPen pen(QColor(0, 70, 140), 2);
    p.setPen(pen);
    p.drawLine(8, 17, 20, 17);
    p.drawLine(20, 17, 34, 8);
    p.drawLine(34, 17, 46, 17);
    p.setBrush(QColor(230, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(8, 17), 3, 3);
    p.drawEllipse(QPointF(46, 17), 3, 3);
    p.setPen(QColor(0, 70, 140));
    p.setFont(sans(22, true));
    p.drawText(QRect(56, 0, 300, 35), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("PELORANDIX 3.0"));
    p.setPen(QColor(110, 110, 110));
    p.setFont(sans(10));
    p.drawText(QRect(240, 0, 112, 33), Qt::AlignBottom | Qt::AlignRight,
               QStringLiteral("schémas et simulation"));
    return img;
}

// A start circuit with self-holding: S1 stop, S2 start, KM1 holding contact, coil and lamp.
QImage start_picture() {
    const int w = 320, h = 240;
    QImage img(w, h, QImage::Format_RGB32);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(248, 250, 255));
    g.setColorAt(1, QColor(220, 230, 245));
    QPainter p(&img);
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor live(220, 30, 30), neutral(30, 60, 200), ink(40, 40, 40);
    auto wire = [&](QColor c, QPointF a, QPointF b) {
        p.setPen(QPen(c, 2));
        p.drawLine(a, b);
    };
    // Supply rails.
    wire(live, {30, 30}, {290, 30});
    wire(neutral, {30, 210}, {290, 210});
    p.setFont(sans(11, true));
    p.setPen(live);
    p.drawText(QPointF(6, 34), QStringLiteral("L"));
    p.setPen(neutral);
    p.drawText(QPointF(6, 214), QStringLiteral("N"));
    // As in a simulation after a press on S2: KM1 holds through its own contact and its
    // second contact lights H1. Live conductors red, the others ink.
    const double x = 90;
    auto contact = [&](double cx, double top, bool closed) {
        // A make contact between top and top + 30; closed, the blade lies on the line.
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(cx, top), QPointF(cx, top + 10));
        if (closed)
            p.drawLine(QPointF(cx - 3, top + 12), QPointF(cx, top + 30));
        else
            p.drawLine(QPointF(cx - 12, top + 12), QPointF(cx, top + 30));
    };
    wire(live, {x, 30}, {x, 50});
    // S1: normally closed push button.
    p.setPen(QPen(ink, 2));
    p.drawLine(QPointF(x, 50), QPointF(x + 10, 72));
    p.drawLine(QPointF(x, 72), QPointF(x + 12, 72));
    wire(live, {x, 72}, {x, 95});
    // S2 released (open) and the holding contact KM1 closed, in parallel.
    wire(live, {x, 95}, {x + 60, 95});
    contact(x, 95, false);
    contact(x + 60, 95, true);
    wire(live, {x, 125}, {x, 140});
    wire(live, {x + 60, 125}, {x + 60, 140});
    wire(live, {x, 140}, {x + 60, 140});
    // Coil KM1, energised.
    p.setPen(QPen(ink, 2));
    p.setBrush(QColor(255, 220, 0));
    p.drawRect(QRectF(x - 12, 155, 24, 22));
    wire(live, {x, 140}, {x, 155});
    wire(neutral, {x, 177}, {x, 210});
    // Lamp H1 through the second contact of KM1, lit.
    const double lx = 230;
    wire(live, {lx, 30}, {lx, 95});
    contact(lx, 95, true);
    wire(live, {lx, 125}, {lx, 151});
    p.setPen(QPen(ink, 2));
    p.setBrush(QColor(255, 240, 120));
    p.drawEllipse(QPointF(lx, 165), 14, 14);
    p.drawLine(QPointF(lx - 10, 155), QPointF(lx + 10, 175));
    p.drawLine(QPointF(lx + 10, 155), QPointF(lx - 10, 175));
    wire(neutral, {lx, 179}, {lx, 210});
    // Names.
    p.setPen(ink);
    p.setFont(sans(11));
    p.drawText(QPointF(x + 16, 66), QStringLiteral("S1"));
    p.drawText(QPointF(x - 40, 120), QStringLiteral("S2"));
    p.drawText(QPointF(x + 66, 120), QStringLiteral("KM1"));
    p.drawText(QPointF(x + 18, 171), QStringLiteral("KM1"));
    p.drawText(QPointF(lx + 8, 120), QStringLiteral("KM1"));
    p.drawText(QPointF(lx + 20, 170), QStringLiteral("H1"));
    // Junction dots.
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    for (QPointF d : {QPointF(x, 95), QPointF(x, 140), QPointF(lx, 30), QPointF(x, 30)})
        p.drawEllipse(d, 3, 3);
    return img;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelor-pictures OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!title_banner().save(out + QStringLiteral("/titre.bmp"), "BMP") ||
        !start_picture().save(out + QStringLiteral("/schema02.bmp"), "BMP")) {
        std::fprintf(stderr, "pelor-pictures: cannot write the pictures in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
