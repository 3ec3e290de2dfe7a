// The top of every screen: title, line and actions.
#include "app/ui/ViewHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Lays out a title over a subtitle, with a row of action widgets beside them. The texts take all
// the spare width, which keeps the actions at the right edge, and the fixed height policy stops
// the header from growing in a tall screen. The labels start without a parent and are adopted
// through the layout.
ViewHeader::ViewHeader(QWidget *parent) : QWidget(parent), m_title(new QLabel), m_subtitle(new QLabel)
{
    m_title->setObjectName(QStringLiteral("viewTitle"));
    m_subtitle->setObjectName(QStringLiteral("viewSubtitle"));
    m_subtitle->setWordWrap(true);
    m_title->setIndent(0);
    m_subtitle->setIndent(0);
    m_subtitle->setOpenExternalLinks(false);
    m_subtitle->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_actions = new QHBoxLayout;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(texts, 1);
    layout->addLayout(m_actions);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ViewHeader::setTitle(const QString &title)
{
    m_title->setText(title);
}

void ViewHeader::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    // An empty subtitle is hidden, so its line and top margin take no room.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString ViewHeader::title() const
{
    return m_title->text();
}

QString ViewHeader::subtitle() const
{
    return m_subtitle->text();
}

void ViewHeader::addAction(QWidget *action)
{
    m_actions->addWidget(action, 0, Qt::AlignVCenter);
}
