#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "Commands.h"

namespace nachtwerk {

// One program per user session: the running program owns a well-known name
// on the session bus, and a second start hands over to it and ends. The
// session bus is the user's own, so two users each have their program.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.nachtwerk.nachtwerk")

public:
    static constexpr const char* serviceName = "org.nachtwerk.nachtwerk";
    static constexpr const char* objectPath = "/org/nachtwerk/nachtwerk";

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

    // What Command does: carries a later start's command line out and calls
    // done with its outcome, at once or later.
    using CommandRunner = std::function<void(const QStringList& arguments, const QString& workingDirectory,
                                             const CommandDone& done)>;
    void setCommand(CommandRunner command) { command_ = std::move(command); }

public Q_SLOTS:
    // Shows the main window un-minimised, raised and active.
    Q_SCRIPTABLE void Activate();
    // A later start's command line, carried out here as if this program had
    // been started with it. Answered once the command is through (an arming
    // may wait for the system), so the reply goes out later; the out-parameters
    // only give the answer its shape (i status, s standardOutput, s standardError).
    Q_SCRIPTABLE int Command(const QStringList& arguments, const QString& workingDirectory, QString& standardOutput,
                             QString& standardError);

private:
    std::function<void()> activate_;
    CommandRunner command_;
};

}  // namespace nachtwerk
