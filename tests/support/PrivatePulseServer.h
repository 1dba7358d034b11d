#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace nachtwerk::testing {

// A PulseAudio server of the test's own with one null sink ("nullsink"),
// its socket in a temporary folder, and PULSE_SERVER pointed at it for this
// process and its children while it lives. Throws std::runtime_error when
// the server does not come up.
class PrivatePulseServer {
public:
    static constexpr int recordingRate = 44100;

    PrivatePulseServer();
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    // Ends the server; PULSE_SERVER keeps naming its socket, as after a crash.
    void stop();
    // The playback streams connected now, as pactl lists them.
    QStringList playbackStreams() const;

    // Records the null sink's monitor as mono float samples at recordingRate.
    class Recording {
    public:
        explicit Recording(const PrivatePulseServer& server);
        ~Recording();
        // Ends the recording and returns what reached the sink.
        std::vector<float> finish();

    private:
        QTemporaryDir folder_;
        QProcess recorder_;
    };

private:
    QStringList pactl(const QStringList& arguments, bool* succeeded = nullptr) const;

    QTemporaryDir folder_;
    QProcess server_;
    QString socketPath_;
    QProcessEnvironment environment_;
    QByteArray previousServer_;
    bool hadPreviousServer_ = false;
};

}  // namespace nachtwerk::testing
