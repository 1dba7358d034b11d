#pragma once

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <sndfile.h>

#include <memory>

namespace nachtwerk {

// The sound server's client library and the sound-file reader, with the
// libraries they bring, loaded when the first alarm plays: most runs never
// sound one, and loaded at start they would hold over a MiB of every run's
// memory. Once loaded they stay until the program ends: the sound server's
// library may keep threads and handlers of its own. Each member is the
// library function of the same name.
class SoundLibraries {
public:
    // Both libraries with every function the alarm uses; none when one is missing.
    static std::unique_ptr<SoundLibraries> load();
    SoundLibraries(const SoundLibraries&) = delete;
    SoundLibraries& operator=(const SoundLibraries&) = delete;

    decltype(&::sf_open_fd) sf_open_fd = nullptr;
    decltype(&::sf_readf_float) sf_readf_float = nullptr;
    decltype(&::sf_close) sf_close = nullptr;

    decltype(&::pa_channel_map_init_extend) pa_channel_map_init_extend = nullptr;
    decltype(&::pa_frame_size) pa_frame_size = nullptr;
    decltype(&::pa_mainloop_new) pa_mainloop_new = nullptr;
    decltype(&::pa_mainloop_get_api) pa_mainloop_get_api = nullptr;
    decltype(&::pa_mainloop_iterate) pa_mainloop_iterate = nullptr;
    decltype(&::pa_mainloop_wakeup) pa_mainloop_wakeup = nullptr;
    decltype(&::pa_mainloop_free) pa_mainloop_free = nullptr;
    decltype(&::pa_context_new) pa_context_new = nullptr;
    decltype(&::pa_context_connect) pa_context_connect = nullptr;
    decltype(&::pa_context_get_state) pa_context_get_state = nullptr;
    decltype(&::pa_context_disconnect) pa_context_disconnect = nullptr;
    decltype(&::pa_context_unref) pa_context_unref = nullptr;
    decltype(&::pa_stream_new) pa_stream_new = nullptr;
    decltype(&::pa_stream_connect_playback) pa_stream_connect_playback = nullptr;
    decltype(&::pa_stream_get_state) pa_stream_get_state = nullptr;
    decltype(&::pa_stream_writable_size) pa_stream_writable_size = nullptr;
    decltype(&::pa_stream_write) pa_stream_write = nullptr;
    decltype(&::pa_stream_drain) pa_stream_drain = nullptr;
    decltype(&::pa_stream_disconnect) pa_stream_disconnect = nullptr;
    decltype(&::pa_stream_unref) pa_stream_unref = nullptr;
    decltype(&::pa_operation_get_state) pa_operation_get_state = nullptr;
    decltype(&::pa_operation_unref) pa_operation_unref = nullptr;

private:
    SoundLibraries() = default;
};

}  // namespace nachtwerk
