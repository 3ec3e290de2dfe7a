// Secret protection on Windows: the current user's data protection (DPAPI).
#include "main/DpapiSecretProtector.h"

#include "main/OperationError.h"

#include <dpapi.h>
#include <windows.h>

namespace {

// Encrypts and decrypts byte arrays with DPAPI, forbidding any prompt: blobOf lends the input to
// the call without copying, so the array must outlive it, and takeBlob takes over the output.
DATA_BLOB blobOf(const QByteArray &bytes)
{
    DATA_BLOB blob;
    blob.pbData = reinterpret_cast<BYTE *>(const_cast<char *>(bytes.constData()));
    blob.cbData = DWORD(bytes.size());
    return blob;
}

QByteArray takeBlob(DATA_BLOB &blob)
{
    QByteArray bytes(reinterpret_cast<const char *>(blob.pbData), qsizetype(blob.cbData));
    // The copy above must come first. Wiping before LocalFree keeps decrypted bytes out of the
    // freed heap block.
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

} // namespace

QString DpapiSecretProtector::marker() const
{
    return QStringLiteral("dpapi:v1:");
}

QByteArray DpapiSecretProtector::seal(const QByteArray &plain)
{
    DATA_BLOB input = blobOf(plain);
    DATA_BLOB output{};
    if (!CryptProtectData(&input, L"Stonewick Manager", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        throw OperationError(QStringLiteral("the secret could not be protected (error %1)").arg(GetLastError()));
    return takeBlob(output);
}

std::optional<QByteArray> DpapiSecretProtector::unseal(const QByteArray &sealed)
{
    DATA_BLOB input = blobOf(sealed);
    DATA_BLOB output{};
    // Unlike seal, failure here yields an empty optional instead of an exception, so the caller
    // decides what unreadable data means.
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return std::nullopt;
    return takeBlob(output);
}
