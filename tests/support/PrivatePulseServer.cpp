/*
 * Runs a PulseAudio server of its own in a temporary folder, with a null sink whose monitor can be
 * recorded. The constructor builds one environment that the server, pactl and parecord share,
 * waits until the server answers, and then points PULSE_SERVER of the test process at it; the
 * destructor puts the old value back. A Recording has to be created while the server runs and
 * before the sound starts, and finish() then returns the samples.
 */
#include "PrivatePulseServer.h"
#include "ChildProcess.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cstring>
#include <stdexcept>

namespace nachtwerk::testing {

PrivatePulseServer::PrivatePulseServer() {
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder for the sound server");
    const QString home = folder_.filePath(QStringLiteral("home"));
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    // An XDG runtime folder has to be accessible to its owner alone (mode 0700).
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    socketPath_ = folder_.filePath(QStringLiteral("native"));

    environment_ = QProcessEnvironment::systemEnvironment();
    // Moves home, configuration and runtime folder away from the user's, so personal sound
    // settings play no part.
    environment_.insert(QStringLiteral("HOME"), home);
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment_.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socketPath_);
    // Keeps the server and its tools off the desktop's session bus.
    environment_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    server_.setProcessEnvironment(environment_);
    endWithThisProcess(server_);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(folder_.filePath(QStringLiteral("server.log")));
    // norewinds: a rewind re-renders audio the monitor has already passed
    // on, so the start of a new stream would be missing from a recording.
    server_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
                   QStringLiteral("module-null-sink sink_name=nullsink norewinds=1"), QStringLiteral("-L"),
                   QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socketPath_});
    if (!server_.waitForStarted(10000)) throw std::runtime_error("pulseaudio does not start");

    const QDeadlineTimer deadline(20000);
    bool answered = false;
    // The comma runs pactl first and then tests its result. The socket appears some time after the
    // process has started, so the loop repeats every 50 ms until pactl info exits with 0.
    while (pactl({QStringLiteral("info")}, &answered), !answered) {
        if (server_.state() != QProcess::Running || deadline.hasExpired())
            throw std::runtime_error("pulseaudio does not answer on its socket");
        QThread::msleep(50);
    }

    // Kept apart from the value, since qgetenv gives an empty result both for an unset and for an
    // empty variable. The process environment is touched only after the server has answered, so a
    // constructor that throws leaves it unchanged.
    hadPreviousServer_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    previousServer_ = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", environment_.value(QStringLiteral("PULSE_SERVER")).toUtf8());
}

PrivatePulseServer::~PrivatePulseServer() {
    stop();
    if (hadPreviousServer_)
        qputenv("PULSE_SERVER", previousServer_);
    else
        qunsetenv("PULSE_SERVER");
}

// Can be called by a test and again by the destructor; the second call returns at once.
// PULSE_SERVER still names the dead socket until the destructor runs.
void PrivatePulseServer::stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.kill();
    server_.waitForFinished(5000);
}

// One entry per stream. A failed pactl is not reported here and also looks like no streams.
QStringList PrivatePulseServer::playbackStreams() const {
    return pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
}

QStringList PrivatePulseServer::pactl(const QStringList& arguments, bool* succeeded) const {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(QStringLiteral("pactl"), arguments);
    const bool finished = process.waitForStarted(5000) && process.waitForFinished(10000);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (succeeded) *succeeded = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // The last line break adds no empty entry: "a\nb\n" gives two lines.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Records the null sink's monitor as mono 32-bit floats, 4 bytes per sample, into a file of its
// own.
PrivatePulseServer::Recording::Recording(const PrivatePulseServer& server) {
    recorder_.setProcessEnvironment(server.environment_);
    endWithThisProcess(recorder_);
    recorder_.setStandardOutputFile(folder_.filePath(QStringLiteral("recording.raw")));
    recorder_.start(QStringLiteral("parecord"),
                    {QStringLiteral("--latency-msec=20"), QStringLiteral("--device=nullsink.monitor"),
                     QStringLiteral("--raw"), QStringLiteral("--format=float32le"),
                     QStringLiteral("--rate=%1").arg(recordingRate), QStringLiteral("--channels=1")});
    // A running process is not yet recording, so the loop below must finish before a test plays
    // anything, or the start of the sound would be lost.
    if (!recorder_.waitForStarted(10000)) throw std::runtime_error("parecord does not start");

    // Recording has begun once the server lists parecord's stream.
    const QDeadlineTimer deadline(20000);
    while (server.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")}).isEmpty()) {
        if (recorder_.state() != QProcess::Running || deadline.hasExpired())
            throw std::runtime_error("parecord does not record");
        QThread::msleep(20);
    }
}

PrivatePulseServer::Recording::~Recording() {
    recorder_.kill();
    recorder_.waitForFinished(5000);
}

// SIGINT lets parecord end in order and write what it still holds; it is killed only if that takes
// over 10 seconds. A second call finds it ended and reads the same file again.
std::vector<float> PrivatePulseServer::Recording::finish() {
    if (recorder_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(recorder_.processId()), SIGINT);
        if (!recorder_.waitForFinished(10000)) recorder_.kill();
        recorder_.waitForFinished(5000);
    }
    QFile file(folder_.filePath(QStringLiteral("recording.raw")));
    std::vector<float> samples;
    // A file that cannot be opened gives no samples, not an exception.
    if (!file.open(QIODevice::ReadOnly)) return samples;
    const QByteArray bytes = file.readAll();
    // Integer division drops an incomplete last sample: 10 bytes give 2 samples, and 8 bytes are
    // copied. The copy takes the bytes as they are, so the host has to be little-endian like the
    // format.
    samples.resize(static_cast<size_t>(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace nachtwerk::testing
