// Marks the widget that took the focus from the keyboard, for the style sheet's focus rings.
#include "app/ui/FocusRing.h"

#include "app/ui/WidgetStyles.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

void FocusRing::watch()
{
    static QPointer<FocusRing> watcher;
    if (watcher || !qApp)
        return;
    watcher = new FocusRing(qApp);
    qApp->installEventFilter(watcher);
}

bool FocusRing::isRinged(const QWidget *widget)
{
    return widget && widget->property(property).toBool();
}

void FocusRing::mark(QWidget *widget, bool ringed)
{
    if (isRinged(widget) == ringed)
        return;
    widget->setProperty(property, ringed);
    WidgetStyles::repolish(widget);
    widget->update();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->isWindow())
        return false;
    const auto *focus = static_cast<QFocusEvent *>(event);
    if (event->type() == QEvent::FocusOut) {
        // A popup (a list opened from a box) leaves the box focused underneath.
        if (focus->reason() != Qt::PopupFocusReason)
            mark(widget, false);
        return false;
    }
    switch (focus->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: m_fromKeyboard = true; break;
    case Qt::MouseFocusReason: m_fromKeyboard = false; break;
    default: break;
    }
    mark(widget, m_fromKeyboard);
    return false;
}
