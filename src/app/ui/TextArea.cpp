// A multi-line text field of a given number of lines.
#include "app/ui/TextArea.h"

TextArea::TextArea(int lines, QWidget *parent) : QPlainTextEdit(parent), m_lines(lines)
{
    setObjectName(QStringLiteral("textArea"));
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TextArea::sizeHint() const
{
    // Lines of the current font plus the frame and the document's margins, so the field grows with
    // the font size chosen in the settings.
    const QMargins margins = contentsMargins();
    const int height = fontMetrics().lineSpacing() * m_lines + int(2 * document()->documentMargin()) +
                       margins.top() + margins.bottom();
    return {QPlainTextEdit::sizeHint().width(), height};
}

QSize TextArea::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), sizeHint().height()};
}
