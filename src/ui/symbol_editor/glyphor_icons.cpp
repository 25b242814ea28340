#include "ui/symbol_editor/glyphor_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pelor {

namespace {

const QColor ink(40, 40, 40);
const QColor blue(30, 90, 170);
const QColor magenta(255, 0, 255);

QPen pen(const QColor& c, double w) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A contact drawn across the picture, horizontal or turned a quarter.
void contact(QPainter& p, bool vertical) {
    if (vertical) {
        p.translate(16, 16);
        p.rotate(90);
        p.translate(-16, -16);
    }
    p.setPen(pen(ink, 2.2));
    p.drawLine(QPointF(3, 20), QPointF(11, 20));
    p.drawLine(QPointF(11, 20), QPointF(22, 11));
    p.drawLine(QPointF(21, 20), QPointF(29, 20));
}

void arrow(QPainter& p, bool back) {
    if (back) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    p.setPen(pen(blue, 2.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(26, 24);
    path.cubicTo(26, 10, 12, 8, 7, 15);
    p.drawPath(path);
    p.setBrush(blue);
    p.setPen(Qt::NoPen);
    QPolygonF head;
    head << QPointF(3, 9) << QPointF(12, 12) << QPointF(4, 19);
    p.drawPolygon(head);
}

void draw(QPainter& p, glyphor_icon which) {
    switch (which) {
    case glyphor_icon::save:
        p.setPen(pen(QColor(20, 50, 110), 1.5));
        p.setBrush(QColor(60, 110, 190));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(QRectF(9, 5, 14, 9));
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRectF(10, 19, 12, 8));
        break;
    case glyphor_icon::line:
        p.setPen(pen(ink, 2.6));
        p.drawLine(QPointF(5, 26), QPointF(27, 6));
        p.setPen(pen(QColor(220, 40, 40), 1.5));
        p.drawRect(QRectF(3, 24, 4, 4));
        p.drawRect(QRectF(25, 4, 4, 4));
        break;
    case glyphor_icon::rectangle:
        p.setPen(pen(ink, 2.4));
        p.drawRect(QRectF(5, 8, 22, 16));
        break;
    case glyphor_icon::circle:
        p.setPen(pen(ink, 2.4));
        p.drawEllipse(QPointF(16, 16), 10, 10);
        break;
    case glyphor_icon::connection:
        p.setPen(pen(ink, 2.2));
        p.drawLine(QPointF(3, 16), QPointF(13, 16));
        p.setPen(pen(magenta, 1.8));
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(QPointF(17, 16), 4.5, 4.5);
        break;
    case glyphor_icon::text: {
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("T"));
        break;
    }
    case glyphor_icon::horizontal:
        contact(p, false);
        break;
    case glyphor_icon::vertical:
        contact(p, true);
        break;
    case glyphor_icon::add:
        p.setPen(pen(QColor(30, 140, 50), 4));
        p.drawLine(QPointF(16, 6), QPointF(16, 26));
        p.drawLine(QPointF(6, 16), QPointF(26, 16));
        break;
    case glyphor_icon::bin:
        p.setPen(pen(ink, 1.6));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(8, 9, 16, 19));
        p.drawLine(QPointF(5, 8), QPointF(27, 8));
        p.drawLine(QPointF(13, 5), QPointF(19, 5));
        p.drawLine(QPointF(13, 13), QPointF(13, 24));
        p.drawLine(QPointF(19, 13), QPointF(19, 24));
        break;
    case glyphor_icon::undo:
        arrow(p, false);
        break;
    case glyphor_icon::redo:
        arrow(p, true);
        break;
    }
}

} // namespace

QIcon make_glyphor_icon(glyphor_icon which) {
    QIcon icon;
    for (int size : {32, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        draw(p, which);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace pelor
