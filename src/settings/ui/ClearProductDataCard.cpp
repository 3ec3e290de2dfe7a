// The Clear Product Data card of the settings screen.
#include "settings/ui/ClearProductDataCard.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "settings/ui/ClearProductDataDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Shows a warning panel whose button opens the product deletion dialog. The card owns the product
// and stock stores and lends them to the dialog, which is made at the first press, belongs to the
// window and is used again after that. The stores must therefore outlive the dialog.
ClearProductDataCard::ClearProductDataCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("clearProductData"), QStringLiteral("Clear Product Data"), parent),
      m_products(context.notifier),
      m_stock(context.notifier),
      m_panel(new QFrame),
      m_heading(new QLabel),
      m_text(new QLabel),
      m_open(new Button(QString(), Button::Variant::Danger))
{
    setObjectName(QStringLiteral("clearProductDataCard"));
    m_panel->setObjectName(QStringLiteral("dangerPanel"));
    m_heading->setObjectName(QStringLiteral("dangerHeading"));
    m_text->setObjectName(QStringLiteral("dangerText"));
    m_text->setWordWrap(true);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_heading);
    texts->addWidget(m_text);
    auto *row = new QHBoxLayout(m_panel);
    row->addLayout(texts, 1);
    row->addWidget(m_open, 0, Qt::AlignVCenter);
    column()->addWidget(m_panel);

    connect(m_open, &QPushButton::clicked, this, &ClearProductDataCard::openDialog);
    retranslate();
}

// The destructor's body runs before the members are destroyed, so both stores still exist while
// the dialog goes. If the window has already deleted the dialog, the QPointer is null and the
// delete does nothing.
ClearProductDataCard::~ClearProductDataCard()
{
    // The dialog lives on the window, beyond this card, but works on this card's stores.
    delete m_dialog.data();
}

void ClearProductDataCard::openDialog()
{
    if (!m_dialog)
        m_dialog = new ClearProductDataDialog(m_products, m_stock, context().notifier, window());
    // Loads the products again and clears the filter, the ticks and the typed word, so a dialog
    // used before carries nothing over.
    m_dialog->openFresh();
}

void ClearProductDataCard::retranslate()
{
    SettingsCard::retranslate();
    m_heading->setText(t(QStringLiteral("deleteProducts"), QStringLiteral("Delete Products")));
    m_text->setText(t(QStringLiteral("clearProductDataWarning"),
                      QStringLiteral("This action will permanently delete selected products. This will NOT delete "
                                     "godowns, companies, customers, or bills.")));
    m_open->setText(t(QStringLiteral("clearProductData"), QStringLiteral("Clear Product Data")));
}

void ClearProductDataCard::applyTheme(const Theme &theme)
{
    SettingsCard::applyTheme(theme);
    // Measured from the theme, so the spacing is set again each time a theme is applied.
    const int padding = theme.px(1);
    m_panel->layout()->setContentsMargins(padding, padding, padding, padding);
    m_panel->layout()->setSpacing(theme.px(1));
}

ClearProductDataDialog *ClearProductDataCard::dialog() const
{
    // Null until the first press of the button, and again if the window has deleted the dialog.
    return m_dialog;
}
