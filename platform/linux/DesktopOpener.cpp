#include "DesktopOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace nachtwerk {

void DesktopOpener::startProgram(const std::string& path) {
    if (path.empty()) return;
    const QFileInfo file(QString::fromStdString(path));
    if (!file.exists()) return;

    // The absolute path, so that a bare name is the file in the current
    // folder and never a program of the same name found on PATH.
    const QString absolutePath = file.absoluteFilePath();
    if (file.isFile() && file.isExecutable()) {
        QProcess::startDetached(absolutePath, {});
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

void DesktopOpener::openAddress(const std::string& address) {
    if (address.empty()) return;
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace nachtwerk
