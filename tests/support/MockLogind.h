#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "PrivateSystemBus.h"

namespace nachtwerk::testing {

// python3-dbusmock's logind template on a private bus: it takes the name
// org.freedesktop.login1 there and logs every call it receives. Refuses to
// start (throws std::runtime_error) unless the bus is the one that
// DBUS_SYSTEM_BUS_ADDRESS names, so a real logind is never spoken to.
class MockLogind {
public:
    // The parameters go to the template, such as {"CanHibernate": "na"}.
    explicit MockLogind(const PrivateSystemBus& bus, const QVariantMap& parameters = {});
    ~MockLogind();
    MockLogind(const MockLogind&) = delete;
    MockLogind& operator=(const MockLogind&) = delete;

    // The logind calls received so far, each as "Member(arguments)", such as
    // "PowerOff(false)"; the mock's own queries are left out.
    QStringList calls() const;
    // Runs the event loop until at least count calls arrived or the timeout passed.
    bool waitForCalls(int count, int timeoutMs = 5000) const;

    // From now on the member answers with an org.freedesktop.DBus.Error.AccessDenied error.
    void failWith(const QString& member);
    // From now on the member answers with the given D-Bus error and message.
    void failWith(const QString& member, const QString& errorName, const QString& message);
    // Replaces a manager method: Python code that may set `ret` from `args`.
    void replaceMethod(const QString& member, const QString& inSignature, const QString& outSignature,
                       const QString& code);
    // The mock stops answering anything (SIGSTOP), as a hung logind would.
    void freeze();

private:
    const PrivateSystemBus& bus_;
    QProcess mock_;
};

}  // namespace nachtwerk::testing
