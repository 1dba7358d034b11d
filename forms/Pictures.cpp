#include "Pictures.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <initializer_list>

#include "TrayPictures.h"

namespace nachtwerk {

namespace {

const QColor edge(40, 40, 40);

// The buttons' pictures are drawn, at the two sizes a button shows: a look-up
// in the icon theme costs thousands of file checks at start-up when the
// theme's cache is stale.
QIcon drawnIcon(const std::function<void(QPainter&, qreal unit)>& draw) {
    QIcon icon;
    for (int size : {16, 32}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, size / 16.0);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// A line drawn twice: a dark edge, then the colour inside it.
void strokeWithEdge(QPainter& painter, const QPainterPath& path, const QColor& colour, qreal unit) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(edge, 3.6 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(colour, 2.0 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

}  // namespace

// The pictures are compiled in as their decoded pixels (written at build time
// by tools/PicturePixels): a PNG decoded at start-up keeps libpng's code in
// memory, and a look for the format (as a QIcon or a layout's pixmap makes)
// loads every image plug-in of the system.
static QPixmap compiledPicture(const QString& name) {
    QFile file(QStringLiteral(":/pictures/%1.pixels").arg(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QDataStream stream(&file);
    quint32 width = 0, height = 0, bytesPerLine = 0, format = 0;
    stream >> width >> height >> bytesPerLine >> format;
    const QByteArray pixels = file.read(qint64(bytesPerLine) * height);
    if (stream.status() != QDataStream::Ok || pixels.size() != qint64(bytesPerLine) * height) return {};
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.constData()), int(width), int(height),
                                     int(bytesPerLine), QImage::Format(format)));
}

static QIcon compiledIcon(const QString& name, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) icon.addPixmap(compiledPicture(QStringLiteral("%1-%2").arg(name).arg(size)));
    return icon;
}

// Up to 64 pixels: what title bars, task bars and window switchers ask of a
// window. The larger sizes (decoded, they cost more than all the others
// together) are installed in the icon theme for docks and menus.
QIcon programIcon() { return compiledIcon(QStringLiteral("nachtwerk"), {16, 22, 24, 32, 48, 64}); }

QPixmap logoPicture() { return compiledPicture(QStringLiteral("logo")); }

QPixmap groupBoxFramePicture() { return compiledPicture(QStringLiteral("fusion_groupbox")); }

QIcon noEntryIcon() { return compiledIcon(QStringLiteral("no-entry"), {16, 32}); }

QIcon okIcon() {
    return drawnIcon([](QPainter& painter, qreal unit) {
        QPainterPath tick;
        tick.moveTo(3 * unit, 8.5 * unit);
        tick.lineTo(6.5 * unit, 12 * unit);
        tick.lineTo(13 * unit, 4.5 * unit);
        strokeWithEdge(painter, tick, QColor(60, 180, 75), unit);
    });
}

QIcon cancelIcon() {
    return drawnIcon([](QPainter& painter, qreal unit) {
        QPainterPath cross;
        cross.moveTo(4 * unit, 4 * unit);
        cross.lineTo(12 * unit, 12 * unit);
        cross.moveTo(12 * unit, 4 * unit);
        cross.lineTo(4 * unit, 12 * unit);
        strokeWithEdge(painter, cross, QColor(215, 40, 40), unit);
    });
}

QIcon infoIcon() {
    return drawnIcon([](QPainter& painter, qreal unit) {
        painter.setPen(QPen(edge, unit));
        painter.setBrush(QColor(50, 110, 200));
        painter.drawEllipse(QRectF(1 * unit, 1 * unit, 14 * unit, 14 * unit));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(8 * unit, 4.8 * unit), 1.3 * unit, 1.3 * unit);
        painter.drawRoundedRect(QRectF(6.9 * unit, 7 * unit, 2.2 * unit, 5.8 * unit), 0.6 * unit, 0.6 * unit);
    });
}

QIcon openFolderIcon() {
    // The open folder of the tray's image list.
    QIcon icon;
    for (int size : {16, 32}) icon.addPixmap(TrayPictures::draw(14, size));
    return icon;
}

}  // namespace nachtwerk
