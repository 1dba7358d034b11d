#include "DesktopOpener.h"

#include <unistd.h>

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include "ChosenFileCheck.h"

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

// The absolute path, so that a bare name is the file in the current folder
// and never a program of the same name found on PATH.
QString absolutePathOf(const std::string& path) { return QFileInfo(QString::fromStdString(path)).absoluteFilePath(); }

}  // namespace

FileCheck DesktopOpener::checkProgram(const std::string& path) const {
    const FileCheck file = checkReadableRegularFile(path);
    if (!file.usable()) return file;
    const QFileInfo info(absolutePathOf(path));
    if (isProgram(info)) {
        if (::access(info.absoluteFilePath().toLocal8Bit().constData(), X_OK) != 0) return {FileFault::NotStartable};
        return {};
    }
    // A document needs the desktop's opener.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return {FileFault::NotStartable};
    return {};
}

FileCheck DesktopOpener::startProgram(const std::string& path) {
    const FileCheck file = checkReadableRegularFile(path);
    if (!file.usable()) return file;
    const QString absolutePath = absolutePathOf(path);
    const bool started = isProgram(QFileInfo(absolutePath))
                             ? QProcess::startDetached(absolutePath, {})
                             : QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
    if (!started) return {FileFault::NotStartable};
    return {};
}

void DesktopOpener::openAddress(const std::string& address) {
    if (address.empty()) return;
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace nachtwerk
