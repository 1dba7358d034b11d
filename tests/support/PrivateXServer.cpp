/*
 * Starts Xvfb as a child process, learns the display number from its standard output and puts it
 * in DISPLAY until the destructor restores the old value and ends the server.
 */
#include "PrivateXServer.h"
#include "ChildProcess.h"

#include <stdexcept>

namespace nachtwerk::testing {

PrivateXServer::PrivateXServer() {
    endWithThisProcess(server_);
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd: Xvfb picks a free display and writes its number once ready.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("1280x800x24")});
    if (!server_.waitForStarted(10000)) throw std::runtime_error("Xvfb does not start");
    while (!server_.canReadLine()) {
        if (!server_.waitForReadyRead(20000)) throw std::runtime_error("Xvfb reports no display");
    }
    // Xvfb writes the bare number, so "99\n" becomes ":99".
    display_ = ':' + server_.readLine().trimmed();
    // Saved and replaced only once Xvfb has answered, so a constructor that throws leaves DISPLAY
    // as it was.
    hadPreviousDisplay_ = qEnvironmentVariableIsSet("DISPLAY");
    previousDisplay_ = qgetenv("DISPLAY");
    qputenv("DISPLAY", display_);
}

PrivateXServer::~PrivateXServer() {
    if (hadPreviousDisplay_)
        qputenv("DISPLAY", previousDisplay_);
    else
        qunsetenv("DISPLAY");
    server_.terminate();
    // Xvfb gets five seconds to exit by itself before it is killed; the last wait then collects
    // the ended process.
    if (!server_.waitForFinished(5000)) server_.kill();
    server_.waitForFinished(5000);
}

}  // namespace nachtwerk::testing
