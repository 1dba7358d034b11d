#pragma once

#include <QObject>
#include <functional>

namespace nachtwerk {

// One program per user session: the running program owns a well-known name
// on the session bus, and a second start hands over to it and ends. The
// session bus is the user's own, so two users each have their program.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.nachtwerk.Nachtwerk")

public:
    static constexpr const char* serviceName = "org.nachtwerk.Nachtwerk";
    static constexpr const char* objectPath = "/org/nachtwerk/Nachtwerk";

    enum class Start {
        // This is the user's one program: it runs.
        First,
        // Another program of the user runs and has shown its main window.
        HandedOver,
        // Another program owns the name but did not answer.
        OtherNotAnswering,
    };

    explicit SingleInstance(QObject* parent = nullptr);

    // Owns the name, or hands over to the program that owns it. Without a
    // session bus the program runs on its own, as before.
    Start claim();

    // What Activate does; set before the event loop runs, since calls are
    // answered only from there.
    void setActivate(std::function<void()> activate) { activate_ = std::move(activate); }

public Q_SLOTS:
    // Shows the main window un-minimised, raised and active.
    Q_SCRIPTABLE void Activate();

private:
    std::function<void()> activate_;
};

}  // namespace nachtwerk
