#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace nachtwerk {

// Keeps the C library's local zone in step with the system's, without a look
// at /etc/localtime for every local time: with TZ unset, glibc looks at the
// file (a stat) each time mktime or tzset runs. Where TZ is not set, the
// program names the system's zone file in it, which glibc reads once, and
// reads it anew when /etc tells that the file was replaced or written, as a
// change of zone does. A TZ set by the user is left as it is.
class LocalZoneFollower {
public:
    LocalZoneFollower();
    ~LocalZoneFollower();
    LocalZoneFollower(const LocalZoneFollower&) = delete;
    LocalZoneFollower& operator=(const LocalZoneFollower&) = delete;

    // Called after the zone was read anew.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void changeNoticed();

    int watchFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onChange_;
};

}  // namespace nachtwerk
