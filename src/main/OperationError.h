// The error every platform and data operation raises: the text the caller shows or passes on.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// A message as the layer that raised it knows it: the key of the translation tables, the English
// text with its %1… places, and what fills them. Layers below the screens do not translate; the
// screen that shows the message does.
struct MessageText
{
    QString key{};
    QString english{};
    QStringList arguments{};

    // The English text, filled in.
    QString filled() const { return fill(english); }
    // The given wording (a translation of the English) filled with the same arguments, in one
    // pass: a path holding "%2" stays as it is.
    QString fill(const QString &wording) const
    {
        QString filledIn;
        filledIn.reserve(wording.size());
        for (qsizetype i = 0; i < wording.size(); ++i) {
            const QChar next = i + 1 < wording.size() ? wording.at(i + 1) : QChar();
            const int place = next.digitValue();
            if (wording.at(i) == QLatin1Char('%') && place >= 1 && place <= arguments.size()) {
                filledIn += arguments.at(place - 1);
                ++i;
            } else {
                filledIn += wording.at(i);
            }
        }
        return filledIn;
    }
};

class OperationError : public std::runtime_error
{
public:
    explicit OperationError(const QString &message) : OperationError(MessageText{{}, message, {}}) {}
    explicit OperationError(const MessageText &text)
        : std::runtime_error(text.filled().toStdString()), m_text(text), m_message(text.filled())
    {}

    const QString &message() const noexcept { return m_message; }
    // What a screen shows in the user's language; without a key, the message as it stands.
    const MessageText &text() const noexcept { return m_text; }

private:
    MessageText m_text;
    QString m_message;
};
