// Protection of secrets at rest (OAuth tokens) with the operating system's per-user facility.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class SecretProtector
{
public:
    virtual ~SecretProtector() = default;

    // The stored form of a secret: a marker naming the facility, then the sealed bytes in base64.
    // Throws OperationError when the secret cannot be sealed, and when the facility refuses its
    // key (a key file other users can open).
    QString protect(const QString &plain);
    // The plain secret. A value without a protection marker was stored before protection existed
    // and comes back as it is; a protected value that cannot be opened here (another machine's,
    // another user's, a lost key) gives none. Throws OperationError when the facility refuses its
    // key, which is not the same as a value that cannot be opened: the user has to decide.
    std::optional<QString> unprotect(const QString &stored);

    // With the user's consent only: replaces a refused key with a fresh one, keeping the old one
    // aside. What was sealed before may then no longer open, so the user signs in again.
    // Facilities that keep their keys themselves (Windows) have nothing to replace.
    virtual void recreateKey() {}

    static bool isProtectedForm(const QString &stored);

    // The protector of this platform, made on first use; tests may install their own.
    static SecretProtector &platform();
    static void setPlatform(std::unique_ptr<SecretProtector> protector);

protected:
    virtual QString marker() const = 0;
    virtual QByteArray seal(const QByteArray &plain) = 0;
    virtual std::optional<QByteArray> unseal(const QByteArray &sealed) = 0;
};
