// A customer's page: the balance and the invoice history.
#include "customers/ui/CustomerHistory.h"

#include "app/Localisation.h"
#include "app/Money.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/ChevronPainter.h"
#include "app/ui/Card.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/TwoLineDelegate.h"
#include "app/ui/ViewHeader.h"
#include "app/ui/WidgetStyles.h"
#include "customers/ui/CustomerHistoryModel.h"
#include "documents/Formatting.h"
#include "sales/SalesStore.h"
#include "sales/SalesVocabulary.h"
#include "sales/ui/StatusBadge.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

using RowKind = CustomerHistoryModel::RowKind;

// Reads the row's kind through the model's role, so the delegate needs no access to the model's
// own rows. The value comes back as RowKind only because the model stores it with
// QVariant::fromValue.
RowKind kindOf(const QModelIndex &index)
{
    return index.data(CustomerHistoryModel::KindRole).value<RowKind>();
}

// Draws the history's rows: sales with their status badge and arrow, the open sale's lines in two
// lines each (the product's size and company, the measured area, under the main text) on a raised
// background, and its totals.
class HistoryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints in layers: the raised fill for rows under a sale, the style's background and
    // selection, then one of badge, arrow or text. The badge and the arrow belong to sale rows
    // alone; the same columns in a detail row fall through to the text branch.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Theme &theme = ThemeManager::instance().theme();
        const RowKind kind = kindOf(index);
        QStyleOptionViewItem cell = option;
        // Fills in text, font, palette and alignment from the model; everything below reads them
        // from this copy because the option passed in is const.
        initStyleOption(&cell, index);
        // The whole row is chosen, never one cell of it.
        cell.state &= ~QStyle::State_HasFocus;
        const QWidget *widget = option.widget;
        if (kind != RowKind::Sale)
            painter->fillRect(option.rect, theme.surfaceRaised);
        // The background and selection, without text: every row's text is drawn below.
        QStyleOptionViewItem background = cell;
        // Only this second copy loses its text. cell.text must survive, since paintText() draws it
        // further down.
        background.text.clear();
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        const int padding = theme.px(0.5);
        // The tree has no indentation, so the inset of detail rows is made here. With a padding of
        // 8, a sale's content starts 8 pixels in and a detail row's 16, while both end 8 pixels
        // before the right edge.
        const QRect area = option.rect.adjusted(padding + (kind == RowKind::Sale ? 0 : padding), 0, -padding, 0);
        const Qt::Alignment alignment = cell.displayAlignment & Qt::AlignHorizontal_Mask;
        // The branches below change the pen, the render hints and, for a closed sale's arrow, the
        // rotation. Without the matching restore() these would leak into the next cell.
        painter->save();
        if (kind == RowKind::Sale && index.column() == CustomerHistoryModel::Fourth) {
            StatusBadge::paint(painter, area, index.data(CustomerHistoryModel::StatusRole).toString(), cell.font,
                               theme);
        } else if (kind == RowKind::Sale && index.column() == CustomerHistoryModel::Arrow) {
            paintArrow(painter, area, index.data(CustomerHistoryModel::OpenRole).toBool(), theme);
        } else {
            QFont font = cell.font;
            if (kind == RowKind::LinesHeading) {
                // QFont accepts only pixel sizes above zero, hence the lower bound of 1.
                font.setPixelSize(std::max(1, theme.px(0.8125)));
                font.setWeight(QFont::DemiBold);
                painter->setPen(theme.textMuted);
            } else {
                // Totals are bold and sale rows demi-bold; lines, subtotal, tax and discount keep
                // the cell's own weight.
                if (kind == RowKind::Total || kind == RowKind::Sale)
                    font.setWeight(kind == RowKind::Total ? QFont::Bold : QFont::DemiBold);
                // Only a selected sale row takes the highlight's text colour; detail rows keep the
                // theme's text colour in any state.
                painter->setPen(cell.state & QStyle::State_Selected && kind == RowKind::Sale
                                    ? cell.palette.color(QPalette::HighlightedText)
                                    : theme.text);
            }
            TwoLineDelegate::paintText(painter, area, alignment, font, cell.text,
                                       index.data(CustomerHistoryModel::SecondLineRole).toString(), theme);
        }
        painter->restore();
    }

    // Gives the same height for each column of a row, depending only on the row's kind: a product
    // line needs room for two lines of text, the other kinds for one. The width counts the main
    // text only.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Theme &theme = ThemeManager::instance().theme();
        const QFontMetrics metrics(option.font);
        int height = metrics.height() + theme.px(1.25);
        if (kindOf(index) == RowKind::Line)
            height = TwoLineDelegate::rowHeight(option.font, theme);
        return {metrics.horizontalAdvance(index.data().toString()) + theme.px(1), height};
    }

private:
    // Draws the open or closed arrow in the middle of the cell. It leaves the painter rotated and
    // antialiased, so it relies on the save() and restore() around it in paint().
    static void paintArrow(QPainter *painter, const QRect &area, bool open, const Theme &theme)
    {
        const int size = theme.px(0.75);
        // Dividing by 2.0 keeps the half pixel of an odd size: a size of 9 around x = 20 starts at
        // 15.5, so the arrow stays centred.
        const QRectF box(area.center().x() - size / 2.0, area.center().y() - size / 2.0, size, size);
        painter->setRenderHint(QPainter::Antialiasing);
        if (!open) {
            // Closed: the chevron points right.
            painter->translate(box.center());
            // The two translations around this turn move the origin to the box's centre and back.
            // Rotating alone would swing the arrow around the painter's origin and out of its
            // cell.
            painter->rotate(-90);
            painter->translate(-box.center());
        }
        ChevronPainter::paint(*painter, box, theme.textMuted);
    }
};

} // namespace

// Builds the page and wires its input. The widgets are created without a parent and get one when
// their layouts are attached. Most wording is left to retranslate() and the arrow column's width
// to applyTheme(), neither of which is called here.
CustomerHistory::CustomerHistory(SalesStore &sales, QWidget *parent)
    : QWidget(parent),
      m_sales(sales),
      m_back(new Button(QStringLiteral("←"), Button::Variant::Ghost)),
      m_header(new ViewHeader),
      m_balance(new QLabel),
      m_state(new QLabel),
      m_collect(new Button(QString(), Button::Variant::Primary)),
      m_tree(new QTreeView),
      m_model(new CustomerHistoryModel(this)),
      m_empty(new QLabel)
{
    setObjectName(QStringLiteral("customerHistory"));
    m_back->setObjectName(QStringLiteral("backButton"));
    // Customer names are free text; as plain text, a name containing something like <b> is shown
    // literally and not read as markup.
    m_header->titleLabel()->setTextFormat(Qt::PlainText);
    m_header->addAction(m_collect);
    m_balance->setObjectName(QStringLiteral("figureValue"));
    m_balance->setAccessibleName(QStringLiteral("balance"));
    m_state->setObjectName(QStringLiteral("mutedText"));
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();

    m_tree->setObjectName(QStringLiteral("dataTable"));
    m_tree->setModel(m_model);
    m_tree->setItemDelegate(new HistoryDelegate(m_tree));
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(0);
    // The tree's own ways of expanding are switched off so that toggleSale() alone decides what is
    // open. Otherwise a row could be expanded in the view while the model holds no lines for it.
    m_tree->setItemsExpandable(false);
    m_tree->setExpandsOnDoubleClick(false);
    // Product lines are taller than the other rows, so the tree has to ask the delegate for each
    // row's height.
    m_tree->setUniformRowHeights(false);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *columns = m_tree->header();
    // The arrow is the last column; stretching the last section would give it the spare width.
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::Stretch);
    // Has to follow the call for all sections, which would overwrite it, and setModel(), which
    // creates the sections. The column count is constant, so the section exists even without
    // sales.
    columns->setSectionResizeMode(CustomerHistoryModel::Arrow, QHeaderView::Fixed);
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    Localisation::instance().bind(m_tree, "toolTip", QStringLiteral("showOrHideItemsTip"),
                                  QStringLiteral("Enter: show or hide the invoice's items"));

    auto *figure = new QHBoxLayout;
    figure->setContentsMargins(0, 0, 0, 0);
    figure->addWidget(m_balance, 0, Qt::AlignBaseline);
    figure->addWidget(m_state, 0, Qt::AlignBaseline);
    figure->addStretch(1);

    m_card = new Card;
    auto *cardLayout = new QVBoxLayout(m_card->body());
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(m_tree, 1);
    cardLayout->addWidget(m_empty);

    auto *top = new QHBoxLayout;
    top->addWidget(m_back, 0, Qt::AlignTop);
    top->addWidget(m_header, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(figure);
    layout->addWidget(m_card, 1);
    // Both widgets of a pair must already be in the same window for Qt to accept the order, so
    // this comes after the layouts are attached.
    setTabOrder(m_back, m_collect);
    setTabOrder(m_collect, m_tree);

    connect(m_back, &QPushButton::clicked, this, &CustomerHistory::backRequested);
    connect(m_collect, &QPushButton::clicked, this, &CustomerHistory::collectRequested);
    // A click on a detail row has a valid parent and is ignored, so lines can be selected without
    // closing their sale.
    connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        if (!index.parent().isValid())
            toggleSale(index.row());
    });
    // Unlike a click, a key pressed on a detail row acts on the sale above it, and so closes it.
    // With no current row nothing happens.
    const auto toggleCurrent = [this] {
        QModelIndex current = m_tree->currentIndex();
        if (current.parent().isValid())
            current = current.parent();
        if (current.isValid())
            toggleSale(current.row());
    };
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are listed.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Space)}) {
        auto *shortcut = new QShortcut(keys, m_tree);
        // Active only while the tree itself has the focus; with a wider scope Space or Return
        // could be taken from a focused button on the page.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, toggleCurrent);
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works from the page and from any widget inside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CustomerHistory::backRequested);
}

CustomerHistory::~CustomerHistory()
{
    // The tree is deleted after the model (a later child); it must not read a model being destroyed.
    m_tree->setModel(nullptr);
}

// The customer is stored first because showCustomer() reads m_customer. The sales follow, since
// showEmptyState() counts the model's rows. The first sale then becomes current, which gives the
// keyboard shortcuts a row to act on.
void CustomerHistory::open(const Customer &customer)
{
    m_customer = customer;
    showCustomer();
    m_model->setSales(m_sales.getSalesByCustomer(customer.id));
    showEmptyState();
    if (m_model->rowCount() > 0)
        m_tree->setCurrentIndex(m_model->index(0, 0));
}

void CustomerHistory::setCustomer(const Customer &customer)
{
    m_customer = customer;
    showCustomer();
}

void CustomerHistory::reloadSales()
{
    const int openRow = m_model->openRow();
    // The sale is remembered by id because its row can change with the reload; 0 stands for no
    // open sale and skips the search below.
    const qint64 openSale = openRow >= 0 ? m_model->sales().at(openRow).id : 0;
    m_model->setSales(m_sales.getSalesByCustomer(m_customer.id));
    showEmptyState();
    for (int row = 0; openSale && row < m_model->sales().size(); ++row) {
        if (m_model->sales().at(row).id == openSale) {
            // setSales() has left no sale open, so this call opens and cannot close. For example,
            // if sale 57 was open at row 2 and now sits at row 3, toggleSale(3) opens it and reads
            // its lines again.
            toggleSale(row);
            break;
        }
    }
}

// Drops the customer and the sales held in memory. The labels are not rewritten here; open() does
// that for the next customer.
void CustomerHistory::clear()
{
    m_customer = Customer();
    m_model->setSales({});
}

// The single way a sale is opened or closed, shared by clicks, keys and reloadSales(). A row
// outside the list changes nothing.
void CustomerHistory::toggleSale(int row)
{
    if (row == m_model->openRow()) {
        m_model->closeSale();
        return;
    }
    if (row < 0 || row >= m_model->sales().size())
        return;
    // The lines are read from the store at each opening and not kept for closed sales. Opening
    // another sale closes the previous one inside the model.
    m_model->openSale(row, m_sales.getSaleItems(m_model->sales().at(row).id));
    const QModelIndex sale = m_model->index(row, 0);
    // The model has only gained the rows; the tree shows them once their sale is expanded.
    m_tree->expand(sale);
    m_tree->setCurrentIndex(sale);
    // The lines come into view under their sale.
    const int lastChild = m_model->rowCount(sale) - 1;
    if (lastChild >= 0)
        m_tree->scrollTo(m_model->index(lastChild, 0, sale));
    // Comes last so that the sale's own row wins when the sale and its lines do not fit in the
    // view together.
    m_tree->scrollTo(sale);
}

// One test decides the figure's style, the word beside it and whether the collect button shows, so
// the three cannot disagree. An advance counts as not owing: it reads "Paid" and hides the button.
void CustomerHistory::showCustomer()
{
    m_header->setTitle(m_customer.name);
    const bool owes = Money::isPositive(m_customer.balance);
    m_balance->setText(Formatting::formatCurrency(Money::settled(m_customer.balance)));
    WidgetStyles::setStyleName(m_balance, owes ? QStringLiteral("negativeFigure") : QStringLiteral("positiveFigure"));
    m_state->setText(owes ? t(QStringLiteral("pending"), QStringLiteral("Pending"))
                          : t(QStringLiteral("paid"), QStringLiteral("Paid")));
    m_collect->setVisible(owes);
}

void CustomerHistory::showEmptyState()
{
    // Called without a parent, rowCount() counts sales only, so the lines of an open sale have no
    // influence.
    const bool empty = m_model->rowCount() == 0;
    m_tree->setVisible(!empty);
    m_empty->setVisible(empty);
}

void CustomerHistory::retranslate()
{
    Localisation::instance().bind(m_back, "toolTip", QStringLiteral("backEsc"), QStringLiteral("Back (Esc)"));
    Localisation::instance().bind(m_back, "accessibleName", QStringLiteral("back"), QStringLiteral("Back"));
    m_collect->setText(t(QStringLiteral("collectPayment"), QStringLiteral("Collect Payment")));
    m_collect->setToolTip(QStringLiteral("F6"));
    m_card->setTitle(t(QStringLiteral("invoiceHistory"), QStringLiteral("Invoice History")));
    m_empty->setText(t(QStringLiteral("noSalesFound"), QStringLiteral("No sales found for this period")));
    // "Pending" or "Paid" depends on the balance, so its translation is chosen there and must be
    // redone here.
    showCustomer();
}

// The arrow's section is fixed and takes no part in the stretching, so its width has to be set
// again for each theme.
void CustomerHistory::applyTheme(const Theme &theme)
{
    m_tree->header()->resizeSection(CustomerHistoryModel::Arrow, theme.px(2.5));
}
