/*
 * Draws the tray's pictures with QPainter, scaling every shape from the wanted pixel size. The
 * icon method draws a picture at all sizes on its first request and keeps the result, while draw
 * and sheet paint afresh on each call. In draw the helpers are layered, so a later one covers what
 * an earlier one painted. The face helpers share faceRect and lineWidth, which keeps rim, sector,
 * marks and centre aligned. QPixmap needs a QGuiApplication, so nothing can be drawn before one
 * exists.
 */
#include "TrayPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

const QColor outline(40, 40, 40);
const QColor green(60, 180, 75);
const QColor red(215, 40, 40);
const QColor yellow(250, 215, 50);
const QColor white(255, 255, 255);
const QColor folderBack(200, 150, 40);
const QColor folderFront(240, 195, 80);

// The pen grows with the picture so that lines stay one device pixel wide at
// 16 and scale up in whole pixels, which keeps them crisp.
qreal lineWidth(int size) { return std::max(1.0, std::round(size / 16.0)); }

// The face's circle, inset by half a pen so that the rim is not clipped.
QRectF faceRect(int size) {
    // At 16 the pen is 1 and the margin 0.5 + 0.5 = 1, so the face is 14 wide; at 32 the pen is 2,
    // the margin 2 and the face 28 wide.
    const qreal margin = lineWidth(size) / 2.0 + (size >= 32 ? 1.0 : 0.5);
    return QRectF(margin, margin, size - 2 * margin, size - 2 * margin);
}

void drawFace(QPainter& painter, int size, const QColor& fill) {
    painter.setPen(QPen(outline, lineWidth(size)));
    painter.setBrush(fill);
    painter.drawEllipse(faceRect(size));
}

// Short marks at 12, 3, 6 and 9 o'clock; too small to read below 22 pixels.
void drawHourMarks(QPainter& painter, int size) {
    if (size < 22) return;
    const QRectF face = faceRect(size);
    const QPointF centre = face.center();
    // At 32 the marks run from 8 to 12 pixels off the centre, which leaves them clear of the rim's
    // inner edge at 13.
    const qreal outer = face.width() / 2.0 - lineWidth(size);
    const qreal inner = outer - size / 8.0;
    painter.setPen(QPen(outline, lineWidth(size), Qt::SolidLine, Qt::FlatCap));
    for (int quarter = 0; quarter < 4; ++quarter) {
        const qreal angle = quarter * M_PI / 2.0;
        // The painter's y axis points down, so angle 0 gives (0, -1), twelve o'clock, and each
        // further quarter goes clockwise.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}

// A white check mark with a dark edge, big enough to read at 16 pixels.
void drawTick(QPainter& painter, int size) {
    QPainterPath tick;
    tick.moveTo(size * 0.25, size * 0.52);
    tick.lineTo(size * 0.43, size * 0.70);
    tick.lineTo(size * 0.76, size * 0.32);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, size * 0.22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    // The thinner second stroke leaves 0.05 of the size dark on either side, 0.8 pixels at 16.
    painter.setPen(QPen(white, size * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
}

// The red sector starts at twelve o'clock and grows clockwise.
void drawSector(QPainter& painter, int size, int twelfths) {
    const QRectF face = faceRect(size);
    // The rim's pen reaches half its width into the face, so this inset lets the red meet the rim
    // without covering it.
    const qreal inset = lineWidth(size) / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock.
    painter.drawPie(face.adjusted(inset, inset, -inset, -inset), 90 * 16, -twelfths * 30 * 16);
}

void drawHandsCentre(QPainter& painter, int size) {
    const QPointF centre = faceRect(size).center();
    const qreal radius = std::max(1.0, size / 16.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(outline);
    painter.drawEllipse(centre, radius, radius);
}

void drawOpenFolder(QPainter& painter, int size) {
    const qreal unit = size / 16.0;
    const qreal pen = lineWidth(size);
    painter.setPen(QPen(outline, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    QPainterPath back;
    back.moveTo(1.5 * unit, 3 * unit);
    back.lineTo(6 * unit, 3 * unit);
    back.lineTo(7.5 * unit, 4.5 * unit);
    back.lineTo(13 * unit, 4.5 * unit);
    back.lineTo(13 * unit, 13.5 * unit);
    back.lineTo(1.5 * unit, 13.5 * unit);
    back.closeSubpath();
    painter.setBrush(folderBack);
    painter.drawPath(back);
    // The front shares the back's lower left corner and leans to the right; drawn second, it
    // covers the back's lower part.
    QPainterPath front;
    front.moveTo(4 * unit, 7 * unit);
    front.lineTo(15 * unit, 7 * unit);
    front.lineTo(12.5 * unit, 13.5 * unit);
    front.lineTo(1.5 * unit, 13.5 * unit);
    front.closeSubpath();
    painter.setBrush(folderFront);
    painter.drawPath(front);
}

}  // namespace

TrayPictures::TrayPictures() : icons_(count) {}

// The vector keeps its length after construction, so a returned reference stays valid as long as
// this object lives.
const QIcon& TrayPictures::icon(int index) const {
    if (index < 0 || index >= count) return none_;
    QIcon& icon = icons_[static_cast<std::size_t>(index)];
    // A null icon has not been drawn yet. All sizes go into the one QIcon, from which Qt picks the
    // fitting pixmap.
    if (icon.isNull()) {
        for (int size : sizes) icon.addPixmap(draw(index, size));
    }
    return icon;
}

// The position in the list, counted from 1, is the number of twelfths: 3 gives 1, 13 stands third
// and gives 3, and 12 gives 11.
int TrayPictures::redTwelfths(int index) {
    // The last minute's pictures in the order they are shown.
    static constexpr std::array<int, 11> lastMinute{3, 4, 13, 5, 6, 7, 8, 9, 10, 11, 12};
    const auto found = std::find(lastMinute.begin(), lastMinute.end(), index);
    return found == lastMinute.end() ? 0 : static_cast<int>(found - lastMinute.begin()) + 1;
}

QPixmap TrayPictures::draw(int index, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (index == 14) {
        drawOpenFolder(painter, size);
    } else if (const int twelfths = redTwelfths(index); twelfths > 0) {
        drawFace(painter, size, yellow);
        // The sector goes under the marks and the centre, which the red would otherwise hide.
        drawSector(painter, size, twelfths);
        drawHourMarks(painter, size);
        drawHandsCentre(painter, size);
    } else {
        drawFace(painter, size, index == 0 ? green : red);
        drawHourMarks(painter, size);
        if (index != 2) drawTick(painter, size);
    }
    // The painter must let go of the image before it is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

QImage TrayPictures::sheet() {
    const int gap = 8;
    int height = gap;
    for (int size : sizes) height += size + gap;
    // Every column is as wide as the largest size: 8 + 15 * (64 + 8) = 1088 pixels.
    const int width = gap + count * (sizes.back() + gap);
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int top = gap;
    for (int size : sizes) {
        for (int index = 0; index < count; ++index) {
            // Smaller pictures are centred in their column; one of 16 moves in by (64 - 16) / 2 =
            // 24.
            const int left = gap + index * (sizes.back() + gap) + (sizes.back() - size) / 2;
            painter.drawPixmap(left, top, draw(index, size));
        }
        top += size + gap;
    }
    return sheet;
}
