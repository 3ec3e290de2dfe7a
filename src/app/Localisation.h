// The texts of the interface in English, Gujarati and Hindi, looked up by key. Widgets bind their
// labels to keys and are relabelled at once when the language changes.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

struct LanguageOption
{
    QString code;
    QString name;
};

class Localisation : public QObject
{
    Q_OBJECT

public:
    // The one table set of the process, in English until a language is chosen.
    static Localisation &instance();

    static QList<LanguageOption> languages();

    QString language() const { return m_language; }
    void setLanguage(const QString &code);

    // The text of the current language; else the English text; else the fallback; else the key.
    QString text(const QString &key, const QString &fallback = {}) const;
    // How many keys a language's table holds (0 for a language without table).
    int keyCount(const QString &code) const;
    QStringList keys(const QString &code) const; // sorted

    // Sets the target's text property now and again on every change of language, for as long as
    // the target lives.
    void bind(QObject *target, const char *property, const QString &key, const QString &fallback = {});

Q_SIGNALS:
    void languageChanged(const QString &code);

private:
    Localisation();
    const QHash<QString, QString> *table(const QString &code) const;

    QHash<QString, QHash<QString, QString>> m_tables;
    QHash<QString, QStringList> m_keys;
    QString m_language = QStringLiteral("en");
};

// Shorthand for Localisation::instance().text(key, fallback).
QString t(const QString &key, const QString &fallback = {});

struct MessageText;
// A message raised below the screens, in the current language.
QString t(const MessageText &message);
