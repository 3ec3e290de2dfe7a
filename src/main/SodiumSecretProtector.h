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

protected:
    QString marker() const override;
    QByteArray seal(const QByteArray &plain) override;
    std::optional<QByteArray> unseal(const QByteArray &sealed) override;

private:
    std::optional<QByteArray> readKey() const;
    QByteArray readOrCreateKey();

    QString m_keyFilePath;
};
