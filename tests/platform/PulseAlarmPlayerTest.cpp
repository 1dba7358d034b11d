/*
 * Plays sounds through PulseAlarmPlayer into a private sound server and judges them by what that
 * server records. Test tones are written as WAV files, and the length and peak of the recording
 * are compared with them. For a sound that should be heard, the recording starts before the play
 * call, the stream must first appear and then end, and finish() hands over the samples. Other
 * tests use missing files, FIFOs or a stopped server and time the calls, to show that neither play
 * nor the player's destruction blocks.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <memory>
#include <optional>

#include "PrivatePulseServer.h"
#include "PulseAlarmPlayer.h"

namespace nachtwerk {
namespace {

using testing::PrivatePulseServer;

// Above this level a sample counts as sound; the test tones are far louder.
constexpr float audible = 0.02f;

// The amplitude is relative to full scale, which is 1.0; the rate counts frames per second,
// whatever the number of channels.
struct Tone {
    double seconds;
    int rate;
    int channels;
    double amplitude;
};

// A 440 Hz sine of constant level, so its first and last audible samples
// lie right at its ends.
bool writeTone(const QString& path, const Tone& tone) {
    SF_INFO info{};
    info.samplerate = tone.rate;
    info.channels = tone.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file) return false;
    // 0.5 s at 44100 Hz gives 22050 frames. 0 s gives none, which still leaves a valid WAV file,
    // just without samples.
    const auto frames = static_cast<sf_count_t>(tone.seconds * tone.rate);
    // Samples are interleaved: in stereo, the second channel of frame 3 lies at 3 * 2 + 1 = 7.
    // Each channel carries the same sine.
    std::vector<float> samples(static_cast<size_t>(frames) * tone.channels);
    for (sf_count_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < tone.channels; ++channel)
            samples[frame * tone.channels + channel] =
                static_cast<float>(tone.amplitude * std::sin(2.0 * M_PI * 440.0 * frame / tone.rate));
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    // sf_close stands first in the condition, so the file is closed even if writing fell short.
    return sf_close(file) == 0 && written;
}

// Seconds from the first to the last audible sample.
double audibleSpan(const std::vector<float>& samples, int rate) {
    // Starts past the end so that any audible sample lowers it. If a non-empty recording has none,
    // it stays above last and the span is 0.
    size_t first = samples.size();
    size_t last = 0;
    for (size_t index = 0; index < samples.size(); ++index) {
        if (std::fabs(samples[index]) <= audible) continue;
        first = std::min(first, index);
        last = index;
    }
    // Both ends count, hence the + 1: samples 100 to 199 are 100 samples, which is 0.1 s at a rate
    // of 1000.
    return first > last ? 0.0 : static_cast<double>(last - first + 1) / rate;
}

// The peak regardless of sign; it is 0 for an empty list as well as for pure silence.
float loudest(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

// The file's own audible span, read the way the server mixes it to mono.
double audibleSpanOfFile(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    // A negative span cannot be mistaken for silence, and it fails the caller's check that the
    // file holds more than 0.1 s of sound.
    if (!file) return -1.0;
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    std::vector<float> mono(static_cast<size_t>(info.frames));
    for (sf_count_t frame = 0; frame < info.frames; ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < info.channels; ++channel) sum += interleaved[frame * info.channels + channel];
        // The mean rather than the sum, so two channels at 0.5 stay at 0.5.
        mono[frame] = sum / info.channels;
    }
    return audibleSpan(mono, info.samplerate);
}

// Sleeps between looks instead of running Qt's event loop, which the player does not need because
// a worker does the playing. The condition is checked before the deadline, so it is asked at least
// once.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

class PulseAlarmPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        server.emplace();
        // The first argument is the folder in which a bare name such as "wecker.wav" is looked up.
        player = std::make_unique<PulseAlarmPlayer>(AlarmSoundLookup(folder.path().toStdString(), std::string()));
    }
    void TearDown() override {
        // The player goes while its server is still there; a test may already have reset it, which
        // makes this a harmless repeat.
        player.reset();
        server.reset();
    }

    QString tone(const char* name, const Tone& tone) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(writeTone(path, tone));
        return path;
    }

    // play() must hand the sound over and return; playing is the worker's job.
    void playAndTime(const std::string& name) {
        QElapsedTimer calling;
        calling.start();
        player->play(name);
        // The limit is far below the length of the 3, 4 and 5 s tones, so a play call that waited
        // for one of them to end would fail.
        EXPECT_LT(calling.elapsed(), 1000) << name;
    }

    bool streamAppears() {
        return waitUntil([this] { return !server->playbackStreams().isEmpty(); }, 10000);
    }
    // The list of streams is also empty before playing has begun, so this tells something only
    // after streamAppears has succeeded.
    bool streamEnds(int timeoutMs = 20000) {
        return waitUntil([this] { return server->playbackStreams().isEmpty(); }, timeoutMs);
    }

    QTemporaryDir folder;
    std::optional<PrivatePulseServer> server;
    std::unique_ptr<PulseAlarmPlayer> player;
};

TEST_F(PulseAlarmPlayerTest, WholeFileReachesTheSoundServerToItsLastSample) {
    const struct {
        const char* name;
        std::optional<Tone> tone;  // none: the program's own chime
    } cases[] = {
        {"mono.wav", Tone{1.2, 44100, 1, 0.5}},
        {"stereo 48 kHz.wav", Tone{0.7, 48000, 2, 0.5}},
        {"short.wav", Tone{0.15, 44100, 1, 0.5}},
        {"notify.wav", std::nullopt},
    };
    for (const auto& soundCase : cases) {
        SCOPED_TRACE(soundCase.name);
        const QString path = soundCase.tone ? tone(soundCase.name, *soundCase.tone)
                                            : QString::fromUtf8(NACHTWERK_NOTIFY_WAV);
        // Measured from the file instead of taken from Tone::seconds, so that the chime goes
        // through the same check and silence at either end does not count.
        const double expected = audibleSpanOfFile(path);
        ASSERT_GT(expected, 0.1);

        // Must be running before play is called, or the first samples would be missed and the span
        // come out too short.
        PrivatePulseServer::Recording recording(*server);
        playAndTime(path.toStdString());
        ASSERT_TRUE(streamAppears());
        ASSERT_TRUE(streamEnds());
        QThread::msleep(300);  // the monitor lags the sink a little
        const std::vector<float> recorded = recording.finish();

        // The tolerance of 50 ms is a third of the shortest tone: 0.15 s has to arrive as 0.10 to
        // 0.20 s.
        EXPECT_NEAR(audibleSpan(recorded, PrivatePulseServer::recordingRate), expected, 0.050);
    }
}

TEST_F(PulseAlarmPlayerTest, BareNameIsPlayedFromTheProgramsFolder) {
    tone("wecker.wav", Tone{0.5, 44100, 1, 0.5});
    PrivatePulseServer::Recording recording(*server);
    playAndTime("wecker.wav");
    ASSERT_TRUE(streamAppears());
    ASSERT_TRUE(streamEnds());
    // The tone's peak is 0.5, so the margin allows for small losses on the way while silence or a
    // faint remnant fails.
    EXPECT_GT(loudest(recording.finish()), 0.4f);
}

TEST_F(PulseAlarmPlayerTest, SoundThatCannotBePlayedIsSilenceAndTheNextOnePlays) {
    QFile empty(folder.filePath(QStringLiteral("empty.wav")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile text(folder.filePath(QStringLiteral("text.wav")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("RIFF but not really a wave file, just some words.\n");
    text.close();
    // A proper WAV header with no samples behind it, unlike the file of zero bytes and the one
    // that merely begins with RIFF.
    const QString noFrames = tone("no frames.wav", Tone{0.0, 44100, 1, 0.5});

    PrivatePulseServer::Recording recording(*server);
    for (const std::string& name : {std::string(), std::string("fehlt.wav"), std::string("/nowhere/notify.wav"),
                                    empty.fileName().toStdString(), text.fileName().toStdString(), noFrames.toStdString(),
                                    folder.path().toStdString()}) {
        playAndTime(name);
    }
    // Nothing signals that a sound was given up, so the worker simply gets time in which a stream
    // would have shown.
    QThread::msleep(700);
    EXPECT_TRUE(server->playbackStreams().isEmpty());
    // Compared with exact zero rather than with audible, so even a faint click fails.
    EXPECT_EQ(loudest(recording.finish()), 0.0f);

    // The worker is not stuck on any of them.
    PrivatePulseServer::Recording next(*server);
    playAndTime(tone("next.wav", Tone{0.3, 44100, 1, 0.5}).toStdString());
    ASSERT_TRUE(streamAppears());
    ASSERT_TRUE(streamEnds());
    EXPECT_GT(loudest(next.finish()), 0.4f);
}

// The check at arming finds the sound where play looks for it, and opens nothing.
TEST_F(PulseAlarmPlayerTest, CheckTellsWhatPlayWouldFind) {
    tone("wecker.wav", Tone{0.1, 44100, 1, 0.5});
    const QString fifo = folder.filePath(QStringLiteral("Röhre.wav"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString dangling = folder.filePath(QStringLiteral("weg.wav"));
    // The link itself exists but its target does not, which has to count as missing.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("nirgends.wav")), dangling));
    const struct {
        std::string name;
        FileFault fault;
    } cases[] = {
        {"wecker.wav", FileFault::None},
        {folder.filePath(QStringLiteral("wecker.wav")).toStdString(), FileFault::None},
        {"", FileFault::NotChosen},
        {"notify.wav", FileFault::Missing},
        {"/nowhere/notify.wav", FileFault::Missing},
        {dangling.toStdString(), FileFault::Missing},
        {folder.path().toStdString(), FileFault::Folder},
        {fifo.toStdString(), FileFault::NotRegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(player->checkSound(c.name).fault, c.fault);
    }
    // Opening a FIFO for writing with O_NONBLOCK fails as long as nobody has it open for reading.
    // A negative result therefore shows that the check left no reader behind.
    const int writer = ::open(fifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    EXPECT_LT(writer, 0) << "the FIFO was opened";
    if (writer >= 0) ::close(writer);
}

TEST_F(PulseAlarmPlayerTest, FifoIsNeverOpenedAndHoldsUpNeitherTheNextSoundNorTheEnd) {
    const QString fifo = folder.filePath(QStringLiteral("fifo.wav"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Reaches the same FIFO through a link, so a look at the link alone would not be enough to
    // recognise it.
    const QString link = folder.filePath(QStringLiteral("link.wav"));
    ASSERT_TRUE(QFile::link(fifo, link));
    playAndTime(fifo.toStdString());
    playAndTime(link.toStdString());

    PrivatePulseServer::Recording next(*server);
    playAndTime(tone("next.wav", Tone{0.3, 44100, 1, 0.5}).toStdString());
    // Kept in a variable and asserted only further down, because a failed assertion here would
    // leave the test before the FIFO is released, and a worker stuck in it could then hold up the
    // player's destruction.
    const bool played = streamAppears() && streamEnds();
    // A reader waiting in the FIFO lets a writer in; release it so the test can end.
    const int writer = ::open(fifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    EXPECT_LT(writer, 0) << "the FIFO was opened";
    if (writer >= 0) ::close(writer);
    ASSERT_TRUE(played);
    EXPECT_GT(loudest(next.finish()), 0.4f);

    // Handed over once more right before the end, so that the destructor meets a worker that has
    // just been given a FIFO.
    playAndTime(fifo.toStdString());
    QElapsedTimer destroying;
    destroying.start();
    player.reset();
    EXPECT_LT(destroying.elapsed(), 2000);
}

TEST_F(PulseAlarmPlayerTest, LaterAlarmReplacesOneStillPlaying) {
    // The levels tell the two apart in the recording: a peak above 0.6 can come from the 0.8 tone
    // but not from the 0.2 one.
    const QString quietAndLong = tone("long.wav", Tone{4.0, 44100, 1, 0.2});
    const QString loudAndShort = tone("loud.wav", Tone{0.4, 44100, 1, 0.8});

    PrivatePulseServer::Recording recording(*server);
    playAndTime(quietAndLong.toStdString());
    ASSERT_TRUE(streamAppears());
    // Lets the long tone be heard for a while, so that it is really cut off and not just replaced
    // before it began.
    QThread::msleep(300);
    playAndTime(loudAndShort.toStdString());
    ASSERT_TRUE(waitUntil([this] { return server->playbackStreams().isEmpty(); }, 20000));
    QThread::msleep(300);
    const std::vector<float> recorded = recording.finish();

    EXPECT_GT(loudest(recorded), 0.6f);
    // The long one does not play on after the short one: it would end 4 s
    // after it began.
    EXPECT_LT(audibleSpan(recorded, PrivatePulseServer::recordingRate), 2.5);
    // And the recording ends on the loud sound.
    size_t lastAudible = recorded.size();
    while (lastAudible > 0 && std::fabs(recorded[lastAudible - 1]) <= audible) --lastAudible;
    // Stands one past the last audible sample. The check keeps the start of the tail below, 4410
    // samples earlier, inside the recording.
    ASSERT_GT(lastAudible, 4410u);
    const std::vector<float> tail(recorded.begin() + static_cast<long>(lastAudible) - 4410,
                                  recorded.begin() + static_cast<long>(lastAudible));
    EXPECT_GT(loudest(tail), 0.6f);
}

TEST_F(PulseAlarmPlayerTest, PlayerGoingAwayStopsItsSoundPromptly) {
    playAndTime(tone("long.wav", Tone{5.0, 44100, 1, 0.5}).toStdString());
    ASSERT_TRUE(streamAppears());

    QElapsedTimer destroying;
    destroying.start();
    player.reset();
    // Most of the 5 s tone is still to come, so a destructor that let it play out would take
    // longer than this.
    EXPECT_LT(destroying.elapsed(), 2000);
    // Asked at once and without waiting: the stream must be gone by the time the destructor
    // returns.
    EXPECT_TRUE(server->playbackStreams().isEmpty());
}

TEST_F(PulseAlarmPlayerTest, NoSoundServerIsSilenceWithoutWaiting) {
    const QString sound = tone("wecker.wav", Tone{3.0, 44100, 1, 0.5});
    server->stop();

    // Played twice, so that the second call meets a player that has already been given a sound it
    // cannot deliver.
    playAndTime(sound.toStdString());
    playAndTime(sound.toStdString());
    QElapsedTimer destroying;
    destroying.start();
    player.reset();
    // Shorter than the 3 s tone, so neither playing it out nor a long wait for the server would
    // pass.
    EXPECT_LT(destroying.elapsed(), 2000);
}

}  // namespace
}  // namespace nachtwerk
