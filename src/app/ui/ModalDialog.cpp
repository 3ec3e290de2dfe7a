// A dialog drawn inside the main window over a dimmed backdrop.
#include "app/ui/ModalDialog.h"

#include "app/Localisation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The backdrop is the same in both themes: it only has to push the page back.
const QColor backdropColour(0, 0, 0, 128);

QString titleScale(ModalDialog::Size size)
{
    switch (size) {
    case ModalDialog::Size::Small:
    case ModalDialog::Size::Medium: return QStringLiteral("normal");
    case ModalDialog::Size::Large:
    case ModalDialog::Size::ExtraLarge: return QStringLiteral("large");
    default: return QStringLiteral("larger");
    }
}

// The scroll area never makes its widget shorter than the minimum size hint, which for wrapped
// text can exceed the height for the width, so the larger of the two is what fits without scrolling.
int heightFor(const QWidget *widget, int width)
{
    const int wanted = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return std::max(wanted, widget->minimumSizeHint().height());
}

} // namespace

ModalDialog::ModalDialog(QWidget *parent) : ModalDialog(QString(), parent) {}

ModalDialog::ModalDialog(const QString &title, QWidget *parent)
    : QWidget(parent),
      m_panel(new QFrame(this)),
      m_header(new QFrame(m_panel)),
      m_title(new QLabel(title, m_header)),
      m_closeButton(new QToolButton(m_header)),
      m_scrollArea(new QScrollArea),
      m_body(new QFrame),
      m_footer(new QFrame(m_panel))
{
    Q_ASSERT(parent);
    // The scroll area is made without a parent and named before it joins the panel: a scroll area
    // made inside a styled widget styles its scroll bars at once, before the name could match.
    m_scrollArea->setObjectName(QStringLiteral("modalScroll"));
    setObjectName(QStringLiteral("modalBackdrop"));
    m_panel->setObjectName(QStringLiteral("modalPanel"));
    m_header->setObjectName(QStringLiteral("modalHeader"));
    m_title->setObjectName(QStringLiteral("modalTitle"));
    m_closeButton->setObjectName(QStringLiteral("modalClose"));
    m_body->setObjectName(QStringLiteral("modalBody"));
    m_footer->setObjectName(QStringLiteral("modalFooter"));
    m_footer->hide();

    m_title->setWordWrap(true);
    m_title->setProperty("scale", titleScale(m_size));
    m_closeButton->setText(QStringLiteral("×"));
    Localisation::instance().bind(m_closeButton, "accessibleName", QStringLiteral("close"), QStringLiteral("Close"));
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setFocusPolicy(Qt::TabFocus);
    m_closeButton->setAutoRaise(true);

    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(m_title, 1);
    headerLayout->addWidget(m_closeButton, 0, Qt::AlignTop);

    m_scrollArea->setWidget(m_body);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->viewport()->setObjectName(QStringLiteral("modalViewport"));
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);

    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(m_header);
    panelLayout->addWidget(m_scrollArea, 1);
    panelLayout->addWidget(m_footer);

    m_closeHandler = [this] { hide(); };
    connect(m_closeButton, &QToolButton::clicked, this, &ModalDialog::requestClose);

    parent->installEventFilter(this);
    m_body->installEventFilter(this);
    m_header->installEventFilter(this);
    m_footer->installEventFilter(this);
    hide();
}

QWidget *ModalDialog::footer()
{
    m_footer->show();
    return m_footer;
}

QString ModalDialog::title() const
{
    return m_title->text();
}

void ModalDialog::setTitle(const QString &title)
{
    m_title->setText(title);
    scheduleLayout();
}

void ModalDialog::setDialogSize(Size size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_title->setProperty("scale", titleScale(size));
    m_title->style()->unpolish(m_title);
    m_title->style()->polish(m_title);
    scheduleLayout();
}

QString ModalDialog::sizeName(Size size)
{
    switch (size) {
    case Size::Small: return QStringLiteral("sm");
    case Size::Medium: return QStringLiteral("md");
    case Size::Large: return QStringLiteral("lg");
    case Size::ExtraLarge: return QStringLiteral("xl");
    case Size::ExtraLarge2: return QStringLiteral("2xl");
    case Size::ExtraLarge3: return QStringLiteral("3xl");
    case Size::ExtraLarge4: return QStringLiteral("4xl");
    case Size::Full: return QStringLiteral("full");
    }
    return QStringLiteral("md");
}

void ModalDialog::setCloseHandler(CloseHandler handler)
{
    m_closeHandler = std::move(handler);
}

void ModalDialog::setEnterHandler(std::function<void()> handler)
{
    m_enterHandler = std::move(handler);
}

void ModalDialog::open()
{
    show();
}

void ModalDialog::requestClose()
{
    Q_EMIT closeRequested();
    if (m_closeHandler)
        m_closeHandler();
}

bool ModalDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        layoutPanel();
    else if ((watched == m_body || watched == m_header || watched == m_footer) && event->type() == QEvent::LayoutRequest)
        scheduleLayout();
    return QWidget::eventFilter(watched, event);
}

bool ModalDialog::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange: scheduleLayout(); break;
    default: break;
    }
    return QWidget::event(event);
}

ModalDialog::~ModalDialog()
{
    // The children die after this object: a focused one hands its focus back on the way out, and
    // the application would report that to a dialog that is no longer one.
    QObject::disconnect(m_focusWatch);
}

void ModalDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focus is watched only while the dialog is on screen, so no dialog that is hidden or being
    // destroyed is ever called from the application's focus changes.
    if (!m_focusWatch)
        m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &ModalDialog::keepFocusInside);
    if (event->spontaneous())
        return;
    QWidget *focused = QApplication::focusWidget();
    if (focused && !isAncestorOf(focused))
        m_focusBeforeOpening = focused;
    raise();
    layoutPanel();
    focusFirst();
}

void ModalDialog::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    QObject::disconnect(m_focusWatch);
    m_focusWatch = {};
    m_pressedOnBackdrop = false;
    // Only when the dialog itself closes, not when the whole window is hidden around it.
    if (isHidden() && m_focusBeforeOpening && m_focusBeforeOpening->isVisible())
        m_focusBeforeOpening->setFocus(Qt::OtherFocusReason);
    if (isHidden())
        m_focusBeforeOpening = nullptr;
}

void ModalDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backdropColour);
}

void ModalDialog::mousePressEvent(QMouseEvent *event)
{
    // Presses inside the panel that no child took arrive here too; they never close the dialog.
    m_pressedOnBackdrop =
        event->button() == Qt::LeftButton && !m_panel->geometry().contains(event->position().toPoint());
    event->accept();
}

void ModalDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Both ends on the backdrop: a text selection dragged out of the panel must not close it.
    const bool onBackdrop = !m_panel->geometry().contains(event->position().toPoint());
    const bool close = m_pressedOnBackdrop && event->button() == Qt::LeftButton && onBackdrop;
    m_pressedOnBackdrop = false;
    event->accept();
    if (close)
        requestClose();
}

void ModalDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void ModalDialog::wheelEvent(QWheelEvent *event)
{
    // Swallowed so the page under the backdrop stays where it is.
    event->accept();
}

void ModalDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        requestClose();
        return;
    }
    if (m_enterHandler && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (auto *button = qobject_cast<QAbstractButton *>(focusWidget()); button && isAncestorOf(button))
            button->click();
        else
            m_enterHandler();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ModalDialog::focusNextPrevChild(bool next)
{
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    const QList<QWidget *> chain = tabChain();
    if (chain.isEmpty())
        return true;
    const qsizetype count = chain.size();
    const qsizetype current = chain.indexOf(QApplication::focusWidget());
    qsizetype target;
    if (current < 0)
        target = next ? 0 : count - 1;
    else
        target = (current + (next ? 1 : -1) + count) % count;
    QWidget *widget = chain.at(target);
    widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_scrollArea->ensureWidgetVisible(widget);
    return true;
}

QList<QWidget *> ModalDialog::tabChain() const
{
    // The window's focus chain is one ring; the dialog's part of it, in order, is what Tab cycles.
    QList<QWidget *> chain;
    for (QWidget *widget = m_panel->nextInFocusChain(); widget && widget != m_panel;
         widget = widget->nextInFocusChain()) {
        if (m_panel->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
            && widget->isVisibleTo(m_panel) && !widget->focusProxy())
            chain.append(widget);
    }
    return chain;
}

void ModalDialog::focusFirst()
{
    const QList<QWidget *> chain = tabChain();
    const auto inBody =
        std::find_if(chain.begin(), chain.end(), [this](QWidget *widget) { return m_body->isAncestorOf(widget); });
    QWidget *target = inBody != chain.end() ? *inBody : m_closeButton;
    target->setFocus(Qt::TabFocusReason);
}

void ModalDialog::keepFocusInside(QWidget *previous, QWidget *now)
{
    // A shortcut or a mnemonic may still reach a widget of the page behind: take the focus back.
    if (isHidden() || !isVisible() || !now || now->window() != window() || isAncestorOf(now))
        return;
    // A dialog opened over this one (the sizes of an invoice line over the invoice) owns the focus.
    for (QWidget *holder = now->parentWidget(); holder; holder = holder->parentWidget()) {
        auto *other = qobject_cast<ModalDialog *>(holder);
        if (!other || other->parentWidget() != parentWidget() || !other->isVisible())
            continue;
        const QObjectList &stack = parentWidget()->children();
        if (stack.indexOf(other) > stack.indexOf(this))
            return;
    }
    if (previous && isAncestorOf(previous) && previous->isVisible())
        previous->setFocus(Qt::OtherFocusReason);
    else
        focusFirst();
}

int ModalDialog::baseFontSize() const
{
    return QFontInfo(font()).pixelSize();
}

void ModalDialog::scheduleLayout()
{
    if (m_layoutPending || !isVisible())
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this] {
        m_layoutPending = false;
        if (isVisible())
            layoutPanel();
    });
}

void ModalDialog::layoutPanel()
{
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    const QRect area = owner->rect();
    if (geometry() != area)
        setGeometry(area);

    const int base = baseFontSize();
    QSize panelSize;
    if (m_size == Size::Full) {
        panelSize = QSize(int(std::lround(area.width() * 0.98)), int(std::lround(area.height() * 0.98)));
    } else {
        int maximumWidth = 0;
        switch (m_size) {
        case Size::Small: maximumWidth = 28 * base; break;
        case Size::Medium: maximumWidth = 32 * base; break;
        case Size::Large: maximumWidth = 42 * base; break;
        case Size::ExtraLarge: maximumWidth = 56 * base; break;
        case Size::ExtraLarge2: maximumWidth = 72 * base; break;
        case Size::ExtraLarge3: maximumWidth = 80 * base; break;
        default: maximumWidth = int(std::lround(area.width() * 0.9)); break;
        }
        // A margin of one font size keeps a sliver of backdrop visible in a narrow window.
        const int width = std::max(0, std::min(maximumWidth, area.width() - 2 * base));
        const int frame = m_panel->contentsMargins().left() + m_panel->contentsMargins().right();
        const int innerWidth = std::max(0, width - frame);
        const int chrome = m_panel->contentsMargins().top() + m_panel->contentsMargins().bottom()
                           + heightFor(m_header, innerWidth) + (m_footer->isHidden() ? 0 : heightFor(m_footer, innerWidth));
        const int bodyHeight = heightFor(m_body, innerWidth);
        const int maximumHeight = int(std::lround(area.height() * 0.9));
        const int minimumBody = std::min(4 * base, std::max(0, maximumHeight - chrome));
        const int height = std::min(maximumHeight, chrome + std::max(minimumBody, bodyHeight));
        panelSize = QSize(width, height);
    }
    QRect panel(QPoint(0, 0), panelSize);
    panel.moveCenter(area.center());
    m_panel->setGeometry(panel);
}
