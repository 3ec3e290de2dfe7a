// Protection of secrets at rest (OAuth tokens) with the operating system's per-user facility.
#include "main/SecretProtector.h"

#ifdef Q_OS_WIN
#include "main/DpapiSecretProtector.h"
#else
#include "main/AppPaths.h"
#include "main/SodiumSecretProtector.h"
#endif

#include <QLatin1StringView>

namespace {

// Markers of every facility the program has used, so a value sealed on another platform is known
// to be protected even where it cannot be opened.
constexpr QLatin1StringView knownMarkers[] = {
    QLatin1StringView("sodium:v1:"),
    QLatin1StringView("dpapi:v1:"),
};

std::unique_ptr<SecretProtector> &installed()
{
    static std::unique_ptr<SecretProtector> instance;
    return instance;
}

} // namespace

QString SecretProtector::protect(const QString &plain)
{
    return marker() + QString::fromLatin1(seal(plain.toUtf8()).toBase64());
}

std::optional<QString> SecretProtector::unprotect(const QString &stored)
{
    if (!isProtectedForm(stored))
        return stored;
    if (!stored.startsWith(marker()))
        return std::nullopt;
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(stored.mid(marker().size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const std::optional<QByteArray> plain = unseal(*decoded);
    if (!plain)
        return std::nullopt;
    return QString::fromUtf8(*plain);
}

bool SecretProtector::isProtectedForm(const QString &stored)
{
    for (const QLatin1StringView marker : knownMarkers) {
        if (stored.startsWith(marker))
            return true;
    }
    return false;
}

SecretProtector &SecretProtector::platform()
{
    std::unique_ptr<SecretProtector> &instance = installed();
    if (!instance) {
#ifdef Q_OS_WIN
        instance = std::make_unique<DpapiSecretProtector>();
#else
        instance = std::make_unique<SodiumSecretProtector>(AppPaths::secretKeyFile());
#endif
    }
    return *instance;
}

void SecretProtector::setPlatform(std::unique_ptr<SecretProtector> protector)
{
    installed() = std::move(protector);
}
