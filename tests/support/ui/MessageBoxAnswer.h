// Answers the message boxes a screen opens while a test drives it: each box's text is kept and the
// box is answered like a user would, with yes (the accepting button) or no (Escape).
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class MessageBoxAnswer : public QObject
{
public:
    enum Answer { Yes, No };

    explicit MessageBoxAnswer(Answer answer = Yes) : m_answer(answer)
    {
        // A box runs its own event loop, in which this timer keeps firing.
        connect(&m_poll, &QTimer::timeout, this, &MessageBoxAnswer::answerOpenBox);
        m_poll.start(5);
    }

    void setAnswer(Answer answer) { m_answer = answer; }
    // Answers with the button of this text instead, where a box offers more than yes and no.
    void setButton(const QString &text) { m_button = text; }
    QStringList texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

private:
    void answerOpenBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        m_texts.append(box->text());
        for (QAbstractButton *button : box->buttons()) {
            if (!m_button.isEmpty()) {
                if (button->text() == m_button) {
                    button->click();
                    return;
                }
                continue;
            }
            const QMessageBox::ButtonRole role = box->buttonRole(button);
            if (m_answer == Yes && (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole)) {
                button->click();
                return;
            }
        }
        box->reject();
    }

    Answer m_answer;
    QString m_button;
    QTimer m_poll;
    QStringList m_texts;
};
