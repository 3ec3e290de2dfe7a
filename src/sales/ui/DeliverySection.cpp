// The delivery address and state of a bill.
#include "sales/ui/DeliverySection.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/FieldBox.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "sales/GstStates.h"
#include "sales/ui/StateSelect.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

DeliverySection::DeliverySection(QWidget *parent)
    : QWidget(parent),
      m_toggle(new QToolButton),
      m_fields(new QWidget),
      m_address(new TextArea(2)),
      m_state(new StateSelect)
{
    setObjectName(QStringLiteral("deliverySection"));
    m_toggle->setObjectName(QStringLiteral("deliveryToggle"));
    m_toggle->setAutoRaise(true);
    m_toggle->setFocusPolicy(Qt::StrongFocus);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_address->setObjectName(QStringLiteral("textArea"));
    m_state->setObjectName(QStringLiteral("deliveryState"));
    m_addressBox = new FieldBox(QString(), m_address);
    m_stateBox = new FieldBox(QString(), m_state);

    const Theme &theme = ThemeManager::instance().theme();
    auto *fields = new QHBoxLayout(m_fields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(theme.px(0.75));
    fields->addWidget(m_addressBox, 3);
    fields->addWidget(m_stateBox, 2, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme.px(0.25));
    layout->addWidget(m_toggle, 0, Qt::AlignLeft);
    layout->addWidget(m_fields);
    m_fields->hide();
    // Tab goes from the button to the address and then the state.
    setTabOrder(m_toggle, m_address);
    setTabOrder(m_address, m_state);

    // A plain button that says which way it will go: a checked tool button draws as pressed.
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        // setOpen() flips m_open, so the test after it sees the new state: opening moves the focus
        // into the address, closing leaves it where it is.
        setOpen(!m_open);
        if (m_open)
            m_address->setFocus(Qt::TabFocusReason);
    });
    // The text box signals changes made by code as well as by typing; m_showing keeps those made
    // in setDelivery() from passing as the user's.
    connect(m_address, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            Q_EMIT deliveryChanged();
    });
    connect(m_state, &StateSelect::stateChosen, this, [this] {
        retranslate();
        Q_EMIT deliveryChanged();
    });
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &DeliverySection::retranslate);
    retranslate();
}

// Reads the fields whether the section is open or closed, so an address typed before closing still
// counts for the bill.
BillDelivery DeliverySection::delivery() const
{
    return BillDelivery{m_address->text().trimmed(), m_state->stateCode()};
}

// Holds m_showing over the whole update so that filling the address does not emit
// deliveryChanged(). It must be reset at the end, or later typing would go unannounced.
void DeliverySection::setDelivery(const BillDelivery &delivery)
{
    m_showing = true;
    // Text that differs only by spaces at its ends is left alone. If "12 Main Road " is in the box
    // and "12 Main Road" comes back from delivery(), rewriting it would take away the space just
    // typed and move the cursor.
    if (m_address->text().trimmed() != delivery.address.trimmed())
        m_address->setText(delivery.address);
    m_state->setStateCode(delivery.stateCode);
    // Opens but does not close: an empty delivery clears the fields and leaves the section as the
    // user had it.
    if (!delivery.address.trimmed().isEmpty() || !delivery.stateCode.isEmpty())
        setOpen(true);
    retranslate();
    m_showing = false;
}

bool DeliverySection::isOpen() const
{
    return m_open;
}

// m_open is set first because retranslate() asks isOpen() when it builds the button's title. The
// fields are only hidden, so they keep their contents.
void DeliverySection::setOpen(bool open)
{
    m_open = open;
    m_toggle->setAccessibleDescription(open ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
    m_fields->setVisible(open);
    m_toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    retranslate();
}

// Also rebuilds the title when the section opens or closes or the state changes, not just on a
// change of language.
void DeliverySection::retranslate()
{
    QString title = t(QStringLiteral("deliverToAnotherAddress"), QStringLiteral("Deliver to another address"));
    // Closed over a chosen state, the button still says where the goods go.
    if (!isOpen()) {
        // A code that GstStates does not know yields no state, and the title then stays plain.
        if (const std::optional<GstState> state = GstStates::byCode(m_state->stateCode()))
            title += QStringLiteral(" — ") + state->shownLabel();
    }
    m_toggle->setText(title);
    m_addressBox->setLabel(t(QStringLiteral("deliveryAddress"), QStringLiteral("Delivery address")));
    m_address->setPlaceholderText(
        t(QStringLiteral("deliveryAddressPlaceholder"), QStringLiteral("Site or address the goods go to")));
    m_stateBox->setLabel(t(QStringLiteral("deliveryState"), QStringLiteral("Delivery state")));
}
