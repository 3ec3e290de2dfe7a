// Short notices at the top right of the window, above everything.
#include "app/ui/ToastArea.h"

#include "app/Localisation.h"
#include "app/ui/ThemeManager.h"

#include <QEvent>

#include <algorithm>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

// Stacks short notices over the window and takes each one away on a timeout or a click. show() and
// announce() both hand over to addToast(), which builds the frame, starts its timer and has
// place() size the area and move it to the right. The layout is the record of which notices are
// up: both ways out remove the toast from it first, then hide the area if it is empty or place it
// again. One event filter serves the window and the toasts, told apart by comparing with
// parentWidget().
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
    // Besides the window only toasts get this filter, in addToast(), so the cast holds. A release
    // over a toast's text or mark arrives here too, since those leave it unhandled and it passes
    // up to the toast.
    if (watched != parentWidget() && event->type() == QEvent::MouseButtonRelease) {
        auto *toast = static_cast<QWidget *>(watched);
        m_layout->removeWidget(toast);
        // The toast is still receiving this event, so it must outlive the call.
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
    // With a margin of 16 and an inset of 100 the notices start at 108; without an inset the
    // margin of 16 wins over 8.
    int top = std::max(margin, m_topInset + margin / 2);
    if (m_keepClear) {
        // An empty area, or one wholly above the window, pushes nothing down. QRect::bottom() is
        // the last row inside, hence the added 1: an area 60 high from row 0 ends at 59, and the
        // notices start at 68.
        if (const QRect clear = m_keepClear(); !clear.isEmpty() && clear.bottom() >= 0)
            top = std::max(top, clear.bottom() + 1 + margin / 2);
    }
    move(parentWidget()->width() - width() - margin, top);
    raise();
}

void ToastArea::setKeepClear(std::function<QRect()> area)
{
    m_keepClear = std::move(area);
    if (isVisible())
        place();
}

void ToastArea::setTopInset(int pixels)
{
    m_topInset = pixels;
    if (isVisible())
        place();
}

// Hides QWidget::show(), so showing the area itself needs the qualified name. Negative durations
// take the default as well.
void ToastArea::show(Notifier::Kind kind, const QString &message, int milliseconds)
{
    const QString kindName = kind == Notifier::Kind::Success ? QStringLiteral("success")
                             : kind == Notifier::Kind::Error ? QStringLiteral("error")
                                                             : QStringLiteral("info");
    const int duration = milliseconds > 0                  ? milliseconds
                         : kind == Notifier::Kind::Success ? successMilliseconds
                                                           : otherMilliseconds;
    addToast(kindName, {}, {}, message, duration);
}

void ToastArea::announce(const QString &symbol, const QString &title, const QString &detail, int milliseconds)
{
    addToast(QStringLiteral("announcement"), symbol, title, detail, milliseconds > 0 ? milliseconds : otherMilliseconds);
}

void ToastArea::addToast(const QString &kindName, const QString &symbol, const QString &title, const QString &message,
                         int milliseconds)
{
    const Theme &theme = ThemeManager::instance().theme();
    auto *toast = new QFrame(this);
    toast->setObjectName(QStringLiteral("toast"));
    // The style sheet picks the mark's colour by this name, so a new kind needs a rule in
    // ThemeManager's shell sheet.
    toast->setProperty("kind", kindName);
    toast->setAttribute(Qt::WA_StyledBackground);
    toast->setCursor(Qt::PointingHandCursor);
    toast->setToolTip(t(QStringLiteral("clickToDismiss"), QStringLiteral("Click to dismiss")));
    // A coloured mark beside the text says at a glance whether it went well.
    auto *mark = new QFrame(toast);
    mark->setObjectName(QStringLiteral("toastMark"));
    mark->setProperty("kind", kindName);
    mark->setFixedWidth(theme.px(0.25));
    auto *layout = new QHBoxLayout(toast);
    layout->setContentsMargins(theme.px(0.5), theme.px(0.5), theme.px(0.875), theme.px(0.5));
    layout->setSpacing(theme.px(0.625));
    layout->addWidget(mark);
    if (!symbol.isEmpty()) {
        auto *symbolLabel = new QLabel(symbol, toast);
        symbolLabel->setObjectName(QStringLiteral("toastSymbol"));
        layout->addWidget(symbolLabel, 0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(theme.px(0.125));
    const auto addText = [&](const QString &text, const char *name) {
        auto *label = new QLabel(text, toast);
        label->setObjectName(QLatin1String(name));
        // Messages may hold names or amounts with < or &, which must appear as typed.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMaximumWidth(theme.px(22));
        label->setMinimumWidth(theme.px(12));
        label->setAccessibleName(text);
        texts->addWidget(label);
    };
    if (!title.isEmpty())
        addText(title, "toastTitle");
    addText(message, "toastText");
    layout->addLayout(texts, 1);
    toast->installEventFilter(this);
    m_layout->addWidget(toast);

    // The toast is the timer's context, so a notice clicked away and deleted earlier cancels its
    // own timeout.
    QTimer::singleShot(milliseconds, toast, [this, toast] {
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
            // A titled notice reads as its title and text on two lines.
            QStringList lines;
            // A notice without a title has no toastTitle label, so only its message is read.
            for (const char *name : {"toastTitle", "toastText"}) {
                if (auto *label = toast->findChild<QLabel *>(QLatin1String(name)))
                    lines.append(label->text());
            }
            messages.append(lines.join(QLatin1Char('\n')));
        }
    }
    return messages;
}
