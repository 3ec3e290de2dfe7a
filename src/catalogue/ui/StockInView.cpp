// The stock-in screen.
#include "catalogue/ui/StockInView.h"

#include "app/Localisation.h"
#include "app/ui/Card.h"
#include "app/ui/ViewHeader.h"
#include "catalogue/ui/StockInForm.h"

#include <QLabel>
#include <QVBoxLayout>

// Hosts one StockInForm in a card and keeps it supplied with choices. refresh() loads products and
// godowns through the view's own stores and passes them on, while the form books through the same
// m_stock. That store is declared before m_form because the form's constructor takes a reference
// to it.
StockInView::StockInView(const ViewContext &context, QWidget *parent)
    : DataView(DataKind::Catalogue | DataKind::Godowns, parent),
      m_context(context),
      m_products(context.notifier),
      m_stock(context.notifier),
      m_header(new ViewHeader),
      m_card(new Card),
      m_form(new StockInForm(m_stock, CatalogueChoices::ProductLabel::DesignNo, StockInForm::SecondaryAction::Reset))
{
    setObjectName(QStringLiteral("stockInView"));
    auto *cardLayout = new QVBoxLayout(m_card->body());
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(m_form);

    placeFormCard(m_header, m_card);

    // The link target set in retranslate() arrives here unchanged as the route to open.
    connect(m_header->subtitleLabel(), &QLabel::linkActivated, this,
            [this](const QString &link) { m_context.navigate(link); });
    setInitialFocus(m_form->productSelect());
    finishSetup();
}

void StockInView::refresh()
{
    // Both loads come first, as the lists handed to the form are read from the stores.
    m_products.loadProducts();
    m_stock.loadGodowns();
    m_form->setProducts(m_products.products());
    m_form->setGodowns(m_stock.godowns());
}

void StockInView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("stockIn"), QStringLiteral("Stock In")));
    // The subtitle is HTML, so the translated texts are escaped before they are inserted.
    m_header->setSubtitle(QStringLiteral("%1 · <a href=\"/supplier-bill-import\">%2</a>")
                              .arg(t(QStringLiteral("addStockToGodowns"), QStringLiteral("Add stock to your godowns"))
                                       .toHtmlEscaped(),
                                   t(QStringLiteral("supplierBillImport"), QStringLiteral("Supplier bill import"))
                                       .toHtmlEscaped()));
    m_form->retranslate();
}
