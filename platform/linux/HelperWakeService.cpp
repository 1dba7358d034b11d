#include "HelperWakeService.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>

namespace nachtwerk {

namespace {

const QString helperName = QStringLiteral("nachtwerk-wake");

bool executableFile(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

}  // namespace

HelperWakeService::HelperWakeService(QString helperPath, QObject* parent)
    : QObject(parent), helperPath_(std::move(helperPath)) {}

HelperWakeService::~HelperWakeService() {
    cancel();
    // Helpers told to stop end at once; waiting briefly spares them the kill.
    for (QProcess* stopping : findChildren<QProcess*>()) stopping->waitForFinished(200);
}

QString HelperWakeService::findHelper(const std::string& programFolder) {
    const QDir folder(QString::fromStdString(programFolder));
    const QString beside = folder.filePath(helperName);
    if (executableFile(beside)) return beside;
    const QString installed =
        QDir::cleanPath(folder.filePath(QStringLiteral(NACHTWERK_HELPER_FOLDER_FROM_PROGRAM_FOLDER "/") + helperName));
    return executableFile(installed) ? installed : QString();
}

void HelperWakeService::wakeAt(std::int64_t utcMilliseconds, std::function<void()> refused) {
    cancel();
    if (helperPath_.isEmpty()) {
        refused();
        return;
    }
    // The wake moments are whole seconds; a part of one is rounded up, never early.
    const std::int64_t seconds = (utcMilliseconds + 999) / 1000;
    auto* helper = new QProcess(this);
    helper_ = helper;
    helper->setStandardOutputFile(QProcess::nullDevice());
    helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(helper, &QProcess::errorOccurred, this, [this, helper, refused](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && helper == helper_) refuse(refused);
    });
    connect(helper, &QProcess::finished, this, [this, helper, refused](int status, QProcess::ExitStatus how) {
        helper->deleteLater();
        if (helper != helper_) return;
        helper_ = nullptr;
        // 0: the moment came, the wake is done.
        if (how != QProcess::NormalExit || status != 0) refuse(refused);
    });
    // Started by its full path, with the moment as its one argument; no shell.
    helper->start(helperPath_, {QString::number(seconds)});
}

void HelperWakeService::cancel() {
    QProcess* helper = helper_;
    if (!helper) return;
    helper_ = nullptr;
    // Its standard input closing ends it; what it says from now on counts no more.
    helper->disconnect(this);
    connect(helper, &QProcess::finished, helper, &QObject::deleteLater);
    helper->closeWriteChannel();
    if (helper->state() == QProcess::NotRunning) helper->deleteLater();
}

void HelperWakeService::refuse(const std::function<void()>& refused) {
    if (runner_) {
        runner_(refused);
    } else {
        refused();
    }
}

}  // namespace nachtwerk
