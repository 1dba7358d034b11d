#include "DesktopOpener.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace nachtwerk {

namespace {

// A file the system runs by itself: an ELF binary, or a script that names
// its interpreter. A document with the executable bit (every file on a FAT
// or NTFS stick has it) would not run; it is opened instead.
bool isProgram(const QFileInfo& file) {
    if (!file.isFile() || !file.isExecutable()) return false;
    QFile content(file.absoluteFilePath());
    if (!content.open(QIODevice::ReadOnly)) return false;
    const QByteArray start = content.read(4);
    return start == QByteArrayLiteral("\x7F" "ELF") || start.startsWith("#!");
}

}  // namespace

void DesktopOpener::startProgram(const std::string& path) {
    if (path.empty()) return;
    const QFileInfo file(QString::fromStdString(path));
    if (!file.exists()) return;

    // The absolute path, so that a bare name is the file in the current
    // folder and never a program of the same name found on PATH.
    const QString absolutePath = file.absoluteFilePath();
    if (isProgram(file)) {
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
