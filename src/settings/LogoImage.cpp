// The shop's logo as a data address.
#include "settings/LogoImage.h"

#include "main/LogCategories.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

LogoImage LogoImage::fromFile(const QString &path)
{
    LogoImage logo;
    const QFileInfo info(path);
    if (!info.isFile())
        return logo;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    if (!type.name().startsWith(QLatin1String("image/"))) {
        logo.outcome = Outcome::NotAnImage;
        return logo;
    }
    if (info.size() > maximumBytes) {
        logo.outcome = Outcome::TooLarge;
        return logo;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStores) << "The chosen logo could not be opened:" << file.errorString();
        return logo;
    }
    // Read at most one byte past the limit: a file that grew since it was measured is still refused.
    const QByteArray bytes = file.read(maximumBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcStores) << "The chosen logo could not be read:" << file.errorString();
        return logo;
    }
    if (bytes.size() > maximumBytes) {
        logo.outcome = Outcome::TooLarge;
        return logo;
    }
    logo.outcome = Outcome::Accepted;
    logo.dataAddress = QStringLiteral("data:%1;base64,%2").arg(type.name(), QString::fromLatin1(bytes.toBase64()));
    return logo;
}
