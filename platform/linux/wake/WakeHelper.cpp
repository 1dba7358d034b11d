// nachtwerk-wake SEKUNDEN: holds an alarm timer that wakes the computer from
// standby or hibernation at that moment (seconds since 1970, UTC), until the
// moment has come or its standard input closes, then ends. Nachtwerk starts
// it with a pipe as standard input, so the helper ends with the program,
// however the program ends. It needs CAP_WAKE_ALARM and keeps no other right.
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int badArgument = 2;
constexpr int cannotSet = 3;
// A year ahead, leap day included.
constexpr long long yearSeconds = 366LL * 24 * 60 * 60;

int fail(int status, const char* text, const char* detail = nullptr) {
    if (detail) {
        std::fprintf(stderr, "nachtwerk-wake: %s: %s\n", text, detail);
    } else {
        std::fprintf(stderr, "nachtwerk-wake: %s\n", text);
    }
    return status;
}

// Digits only, no sign, no spaces, at most twelve of them.
bool readSeconds(const char* text, long long& seconds) {
    const std::size_t length = std::strlen(text);
    if (length == 0 || length > 12) return false;
    seconds = 0;
    for (const char* digit = text; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') return false;
        seconds = seconds * 10 + (*digit - '0');
    }
    return true;
}

// Effective and permitted: CAP_WAKE_ALARM alone, if held at all; nothing
// inherited, and nothing to gain by any later program.
bool keepWakeAlarmOnly() {
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, sets) != 0) return false;
    const unsigned word = CAP_TO_INDEX(CAP_WAKE_ALARM);
    const __u32 bit = CAP_TO_MASK(CAP_WAKE_ALARM);
    const bool held = (sets[word].permitted & bit) != 0;
    for (auto& set : sets) set = {};
    if (held) sets[word].effective = sets[word].permitted = bit;
    return syscall(SYS_capset, &header, sets) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Nothing the starting program left open stays open here.
    close_range(STDERR_FILENO + 1, ~0U, 0);

    long long moment = 0;
    if (argc != 2 || !readSeconds(argv[1], moment)) {
        return fail(badArgument, "Aufruf: nachtwerk-wake SEKUNDEN (der Zeitpunkt des Weckens in Sekunden seit 1970, UTC)");
    }
    const long long now = std::time(nullptr);
    if (moment <= now) return fail(badArgument, "Der Zeitpunkt des Weckens liegt in der Vergangenheit.");
    if (moment > now + yearSeconds) return fail(badArgument, "Der Zeitpunkt des Weckens liegt mehr als ein Jahr voraus.");

    if (!keepWakeAlarmOnly()) return fail(cannotSet, "Die Rechte lassen sich nicht einschr\xC3\xA4nken", std::strerror(errno));
    const int timer = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC);
    if (timer < 0) {
        return fail(cannotSet, "Der Weckzeitgeber l\xC3\xA4sst sich nicht stellen (fehlt das Recht CAP_WAKE_ALARM?)",
                    std::strerror(errno));
    }
    itimerspec expiry{};
    expiry.it_value.tv_sec = static_cast<time_t>(moment);
    if (timerfd_settime(timer, TFD_TIMER_ABSTIME, &expiry, nullptr) != 0) {
        return fail(cannotSet, "Der Weckzeitgeber l\xC3\xA4sst sich nicht stellen", std::strerror(errno));
    }

    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {timer, POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return fail(cannotSet, "Warten auf den Zeitpunkt", std::strerror(errno));
        }
        if (watched[1].revents != 0) return 0;  // the moment has come
        if (watched[0].revents != 0) {
            // Input is read and forgotten; its end (or a closed descriptor) ends the wake.
            char ignored[64];
            const ssize_t got = read(STDIN_FILENO, ignored, sizeof ignored);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return 0;
        }
    }
}
