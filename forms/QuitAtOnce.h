#pragma once

#include <QObject>
#include <functional>

namespace nachtwerk {

// Every request to quit that reaches the application (the session's end,
// the desktop's own quit) ends the program at once. Qt's own handling first
// asks every window to close and gives up when one refuses, as the warning
// window does while it counts.
class QuitAtOnce : public QObject {
public:
    // quit ends the program; it is called instead of Qt's handling.
    explicit QuitAtOnce(std::function<void()> quit, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> quit_;
};

}  // namespace nachtwerk
