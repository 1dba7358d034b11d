#include "PulseAlarmPlayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ChosenFileCheck.h"

namespace nachtwerk {

namespace {

struct SoundFileCloser {
    decltype(&::sf_close) close;
    void operator()(SNDFILE* file) const { close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

// Frames read from the file per write; the server asks for more as it plays.
constexpr sf_count_t framesPerChunk = 4096;

// Time for a responsive worker to close its stream when the player goes away.
constexpr std::chrono::milliseconds cleanUpTime{1500};

// The file, if it is a regular one: a FIFO would block the open until a
// writer comes, and a device is nobody's alarm sound. -1 otherwise.
int openRegularFile(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return -1;
    // Without waiting, in case it became a FIFO since the look above.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return -1;
    if (::fstat(descriptor, &file) != 0 || !S_ISREG(file.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

bool ended(pa_context_state_t state) { return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED; }
bool ended(pa_stream_state_t state) { return state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED; }

}  // namespace

PulseAlarmPlayer::PulseAlarmPlayer(AlarmSoundLookup lookup) : worker_(std::make_shared<Worker>(std::move(lookup))) {}

FileCheck PulseAlarmPlayer::checkSound(const std::string& fileName) const {
    if (fileName.empty()) return {FileFault::NotChosen};
    const std::string path = worker_->lookup.resolve(fileName);
    if (path.empty()) return {FileFault::Missing};
    return checkReadableRegularFile(path);
}

PulseAlarmPlayer::~PulseAlarmPlayer() {
    if (!workerStarted_) return;
    std::unique_lock lock(worker_->mutex);
    worker_->stopping = true;
    if (worker_->currentLoop) worker_->wakeUp(worker_->currentLoop);
    worker_->changed.notify_all();
    // A responsive worker closes its stream within this time, so the sound
    // ends with the player; one stuck in the file system is not waited for.
    worker_->changed.wait_for(lock, cleanUpTime, [this] { return worker_->finished; });
}

void PulseAlarmPlayer::play(const std::string& fileName) {
    if (!workerStarted_) {
        workerStarted_ = true;
        std::thread([worker = worker_] { worker->run(); }).detach();
    }
    std::lock_guard lock(worker_->mutex);
    worker_->pending = fileName;
    if (worker_->currentLoop) worker_->wakeUp(worker_->currentLoop);
    worker_->changed.notify_all();
}

bool PulseAlarmPlayer::Worker::interrupted() {
    std::lock_guard lock(mutex);
    return stopping || pending.has_value();
}

void PulseAlarmPlayer::Worker::setCurrentLoop(pa_mainloop* loop) {
    std::lock_guard lock(mutex);
    currentLoop = loop;
    wakeUp = sound->pa_mainloop_wakeup;
}

void PulseAlarmPlayer::Worker::run() {
    for (;;) {
        std::string name;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return stopping || pending.has_value(); });
            if (stopping) {
                finished = true;
                changed.notify_all();
                return;
            }
            name = std::move(*pending);
            pending.reset();
        }
        const std::string path = lookup.resolve(name);
        if (!path.empty()) playFile(path);
    }
}

void PulseAlarmPlayer::Worker::playFile(const std::string& path) {
    if (!soundLoaded) {
        soundLoaded = true;
        sound = SoundLibraries::load();
    }
    if (!sound) return;
    const SoundLibraries& library = *sound;

    const int descriptor = openRegularFile(path);
    if (descriptor < 0) return;
    SF_INFO info{};
    // The sound file closes the descriptor, also when it cannot read it.
    SoundFile file(library.sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE), SoundFileCloser{library.sf_close});
    if (!file || info.frames <= 0 || info.channels <= 0 || info.channels > static_cast<int>(PA_CHANNELS_MAX) || info.samplerate <= 0 ||
        static_cast<unsigned>(info.samplerate) > PA_RATE_MAX)
        return;

    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(info.samplerate),
                              static_cast<uint8_t>(info.channels)};
    pa_channel_map channels;
    library.pa_channel_map_init_extend(&channels, format.channels, PA_CHANNEL_MAP_DEFAULT);
    const size_t frameBytes = library.pa_frame_size(&format);
    std::vector<float> buffer(static_cast<size_t>(framesPerChunk) * format.channels);

    pa_mainloop* loop = library.pa_mainloop_new();
    setCurrentLoop(loop);
    pa_context* context = library.pa_context_new(library.pa_mainloop_get_api(loop), "Nachtwerk");
    pa_stream* stream = nullptr;
    pa_operation* drain = nullptr;
    bool endOfFile = false;

    // No autospawn: without a running server the alarm is silent at once
    // rather than starting a sound server of our own.
    if (context && library.pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        while (!interrupted() && library.pa_mainloop_iterate(loop, 1, nullptr) >= 0) {
            const pa_context_state_t contextState = library.pa_context_get_state(context);
            if (ended(contextState)) break;
            if (contextState != PA_CONTEXT_READY) continue;

            if (!stream) {
                stream = library.pa_stream_new(context, "Nachtwerk Wecker", &format, &channels);
                if (!stream || library.pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
                    break;
                continue;
            }
            const pa_stream_state_t streamState = library.pa_stream_get_state(stream);
            if (ended(streamState)) break;
            if (streamState != PA_STREAM_READY) continue;

            size_t writable = library.pa_stream_writable_size(stream);
            while (!endOfFile && writable >= frameBytes) {
                const sf_count_t wanted = std::min<sf_count_t>(framesPerChunk, writable / frameBytes);
                const sf_count_t read = library.sf_readf_float(file.get(), buffer.data(), wanted);
                if (read <= 0) {
                    endOfFile = true;
                    break;
                }
                const size_t bytes = static_cast<size_t>(read) * frameBytes;
                if (library.pa_stream_write(stream, buffer.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                    endOfFile = true;
                    break;
                }
                writable -= bytes;
            }
            // Draining plays what the server holds to the last sample before
            // the stream closes; closing at once would cut off the tail.
            if (endOfFile && !drain) drain = library.pa_stream_drain(stream, nullptr, nullptr);
            if (endOfFile && (!drain || library.pa_operation_get_state(drain) != PA_OPERATION_RUNNING)) break;
        }
    }

    if (drain) library.pa_operation_unref(drain);
    if (stream) {
        library.pa_stream_disconnect(stream);
        library.pa_stream_unref(stream);
    }
    if (context) {
        library.pa_context_disconnect(context);
        library.pa_context_unref(context);
    }
    setCurrentLoop(nullptr);
    library.pa_mainloop_free(loop);
}

}  // namespace nachtwerk
