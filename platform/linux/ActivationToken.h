#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace nachtwerk {

// What the session gave a start so that the window it opens may come to the
// front: the launcher's xdg-activation token on Wayland, its startup
// notification id under X11. A second start hands them to the running
// program, which uses them as it brings its window forward. Both are the
// session's words, taken only as data: a value that is no plain token
// (empty, too long, blanks or control characters) is left out.
struct ActivationToken {
    QString xdgActivationToken;
    QString startupId;

    // XDG_ACTIVATION_TOKEN and DESKTOP_STARTUP_ID; read before Qt's platform
    // takes the startup id for itself.
    static ActivationToken fromEnvironment();
    // As handed over on the session bus, under the keys of
    // org.freedesktop.Application's platform data.
    QVariantMap platformData() const;
    static ActivationToken fromPlatformData(const QVariantMap& data);
};

// The startup notification's message that ends the launch, the id quoted.
QByteArray startupRemoveMessage(const QString& startupId);

}  // namespace nachtwerk
