// The stock view: a product's stock per godown, or all the stock of one size and its spreadsheet.
#include "catalogue/ui/StockView.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/FieldBox.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/ViewHeader.h"
#include "catalogue/ui/CatalogueChoices.h"
#include "catalogue/ui/SizeStockList.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"
#include "main/ScopedFileSystem.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shows stock in two modes that share one screen: a product's quantities per godown, or the rows
// of one size, optionally for one company, with an export. A choice in a select leads to
// showProductStock() or showSizeStock(), which read the rows, keep them in m_productStock or
// m_sizeRows and then call the matching update method to redraw totals and visibility.
// m_productShown and m_sizeShown record whether a result is on screen, which refresh() uses to
// read it again. A failed read leaves the previous rows in place.
QList<RecordTableModel<StockEntry>::Column> godownColumns()
{
    // The constructor sets the header by position: column 0 stretches and column 1 fits its
    // contents. A change of order here has to be made there too.
    return {
        {QStringLiteral("godown"), QStringLiteral("Godown"),
         [](const StockEntry &s) { return QVariant(s.godownName); }},
        {QStringLiteral("qty"), QStringLiteral("Qty"),
         [](const StockEntry &s) { return QVariant(NumberText::plain(s.quantity)); },
         Qt::AlignRight | Qt::AlignVCenter},
    };
}

// Object names are not unique here: both total labels are "strongText" and both empty texts
// "emptyState", so a lookup by name cannot tell them apart.
QLabel *label(const char *objectName)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(true);
    return label;
}

// Call this once per card, since Qt does not install a second layout on a widget that already has
// one.
QVBoxLayout *bodyLayout(Card *card)
{
    auto *layout = new QVBoxLayout(card->body());
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

// Builds both pages up front and shows one at a time. m_productColumns is given the address of
// m_productStock, so the list has to stay declared before the model.
StockView::StockView(const ViewContext &context, QWidget *parent)
    : DataView(DataKind::Catalogue | DataKind::Godowns | DataKind::Stock, parent),
      m_context(context),
      m_products(context.notifier),
      m_companies(context.notifier),
      m_stock(context.notifier),
      m_productColumns(&m_productStock, godownColumns()),
      m_header(new ViewHeader),
      m_byProduct(new Button(QString(), Button::Variant::Primary)),
      m_bySize(new Button(QString(), Button::Variant::Secondary)),
      m_productSelect(new SearchableSelect),
      m_productBox(new FieldBox(QString(), m_productSelect)),
      m_productCard(new Card),
      m_productTotal(label("strongText")),
      m_productEmpty(label("emptyState")),
      m_productTable(new QTableView),
      m_sizeSelect(new SearchableSelect),
      m_sizeBox(new FieldBox(QString(), m_sizeSelect)),
      m_companyBox(new ChoiceBox),
      m_companyField(new FieldBox(QString(), m_companyBox)),
      m_filterLine(label("mutedText")),
      m_sizeCard(new Card),
      m_sizeTotal(label("strongText")),
      m_sizeEmpty(label("emptyState")),
      m_sizeList(new SizeStockList),
      m_export(new Button(QString(), Button::Variant::Primary, Button::Size::Small))
{
    setObjectName(QStringLiteral("stockView"));
    m_productSelect->setObjectName(QStringLiteral("productSelect"));
    m_sizeSelect->setObjectName(QStringLiteral("sizeSelect"));
    m_productEmpty->setAlignment(Qt::AlignCenter);
    m_sizeEmpty->setAlignment(Qt::AlignCenter);
    m_byProduct->setToolTip(QStringLiteral("Ctrl+1"));
    m_bySize->setToolTip(QStringLiteral("Ctrl+2"));
    m_export->setToolTip(QStringLiteral("Ctrl+E"));

    m_productTable->setObjectName(QStringLiteral("dataTable"));
    // The view does not take ownership of its model, which is a member here.
    m_productTable->setModel(&m_productColumns);
    m_productTable->verticalHeader()->hide();
    m_productTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_productTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_productTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_productTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_productTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_productTable->setFocusPolicy(Qt::NoFocus);
    m_productTable->setShowGrid(false);
    // The godowns of one product are few: the table shows them all and the page scrolls.
    m_productTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_productTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // fitProductTable() sets the height, so the layout must not stretch the table.
    m_productTable->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The mode buttons.
    auto *modes = new QHBoxLayout;
    modes->addWidget(m_byProduct);
    modes->addWidget(m_bySize);
    modes->addStretch(1);

    // By product: the select, then the card of its godowns.
    QVBoxLayout *productLines = bodyLayout(m_productCard);
    productLines->addWidget(m_productTotal);
    productLines->addWidget(m_productEmpty);
    productLines->addWidget(m_productTable);
    m_productPage = new QWidget;
    auto *productPage = new QVBoxLayout(m_productPage);
    productPage->setContentsMargins(0, 0, 0, 0);
    auto *productRow = new QHBoxLayout;
    productRow->addWidget(m_productBox, 1);
    // Takes the width left over once the box reaches the maximum set in applyTheme().
    productRow->addStretch(0);
    productPage->addLayout(productRow);
    productPage->addWidget(m_productCard);
    productPage->addStretch(1);

    // By size: the size and the company, the line naming both, then the card of its products.
    m_sizeCard->setAction(m_export);
    QVBoxLayout *sizeLines = bodyLayout(m_sizeCard);
    sizeLines->addWidget(m_sizeTotal);
    sizeLines->addWidget(m_sizeEmpty);
    sizeLines->addWidget(m_sizeList, 1);
    m_sizePage = new QWidget;
    auto *sizePage = new QVBoxLayout(m_sizePage);
    sizePage->setContentsMargins(0, 0, 0, 0);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_sizeBox, 1);
    sizeRow->addWidget(m_companyField, 1);
    sizePage->addLayout(sizeRow);
    sizePage->addWidget(m_filterLine);
    sizePage->addWidget(m_sizeCard, 1);

    QVBoxLayout *page = pageLayout();
    page->addWidget(m_header);
    page->addLayout(modes);
    // Both pages have the same stretch; the hidden one takes no room, so the visible one fills the
    // space.
    page->addWidget(m_productPage, 1);
    page->addWidget(m_sizePage, 1);
    // applyTheme() sets the spacing of the layouts in this list, so a new layout that should
    // follow the theme has to be added here.
    m_spacedLayouts = {productPage, productRow, sizePage, sizeRow, productLines, sizeLines};

    // One chain serves both modes, because Qt skips hidden widgets when tabbing. It comes after
    // the pages are placed, as the widgets must share a window.
    setTabOrder(m_byProduct, m_bySize);
    setTabOrder(m_bySize, m_productSelect);
    setTabOrder(m_productSelect, m_sizeSelect);
    setTabOrder(m_sizeSelect, m_companyBox);
    setTabOrder(m_companyBox, m_export);
    setTabOrder(m_export, m_sizeList);

    connect(m_byProduct, &QPushButton::clicked, this, [this] { setMode(Mode::ByProduct); });
    connect(m_bySize, &QPushButton::clicked, this, [this] { setMode(Mode::BySize); });
    connect(m_productSelect, &SearchableSelect::valueChanged, this, &StockView::showProductStock);
    connect(m_sizeSelect, &SearchableSelect::valueChanged, this, &StockView::showSizeStock);
    // activated is emitted for a choice by the user, not for setCurrentIndex(), so resetting the
    // filter in setMode() does not start a read.
    connect(m_companyBox, &QComboBox::activated, this, &StockView::showSizeStock);
    connect(m_export, &QPushButton::clicked, this, &StockView::exportSizeStock);

    // The shortcuts belong to this screen and take the focus to what they open.
    const auto shortcut = [this](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, this);
        // The keys work while the focus is in this view or one of its children.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_1), [this] {
        // The mode comes first, since a select on a hidden page cannot take the keyboard.
        setMode(Mode::ByProduct);
        m_productSelect->setFocus(Qt::ShortcutFocusReason);
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_2), [this] {
        setMode(Mode::BySize);
        m_sizeSelect->setFocus(Qt::ShortcutFocusReason);
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        // The export button sits on a card that is visible only with a size result, but the
        // shortcut belongs to the whole view and has to check this itself.
        if (m_mode == Mode::BySize && m_sizeShown)
            exportSizeStock();
    });

    setCompanyOptions({});
    // m_mode already has this value, so nothing is cleared; the call sets page visibility, button
    // variants and the initial focus.
    setMode(Mode::ByProduct);
    finishSetup();
}

// Calling this with the current mode keeps the choices and results and only brings the widgets in
// line.
void StockView::setMode(Mode mode)
{
    // Compared before m_mode is overwritten, or a switch would go unnoticed.
    const bool switched = mode != m_mode;
    m_mode = mode;
    if (switched) {
        m_productSelect->setValue(0);
        m_sizeSelect->setValue(0);
        m_companyBox->setCurrentIndex(0);
        // Flags and rows are reset directly, so the outcome does not rest on whether setValue(0)
        // emits valueChanged.
        m_productShown = false;
        m_sizeShown = false;
        m_productStock.setRecords({});
        m_sizeRows.clear();
        m_sizeList->setGroups({});
    }
    m_productPage->setVisible(mode == Mode::ByProduct);
    m_sizePage->setVisible(mode == Mode::BySize);
    setInitialFocus(mode == Mode::ByProduct ? static_cast<QWidget *>(m_productSelect) : m_sizeSelect);
    updateModeButtons();
    // Both pages are updated, because a switch also empties the one that is now hidden.
    updateProductResult();
    updateSizeResult();
}

void StockView::updateModeButtons()
{
    m_byProduct->setVariant(m_mode == Mode::ByProduct ? Button::Variant::Primary : Button::Variant::Secondary);
    m_bySize->setVariant(m_mode == Mode::BySize ? Button::Variant::Primary : Button::Variant::Secondary);
}

void StockView::refresh()
{
    m_products.loadProducts();
    m_productSelect->setOptions(
        CatalogueChoices::products(m_products.products(), CatalogueChoices::ProductLabel::DesignNoWithSize));
    // If the sizes cannot be read, the old ones stay on offer and the rest of the refresh still
    // runs.
    try {
        setSizeOptions(StockBySize::sizes());
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Sizes could not be read:" << error.message();
    }
    m_companies.loadCompanies();
    setCompanyOptions(m_companies.companies());
    // What is on screen is read again, so a screen kept open never shows stale quantities.
    if (m_productShown)
        showProductStock();
    // Both conditions count. A size on screen that is no longer offered now has the value 0 and is
    // cleared, while a chosen size whose first read failed is tried again.
    if (m_sizeShown || m_sizeSelect->value() != 0)
        showSizeStock();
}

// Option values are list positions plus 1, which keeps 0 free for no choice. They change with the
// list, so the selection is carried over by its text: with sizes A and B, B has the value 2; after
// a reload gives A, C and B, it is selected again as 3.
void StockView::setSizeOptions(const QStringList &sizes)
{
    // Has to run before m_sizes is replaced, because chosenSize() looks the text up there.
    const QString chosen = chosenSize();
    m_sizes = sizes;
    QList<SearchableSelect::Option> options;
    options.reserve(sizes.size());
    for (qsizetype index = 0; index < sizes.size(); ++index)
        options.append({qint64(index) + 1, sizes.at(index)});
    m_sizeSelect->setOptions(options);
    // A size that has gone gives indexOf() -1, and -1 + 1 is 0, so the select ends up empty.
    m_sizeSelect->setValue(chosen.isEmpty() ? 0 : qint64(sizes.indexOf(chosen)) + 1);
}

// The company id is the option value that chosenCompany() reads back, where 0 or less means no
// filter.
void StockView::setCompanyOptions(const QList<Company> &companies)
{
    QList<SearchableSelect::Option> options;
    for (const Company &company : companies)
        options.append({company.id, company.name});
    m_companyBox->setOptions(options);
}

// Reads explicitly, so a result is fetched even if the value was already set. The mode is left
// alone: in size mode this fills the hidden page.
void StockView::chooseProduct(qint64 productId)
{
    m_productSelect->setValue(productId);
    showProductStock();
}

// Looks the size up in m_sizes, so the sizes must have been loaded. An unknown one becomes value 0
// and clears the result.
void StockView::chooseSize(const QString &size)
{
    m_sizeSelect->setValue(qint64(m_sizes.indexOf(size)) + 1);
    showSizeStock();
}

// Reverses the numbering of setSizeOptions(): value 3 reads index 2. A value of 0 or beyond the
// list gives an empty string, which callers take as no size chosen.
QString StockView::chosenSize() const
{
    const qint64 value = m_sizeSelect->value();
    return value > 0 && value <= m_sizes.size() ? m_sizes.at(value - 1) : QString();
}

// nullopt means all companies and goes to StockBySize::rows() as it is.
std::optional<qint64> StockView::chosenCompany() const
{
    const qint64 id = m_companyBox->value();
    return id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

void StockView::showProductStock()
{
    const qint64 productId = m_productSelect->value();
    if (productId == 0) {
        m_productShown = false;
        m_productStock.setRecords({});
    } else {
        // The flag separates a failed read from a product without stock: an empty list that was
        // read replaces the old rows and shows the empty text.
        bool read = false;
        QList<StockEntry> rows = m_stock.getStockByProduct(productId, &read);
        if (!read)
            return; // the last result stays; the store has logged why
        m_productStock.setRecords(std::move(rows));
        m_productShown = true;
    }
    updateProductResult();
}

void StockView::showSizeStock()
{
    const QString size = chosenSize();
    if (size.isEmpty()) {
        m_sizeShown = false;
        m_sizeRows.clear();
    } else {
        try {
            // The assignment happens only if rows() returns, so an exception leaves the earlier
            // rows untouched.
            m_sizeRows = StockBySize::rows(size, chosenCompany());
        } catch (const OperationError &error) {
            // The last result stays on screen.
            qCWarning(lcStores) << "Stock of a size could not be read:" << error.message();
            updateSizeResult();
            return;
        }
        m_sizeShown = true;
    }
    // The groups are set before updateSizeResult(), which takes its product count from the list.
    m_sizeList->setGroups(m_sizeShown ? StockBySize::groups(m_sizeRows) : QList<SizeStockGroup>());
    updateSizeResult();
}

// Depends only on the stored records and the flag, so it can run at any time, as it does after a
// change of language. Without a result the total is 0 on a hidden card.
void StockView::updateProductResult()
{
    m_productCard->setVisible(m_productShown);
    double total = 0;
    for (const StockEntry &entry : m_productStock.records())
        total += entry.quantity;
    m_productTotal->setText(QStringLiteral("%1: %2 %3")
                                .arg(t(QStringLiteral("totalUnits"), QStringLiteral("Total")), NumberText::plain(total),
                                     t(QStringLiteral("units"), QStringLiteral("units"))));
    const bool empty = m_productStock.records().isEmpty();
    m_productEmpty->setVisible(empty);
    m_productTable->setVisible(!empty);
    // Comes after the visibility change, because fitProductTable() does nothing for a hidden
    // table.
    fitProductTable();
}

void StockView::fitProductTable()
{
    // isHidden() reflects the table's own state, not that of its parents, so a table on a page
    // that is not showing is still measured.
    if (m_productTable->isHidden())
        return;
    // Row heights are settled first, since the sum below reads them. With a header of 30, a frame
    // of 1 and three rows of 28, the height is 30 + 2 + 84 = 116.
    m_productTable->resizeRowsToContents();
    int height = m_productTable->horizontalHeader()->sizeHint().height() + 2 * m_productTable->frameWidth();
    for (int row = 0; row < m_productColumns.rowCount(); ++row)
        height += m_productTable->rowHeight(row);
    m_productTable->setFixedHeight(height);
}

void StockView::updateSizeResult()
{
    const QString size = chosenSize();
    const bool companyChosen = chosenCompany().has_value();
    // The line needs both a size and a company; with all companies it stays hidden.
    m_filterLine->setVisible(!size.isEmpty() && companyChosen);
    // Both values go into one arg() call, so a percent sign followed by a digit in a size is not
    // taken for a placeholder.
    m_filterLine->setText(
        t(QStringLiteral("showingStockForSizeFrom"), QStringLiteral("Showing stock for size \"%1\" from %2"))
            .arg(size, companyChosen ? m_companyBox->currentText() : QString()));

    m_sizeCard->setVisible(m_sizeShown);
    m_sizeCard->setTitle(
        t(QStringLiteral("allProductsWithSize"), QStringLiteral("All Products with Size: %1")).arg(size));
    double total = 0;
    for (const SizeStockRow &row : m_sizeRows)
        total += row.quantity;
    // Counts groups, not rows: five rows in two groups read as 2 products. Zero takes the plural
    // text.
    const qsizetype products = m_sizeList->groups().size();
    m_sizeTotal->setText(products == 1
                             ? t(QStringLiteral("sizeTotalOneProduct"), QStringLiteral("Total: %1 units (1 product)"))
                                   .arg(NumberText::plain(total))
                             : t(QStringLiteral("sizeTotalProducts"), QStringLiteral("Total: %1 units (%2 products)"))
                                   .arg(NumberText::plain(total))
                                   .arg(products));
    const bool empty = m_sizeRows.isEmpty();
    m_sizeEmpty->setVisible(empty);
    m_sizeList->setVisible(!empty);
}

// Exports the rows held in m_sizeRows without reading the stock again, so the file matches the
// list on screen. Each way out, good or bad, gives the user a message.
bool StockView::exportSizeStock()
{
    if (m_sizeRows.isEmpty()) {
        m_context.notifier.error(t(QStringLiteral("noDataToExport"), QStringLiteral("No data to export")));
        return false;
    }
    // The name comes from the rows rather than the select, so it fits the exported data; the check
    // above guarantees a first row.
    const QString fileName = StockBySize::exportFileName(m_sizeRows.first().size);
    QByteArray workbook;
    try {
        // The whole workbook is built in memory before any file is written, so a failure here
        // leaves nothing in the download folder.
        workbook = StockBySize::workbook(m_sizeRows);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Stock workbook failed:" << error.message();
        m_context.notifier.error(error.message());
        return false;
    }
    // A separate try, because a failed write gets its own message with the file name and the
    // cause.
    try {
        ScopedFileSystem::forCurrentUser().writeBinaryFile(fileName, workbook, {BaseDirectory::Download});
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Stock workbook not saved:" << error.message();
        m_context.notifier.error(t(QStringLiteral("fileNotSavedInDownloads"),
                                   QStringLiteral("%1 could not be saved in the download folder: %2"))
                                     .arg(fileName, error.message()));
        return false;
    }
    m_context.notifier.success(t(QStringLiteral("stockExported"), QStringLiteral("Stock exported successfully!")));
    return true;
}

void StockView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("stockView"), QStringLiteral("Stock View")));
    m_header->setSubtitle(
        t(QStringLiteral("viewProductStockAcrossGodowns"), QStringLiteral("View product stock across godowns")));
    m_productBox->setLabel(
        t(QStringLiteral("selectProductToViewStock"), QStringLiteral("Select Product to View Stock")));
    m_productSelect->setPlaceholderText(t(QStringLiteral("selectAProduct"), QStringLiteral("Select a product...")));
    m_productCard->setTitle(t(QStringLiteral("stockDetails"), QStringLiteral("Stock Details")));
    m_productEmpty->setText(
        t(QStringLiteral("noStockFoundForProduct"), QStringLiteral("No stock found for this product")));
    m_byProduct->setText(t(QStringLiteral("byProduct"), QStringLiteral("By Product")));
    m_bySize->setText(t(QStringLiteral("bySize"), QStringLiteral("By Size")));
    m_sizeBox->setLabel(t(QStringLiteral("selectSize"), QStringLiteral("Select Size")));
    m_sizeSelect->setPlaceholderText(t(QStringLiteral("selectASize"), QStringLiteral("Select a size...")));
    m_export->setText(t(QStringLiteral("exportXls"), QStringLiteral("Export XLS")));
    m_companyField->setLabel(t(QStringLiteral("filterByCompany"), QStringLiteral("Filter by Company")));
    m_companyBox->setNoneText(t(QStringLiteral("allCompanies"), QStringLiteral("All Companies")));
    m_sizeEmpty->setText(t(QStringLiteral("noStockForSize"), QStringLiteral("No stock found for this size")));
    // Totals, the size card's title and the filter line mix translated text with values, so they
    // are composed again here.
    updateProductResult();
    updateSizeResult();
}

void StockView::applyTheme(const Theme &theme)
{
    for (QBoxLayout *layout : m_spacedLayouts)
        layout->setSpacing(theme.px(1));
    // The select and its card share one readable width.
    m_productBox->setMaximumWidth(theme.px(42));
    m_productCard->setMaximumWidth(theme.px(42));
    m_sizeList->setMinimumHeight(theme.px(12));
    // Row and header heights depend on the font, so the fixed table height is worked out again.
    fitProductTable();
}
