/*
 * Reads a start's two tokens from the environment or from a key-value map, and writes them into
 * such a map. Both ways in pass through plainToken, so an unusable value becomes an empty string,
 * which platformData then leaves out.
 */
#include "ActivationToken.h"

#include <QVariant>

namespace nachtwerk {

namespace {

const QString activationTokenKey = QStringLiteral("activation-token");
const QString startupIdKey = QStringLiteral("desktop-startup-id");
// The shells' tokens are some dozens of characters.
constexpr int longestToken = 512;

QString plainToken(const QString& value) {
    if (value.size() > longestToken) return {};
    for (const QChar c : value) {
        // Keeps 0x21 to 0x7e; one character outside that range discards the whole value, not just
        // itself.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) return {};
    }
    return value;
}

QString fromEnvironment(const char* name) { return plainToken(qEnvironmentVariable(name)); }

}  // namespace

ActivationToken ActivationToken::fromEnvironment() {
    // The member function hides the free one of the same name, so the calls are qualified.
    return {nachtwerk::fromEnvironment("XDG_ACTIVATION_TOKEN"), nachtwerk::fromEnvironment("DESKTOP_STARTUP_ID")};
}

QVariantMap ActivationToken::platformData() const {
    QVariantMap data;
    if (!xdgActivationToken.isEmpty()) data.insert(activationTokenKey, xdgActivationToken);
    if (!startupId.isEmpty()) data.insert(startupIdKey, startupId);
    return data;
}

ActivationToken ActivationToken::fromPlatformData(const QVariantMap& data) {
    const auto text = [&data](const QString& key) {
        const QVariant value = data.value(key);
        // A value of another type, such as a number, is not converted to text.
        return value.typeId() == QMetaType::QString ? plainToken(value.toString()) : QString();
    };
    return {text(activationTokenKey), text(startupIdKey)};
}

QByteArray startupRemoveMessage(const QString& startupId) {
    QByteArray quoted;
    for (const char c : startupId.toLatin1()) {
        // The id a"b goes out as a\"b, so its quote does not end the quoted value.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "remove: ID=\"" + quoted + '"';
}

}  // namespace nachtwerk
