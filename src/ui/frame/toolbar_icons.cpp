#include "ui/frame/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pelor {

namespace {

const QColor ink(40, 40, 40);
const QColor blue(30, 90, 170);

void magnifier(QPainter& p, bool plus) {
    p.setPen(QPen(ink, 2.2));
    p.setBrush(QColor(235, 245, 255));
    p.drawEllipse(QPointF(13, 13), 8, 8);
    p.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(27, 27));
    p.setPen(QPen(blue, 2.2));
    p.drawLine(QPointF(9, 13), QPointF(17, 13));
    if (plus) p.drawLine(QPointF(13, 9), QPointF(13, 17));
}

// A curved arrow turning back to the left (undo), or mirrored to the right (redo).
void turning_arrow(QPainter& p, bool mirrored) {
    if (mirrored) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(8, 13);
    arc.lineTo(19, 13);
    arc.cubicTo(31, 13, 31, 27, 19, 27);
    arc.lineTo(12, 27);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF() << QPointF(2, 13) << QPointF(11, 6) << QPointF(11, 20));
}

// A normally open contact, horizontal or turned a quarter.
void contact(QPainter& p, bool vertical) {
    if (vertical) {
        p.translate(16, 16);
        p.rotate(90);
        p.translate(-16, -16);
    }
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 20), QPointF(11, 20));
    p.drawLine(QPointF(11, 20), QPointF(22, 11));
    p.drawLine(QPointF(21, 20), QPointF(29, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 40, 40));
    p.drawEllipse(QPointF(3, 20), 2.2, 2.2);
    p.drawEllipse(QPointF(29, 20), 2.2, 2.2);
}

void draw(QPainter& p, tool_icon which) {
    switch (which) {
    case tool_icon::open: {
        p.setPen(QPen(QColor(150, 110, 20), 1.5));
        p.setBrush(QColor(240, 200, 90));
        QPainterPath back;
        back.moveTo(3, 8);
        back.lineTo(12, 8);
        back.lineTo(14, 11);
        back.lineTo(27, 11);
        back.lineTo(27, 26);
        back.lineTo(3, 26);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(250, 220, 120));
        QPainterPath front;
        front.moveTo(3, 26);
        front.lineTo(8, 15);
        front.lineTo(30, 15);
        front.lineTo(27, 26);
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case tool_icon::save:
        p.setPen(QPen(QColor(20, 50, 110), 1.5));
        p.setBrush(QColor(60, 110, 190));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(200, 210, 225));
        p.drawRect(QRectF(8, 17, 16, 11));
        break;
    case tool_icon::preview:
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 3, 18, 24));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        for (int y = 8; y <= 20; y += 4)
            p.drawLine(QPointF(8, y), QPointF(20, y));
        p.save();
        p.translate(8, 8);
        p.scale(0.7, 0.7);
        magnifier(p, false);
        p.restore();
        break;
    case tool_icon::simulate: {
        p.setPen(QPen(QColor(20, 110, 40), 1.5));
        p.setBrush(QColor(50, 170, 70));
        QPolygonF tri;
        tri << QPointF(8, 5) << QPointF(27, 16) << QPointF(8, 27);
        p.drawPolygon(tri);
        break;
    }
    case tool_icon::stop:
        p.setPen(QPen(QColor(130, 20, 20), 1.5));
        p.setBrush(QColor(210, 50, 50));
        p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
        break;
    case tool_icon::horizontal:
        contact(p, false);
        break;
    case tool_icon::vertical:
        contact(p, true);
        break;
    case tool_icon::zoom_out:
        magnifier(p, false);
        break;
    case tool_icon::zoom_in:
        magnifier(p, true);
        break;
    case tool_icon::text: {
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(blue);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("T"));
        break;
    }
    case tool_icon::frame:
        p.setPen(QPen(blue, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5, 7, 22, 18));
        break;
    case tool_icon::erase:
        p.setPen(QPen(QColor(200, 40, 40), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case tool_icon::library:
        p.setPen(QPen(QColor(90, 50, 20), 1.5));
        p.setBrush(QColor(170, 90, 40));
        p.drawRect(QRectF(5, 5, 7, 22));
        p.setBrush(QColor(60, 120, 60));
        p.drawRect(QRectF(13, 7, 6, 20));
        p.setBrush(QColor(60, 90, 160));
        p.save();
        p.translate(21, 8);
        p.rotate(12);
        p.drawRect(QRectF(0, 0, 6, 19));
        p.restore();
        break;
    case tool_icon::photo:
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(90, 90, 100));
        p.drawRoundedRect(QRectF(3, 9, 26, 18), 3, 3);
        p.drawRect(QRectF(11, 6, 9, 4));
        p.setBrush(QColor(170, 200, 240));
        p.drawEllipse(QPointF(16, 18), 6, 6);
        break;
    case tool_icon::chronogram:
        p.setPen(QPen(QColor(20, 130, 60), 2));
        p.drawPolyline(QPolygonF() << QPointF(3, 13) << QPointF(9, 13) << QPointF(9, 5)
                                   << QPointF(18, 5) << QPointF(18, 13) << QPointF(29, 13));
        p.setPen(QPen(QColor(200, 80, 20), 2));
        p.drawPolyline(QPolygonF() << QPointF(3, 27) << QPointF(13, 27) << QPointF(13, 19)
                                   << QPointF(24, 19) << QPointF(24, 27) << QPointF(29, 27));
        break;
    case tool_icon::undo:
        turning_arrow(p, false);
        break;
    case tool_icon::redo:
        turning_arrow(p, true);
        break;
    }
}

} // namespace

QIcon make_tool_icon(tool_icon which) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(32 * scale, 32 * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, which);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace pelor
