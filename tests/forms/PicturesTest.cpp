#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "Pictures.h"

namespace {

QByteArray pixelBytes(const QImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

}  // namespace

// The pictures compiled in as pixels are the PNGs they were made from, pixel for pixel, as a window shows them.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void compiledPicturesAreTheirPngs_data();
    void compiledPicturesAreTheirPngs();
};

void PicturesTest::compiledPicturesAreTheirPngs_data() {
    QTest::addColumn<QPixmap>("compiled");
    QTest::addColumn<QString>("png");
    const QString icons = QStringLiteral(NACHTWERK_RESOURCES "/icons/");
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QTest::addRow("program icon %d", size)
            << nachtwerk::programIcon().pixmap(size) << icons + QStringLiteral("nachtwerk-%1.png").arg(size);
    }
    for (int size : {16, 32}) {
        QTest::addRow("no-entry sign %d", size)
            << nachtwerk::noEntryIcon().pixmap(size) << icons + QStringLiteral("no-entry-%1.png").arg(size);
    }
    QTest::newRow("logo") << nachtwerk::logoPicture() << QStringLiteral(NACHTWERK_RESOURCES "/logo.png");
    QTest::newRow("Fusion's group-box frame")
        << nachtwerk::groupBoxFramePicture()
        << QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
}

void PicturesTest::compiledPicturesAreTheirPngs() {
    QFETCH(QPixmap, compiled);
    QFETCH(QString, png);
    const QImage expected = QPixmap::fromImage(QImage(png)).toImage();
    QVERIFY2(!expected.isNull(), qPrintable(png));
    const QImage shown = compiled.toImage();
    // Pixels only: the PNG's colour-space tag is not carried over, and Qt paints pixels as they are.
    QCOMPARE(shown.size(), expected.size());
    QCOMPARE(shown.format(), expected.format());
    QCOMPARE(pixelBytes(shown), pixelBytes(expected));
}

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
