// A framed panel with an optional header (title and action) that may be clicked as a whole.
#include "app/ui/Card.h"

#include "app/ui/WidgetStyles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

Card::Card(QWidget *parent) : Card(QString(), parent) {}

Card *Card::figure(QLabel *caption, QLabel *value)
{
    auto *card = new Card;
    auto *layout = new QVBoxLayout(card->body());
    layout->addWidget(caption);
    layout->addWidget(value);
    return card;
}

Card::Card(const QString &title, QWidget *parent)
    : QFrame(parent),
      m_header(new QFrame(this)),
      m_headerLayout(new QHBoxLayout(m_header)),
      m_title(new QLabel(title, m_header)),
      m_body(new QFrame(this))
{
    m_header->setObjectName(QStringLiteral("cardHeader"));
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_body->setObjectName(QStringLiteral("cardBody"));

    // Spacing and padding come from the style sheet so that they follow the base font size.
    m_headerLayout->setContentsMargins(0, 0, 0, 0);
    m_headerLayout->addWidget(m_title, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body, 1);

    setProperty("clickable", false);
    updateHeader();
}

QString Card::title() const
{
    return m_title->text();
}

void Card::setTitle(const QString &title)
{
    m_title->setText(title);
    updateHeader();
}

void Card::setAction(QWidget *action)
{
    if (action == m_action)
        return;
    delete m_action;
    m_action = action;
    if (m_action)
        m_headerLayout->addWidget(m_action, 0, Qt::AlignVCenter);
    updateHeader();
}

bool Card::hasHeader() const
{
    return !m_title->text().isEmpty() || m_action;
}

void Card::setClickable(bool clickable)
{
    if (clickable == m_clickable)
        return;
    m_clickable = clickable;
    m_pressed = false;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    setProperty("clickable", clickable);
    WidgetStyles::repolish(this);
}

void Card::mousePressEvent(QMouseEvent *event)
{
    if (m_clickable && event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void Card::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_clickable && event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // Like a button: pressing and then dragging off the card cancels the click.
        if (rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void Card::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Only the card's own keys: Enter on a button inside it reaches here too when the button
    // leaves it, and must not open what the card opens.
    if (m_clickable && hasFocus() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

void Card::updateHeader()
{
    const bool header = hasHeader();
    m_title->setVisible(!m_title->text().isEmpty());
    m_header->setVisible(header);
    if (m_body->property("padded").toBool() != header) {
        m_body->setProperty("padded", header);
        WidgetStyles::repolish(m_body);
    }
}
