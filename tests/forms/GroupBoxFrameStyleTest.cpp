/*
 * Draws the same group box with GroupBoxFrameStyle and with Qt's Fusion style and expects
 * identical pixels, with and without a title. It also checks that the own style gets there without
 * an image plug-in in the process.
 */
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "GroupBoxFrameStyle.h"

namespace {

// Looks for a mapped library from Qt's imageformats folder. Where /proc cannot be read the answer
// is false.
bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains("/imageformats/");
}

// A group box as the main window has them, titled or not, drawn with the given style.
QImage drawn(QStyle& style, const QString& title) {
    QGroupBox box(title);
    box.setStyle(&style);
    // Layout and label are declared after the box and so destroyed before it; the box would
    // otherwise delete these stack objects as its children.
    QVBoxLayout layout(&box);
    QLabel content(QStringLiteral("20:30:17 Uhr"));
    layout.addWidget(&content);
    box.resize(220, 90);
    QImage image(box.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    box.render(&image);
    return image;
}

}  // namespace

class GroupBoxFrameStyleTest : public QObject {
    Q_OBJECT

private slots:
    void looksAsFusionWithoutLoadingAnImagePlugIn();
};

void GroupBoxFrameStyleTest::looksAsFusionWithoutLoadingAnImagePlugIn() {
    nachtwerk::GroupBoxFrameStyle ours;
    const QImage titled = drawn(ours, QStringLiteral(" Ausschalt-Zeit "));
    const QImage bare = drawn(ours, QString());
    QVERIFY(!imagePluginLoaded());

    // Fusion itself last, since it loads them.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    QCOMPARE(titled, drawn(*fusion, QStringLiteral(" Ausschalt-Zeit ")));
    QCOMPARE(bare, drawn(*fusion, QString()));
    // Shows that the search does find a loaded plug-in, without which the earlier negative answer
    // would prove nothing.
    QVERIFY(imagePluginLoaded());
}

QTEST_MAIN(GroupBoxFrameStyleTest)
#include "GroupBoxFrameStyleTest.moc"
