// A notifier that keeps every toast a store shows, for tests to assert on.
#pragma once

#include "app/Notifier.h"

#include <QList>
#include <QPair>
#include <QStringList>

// Appends each message with its kind to one list, so the order of arrival holds across kinds and a
// repeated message appears twice. errors() and successes() filter that list through messagesOf(),
// all() ignores the kind, and clear() lets a test start counting afresh between steps.
class RecordingNotifier : public Notifier
{
public:
    void notify(Kind kind, const QString &message) override { m_messages.append({kind, message}); }

    QStringList errors() const { return messagesOf(Kind::Error); }
    QStringList successes() const { return messagesOf(Kind::Success); }
    QStringList all() const
    {
        QStringList messages;
        for (const auto &[kind, message] : m_messages)
            messages.append(message);
        return messages;
    }
    void clear() { m_messages.clear(); }

private:
    QStringList messagesOf(Kind wanted) const
    {
        QStringList messages;
        for (const auto &[kind, message] : m_messages) {
            if (kind == wanted)
                messages.append(message);
        }
        return messages;
    }

    QList<QPair<Kind, QString>> m_messages;
};
