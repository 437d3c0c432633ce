// Toolbar icons drawn on a 32 x 30 grid (twice the 16 x 15 button) and scaled by Qt.
#include "app/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/commands.h"

namespace qz::app {

namespace {

const QColor kInk(40, 40, 60);
const QColor kPaper(250, 250, 240);
const QColor kGold(230, 170, 30);
const QColor kBlue(50, 100, 200);
const QColor kRed(200, 50, 40);
const QColor kGreen(40, 150, 70);

void Page(QPainter& p) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(kPaper);
    p.drawRect(7, 2, 18, 26);
}

void Wheel(QPainter& p, QRectF box) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(kPaper);
    p.drawEllipse(box);
    const QPointF c = box.center();
    const double r = box.width() / 2;
    p.setPen(QPen(kBlue, 1.5));
    for (int i = 0; i < 6; ++i) {
        const QLineF spoke = QLineF::fromPolar(r, 30.0 * i + 15.0).translated(c);
        p.drawLine(QLineF(c - (spoke.p2() - c), spoke.p2()));
    }
    p.setBrush(kGold);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, r / 3, r / 3);
}

void Square(QPainter& p, QRectF box) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(kPaper);
    p.drawRect(box);
    p.setPen(QPen(kRed, 1.5));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
    QPainterPath diamond;
    diamond.moveTo((box.left() + box.right()) / 2, box.top());
    diamond.lineTo(box.right(), (box.top() + box.bottom()) / 2);
    diamond.lineTo((box.left() + box.right()) / 2, box.bottom());
    diamond.lineTo(box.left(), (box.top() + box.bottom()) / 2);
    diamond.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.drawPath(diamond);
}

void Pencil(QPainter& p, QColor colour) {
    QPainterPath pencil;
    pencil.moveTo(12, 28);
    pencil.lineTo(14, 21);
    pencil.lineTo(27, 8);
    pencil.lineTo(31, 12);
    pencil.lineTo(19, 26);
    pencil.closeSubpath();
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(colour);
    p.drawPath(pencil);
}

void Arrow(QPainter& p, QPointF from, QPointF to, QColor colour) {
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QLineF line(to, from);
    const QLineF a = QLineF::fromPolar(7, line.angle() + 35).translated(to);
    const QLineF b = QLineF::fromPolar(7, line.angle() - 35).translated(to);
    p.drawLine(a);
    p.drawLine(b);
}

void Tray(QPainter& p) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(200, 210, 230));
    p.drawRect(3, 20, 26, 8);
}

void Clock(QPainter& p, QRectF box) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(kPaper);
    p.drawEllipse(box);
    const QPointF c = box.center();
    p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, -box.height() * 0.38));
    p.drawLine(c, c + QPointF(box.width() * 0.28, 0));
}

void Letter(QPainter& p, const QString& text, QColor colour) {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, 32, 30), Qt::AlignCenter, text);
}

void Draw(QPainter& p, int id) {
    switch (id) {
        case kIdFileNew:
            Page(p);
            p.setPen(QPen(kGreen, 3));
            p.drawLine(16, 9, 16, 21);
            p.drawLine(10, 15, 22, 15);
            break;
        case kIdFileOpen: {
            p.setPen(QPen(kInk, 2));
            p.setBrush(kGold);
            QPainterPath folder;
            folder.moveTo(2, 27);
            folder.lineTo(2, 6);
            folder.lineTo(11, 6);
            folder.lineTo(14, 9);
            folder.lineTo(26, 9);
            folder.lineTo(26, 27);
            folder.closeSubpath();
            p.drawPath(folder);
            p.setBrush(kGold.lighter(130));
            QPainterPath flap;
            flap.moveTo(2, 27);
            flap.lineTo(8, 14);
            flap.lineTo(31, 14);
            flap.lineTo(26, 27);
            flap.closeSubpath();
            p.drawPath(flap);
            break;
        }
        case kIdFileSave:
            p.setPen(QPen(kInk, 2));
            p.setBrush(kBlue);
            p.drawRect(4, 2, 24, 26);
            p.setBrush(kPaper);
            p.drawRect(9, 2, 14, 10);
            p.drawRect(8, 17, 16, 11);
            break;
        case kIdPrint:
            p.setPen(QPen(kInk, 2));
            p.setBrush(kPaper);
            p.drawRect(9, 2, 14, 10);
            p.setBrush(QColor(170, 170, 180));
            p.drawRoundedRect(3, 11, 26, 11, 2, 2);
            p.setBrush(kPaper);
            p.drawRect(9, 18, 14, 10);
            break;
        case kIdChartCircle:
            Wheel(p, QRectF(3, 2, 26, 26));
            break;
        case kIdChartSquare:
            Square(p, QRectF(3, 2, 26, 26));
            break;
        case kIdVargas:
            Wheel(p, QRectF(2, 2, 13, 13));
            Square(p, QRectF(17, 2, 13, 13));
            Square(p, QRectF(2, 16, 13, 12));
            Wheel(p, QRectF(17, 15, 13, 13));
            break;
        case kIdEditChart:
            Wheel(p, QRectF(1, 1, 22, 22));
            Pencil(p, kGold);
            break;
        case kIdEditTransit:
            Clock(p, QRectF(1, 1, 22, 22));
            Pencil(p, kGold);
            break;
        case kIdCurrentTransit:
            Clock(p, QRectF(3, 2, 26, 26));
            break;
        case kIdChartToBuffer:
            Tray(p);
            Arrow(p, QPointF(16, 1), QPointF(16, 18), kGreen);
            break;
        case kIdTransitFromBuffer:
            Tray(p);
            Arrow(p, QPointF(16, 18), QPointF(16, 1), kRed);
            break;
        case kIdContextHelp: {
            QPainterPath cursor;
            cursor.moveTo(3, 2);
            cursor.lineTo(3, 22);
            cursor.lineTo(8, 17);
            cursor.lineTo(12, 26);
            cursor.lineTo(15, 25);
            cursor.lineTo(11, 16);
            cursor.lineTo(18, 16);
            cursor.closeSubpath();
            p.setPen(QPen(kInk, 1.5));
            p.setBrush(Qt::white);
            p.drawPath(cursor);
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(20);
            font.setBold(true);
            p.setFont(font);
            p.setPen(kBlue);
            p.drawText(QRectF(14, 0, 18, 26), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case kIdAbout:
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawEllipse(QRectF(3, 1, 27, 27));
            Letter(p, QStringLiteral("i"), Qt::white);
            break;
        default:
            break;
    }
}

}  // namespace

QIcon CommandIcon(int id) {
    switch (id) {
        case kIdFileNew:
        case kIdFileOpen:
        case kIdFileSave:
        case kIdPrint:
        case kIdChartCircle:
        case kIdChartSquare:
        case kIdVargas:
        case kIdEditChart:
        case kIdEditTransit:
        case kIdCurrentTransit:
        case kIdChartToBuffer:
        case kIdTransitFromBuffer:
        case kIdContextHelp:
        case kIdAbout:
            break;
        default:
            return QIcon();
    }
    QIcon icon;
    for (int scale : {1, 2, 4}) {
        QPixmap pixmap(32 * scale, 30 * scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        Draw(p, id);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace qz::app
