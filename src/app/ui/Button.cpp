// A push button in one of the application's colour variants and sizes.
#include "app/ui/Button.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QStyle>

Button::Button(QWidget *parent) : Button(QString(), Variant::Primary, Size::Medium, parent) {}

Button::Button(const QString &text, QWidget *parent) : Button(text, Variant::Primary, Size::Medium, parent) {}

Button::Button(const QString &text, Variant variant, Size size, QWidget *parent)
    : QPushButton(text, parent), m_variant(variant), m_size(size)
{
    // Keyboard users still reach it with Tab, but a mouse click does not leave a focus ring behind.
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
    setProperty("variant", variantName(m_variant));
    setProperty("buttonSize", sizeName(m_size));
    applyEnabledLook();
}

void Button::setVariant(Variant variant)
{
    if (variant == m_variant)
        return;
    m_variant = variant;
    setProperty("variant", variantName(variant));
    restyle();
}

void Button::setButtonSize(Size size)
{
    if (size == m_size)
        return;
    m_size = size;
    setProperty("buttonSize", sizeName(size));
    restyle();
}

QString Button::variantName(Variant variant)
{
    switch (variant) {
    case Variant::Secondary: return QStringLiteral("secondary");
    case Variant::Danger: return QStringLiteral("danger");
    case Variant::Ghost: return QStringLiteral("ghost");
    case Variant::Primary: break;
    }
    return QStringLiteral("primary");
}

QString Button::sizeName(Size size)
{
    switch (size) {
    case Size::Small: return QStringLiteral("sm");
    case Size::Large: return QStringLiteral("lg");
    case Size::Medium: break;
    }
    return QStringLiteral("md");
}

void Button::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        applyEnabledLook();
}

void Button::applyEnabledLook()
{
    // Fading the whole button keeps every variant recognisable while disabled, which colour rules
    // per variant in the style sheet would each have to imitate.
    if (isEnabled()) {
        setGraphicsEffect(nullptr);
        setCursor(Qt::PointingHandCursor);
    } else {
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.5);
        setGraphicsEffect(fade);
        unsetCursor();
    }
}

void Button::restyle()
{
    style()->unpolish(this);
    style()->polish(this);
    updateGeometry();
    update();
}
