// The texts of the interface in English, Gujarati and Hindi, looked up by key.
#include "app/Localisation.h"

#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

// Loads a key-to-text table per language from the program's resources once, then answers lookups
// from memory. text() falls back step by step when a language lacks a key, and bind() ties a
// widget's property to a key by running that lookup again whenever setLanguage() announces a
// change.
Localisation &Localisation::instance()
{
    static Localisation localisation;
    return localisation;
}

Localisation::Localisation()
{
    for (const LanguageOption &language : languages()) {
        QFile file(QStringLiteral(":/locales/%1.json").arg(language.code));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcHost) << "No texts for language" << language.code;
            // A language whose file cannot be read gets no table; the others still load, and
            // text() uses English in its place.
            continue;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            qCWarning(lcHost) << "Unreadable texts for language" << language.code << error.errorString();
            continue;
        }
        QHash<QString, QString> &table = m_tables[language.code];
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isString())
                table.insert(it.key(), it.value().toString());
        }
        m_keys.insert(language.code, object.keys());
    }
}

QList<LanguageOption> Localisation::languages()
{
    return {
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("gu"), QStringLiteral("ગુજરાતી")},
        {QStringLiteral("hi"), QStringLiteral("हिन्दी")},
    };
}

void Localisation::setLanguage(const QString &code)
{
    if (m_language == code)
        return;
    // Stored before the signal, because bound properties look up their text while it is being
    // emitted.
    m_language = code;
    Q_EMIT languageChanged(code);
}

const QHash<QString, QString> *Localisation::table(const QString &code) const
{
    const auto found = m_tables.constFind(code);
    // The pointer leads into m_tables, which is filled only in the constructor, so it stays valid
    // for later lookups.
    return found == m_tables.constEnd() ? nullptr : &found.value();
}

QString Localisation::text(const QString &key, const QString &fallback) const
{
    const QHash<QString, QString> *english = table(QStringLiteral("en"));
    const QHash<QString, QString> *current = table(m_language);
    if (!current)
        current = english;
    if (current) {
        const QString found = current->value(key);
        // An empty translation counts as missing: a key with "" in Gujarati shows its English
        // text.
        if (!found.isEmpty())
            return found;
    }
    if (english) {
        const QString found = english->value(key);
        if (!found.isEmpty())
            return found;
    }
    return fallback.isEmpty() ? key : fallback;
}

int Localisation::keyCount(const QString &code) const
{
    const QHash<QString, QString> *found = table(code);
    return found ? int(found->size()) : 0;
}

QStringList Localisation::keys(const QString &code) const
{
    return m_keys.value(code);
}

void Localisation::bind(QObject *target, const char *property, const QString &key, const QString &fallback)
{
    target->setProperty(property, text(key, fallback));
    // The target as context ends the connection when it is destroyed. Only the pointer to the
    // property name is captured, so the name must live as long, as a string literal does.
    connect(this, &Localisation::languageChanged, target,
            [this, target, property, key, fallback] { target->setProperty(property, text(key, fallback)); });
}

QString t(const QString &key, const QString &fallback)
{
    return Localisation::instance().text(key, fallback);
}

QString t(const MessageText &message)
{
    // The translated pattern is looked up first and then filled; a message without a key has
    // nothing to look up.
    return message.key.isEmpty() ? message.filled() : message.fill(t(message.key, message.english));
}
