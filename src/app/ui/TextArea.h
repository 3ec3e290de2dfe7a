// A multi-line text field of a given number of lines, styled like the one-line inputs. Tab leaves
// it, as in every other field, rather than typing a tab into a note.
#pragma once

#include <QPlainTextEdit>

class TextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextArea(int lines = 3, QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
    int lines() const { return m_lines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int m_lines;
};
