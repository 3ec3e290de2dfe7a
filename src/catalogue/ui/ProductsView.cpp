// The products screen.
#include "catalogue/ui/ProductsView.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/RecordTable.h"
#include "app/ui/RowActionsDelegate.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ViewHeader.h"
#include "catalogue/ui/ProductFormDialog.h"
#include "catalogue/ui/ProductListModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>


// Joins the product stores, a ProductListModel and the product form into one screen. refresh()
// loads the stores and hands the products to the listing; a search text or a header click changes
// that same listing. These paths all end in listingChanged(), which resets the model and brings
// the sort arrow and the empty message into line. Painted actions, keys and double clicks pass a
// row number to editRow() or deleteRow(), which look the product up at that moment. The form is
// made on first use, so code that reads m_form outside form() tests it for null.
ProductsView::ProductsView(const ViewContext &context, QWidget *parent)
    : DataView(DataKind::Catalogue | DataKind::Godowns, parent),
      m_context(context),
      m_products(context.notifier),
      m_companies(context.notifier),
      m_categories(context.notifier),
      m_stock(context.notifier),
      m_draft(context.persistentStore),
      m_header(new ViewHeader),
      m_add(new Button(QString(), Button::Variant::Primary)),
      m_search(new LabelledInput),
      m_table(new RecordTable),
      m_model(new ProductListModel(this)),
      m_empty(new QLabel)
{
    setObjectName(QStringLiteral("productsView"));
    m_header->addAction(m_add);
    m_search->setObjectName(QStringLiteral("productSearch"));
    m_search->lineEdit()->setClearButtonEnabled(true);

    m_table->setModel(m_model);
    m_actions = ProductListModel::makeActionsDelegate(m_table);
    RowActionsDelegate *actions = m_actions;
    m_table->setItemDelegateForColumn(ProductListModel::Actions, actions);
    m_table->setStretchColumn(ProductListModel::DesignNo);
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(true);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();

    auto *card = new Card;
    auto *cardLayout = new QVBoxLayout(card->body());
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    cardLayout->addWidget(m_table, 1);
    cardLayout->addWidget(m_empty);

    QVBoxLayout *page = pageLayout();
    page->addWidget(m_header);
    page->addWidget(m_search);
    page->addWidget(card, 1);

    connect(m_add, &QPushButton::clicked, this, [this] { form()->openForAdd(); });
    connect(m_search, &LabelledInput::textChanged, this, &ProductsView::searchChanged);
    connect(columns, &QHeaderView::sectionClicked, this, &ProductsView::headerClicked);
    connect(actions, &RowActionsDelegate::actionTriggered, this, [this](int action, int row) {
        if (action == ProductListModel::EditAction)
            editRow(row);
        else
            deleteRow(row);
    });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // The Actions cells answer through the delegate's own signal; without this test a double
        // click there could open the form as well.
        if (index.column() != ProductListModel::Actions)
            editRow(index.row());
    });

    // The screen's keys: they act only while the focus is on this screen, never under the form.
    const auto shortcut = [this](const QKeySequence &keys, QWidget *scope, auto action) {
        auto *key = new QShortcut(keys, scope);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence::New, this, [this] { form()->openForAdd(); });
    shortcut(QKeySequence::Find, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->lineEdit()->selectAll();
    });
    // Qt tells the main Return key from the keypad's Enter, so both are bound. With no current
    // row, currentRow() gives -1 and editRow() does nothing.
    shortcut(QKeySequence(Qt::Key_Return), m_table, [this] { editRow(currentRow()); });
    shortcut(QKeySequence(Qt::Key_Enter), m_table, [this] { editRow(currentRow()); });
    shortcut(QKeySequence::Delete, m_table, [this] { deleteRow(currentRow()); });
    // Down from the search box goes into the list.
    m_table->enterWithDownFrom(m_search);

    m_table->setColumnFitter(
        [this](QList<RecordTable::Width> &fixed, QList<RecordTable::Width> &flexible) { fitColumns(fixed, flexible); });
    // Gives the header its sort arrow and the empty message its visibility before any product has
    // been loaded.
    m_model->listing().setProducts({});
    listingChanged();
    setInitialFocus(m_search);
    finishSetup();
}

ProductsView::~ProductsView()
{
    // The form's parent is the window, so it would not go away with this screen. It is deleted
    // here, while the stores and the draft keeper it was made with still exist.
    delete m_form;
}

ProductFormDialog *ProductsView::form()
{
    if (!m_form) {
        m_form = new ProductFormDialog(m_products, m_stock, m_draft, window());
        // refresh() hands new choices only to a form that exists, so a newly made one has to get
        // the current lists here.
        m_form->setChoices(m_companies.companies(), m_categories.categories(), m_stock.godowns());
    }
    return m_form;
}

void ProductsView::refresh()
{
    m_products.loadProducts();
    m_companies.loadCompanies();
    m_categories.loadCategories();
    m_stock.loadGodowns();
    // The id is kept rather than the row or the pointer: setProducts() replaces the products, the
    // reset clears the current index, and the product may come back on another row. 0 stands for
    // no current product. If the product is no longer among the rows, rowOf() gives -1 and no row
    // is made current.
    const qint64 current = m_model->productAt(currentRow()) ? m_model->productAt(currentRow())->id : 0;
    m_model->listing().setProducts(m_products.products());
    listingChanged();
    if (current) {
        const int row = m_model->rowOf(current);
        if (row >= 0)
            m_table->setCurrentIndex(m_model->index(row, 0));
    }
    if (m_form)
        m_form->setChoices(m_companies.companies(), m_categories.categories(), m_stock.godowns());
}

void ProductsView::showEvent(QShowEvent *event)
{
    DataView::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Only a show made by the program itself brings back a draft.
    if (!event->spontaneous())
        restoreDraft();
}

void ProductsView::restoreDraft()
{
    // A visible form may hold what the user is typing, so a stored draft must not be opened over
    // it.
    if (m_form && m_form->isVisible())
        return;
    if (const std::optional<ProductDraft> draft = m_draft.restorable())
        form()->openRestored(*draft);
}

void ProductsView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("products"), QStringLiteral("Products")));
    m_header->setSubtitle(t(QStringLiteral("manageProducts"), QStringLiteral("Manage your product inventory")));
    m_add->setText(t(QStringLiteral("addProduct"), QStringLiteral("Add Product")));
    m_add->setToolTip(QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText));
    m_search->setPlaceholderText(
        t(QStringLiteral("searchProducts"), QStringLiteral("Search products by name, design no, or company...")));
    m_search->lineEdit()->setToolTip(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText));
    m_empty->setText(t(QStringLiteral("noProductsFound"), QStringLiteral("No products found")));
    if (m_form)
        m_form->retranslate();
}

void ProductsView::applyTheme(const Theme &theme)
{
    // Rows and columns follow the font size; the measures are set, never worked out per row.
    const QFontMetrics metrics(font());
    m_table->setRowHeight(metrics.height() + theme.px(1.25));
    // The column widths depend on the font and the theme as well, so they are fitted again along
    // with the row height.
    m_table->fitColumns();
}

void ProductsView::fitColumns(QList<RecordTable::Width> &fixed, QList<RecordTable::Width> &flexible) const
{
    // The price and the actions always get the room their text needs; the other columns a width in
    // multiples of the base font size.
    const Theme &theme = ThemeManager::instance().theme();
    const QFontMetrics metrics(m_table->font());
    const int padding = theme.px(1.25);
    // One sample text is measured instead of the real prices, so the width does not depend on the
    // products loaded. The sample has six digits before the point, as many as ₹9,99,999.99.
    fixed = {{ProductListModel::Price, metrics.horizontalAdvance(QStringLiteral("₹0,00,000.00")) + padding},
             {ProductListModel::Actions, m_actions->preferredWidth(m_table->font()) + padding}};
    // These are starting widths, not text measurements: a long design number or company name does
    // not change them.
    flexible = {{ProductListModel::DesignNo, theme.px(16)},
                {ProductListModel::Size, theme.px(10)},
                {ProductListModel::QuantityPerBox, theme.px(6)},
                {ProductListModel::Company, theme.px(12)}};
}

void ProductsView::searchChanged(const QString &text)
{
    m_products.setSearchTerm(text);
    // The rows on screen follow the listing's search; the store is told the same term just before.
    m_model->listing().setSearch(text);
    listingChanged();
}

void ProductsView::headerClicked(int column)
{
    const std::optional<ProductListing::Column> sorted = ProductListModel::sortColumn(column);
    if (sorted)
        m_model->listing().clickColumn(*sorted);
    // Runs even when the clicked column cannot be sorted. Qt moves the sort arrow to a clicked
    // section by itself, so after a click on Actions this puts the arrow back on the column the
    // listing is really sorted by.
    listingChanged();
}

void ProductsView::listingChanged()
{
    m_model->listingChanged();
    const ProductListing &listing = m_model->listing();
    // The listing owns the sort order and the header only mirrors it, so the arrow is set from the
    // listing after each change.
    m_table->horizontalHeader()->setSortIndicator(ProductListModel::tableColumn(listing.sortColumn()),
                                                  listing.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    const bool empty = m_model->rowCount() == 0;
    // Only the message is shown or hidden; the table stays in place, so its headers can still be
    // clicked when no row is left.
    m_empty->setVisible(empty);
}

int ProductsView::currentRow() const
{
    const QModelIndex index = m_table->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void ProductsView::editRow(int row)
{
    if (const Product *product = m_model->productAt(row))
        form()->openForEdit(*product);
}

void ProductsView::deleteRow(int row)
{
    const Product *product = m_model->productAt(row);
    if (!product)
        return;
    // Only the id goes into the lambda. A refresh before it runs may replace the products, and the
    // pointer would then refer to one that is gone.
    const qint64 id = product->id;
    MessageBoxes::confirmThenWrite(
        this,
        t(QStringLiteral("deleteProductConfirm"), QStringLiteral("Are you sure you want to delete this product?")),
        [this, id] { m_products.deleteProduct(id); });
}
