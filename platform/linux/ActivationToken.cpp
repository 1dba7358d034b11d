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
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) return {};
    }
    return value;
}

QString fromEnvironment(const char* name) { return plainToken(qEnvironmentVariable(name)); }

}  // namespace

ActivationToken ActivationToken::fromEnvironment() {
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
        return value.typeId() == QMetaType::QString ? plainToken(value.toString()) : QString();
    };
    return {text(activationTokenKey), text(startupIdKey)};
}

std::optional<std::uint32_t> launchTime(const QString& startupId) {
    const QLatin1String marker("_TIME");
    const qsizetype at = startupId.lastIndexOf(marker);
    if (at < 0) return std::nullopt;
    const QString digits = startupId.mid(at + marker.size());
    if (digits.isEmpty() || digits.size() > 10) return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    const qulonglong time = digits.toULongLong();
    // Time 0 is X11's "current time", which says nothing of the launch.
    if (time == 0 || time > 0xffffffffULL) return std::nullopt;
    return static_cast<std::uint32_t>(time);
}

QByteArray startupRemoveMessage(const QString& startupId) {
    QByteArray quoted;
    for (const char c : startupId.toLatin1()) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "remove: ID=\"" + quoted + '"';
}

}  // namespace nachtwerk
