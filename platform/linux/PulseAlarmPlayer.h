#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "AlarmPlayer.h"
#include "AlarmSoundLookup.h"
#include "SoundLibraries.h"

namespace nachtwerk {

// Plays the alarm once through the PulseAudio (or PipeWire-Pulse) server: the
// file is read with libsndfile and streamed to its last sample on a worker
// thread, so play() returns at once and the sound goes on by itself. Only a
// regular file is opened, never a FIFO or a device; a file that cannot be
// read, or no answering sound server, gives silence; no server is spawned
// for us and no fallback sound is played. The libraries are loaded by the
// first sound; without them every alarm is silent.
//
// The worker owns what it uses together with the player, so going away
// never waits on it: a sound is stopped, and a worker stuck in the file
// system (a network folder that no longer answers) is left to end by itself.
class PulseAlarmPlayer : public AlarmPlayer {
public:
    explicit PulseAlarmPlayer(AlarmSoundLookup lookup);
    ~PulseAlarmPlayer() override;
    PulseAlarmPlayer(const PulseAlarmPlayer&) = delete;
    PulseAlarmPlayer& operator=(const PulseAlarmPlayer&) = delete;

    FileCheck checkSound(const std::string& fileName) const override;
    // Stops a sound still playing and starts this one.
    void play(const std::string& fileName) override;

private:
    // Shared by the player and its worker thread, which outlives the player when it must.
    struct Worker {
        explicit Worker(AlarmSoundLookup lookup) : lookup(std::move(lookup)) {}
        void run();
        void playFile(const std::string& path);
        // A newer sound is waiting or the player is going away.
        bool interrupted();
        void setCurrentLoop(pa_mainloop* loop);

        const AlarmSoundLookup lookup;
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<std::string> pending;
        bool stopping = false;
        bool finished = false;
        std::unique_ptr<SoundLibraries> sound;  // loaded and used by the worker
        bool soundLoaded = false;
        pa_mainloop* currentLoop = nullptr;  // woken when a request interrupts the sound
        decltype(&::pa_mainloop_wakeup) wakeUp = nullptr;  // the loop's wake-up, for the player's thread
    };

    std::shared_ptr<Worker> worker_;
    // The worker thread starts with the first sound, not with the program.
    bool workerStarted_ = false;
};

}  // namespace nachtwerk
