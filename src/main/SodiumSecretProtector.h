// Secret protection where the platform has none of its own: libsodium's secretbox with a random
// per-user key in a file only the user can read, kept outside the application data directory so
// that a copied database does not carry the key with it.
#pragma once

#include "main/SecretProtector.h"

class SodiumSecretProtector : public SecretProtector
{
public:
    explicit SodiumSecretProtector(QString keyFilePath);

    QString keyFilePath() const { return m_keyFilePath; }

    // Moves the key file aside as "<name>.refused-<yyyyMMdd-HHmmss>" (never deleting it) and
    // creates a fresh key. Secrets sealed before can then no longer be opened, which callers take
    // as "sign in again"; so this is only done when the user has agreed to it.
    void recreateKey() override;

protected:
    QString marker() const override;
    QByteArray seal(const QByteArray &plain) override;
    std::optional<QByteArray> unseal(const QByteArray &sealed) override;

private:
    // Both raise OperationError when the key file can be read or changed by other users.
    std::optional<QByteArray> readKey() const;
    QByteArray readOrCreateKey();
    QByteArray createKey();

    QString m_keyFilePath;
};
