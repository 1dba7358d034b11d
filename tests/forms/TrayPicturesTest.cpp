/*
 * Checks the drawn tray pictures by their pixels: sizes, transparent corners, the colours of the
 * idle and armed faces, and the red sector that grows over the last minute. Pixels are sorted into
 * red, yellow or neither by rough thresholds, so the checks bear small changes of shade. The
 * sector is tested by its area and at its edge.
 */
#include <QGuiApplication>
#include <QTest>
#include <cmath>

#include "TrayPictures.h"

namespace {

// Full opacity is required, which leaves out blended pixels at the rim. No pixel is both red and
// yellow: green must be below 90 for one and above 180 for the other.
bool isRed(QRgb pixel) { return qAlpha(pixel) == 255 && qRed(pixel) > 180 && qGreen(pixel) < 90; }
bool isYellow(QRgb pixel) { return qAlpha(pixel) == 255 && qRed(pixel) > 200 && qGreen(pixel) > 180 && qBlue(pixel) < 120; }

// The colour at a clock position (hour 0 to 12) halfway out from the centre.
QRgb atHour(const QImage& image, double hour) {
    // Hour 0 points up, since y grows downwards and the cosine is subtracted: at 64 pixels it
    // gives x = 32 and y = int(32 - 19.2) = 12.
    const double angle = hour / 12.0 * 2 * M_PI;
    const double radius = image.width() * 0.3;
    const double centre = image.width() / 2.0;
    return image.pixel(int(centre + radius * std::sin(angle)), int(centre - radius * std::cos(angle)));
}

// Marks and blended pixels count on neither side. A picture without any face gives 0/0, which is
// not a number and fails the comparison.
double redShare(const QImage& image) {
    int red = 0, face = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += isRed(pixel);
            face += isRed(pixel) || isYellow(pixel);
        }
    return double(red) / face;
}

}  // namespace

class TrayPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void everyPictureHasEverySizeWithATransparentBackground() {
        const TrayPictures pictures;
        for (int index = 0; index < TrayPictures::count; ++index) {
            const QIcon& icon = pictures.icon(index);
            QCOMPARE(icon.availableSizes().size(), int(TrayPictures::sizes.size()));
            for (int size : TrayPictures::sizes) {
                const QImage image = icon.pixmap(size).toImage();
                QCOMPARE(image.size(), QSize(size, size));
                QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
                QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
            }
        }
        // An index outside the range gives a null icon at either end.
        QVERIFY(pictures.icon(TrayPictures::count).isNull());
        QVERIFY(pictures.icon(-1).isNull());
    }

    void idleIsGreenAndArmedIsRed() {
        for (int size : TrayPictures::sizes) {
            const QImage idle = TrayPictures::draw(0, size).toImage();
            const QImage armed = TrayPictures::draw(1, size).toImage();
            // Upper left, where neither the tick nor an hour mark reaches.
            const QRgb idleFace = idle.pixel(size * 3 / 10, size / 4);
            const QRgb armedFace = armed.pixel(size * 3 / 10, size / 4);
            QVERIFY2(qGreen(idleFace) > 150 && qRed(idleFace) < 100, qPrintable(QString::number(size)));
            QVERIFY2(isRed(armedFace), qPrintable(QString::number(size)));
        }
    }

    // Shown in this order over the last minute: each one twelfth more red,
    // clockwise from twelve o'clock.
    void lastMinuteFillsClockwiseOneTwelfthPerStep() {
        // Picture 13 has three twelfths and so stands between 4 and 5.
        const int order[] = {3, 4, 13, 5, 6, 7, 8, 9, 10, 11, 12};
        for (int step = 0; step < 11; ++step) {
            const int twelfths = step + 1;
            const int index = order[step];
            QCOMPARE(TrayPictures::redTwelfths(index), twelfths);
            const QImage image = TrayPictures::draw(index, 64).toImage();
            // The tolerance is just under half a twelfth (0.0417), so a neighbouring step's
            // picture cannot pass.
            QVERIFY2(std::abs(redShare(image) - twelfths / 12.0) < 0.04,
                     qPrintable(QStringLiteral("picture %1: %2").arg(index).arg(redShare(image))));
            // Just inside the sector's end is red, just past it yellow.
            QVERIFY2(isRed(atHour(image, twelfths - 0.5)), qPrintable(QString::number(index)));
            // With three twelfths, hour 2.5 is red and hour 3.5 yellow.
            QVERIFY2(isYellow(atHour(image, twelfths + 0.5)), qPrintable(QString::number(index)));
        }
        for (int index : {0, 1, 2, 14}) QCOMPARE(TrayPictures::redTwelfths(index), 0);
    }

    void sheetHoldsEveryPictureAtEverySize() {
        const QImage sheet = TrayPictures::sheet();
        // Lower bounds only, which leaves the sheet free to have margins.
        QVERIFY(sheet.width() >= TrayPictures::count * TrayPictures::sizes.back());
        int height = 0;
        for (int size : TrayPictures::sizes) height += size;
        QVERIFY(sheet.height() >= height);
    }
};

int main(int argc, char* argv[]) {
    // Pixmaps need a QGuiApplication; no widgets are used here.
    QGuiApplication application(argc, argv);
    TrayPicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrayPicturesTest.moc"
