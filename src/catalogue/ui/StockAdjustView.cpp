// The stock-adjustment screen.
#include "catalogue/ui/StockAdjustView.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/FieldBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ViewHeader.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Two lines per product: the design number, and "{size} • {company}" in the muted colour.
class TwoLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style first draws the row without text, so selection and hover look as the style has
    // them, and the two text lines are then drawn by hand on top. The heights used here have to
    // agree with sizeHint, or the second line is cut off.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // initStyleOption has filled in the design number. Left in place, the style would draw it
        // too and it would show twice, once under the hand-drawn lines.
        background.text.clear();
        QStyle *style = option.widget ? option.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
        const Theme &theme = ThemeManager::instance().theme();
        const bool chosen = option.state & QStyle::State_Selected;
        const int padding = theme.px(0.75);
        const QRect area = option.rect.adjusted(padding, padding / 2, -padding, -padding / 2);
        QFont bold = option.font;
        bold.setWeight(QFont::DemiBold);
        const int line = QFontMetrics(bold).height();
        painter->save();
        painter->setFont(bold);
        painter->setPen(chosen ? option.palette.color(QPalette::HighlightedText) : theme.text);
        painter->drawText(QRect(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(bold).elidedText(index.data().toString(), Qt::ElideRight, area.width()));
        QFont small = option.font;
        // A pixel size must be above zero for QFont to accept it, so a theme size that rounds down
        // to 0 becomes 1. sizeHint uses the same expression and must keep doing so.
        small.setPixelSize(std::max(1, theme.px(0.8125)));
        painter->setFont(small);
        painter->setPen(theme.textMuted);
        painter->drawText(QRect(area.left(), area.top() + line, area.width(), area.height() - line),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(small).elidedText(index.data(AdjustProductModel::SecondLineRole).toString(),
                                                         Qt::ElideRight, area.width()));
        painter->restore();
    }

    // Adds up what paint uses: the bold line, the small line and one padding, which paint takes as
    // half above and half below. With line heights of 18 and 16 and a padding of 12, the row is 46
    // high and paint has 46 - 6 - 6 = 34 for both lines. Nothing here depends on the index, which
    // the list's uniform item sizes rely on.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const Theme &theme = ThemeManager::instance().theme();
        QFont bold = option.font;
        bold.setWeight(QFont::DemiBold);
        QFont small = option.font;
        small.setPixelSize(std::max(1, theme.px(0.8125)));
        return {theme.px(10), QFontMetrics(bold).height() + QFontMetrics(small).height() + theme.px(0.75)};
    }
};

// The grid's cells: a changed row's colour drawn under the text (the style sheet's item rules
// would hide it), and the counted quantity typed in the one number field: digits and a point, no sign.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant background = index.data(Qt::BackgroundRole);
        // An unchanged row answers BackgroundRole with an empty variant, which does not convert to
        // a colour, so nothing is filled and the usual background stays.
        if (background.canConvert<QColor>())
            painter->fillRect(option.rect, background.value<QColor>());
        QStyledItemDelegate::paint(painter, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("gridEditor"));
        NumberEntry::allow(editor, 4);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return editor;
    }

    // Text that is not a number is never written over the count: the cell keeps what it held.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The cast holds because createEditor makes a QLineEdit for each cell. When the text is
        // refused, the model's setData is not called, so no edited signal goes out and the totals
        // stay as they were.
        if (!NumberEntry::reading(static_cast<QLineEdit *>(editor)).isRefused())
            QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    // Enter and Tab would close the cell: while its text is not a number it stays open, saying why.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The view installs the delegate as event filter on the editor. Returning true swallows
        // the key before the base class can commit and close. Escape is not among the keys tested,
        // so a user can still leave a refused text by giving up the edit.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            auto *editor = qobject_cast<QLineEdit *>(object);
            if (editor && NumberEntry::reading(editor).isRefused()
                && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab))
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

// The search gets the same list as the model, since rebuild asks it about products by their
// position. If one list were replaced without the other, matches(i) would answer for a different
// product.
void AdjustProductModel::setProducts(const QList<Product> &products)
{
    m_products = products;
    m_search.setProducts(m_products);
    rebuild();
}

// An empty size means no size filter. Both conditions are stored before the one rebuild, so the
// rows are not worked out with a new search and an old size.
void AdjustProductModel::setFilter(const QString &search, const QString &size)
{
    m_search.setText(search);
    m_size = size;
    rebuild();
}

// Fills m_rows with the positions in m_products that pass both filters, in product order. With
// sizes 6, 8, 6 and the filter "6", m_rows becomes 0, 2, so list row 1 is product 2. The model
// reset makes the list forget its current row, which StockAdjustView::filterChanged puts back.
void AdjustProductModel::rebuild()
{
    beginResetModel();
    m_rows.clear();
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        if (!m_size.isEmpty() && m_products.at(i).size != m_size)
            continue;
        if (!m_search.matches(i))
            continue;
        m_rows.push_back(int(i));
    }
    endResetModel();
}

// Takes a row of the filtered list, not a position in m_products, and returns null for a row
// outside it, including the -1 of an invalid index. The pointer leads into m_products, so it must
// not be kept past the next setProducts.
const Product *AdjustProductModel::productAt(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? &m_products.at(m_rows[size_t(row)]) : nullptr;
}

// Searches the filtered rows alone, so -1 can mean that the product is hidden by the search or
// size as well as that it does not exist. showDetails has to tell these two cases apart.
int AdjustProductModel::rowOf(qint64 productId) const
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_products.at(m_rows[row]).id == productId)
            return int(row);
    }
    return -1;
}

// Goes through the whole product list rather than the filtered rows, so choosing one size does not
// remove the others from the size box. The set answers whether a size was seen, while the list
// keeps the order.
QStringList AdjustProductModel::sizes() const
{
    QStringList sizes;
    QSet<QString> seen;
    for (const Product &product : m_products) {
        if (!product.size.isEmpty() && !seen.contains(product.size)) {
            seen.insert(product.size);
            sizes.append(product.size);
        }
    }
    return sizes;
}

int AdjustProductModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AdjustProductModel::data(const QModelIndex &index, int role) const
{
    const Product *product = productAt(index.row());
    if (!product)
        return {};
    switch (role) {
    case Qt::DisplayRole: return product->designNo;
    case SecondLineRole:
        // Both values go into one arg call, which replaces in a single pass. A size or company
        // name that itself contains "%2" is therefore shown as it is.
        return QStringLiteral("%1 • %2").arg(
            product->size.isEmpty() ? t(QStringLiteral("noSize"), QStringLiteral("No size")) : product->size,
            product->companyName.isEmpty() ? t(QStringLiteral("noCompany"), QStringLiteral("No company"))
                                           : product->companyName);
    case ProductIdRole: return QVariant::fromValue<qint64>(product->id);
    default: return {};
    }
}

// The model keeps a reference, so the adjustment must outlive its use here. Column titles are
// looked up each time headerData runs, so after a language change it is enough to tell the view
// that columns 0 to 3 need asking again.
AdjustGridModel::AdjustGridModel(StockAdjustment &adjustment, QObject *parent)
    : QAbstractTableModel(parent), m_adjustment(adjustment)
{
    connect(&Localisation::instance(), &Localisation::languageChanged, this,
            [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1); });
}

// The model holds no rows of its own and reads them from the adjustment, so an empty reset is
// enough to make the view fetch everything again. A reset also discards an open cell editor
// without committing it, so text that should count has to be committed first.
void AdjustGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

int AdjustGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_adjustment.rowCount();
}

int AdjustGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AdjustGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_adjustment.rowCount())
        return {};
    const StockAdjustment::Row &row = m_adjustment.rows().at(index.row());
    const Theme &theme = ThemeManager::instance().theme();
    switch (role) {
    // Display and edit share one answer, so an opened cell starts with exactly the text it was
    // showing.
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Godown: return row.godownName;
        case Current: return NumberText::plain(row.current);
        case NewStock: return NumberText::plain(row.newQuantity);
        case Change: return m_adjustment.changeText(index.row());
        default: return {};
        }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == Godown ? Qt::AlignLeft : Qt::AlignRight));
    case Qt::BackgroundRole:
        // A row whose count differs from the books stands out until it is saved or cancelled.
        if (m_adjustment.isChanged(index.row()))
            return theme.isDark ? QColor(0x42, 0x38, 0x0C) : QColor(0xFE, 0xF9, 0xC3);
        return {};
    case Qt::ForegroundRole:
        // The colour follows the sign of the change: +5 gets the success colour, -3 the danger
        // colour. An unchanged row falls through to the default text colour.
        if (index.column() == Change && m_adjustment.isChanged(index.row()))
            return m_adjustment.change(index.row()) > 0 ? theme.success : theme.danger;
        return {};
    case Qt::FontRole:
        // Just the weight is set on this font. The delegate fills in family and size from the
        // view's own font, so these columns still follow the application's text size.
        if (index.column() == Change || index.column() == NewStock) {
            QFont font;
            font.setWeight(QFont::DemiBold);
            return font;
        }
        return {};
    default: return {};
    }
}

// Hands the typed text to the adjustment, then has the entire row redrawn, because the change text
// and the row colour depend on the count too. The edited signal leads to
// StockAdjustView::editsChanged, which updates the total and the unsaved bar. An invalid index has
// column -1 and is turned away by the column test.
bool AdjustGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != NewStock || index.row() >= m_adjustment.rowCount())
        return false;
    m_adjustment.setNewQuantity(index.row(), value.toString());
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    Q_EMIT edited();
    return true;
}

// With one editable column, the grid's edit triggers, which include merely moving to a cell, have
// no effect on the other three.
Qt::ItemFlags AdjustGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == NewStock)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant AdjustGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles are aligned like the cells under them in data: the godown to the left, the figures to
    // the right. The two places should change together.
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (section == Godown ? Qt::AlignLeft : Qt::AlignRight));
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Godown: return t(QStringLiteral("godown"), QStringLiteral("Godown"));
    case Current: return t(QStringLiteral("currentStock"), QStringLiteral("Current"));
    case NewStock: return t(QStringLiteral("newStock"), QStringLiteral("New Stock"));
    case Change: return t(QStringLiteral("change"), QStringLiteral("Change"));
    default: return {};
    }
}

// Creates the widgets without parents and lets the layouts adopt them, then connects the signals.
// The grid model takes a reference to m_adjustment, which exists by then because it is declared
// before the widget pointers in the class.
StockAdjustView::StockAdjustView(const ViewContext &context, QWidget *parent)
    : DataView(DataKind::Catalogue | DataKind::Godowns | DataKind::Stock, parent),
      m_context(context),
      m_products(context.notifier),
      m_stock(context.notifier),
      m_header(new ViewHeader),
      m_productsCard(new Card),
      m_search(new LabelledInput),
      m_size(new ChoiceBox),
      m_list(new QListView),
      m_productModel(new AdjustProductModel(this)),
      m_noProducts(new QLabel),
      m_found(new QLabel),
      m_details(new Card),
      m_detailPages(new QStackedWidget),
      m_nothingTitle(new QLabel),
      m_nothingHint(new QLabel),
      m_design(new QLabel),
      m_facts(new QLabel),
      m_totalCaption(new QLabel),
      m_total(new QLabel),
      m_grid(new QTableView),
      m_gridModel(new AdjustGridModel(m_adjustment, this)),
      m_unsavedBar(new QFrame),
      m_unsavedTitle(new QLabel),
      m_unsavedSummary(new QLabel),
      m_cancel(new Button(QString(), Button::Variant::Secondary, Button::Size::Small)),
      m_update(new Button(QString(), Button::Variant::Primary, Button::Size::Small))
{
    setObjectName(QStringLiteral("stockAdjustView"));
    m_search->lineEdit()->setClearButtonEnabled(true);
    m_sizeBox = new FieldBox(QString(), m_size);
    m_list->setObjectName(QStringLiteral("recordList"));
    m_list->setModel(m_productModel);
    m_list->setItemDelegate(new TwoLineDelegate(m_list));
    // Lets the list measure one row and use that height for the rest, which keeps a long product
    // list quick to lay out. It is right only as long as TwoLineDelegate gives each row the same
    // height.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_noProducts->setObjectName(QStringLiteral("emptyState"));
    m_noProducts->setAlignment(Qt::AlignCenter);
    m_found->setObjectName(QStringLiteral("mutedText"));

    auto *left = new QVBoxLayout(m_productsCard->body());
    left->addWidget(m_search);
    left->addWidget(m_sizeBox);
    left->addWidget(m_list, 1);
    left->addWidget(m_noProducts, 1);
    left->addWidget(m_found);

    // The right card: nothing chosen yet, or the chosen product's godowns.
    auto *nothing = new QWidget;
    auto *nothingLayout = new QVBoxLayout(nothing);
    m_nothingTitle->setObjectName(QStringLiteral("sectionTitle"));
    m_nothingHint->setObjectName(QStringLiteral("mutedText"));
    for (QLabel *label : {m_nothingTitle, m_nothingHint}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    nothingLayout->addStretch(1);
    nothingLayout->addWidget(m_nothingTitle);
    nothingLayout->addWidget(m_nothingHint);
    nothingLayout->addStretch(1);

    auto *chosen = new QWidget;
    m_design->setObjectName(QStringLiteral("sectionTitle"));
    m_facts->setObjectName(QStringLiteral("mutedText"));
    m_facts->setWordWrap(true);
    m_totalCaption->setObjectName(QStringLiteral("figureCaption"));
    m_total->setObjectName(QStringLiteral("figureValue"));
    auto *totals = new QVBoxLayout;
    totals->setSpacing(0);
    totals->addWidget(m_totalCaption, 0, Qt::AlignRight);
    totals->addWidget(m_total, 0, Qt::AlignRight);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(m_design);
    names->addWidget(m_facts);
    auto *top = new QHBoxLayout;
    top->addLayout(names, 1);
    top->addLayout(totals);

    m_grid->setObjectName(QStringLiteral("dataTable"));
    m_grid->setModel(m_gridModel);
    m_grid->setItemDelegate(new GridDelegate(m_grid));
    // CurrentChanged opens a count for typing as soon as the cell is reached, by arrow key, Tab or
    // click, so a column of counts can be entered without opening each cell by hand.
    m_grid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setShowGrid(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Overrides the mode just set for the whole header, so it must come second. It also needs the
    // model to be set already, since a mode for a single column requires that column to exist.
    m_grid->horizontalHeader()->setSectionResizeMode(AdjustGridModel::Godown, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setHighlightSections(false);

    m_unsavedBar->setObjectName(QStringLiteral("noticeBar"));
    m_unsavedTitle->setObjectName(QStringLiteral("strongText"));
    m_unsavedSummary->setWordWrap(true);
    auto *bar = new QHBoxLayout(m_unsavedBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(m_unsavedTitle);
    bar->addWidget(m_unsavedSummary, 1);
    bar->addWidget(m_cancel);
    bar->addWidget(m_update);
    m_unsavedBar->hide();

    auto *chosenLayout = new QVBoxLayout(chosen);
    chosenLayout->setContentsMargins(0, 0, 0, 0);
    chosenLayout->addLayout(top);
    chosenLayout->addWidget(m_grid, 1);
    chosenLayout->addWidget(m_unsavedBar);

    // The order gives the page numbers showDetails switches between: 0 for nothing chosen, 1 for
    // the chosen product.
    m_detailPages->addWidget(nothing);
    m_detailPages->addWidget(chosen);
    auto *right = new QVBoxLayout(m_details->body());
    right->addWidget(m_detailPages);

    // A plain QBoxLayout, because placeCards turns its direction at run time. The stretch factors
    // 2 and 3 share out spare room, so side by side the details get the larger part.
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_columns->addWidget(m_productsCard, 2);
    m_columns->addWidget(m_details, 3);
    QVBoxLayout *page = pageLayout();
    page->addWidget(m_header);
    page->addLayout(m_columns, 1);

    connect(m_search, &LabelledInput::textChanged, this, &StockAdjustView::filterChanged);
    connect(m_size, &QComboBox::currentIndexChanged, this, &StockAdjustView::filterChanged);
    // A product is loaded on a click or an activation, such as Enter, and not when the current row
    // merely moves. This lets filterChanged and the Down shortcut set the current row without
    // reading any stock.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { selectRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) { selectRow(index.row()); });
    connect(m_gridModel, &AdjustGridModel::edited, this, &StockAdjustView::editsChanged);
    connect(m_cancel, &QPushButton::clicked, this, &StockAdjustView::cancelEdits);
    connect(m_update, &QPushButton::clicked, this, &StockAdjustView::updateStock);

    // Down from the search box goes into the list; Ctrl+S books the counts.
    auto *intoList = new QShortcut(QKeySequence(Qt::Key_Down), m_search);
    // Focus sits in the line edit inside m_search, so the shortcut has to cover child widgets.
    // Elsewhere, in the list or the grid, Down keeps its ordinary meaning.
    intoList->setContext(Qt::WidgetWithChildrenShortcut);
    connect(intoList, &QShortcut::activated, this, [this] {
        m_list->setFocus(Qt::ShortcutFocusReason);
        if (m_productModel->rowCount() > 0 && !m_list->currentIndex().isValid())
            m_list->setCurrentIndex(m_productModel->index(0));
    });
    auto *save = new QShortcut(QKeySequence::Save, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, [this] {
        // A count still in its cell counts: Ctrl+S right after typing it books it too.
        m_grid->setCurrentIndex(QModelIndex());
        // Tested after the cell is closed, since closing it is what turns the typed text into an
        // edit. While a save is running the button is disabled, and the shortcut does nothing
        // either.
        if (m_adjustment.hasEdits() && m_update->isEnabled())
            updateStock();
    });

    setInitialFocus(m_search);
    finishSetup();
    showDetails();
}

StockAdjustView::~StockAdjustView()
{
    // The grid's model reads the adjustment, a member that is gone before the child widgets are:
    // the grid must not ask it anything while it is taken down.
    m_grid->setModel(nullptr);
}

// Rereads the products, rebuilds the size box while keeping the chosen size, filters again, and
// last rereads the selected product's stock if that disturbs no typing.
void StockAdjustView::refresh()
{
    m_products.loadProducts();
    m_productModel->setProducts(m_products.products());
    // The size is remembered by its text before the options are replaced, because its position may
    // shift: with 6, 8, 10 the size 10 is at index 3, and once 8 is gone it is at index 2. Index 0
    // is treated as no size chosen.
    const QString chosenSize = m_size->currentIndex() > 0 ? m_size->currentText() : QString();
    QList<SearchableSelect::Option> sizes;
    const QStringList known = m_productModel->sizes();
    for (qsizetype i = 0; i < known.size(); ++i)
        sizes.append({i + 1, known.at(i)});
    m_size->setOptions(sizes);
    {
        // Setting the index would otherwise trigger filterChanged, which is called once below
        // anyway. A size that no longer exists gives -1 from findText, which max turns into 0, so
        // the filter falls back to all sizes.
        const QSignalBlocker quiet(m_size);
        m_size->setCurrentIndex(chosenSize.isEmpty() ? 0 : std::max(0, m_size->findText(chosenSize)));
    }
    filterChanged();
    // The counts typed so far stay: only a product without edits, and with no count half typed in
    // the grid, is read again.
    const bool typing = m_grid->isAncestorOf(QApplication::focusWidget());
    // An id of 0 means nothing is selected. Loading resets the grid model, which would throw away
    // an open editor and the text in it, hence the test for typing as well as for edits.
    if (m_selected && !m_adjustment.hasEdits() && !typing)
        loadSelected();
}

void StockAdjustView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("stockAdjust"), QStringLiteral("Stock Adjust")));
    m_header->setSubtitle(t(QStringLiteral("adjustStockDesc"),
                            QStringLiteral("Adjust stock quantities for products across all godowns")));
    m_productsCard->setTitle(t(QStringLiteral("products"), QStringLiteral("Products")));
    m_search->setPlaceholderText(
        t(QStringLiteral("searchProducts"), QStringLiteral("Search products by name, design no, or company...")));
    // m_sizeBox is declared as a plain QWidget but is created as a FieldBox in the constructor,
    // which is what makes this cast valid.
    static_cast<FieldBox *>(m_sizeBox)->setLabel(t(QStringLiteral("filterBySize"), QStringLiteral("Filter by Size")));
    m_size->setNoneText(t(QStringLiteral("allSizes"), QStringLiteral("All Sizes")));
    m_noProducts->setText(t(QStringLiteral("noProductsFound"), QStringLiteral("No products found")));
    m_nothingTitle->setText(t(QStringLiteral("selectProductPrompt"), QStringLiteral("Select a product from the list")));
    m_nothingHint->setText(
        t(QStringLiteral("selectProductDesc"), QStringLiteral("Click on a product to view and adjust its stock")));
    m_totalCaption->setText(t(QStringLiteral("totalStock"), QStringLiteral("Total Stock")));
    m_unsavedTitle->setText(t(QStringLiteral("unsavedChanges"), QStringLiteral("Unsaved changes:")));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_update->setText(m_saving ? t(QStringLiteral("saving"), QStringLiteral("Saving..."))
                               : t(QStringLiteral("updateStock"), QStringLiteral("Update Stock")));
    m_update->setToolTip(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));
    // The found count and the product's facts mix translated words with data, so they are not set
    // here but worked out again by the methods that own them.
    filterChanged();
    showDetails();
}

void StockAdjustView::applyTheme(const Theme &theme)
{
    const QFontMetrics metrics(font());
    // The vertical header is hidden but still decides the row height of the table. The height
    // grows with the font and the theme, leaving room for an editor in the cell.
    m_grid->verticalHeader()->setDefaultSectionSize(metrics.height() + theme.px(1.25));
    m_productsCard->setMinimumWidth(theme.px(16));
    m_list->setMinimumHeight(theme.px(16));
    m_grid->setMinimumHeight(theme.px(12));
    m_unsavedBar->layout()->setSpacing(theme.px(0.75));
    m_productsCard->body()->layout()->setSpacing(theme.px(0.75));
    // The width at which the cards change places is measured in theme units, so a new text size
    // can call for the other arrangement without any resize.
    placeCards();
}

void StockAdjustView::resizeEvent(QResizeEvent *event)
{
    DataView::resizeEvent(event);
    placeCards();
}

// Runs on each resize and theme change, and turns the one layout instead of moving widgets. If
// px(52) comes to 832, a width of 832 puts the cards side by side and 831 stacks them.
void StockAdjustView::placeCards()
{
    const bool roomy = width() >= ThemeManager::instance().theme().px(52);
    m_columns->setDirection(roomy ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // One above the other, the list keeps to a few rows so the counts show below it.
    m_list->setMaximumHeight(roomy ? QWIDGETSIZE_MAX : ThemeManager::instance().theme().px(14));
}

// Applies the search and size to the list, and is shared by typing, the size box, refresh and
// retranslate. The list and the "no products" label take turns in the same space.
void StockAdjustView::filterChanged()
{
    const QString size = m_size->currentIndex() > 0 ? m_size->currentText() : QString();
    m_productModel->setFilter(m_search->text(), size);
    const int found = m_productModel->rowCount();
    m_list->setVisible(found > 0);
    m_noProducts->setVisible(found == 0);
    m_found->setText(t(QStringLiteral("productsFound"), QStringLiteral("%1 product(s) found")).arg(found));
    // The filter has reset the model, so the highlight is set again by product id. If the selected
    // product is filtered out, nothing is highlighted, but m_selected and the details card stay as
    // they are.
    const int row = m_productModel->rowOf(m_selected);
    if (row >= 0)
        m_list->setCurrentIndex(m_productModel->index(row));
}

// A row outside the list leaves the current selection alone. m_selected has to be set before
// loadSelected, which reads it, and the current row is set here too so that callers passing just a
// number also move the highlight.
void StockAdjustView::selectRow(int row)
{
    const Product *product = m_productModel->productAt(row);
    if (!product)
        return;
    m_selected = product->id;
    m_list->setCurrentIndex(m_productModel->index(row));
    loadSelected();
    // When the cards stand one above the other, the chosen product's counts come into view.
    for (QWidget *parent = parentWidget(); parent; parent = parent->parentWidget()) {
        // The nearest enclosing scroll area is the one that scrolls. If the view is in none, the
        // loop runs out and nothing moves.
        if (auto *scroll = qobject_cast<QScrollArea *>(parent)) {
            scroll->ensureWidgetVisible(m_details, 0, 0);
            break;
        }
    }
}

// A failed load is reported, but the grid, details and totals are still brought up to date, so the
// screen shows what the adjustment holds now and not the rows drawn before.
void StockAdjustView::loadSelected()
{
    if (!m_adjustment.load(m_selected))
        m_context.notifier.error(t(QStringLiteral("stockDetailsLoadFailed"), StockAdjustmentText::loadFailed));
    m_gridModel->reload();
    showDetails();
    editsChanged();
}

void StockAdjustView::showDetails()
{
    const int row = m_productModel->rowOf(m_selected);
    const Product *product = row >= 0 ? m_productModel->productAt(row) : nullptr;
    // The product may merely be hidden by the filter, so it is looked up in the full list before
    // the card is emptied. This way, typing a new search does not take the chosen product's counts
    // off the screen.
    if (!product && m_selected) {
        for (const Product &candidate : m_products.products()) {
            if (candidate.id == m_selected)
                product = &candidate;
        }
    }
    if (!product) {
        m_details->setTitle(t(QStringLiteral("selectProduct"), QStringLiteral("Select Product")));
        m_detailPages->setCurrentIndex(0);
        return;
    }
    m_details->setTitle(QStringLiteral("%1: %2").arg(t(QStringLiteral("stockDetails"), QStringLiteral("Stock Details")),
                                                      product->designNo));
    m_design->setText(product->designNo);
    // Filled in two steps: the first arg puts the labels in %1 and %2, giving "Size: %3 | Company:
    // %4", and the second puts the values in the places left, as in "Size: 6 | Company: -" for a
    // product without a company.
    m_facts->setText(QStringLiteral("%1: %3 | %2: %4")
                         .arg(t(QStringLiteral("size"), QStringLiteral("Size")),
                              t(QStringLiteral("company"), QStringLiteral("Company")))
                         .arg(product->size.isEmpty() ? QStringLiteral("-") : product->size,
                              product->companyName.isEmpty() ? QStringLiteral("-") : product->companyName));
    m_detailPages->setCurrentIndex(1);
}

// Copies the total, the unsaved bar's visibility and its summary from the adjustment. Whatever
// alters the adjustment has to end here, as loading, typing, cancelling and saving do, or these
// labels go stale.
void StockAdjustView::editsChanged()
{
    m_total->setText(NumberText::plain(m_adjustment.totalNew()));
    m_unsavedBar->setVisible(m_adjustment.hasEdits());
    m_unsavedSummary->setText(m_adjustment.summaryText());
}

// The adjustment is changed directly and not through the model's setData, so the grid has to be
// told to read its rows again.
void StockAdjustView::cancelEdits()
{
    m_adjustment.cancel();
    m_gridModel->reload();
    editsChanged();
}

void StockAdjustView::updateStock()
{
    if (m_saving)
        return;
    // A count still being typed counts.
    m_grid->setCurrentIndex(QModelIndex());
    // Set after the open cell is closed, so the last count has reached the adjustment before the
    // save begins. The flag turns away a second call and makes retranslate keep the "Saving..."
    // text.
    m_saving = true;
    m_cancel->setEnabled(false);
    m_update->setEnabled(false);
    m_update->setText(t(QStringLiteral("saving"), QStringLiteral("Saving...")));
    // apply runs right here, before control returns to the event loop, so an ordinary update would
    // not be painted until the save was over. Painting at once lets the user see the "Saving..."
    // text.
    m_update->repaint();
    const StockAdjustment::Outcome outcome = m_adjustment.apply(m_stock);
    // Success and errors are handled independently, so an outcome that holds both shows both, with
    // one notice for each error message.
    if (!outcome.successMessage.isEmpty())
        m_context.notifier.success(outcome.successMessage);
    for (const QString &message : outcome.errorMessages)
        m_context.notifier.error(message);
    m_saving = false;
    m_cancel->setEnabled(true);
    m_update->setEnabled(true);
    m_update->setText(t(QStringLiteral("updateStock"), QStringLiteral("Update Stock")));
    // The grid is read again after success and failure alike, and editsChanged then decides from
    // the adjustment's remaining edits whether the unsaved bar stays.
    m_gridModel->reload();
    editsChanged();
}
