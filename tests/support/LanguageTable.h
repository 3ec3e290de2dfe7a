// A translation table as the program carries it, read straight from its resource, so a test can
// compare what a screen or a store shows with the table's own text.
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

inline QJsonObject languageTable(const QString &language)
{
    QFile file(QStringLiteral(":/locales/%1.json").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
