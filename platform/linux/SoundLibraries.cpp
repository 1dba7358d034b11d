/*
 * Opens the sound-file and PulseAudio client libraries at run time and fills a table of function
 * pointers from them. The result is all or nothing: load() hands out an object only when both
 * libraries open and every listed symbol is found, so callers need no null check per function. No
 * path calls dlclose, which keeps the pointers valid until the process ends.
 */
#include "SoundLibraries.h"

#include <dlfcn.h>

namespace nachtwerk {

namespace {

// Function is deduced from the member passed in, so the cast takes the signature from the
// library's own header; dlsym itself looks up by name alone.
template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

std::unique_ptr<SoundLibraries> SoundLibraries::load() {
    // Plain new, since the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<SoundLibraries> sound(new SoundLibraries);
    // The names with their ABI versions, as the packages install them.
    void* const sndfile = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW makes an unresolvable dependency fail here instead of at a later call; RTLD_LOCAL
    // keeps the symbols out of later lookups by other libraries.
    void* const pulse = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sndfile || !pulse) return nullptr;

    SoundLibraries& s = *sound;
    // The chain stops at the first missing name and leaves the members after it null, so a partly
    // filled object must not leave this function.
    const bool complete =
        resolve(sndfile, "sf_open_fd", s.sf_open_fd) && resolve(sndfile, "sf_readf_float", s.sf_readf_float) &&
        resolve(sndfile, "sf_close", s.sf_close) &&
        resolve(pulse, "pa_channel_map_init_extend", s.pa_channel_map_init_extend) &&
        resolve(pulse, "pa_frame_size", s.pa_frame_size) && resolve(pulse, "pa_mainloop_new", s.pa_mainloop_new) &&
        resolve(pulse, "pa_mainloop_get_api", s.pa_mainloop_get_api) &&
        resolve(pulse, "pa_mainloop_iterate", s.pa_mainloop_iterate) &&
        resolve(pulse, "pa_mainloop_wakeup", s.pa_mainloop_wakeup) &&
        resolve(pulse, "pa_mainloop_free", s.pa_mainloop_free) && resolve(pulse, "pa_context_new", s.pa_context_new) &&
        resolve(pulse, "pa_context_connect", s.pa_context_connect) &&
        resolve(pulse, "pa_context_get_state", s.pa_context_get_state) &&
        resolve(pulse, "pa_context_disconnect", s.pa_context_disconnect) &&
        resolve(pulse, "pa_context_unref", s.pa_context_unref) && resolve(pulse, "pa_stream_new", s.pa_stream_new) &&
        resolve(pulse, "pa_stream_connect_playback", s.pa_stream_connect_playback) &&
        resolve(pulse, "pa_stream_get_state", s.pa_stream_get_state) &&
        resolve(pulse, "pa_stream_writable_size", s.pa_stream_writable_size) &&
        resolve(pulse, "pa_stream_write", s.pa_stream_write) && resolve(pulse, "pa_stream_drain", s.pa_stream_drain) &&
        resolve(pulse, "pa_stream_disconnect", s.pa_stream_disconnect) &&
        resolve(pulse, "pa_stream_unref", s.pa_stream_unref) &&
        resolve(pulse, "pa_operation_get_state", s.pa_operation_get_state) &&
        resolve(pulse, "pa_operation_unref", s.pa_operation_unref);
    if (!complete) return nullptr;
    return sound;
}

}  // namespace nachtwerk
