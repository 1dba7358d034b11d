#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "AlarmPlayer.h"
#include "AlarmSoundLookup.h"

struct pa_mainloop;

namespace nachtwerk {

// Plays the alarm once through the PulseAudio (or PipeWire-Pulse) server: the
// file is read with libsndfile and streamed to its last sample on a worker
// thread, so play() returns at once and the sound goes on by itself. A file
// that cannot be read, or no answering sound server, gives silence; no
// server is spawned for us and no fallback sound is played.
class PulseAlarmPlayer : public AlarmPlayer {
public:
    explicit PulseAlarmPlayer(AlarmSoundLookup lookup);
    ~PulseAlarmPlayer() override;
    PulseAlarmPlayer(const PulseAlarmPlayer&) = delete;
    PulseAlarmPlayer& operator=(const PulseAlarmPlayer&) = delete;

    // Stops a sound still playing and starts this one.
    void play(const std::string& fileName) override;

private:
    void run();
    void playFile(const std::string& path);
    // A newer sound is waiting or the player is going away.
    bool interrupted();
    void setCurrentLoop(pa_mainloop* loop);

    const AlarmSoundLookup lookup_;
    std::mutex mutex_;
    std::condition_variable requested_;
    std::optional<std::string> pending_;
    bool stopping_ = false;
    pa_mainloop* currentLoop_ = nullptr;  // woken when a request interrupts the sound
    std::thread worker_;
};

}  // namespace nachtwerk
