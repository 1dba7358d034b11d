// Build tool: writes a picture's decoded pixels as the program reads them
// back (see Pictures.cpp), so that the program decodes no PNG at start.
// Usage: PicturePixels PICTURE OUTPUT; PICTURE may name one of Qt's own
// resources, such as Fusion's pictures.
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: PicturePixels PICTURE OUTPUT\n", stderr);
        return 2;
    }
    QImageReader reader(arguments[1]);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "PicturePixels: %s: %s\n", qPrintable(arguments[1]), qPrintable(reader.errorString()));
        return 1;
    }
    QFile output(arguments[2]);
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "PicturePixels: %s: %s\n", qPrintable(arguments[2]), qPrintable(output.errorString()));
        return 1;
    }
    QDataStream stream(&output);
    stream << quint32(image.width()) << quint32(image.height()) << quint32(image.bytesPerLine())
           << quint32(image.format());
    stream.writeRawData(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
    return output.error() == QFileDevice::NoError ? 0 : 1;
}
