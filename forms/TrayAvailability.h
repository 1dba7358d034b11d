#pragma once

#include <QDBusServiceWatcher>
#include <QObject>
#include <functional>

namespace nachtwerk {

// Whether the desktop has a notification area to hide the main window into,
// as Qt answers it. Asked at start, whenever the StatusNotifierItem watcher
// comes or goes on the session bus, and by the main window when it is about
// to hide or waits minimised for a tray; otherwise the last answer is kept,
// since asking talks to the session bus or the X server.
class TrayAvailability : public QObject {
public:
    explicit TrayAvailability(QObject* parent = nullptr);

    bool available() const { return available_; }
    // Asks Qt again and keeps the answer.
    bool ask();
    // Runs when the answer changed by itself, not after ask().
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    QDBusServiceWatcher watcher_;
    std::function<void()> onChange_;
    bool available_ = true;
};

}  // namespace nachtwerk
