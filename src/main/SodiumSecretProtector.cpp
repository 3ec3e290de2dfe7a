// Secret protection with libsodium's secretbox and a per-user key file (mode 0600).
#include "main/SodiumSecretProtector.h"

#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw OperationError(QStringLiteral("the cryptography library could not start"));
}

QString refusedKeyMessage(const QString &path)
{
    return QStringLiteral("The key file %1, which protects the Google sign-in, can be opened by other users of this "
                          "computer, so it is not used. Make a new key only if you agree to sign in to Google again.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

SodiumSecretProtector::SodiumSecretProtector(QString keyFilePath) : m_keyFilePath(std::move(keyFilePath)) {}

QString SodiumSecretProtector::marker() const
{
    return QStringLiteral("sodium:v1:");
}

std::optional<QByteArray> SodiumSecretProtector::readKey() const
{
    QFile file(m_keyFilePath);
    const bool opened = file.open(QIODevice::ReadOnly);
    // Whoever could read the key can open every secret sealed with it, and whoever could change it
    // could have the next sign-in sealed under a key they know; so such a file is refused, and it
    // stays as it is for the user to decide. The mode is taken from the open file where there is
    // one, so it belongs to the bytes read.
    struct stat status
    {};
    const int examined =
        opened ? ::fstat(file.handle(), &status) : ::stat(QFile::encodeName(m_keyFilePath).constData(), &status);
    if (examined == 0 && (status.st_mode & 077) != 0)
        throw OperationError(refusedKeyMessage(m_keyFilePath));
    if (!opened)
        return std::nullopt;
    const QByteArray key = file.readAll();
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

QByteArray SodiumSecretProtector::readOrCreateKey()
{
    if (const std::optional<QByteArray> key = readKey())
        return *key;
    if (QFileInfo::exists(m_keyFilePath))
        throw OperationError(QStringLiteral("the key file is damaged: %1").arg(m_keyFilePath));
    return createKey();
}

QByteArray SodiumSecretProtector::createKey()
{
    const QString directory = QFileInfo(m_keyFilePath).absolutePath();
    if (!QDir().mkpath(directory))
        throw OperationError(QStringLiteral("unable to create directory %1").arg(directory));
    ::chmod(QFile::encodeName(directory).constData(), 0700);

    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    // Created with its final mode in one step, so the key is never readable by others.
    const int descriptor =
        ::open(QFile::encodeName(m_keyFilePath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (const std::optional<QByteArray> raced = readKey())
            return *raced;
        throw OperationError(QStringLiteral("unable to create the key file %1").arg(m_keyFilePath));
    }
    const ssize_t written = ::write(descriptor, key.constData(), size_t(key.size()));
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (written != key.size() || !synced) {
        QFile::remove(m_keyFilePath);
        throw OperationError(QStringLiteral("unable to write the key file %1").arg(m_keyFilePath));
    }
    return key;
}

void SodiumSecretProtector::recreateKey()
{
    ensureSodium();
    const QFileInfo current(m_keyFilePath);
    if (current.exists() || current.isSymLink()) {
        // Kept, never deleted: the old key still opens what it sealed, should the user want that back.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const QString base = m_keyFilePath + QStringLiteral(".refused-") + stamp;
        QString aside = base;
        for (int count = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++count)
            aside = base + QLatin1Char('-') + QString::number(count);
        if (!QFile::rename(m_keyFilePath, aside))
            throw OperationError(QStringLiteral("unable to move the key file %1 aside").arg(m_keyFilePath));
        // It can still open the secrets sealed with it, so from now on only its owner may read it.
        if (!current.isSymLink())
            ::chmod(QFile::encodeName(aside).constData(), 0600);
        qCInfo(lcHost) << "The old key file was set aside as" << aside;
    }
    createKey();
}

QByteArray SodiumSecretProtector::seal(const QByteArray &plain)
{
    ensureSodium();
    const QByteArray key = readOrCreateKey();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()), (unsigned long long)plain.size(),
                          nonce, reinterpret_cast<const unsigned char *>(key.constData()));
    return sealed;
}

std::optional<QByteArray> SodiumSecretProtector::unseal(const QByteArray &sealed)
{
    ensureSodium();
    if (sealed.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const std::optional<QByteArray> key = readKey();
    if (!key)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    const qsizetype cipherSize = sealed.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(cipherSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   (unsigned long long)cipherSize, nonce,
                                   reinterpret_cast<const unsigned char *>(key->constData()))
        != 0) {
        return std::nullopt;
    }
    return plain;
}
