// Writes the tray icon's pictures, every size in a row, to a PNG for the README.
#include <QGuiApplication>
#include <QTextStream>

#include "TrayPictures.h"

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: tray_pictures_sheet OUTPUT.png\n";
        return 2;
    }
    return TrayPictures::sheet().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
