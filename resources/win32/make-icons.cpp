// Writes the Windows program's pictures as .ico files: the 15 tray pictures
// and the button pictures drawn by the Linux program's own code, the program
// icon and the logo, each at the sizes Windows asks for at 96 to 192 DPI.
// Every picture is a PNG entry (read by Windows Vista and later): a quarter
// of the size of the plain bitmaps in the program.
// Built and run by make-icons.sh; the output is committed beside it.
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QtEndian>
#include <cstdio>
#include <vector>

#include "Pictures.h"
#include "TrayPictures.h"

namespace {

// Icon files store numbers low byte first, so the value is converted before its bytes are copied:
// 0x0102 is written as 02 01 on a host of either byte order.
void append16(QByteArray& out, quint16 value) {
    const quint16 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), 2);
}

void append32(QByteArray& out, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), 4);
}

// One icon image as PNG, compressed at the highest level.
QByteArray pngEntry(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG", 0);
    return out;
}

bool writeIcon(const QString& path, const std::vector<QImage>& images) {
    QByteArray header;
    QByteArray body;
    append16(header, 0);
    append16(header, 1);
    append16(header, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (const QImage& image : images) {
        const QByteArray entry = pngEntry(image);
        const int size = image.width();
        header.append(static_cast<char>(size >= 256 ? 0 : size));
        header.append(static_cast<char>(size >= 256 ? 0 : size));
        header.append('\0');
        header.append('\0');
        append16(header, 1);
        append16(header, 32);
        append32(header, static_cast<quint32>(entry.size()));
        append32(header, offset);
        offset += static_cast<quint32>(entry.size());
        body.append(entry);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write(header + body) == header.size() + body.size();
}

// Stretches to exactly size by size, even if the source isn't square, because bitmapEntry reads as
// many rows as columns.
QImage square(const QImage& image, int size) {
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::vector<QImage> fromIcon(const QIcon& icon, std::initializer_list<int> sizes) {
    std::vector<QImage> images;
    // QIcon doesn't enlarge a picture, so pixmap may return less than was asked for; square()
    // brings it to the size the directory entry will state.
    for (int size : sizes) images.push_back(square(icon.pixmap(size, size).toImage(), size));
    return images;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-icons RESOURCES_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    bool written = true;

    // Small icon sizes at 100 % to 300 %, as the notification area asks.
    for (int index = 0; index < TrayPictures::count; ++index) {
        std::vector<QImage> images;
        for (int size : {16, 20, 24, 32, 40, 48}) images.push_back(TrayPictures::draw(index, size).toImage());
        written &= writeIcon(out + QStringLiteral("tray-%1.ico").arg(index, 2, 10, QLatin1Char('0')), images);
    }

    QIcon program;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        program.addFile(resources + QStringLiteral("/icons/nachtwerk-%1.png").arg(size));
    written &= writeIcon(out + QStringLiteral("nachtwerk.ico"), fromIcon(program, {16, 20, 24, 32, 40, 48, 64, 128}));

    const QImage logo(resources + QStringLiteral("/logo.png"));
    written &= writeIcon(out + QStringLiteral("logo.ico"), {square(logo, 100), square(logo, 200)});

    const std::initializer_list<int> buttonSizes{16, 20, 24, 32};
    written &= writeIcon(out + QStringLiteral("ok.ico"), fromIcon(nachtwerk::okIcon(), buttonSizes));
    written &= writeIcon(out + QStringLiteral("cancel.ico"), fromIcon(nachtwerk::cancelIcon(), buttonSizes));
    written &= writeIcon(out + QStringLiteral("info.ico"), fromIcon(nachtwerk::infoIcon(), buttonSizes));
    written &= writeIcon(out + QStringLiteral("open-folder.ico"), fromIcon(nachtwerk::openFolderIcon(), buttonSizes));
    written &= writeIcon(out + QStringLiteral("no-entry.ico"), fromIcon(nachtwerk::noEntryIcon(), buttonSizes));
    return written ? 0 : 1;
}
