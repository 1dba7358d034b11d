#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "ActivationToken.h"
#include "CommandHandOver.h"

namespace nachtwerk {

// One program per user session: the running program owns a well-known name
// on the session bus, and a second start hands its command line over to it
// and ends. The session bus is the user's own, so two users each have their
// program. The session bus is followed: when its daemon goes away and comes
// back, the name and the object are claimed again.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.nachtwerk.nachtwerk")

public:
    static constexpr const char* serviceName = "org.nachtwerk.nachtwerk";
    static constexpr const char* objectPath = "/org/nachtwerk/nachtwerk";

    enum class Start {
        // This is the user's one program: it runs.
        First,
        // Another program of the user runs and has answered the command (or shown its window).
        HandedOver,
        // Another program owns the name but did not answer in time.
        OtherNotAnswering,
        // No program runs, and the command needs none (a status, a stop): nothing was claimed.
        NoneRunning,
    };

    explicit SingleInstance(QObject* parent = nullptr);

    // Owns the name, or hands the command over to the program that owns it
    // (without one: asks it to show its main window). A command that needs
    // no program of its own claims nothing when none runs. Without a session
    // bus the program runs on its own. What the session gave this start to
    // bring a window forward goes with the command.
    Start claim(const QStringList& arguments, const QString& workingDirectory, bool needsProgram,
                const ActivationToken& activation = {});
    // The running program's answer, after Start::HandedOver.
    const HandOverAnswer& answer() const { return answer_; }

    // What a handed-over command does: carries the command line out and calls
    // done with its outcome, at once or later. stillWanted says whether its
    // caller still waits; activation is what the session gave the later
    // start, for the window it brings forward. Set before the event loop runs.
    using Done = std::function<void(const HandOverAnswer&)>;
    using CommandRunner = std::function<void(const QStringList& arguments, const QString& workingDirectory,
                                             const ActivationToken& activation, std::function<bool()> stillWanted,
                                             const Done& done)>;
    void setCommand(CommandRunner command) { command_ = std::move(command); }
    // Called when the session bus is lost (the name is gone, no one can reach
    // the program) and when it is back and the name owned again.
    void setOnBusChange(std::function<void(bool connected)> onChange) { onBusChange_ = std::move(onChange); }
    // The program's own session connection, the one followed; a new one after the bus came back.
    const QDBusConnection& bus() const { return bus_; }

public Q_SLOTS:
    // Shows the main window un-minimised, raised and active.
    Q_SCRIPTABLE void Activate();
    // A later start's command line, carried out here as if this program had
    // been started with it, unless it comes after answerBy (the caller's
    // monotonic clock, in milliseconds). platformData carries the later
    // start's activation token ("activation-token") and startup id
    // ("desktop-startup-id"), as org.freedesktop.Application's does. Answered
    // once the command is through (an arming may wait for the system), so the
    // reply goes out later; the out-parameters only give the answer its shape
    // (i status, s standardOutput, s standardError).
    Q_SCRIPTABLE int Command(const QStringList& arguments, const QString& workingDirectory, qlonglong answerBy,
                             const QVariantMap& platformData, QString& standardOutput, QString& standardError);

private Q_SLOTS:
    // The connection's own word that the bus daemon is gone (not exported on the bus).
    void busDisconnected();

private:
    bool claimOn(QDBusConnection& bus);
    // The running program's Command, with the launcher's token unless activation is null,
    // awaited for at most timeout milliseconds.
    QDBusMessage callCommand(const QStringList& arguments, const QString& workingDirectory, std::int64_t answerBy,
                             const ActivationToken* activation, std::int64_t timeout);
    void watchForDisconnection();
    void followBus();

    QDBusConnection bus_;
    CommandRunner command_;
    std::function<void(bool)> onBusChange_;
    HandOverAnswer answer_;
    QTimer busWatch_;
    bool owned_ = false;
    bool lost_ = false;
};

}  // namespace nachtwerk
