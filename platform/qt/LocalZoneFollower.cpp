/*
 * Puts the system's zone file into TZ and watches its folder with inotify through the Qt event
 * loop. A change there makes the C library read the zone again and then calls the callback. TZ
 * belongs to the whole process, so this reaches all code that asks for local time.
 */
#include "LocalZoneFollower.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace nachtwerk {

namespace {

constexpr const char* zoneFolder = "/etc";
constexpr const char* zoneFileName = "localtime";
constexpr const char* systemZone = ":/etc/localtime";

}  // namespace

LocalZoneFollower::LocalZoneFollower() {
    if (std::getenv("TZ") != nullptr) return;
    setenv("TZ", systemZone, 1);
    tzset();
    watchFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd_ < 0) return;
    // The folder, since a change of zone replaces the link itself.
    if (inotify_add_watch(watchFd_, zoneFolder, IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) < 0) {
        // Back to -1, or the destructor would close the descriptor a second time.
        close(watchFd_);
        watchFd_ = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(watchFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { changeNoticed(); });
}

LocalZoneFollower::~LocalZoneFollower() {
    // The notifier goes first, since it must not watch a closed descriptor.
    notifier_.reset();
    if (watchFd_ >= 0) close(watchFd_);
}

void LocalZoneFollower::changeNoticed() {
    alignas(inotify_event) char buffer[4096];
    bool zoneChanged = false;
    for (;;) {
        const ssize_t length = read(watchFd_, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len > 0 && std::strcmp(event->name, zoneFileName) == 0) zoneChanged = true;
            // The name's length includes its padding: "localtime" takes 16 bytes after the 16 of
            // the header, so the next event starts 32 further on.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (!zoneChanged) return;
    // glibc reads the file again only when TZ names something else in between.
    setenv("TZ", "UTC0", 1);
    // Has to run between the two setenv calls, for it is what makes glibc take up the other value.
    tzset();
    setenv("TZ", systemZone, 1);
    tzset();
    if (onChange_) onChange_();
}

}  // namespace nachtwerk
