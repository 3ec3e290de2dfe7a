// Secret protection on Windows: the current user's data protection (DPAPI).
#pragma once

#include "main/SecretProtector.h"

class DpapiSecretProtector : public SecretProtector
{
protected:
    QString marker() const override;
    QByteArray seal(const QByteArray &plain) override;
    std::optional<QByteArray> unseal(const QByteArray &sealed) override;
};
