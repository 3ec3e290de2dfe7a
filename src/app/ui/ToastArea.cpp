// Short notices at the top right of the window, above everything.
#include "app/ui/ToastArea.h"

#include "app/ui/ThemeManager.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

ToastArea::ToastArea(QWidget *window) : QWidget(window), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("toastArea"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    window->installEventFilter(this);
    hide();
}

bool ToastArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // Overlays opened later (modal dialogs) are siblings; the notices stay on top of them.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible())
        QTimer::singleShot(0, this, [this] { raise(); });
    if (watched != parentWidget() && event->type() == QEvent::MouseButtonRelease) {
        auto *toast = static_cast<QWidget *>(watched);
        m_layout->removeWidget(toast);
        toast->deleteLater();
        if (m_layout->count() == 0)
            hide();
        else
            place();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ToastArea::place()
{
    const Theme &theme = ThemeManager::instance().theme();
    adjustSize();
    const int margin = theme.px(1);
    move(parentWidget()->width() - width() - margin, margin);
    raise();
}

void ToastArea::show(Notifier::Kind kind, const QString &message, int milliseconds)
{
    const Theme &theme = ThemeManager::instance().theme();
    auto *toast = new QFrame(this);
    toast->setObjectName(QStringLiteral("toast"));
    const QString kindName = kind == Notifier::Kind::Success ? QStringLiteral("success")
                             : kind == Notifier::Kind::Error ? QStringLiteral("error")
                                                             : QStringLiteral("info");
    toast->setProperty("kind", kindName);
    toast->setAttribute(Qt::WA_StyledBackground);
    toast->setCursor(Qt::PointingHandCursor);
    toast->setToolTip(QStringLiteral("Click to dismiss"));
    // A coloured mark beside the text says at a glance whether it went well.
    auto *mark = new QFrame(toast);
    mark->setObjectName(QStringLiteral("toastMark"));
    mark->setProperty("kind", kindName);
    mark->setFixedWidth(theme.px(0.25));
    auto *layout = new QHBoxLayout(toast);
    layout->setContentsMargins(theme.px(0.5), theme.px(0.5), theme.px(0.875), theme.px(0.5));
    layout->setSpacing(theme.px(0.625));
    auto *label = new QLabel(message, toast);
    label->setWordWrap(true);
    label->setMaximumWidth(theme.px(22));
    label->setMinimumWidth(theme.px(12));
    label->setAccessibleName(message);
    layout->addWidget(mark);
    layout->addWidget(label, 1);
    toast->installEventFilter(this);
    m_layout->addWidget(toast);

    const int duration = milliseconds > 0                  ? milliseconds
                         : kind == Notifier::Kind::Success ? successMilliseconds
                                                           : otherMilliseconds;
    QTimer::singleShot(duration, toast, [this, toast] {
        m_layout->removeWidget(toast);
        toast->deleteLater();
        if (m_layout->count() == 0)
            hide();
        else
            place();
    });
    QWidget::show();
    place();
}

QStringList ToastArea::visibleMessages() const
{
    QStringList messages;
    for (int index = 0; index < m_layout->count(); ++index) {
        if (auto *toast = m_layout->itemAt(index)->widget()) {
            if (auto *label = toast->findChild<QLabel *>())
                messages.append(label->text());
        }
    }
    return messages;
}
