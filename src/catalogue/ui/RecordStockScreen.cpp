// The stock of one company or one godown, with the form that adds stock to it.
#include "catalogue/ui/RecordStockScreen.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/PlainTextDelegate.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/ViewHeader.h"
#include "app/ui/WidgetStyles.h"
#include "catalogue/ui/StockInForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

// Shows one record's stock as a filtered table with totals, and takes turns between that list and
// a form for adding stock. open() sets the record and clears the filters and the form, but the
// rows come separately through setRows(). New rows and changed filters both go to the model, whose
// shownChanged() brings the totals and the empty text up to date. Whether m_formPage is hidden is
// the one record of which page is on, and the toggle's text, Escape and the focus moves all read
// it.
RecordStockScreen::RecordStockScreen(GodownStockStore &stock, QList<RecordStockModel::Column> columns, QWidget *parent)
    : QWidget(parent),
      m_model(new RecordStockModel(std::move(columns), this)),
      m_back(new Button(QStringLiteral("←"), Button::Variant::Ghost)),
      m_header(new ViewHeader),
      m_toggle(new Button(QString(), Button::Variant::Primary)),
      m_listPage(new QWidget),
      m_formPage(new QWidget),
      m_productFilter(new LabelledInput),
      m_sizeFilter(new LabelledInput),
      m_totalProductsCaption(WidgetStyles::styledLabel(QStringLiteral("figureCaption"))),
      m_totalProducts(WidgetStyles::styledLabel(QStringLiteral("figureValue"))),
      m_totalQuantityCaption(WidgetStyles::styledLabel(QStringLiteral("figureCaption"))),
      m_totalQuantity(WidgetStyles::styledLabel(QStringLiteral("figureValue"))),
      m_table(new QTableView),
      m_empty(WidgetStyles::styledLabel(QStringLiteral("emptyState"))),
      m_formCard(new Card),
      m_form(new StockInForm(stock, CatalogueChoices::ProductLabel::DesignNoWithSize,
                             StockInForm::SecondaryAction::Cancel)),
      m_escape(new QShortcut(QKeySequence(Qt::Key_Escape), this))
{
    setObjectName(QStringLiteral("recordStockScreen"));
    m_back->setObjectName(QStringLiteral("backButton"));
    m_toggle->setObjectName(QStringLiteral("stockToggle"));
    m_productFilter->setObjectName(QStringLiteral("productFilter"));
    m_sizeFilter->setObjectName(QStringLiteral("sizeFilter"));
    m_totalProducts->setAccessibleName(QStringLiteral("totalProducts"));
    m_totalQuantity->setAccessibleName(QStringLiteral("totalQuantity"));
    // Record names are the user's text, never markup.
    m_header->titleLabel()->setTextFormat(Qt::PlainText);
    m_header->subtitleLabel()->setTextFormat(Qt::PlainText);
    m_header->addAction(m_toggle);

    m_productsFigure = Card::figure(m_totalProductsCaption, m_totalProducts);
    m_quantityFigure = Card::figure(m_totalQuantityCaption, m_totalQuantity);

    m_table->setObjectName(QStringLiteral("dataTable"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new PlainTextDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Stretched columns cost nothing per row: no column is measured against its contents.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);

    m_tableCard = new Card;
    auto *tableLayout = new QVBoxLayout(m_tableCard->body());
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(m_table, 1);
    tableLayout->addWidget(m_empty);

    auto *filters = new QHBoxLayout;
    filters->addWidget(m_productFilter, 1);
    filters->addWidget(m_sizeFilter, 1);
    auto *figures = new QHBoxLayout;
    figures->addWidget(m_productsFigure, 1);
    figures->addWidget(m_quantityFigure, 1);
    auto *list = new QVBoxLayout(m_listPage);
    list->setContentsMargins(0, 0, 0, 0);
    list->addLayout(filters);
    list->addLayout(figures);
    list->addWidget(m_tableCard, 1);

    auto *formCardLayout = new QVBoxLayout(m_formCard->body());
    formCardLayout->addWidget(m_form);
    auto *formRow = new QHBoxLayout(m_formPage);
    formRow->setContentsMargins(0, 0, 0, 0);
    // The card takes the width up to the maximum that applyTheme() gives it; the stretch after it
    // takes the rest, which keeps the card at the left.
    formRow->addWidget(m_formCard, 1, Qt::AlignTop);
    formRow->addStretch(0);

    auto *top = new QHBoxLayout;
    top->addWidget(m_back, 0, Qt::AlignTop);
    top->addWidget(m_header, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    // The list and the form take turns; the hidden one takes no room.
    layout->addWidget(m_listPage, 1);
    layout->addWidget(m_formPage, 1);
    // Hidden before retranslate() runs below, because that sets the toggle's text from
    // isFormShown().
    m_formPage->hide();

    setTabOrder(m_back, m_toggle);
    setTabOrder(m_toggle, m_productFilter->lineEdit());
    setTabOrder(m_productFilter->lineEdit(), m_sizeFilter->lineEdit());
    setTabOrder(m_sizeFilter->lineEdit(), m_table);

    // Escape leaves the form for the list, and the list for the records; only while the focus is on
    // this screen, so never through a dialog or a select's popup above it.
    m_escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_escape, &QShortcut::activated, this, [this] {
        if (isFormShown()) {
            // showList() does not clear the form, so Escape does it first. The toggle only
            // switches pages and leaves the form's fields alone.
            m_form->clear();
            showList();
        } else {
            Q_EMIT backRequested();
        }
    });
    // The back button leaves the screen from either page, while Escape on the form goes to the
    // list first.
    connect(m_back, &QPushButton::clicked, this, &RecordStockScreen::backRequested);
    connect(m_toggle, &QPushButton::clicked, this, [this] { isFormShown() ? showList() : showForm(); });
    // setFilter() replaces both parts at once, so either box sends the text of both.
    const auto filter = [this] { m_model->setFilter(m_productFilter->text(), m_sizeFilter->text()); };
    connect(m_productFilter, &LabelledInput::textChanged, this, filter);
    connect(m_sizeFilter, &LabelledInput::textChanged, this, filter);
    connect(m_model, &RecordStockModel::shownChanged, this, &RecordStockScreen::showTotals);
    // A booking and a cancel both end on the list. Nothing here reads the rows again after a
    // booking; they change when setRows() is called.
    connect(m_form, &StockInForm::booked, this, &RecordStockScreen::showList);
    connect(m_form, &StockInForm::cancelled, this, &RecordStockScreen::showList);

    // The model has not signalled yet, so the first state is set by hand: zero totals, the table
    // hidden and the empty text showing.
    showTotals();
    retranslate();
}

// Sets no rows: the model keeps the ones it had until setRows() is called, so a caller follows
// this with the new record's rows.
void RecordStockScreen::open(qint64 recordId, const QString &name, const QString &subtitle)
{
    m_recordId = recordId;
    setHeading(name, subtitle);
    m_productFilter->setText(QString());
    m_sizeFilter->setText(QString());
    m_form->clear();
    // A record opens on its list, even if the screen was last left on the form.
    showList();
    m_table->scrollToTop();
}

void RecordStockScreen::setHeading(const QString &name, const QString &subtitle)
{
    m_header->setTitle(name);
    m_header->setSubtitle(subtitle);
}

// The filters stay as typed and are applied to the new rows; the totals follow through
// shownChanged().
void RecordStockScreen::setRows(QList<StockEntry> rows)
{
    m_model->setRows(std::move(rows));
}

bool RecordStockScreen::isFormShown() const
{
    // Asks for the page's own hidden flag, not isVisible(), which is also false while the whole
    // screen is hidden and would then report the list for an open form.
    return !m_formPage->isHidden();
}

void RecordStockScreen::showList()
{
    // Read before the page is hidden, since afterwards the answer would be false in every case.
    const bool fromForm = isFormShown();
    m_formPage->hide();
    m_listPage->show();
    updateToggle();
    // The focus moves only when the form gives way to the list on a visible screen, where the
    // focused field may just have been hidden. Calling this with the list already showing leaves
    // the focus where it is.
    if (fromForm && isVisible())
        m_productFilter->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void RecordStockScreen::showForm()
{
    // Emitted before the pages change, so a directly connected slot has filled in the form's
    // choices by the time it shows and its product select takes the focus.
    Q_EMIT formOpening();
    m_listPage->hide();
    m_formPage->show();
    updateToggle();
    if (isVisible())
        m_form->productSelect()->setFocus(Qt::OtherFocusReason);
}

void RecordStockScreen::showTotals()
{
    // Both figures cover the rows that pass the filters, not all rows of the record: with 10 rows
    // of which 3 match, the count reads 3 and the quantity is the sum of those 3.
    m_totalProducts->setText(QString::number(m_model->shownCount()));
    m_totalQuantity->setText(NumberText::twoDecimals(m_model->shownQuantity()));
    // The table and the empty text stand in for each other. Filters that match nothing lead here
    // just as a record without stock does.
    const bool empty = m_model->shownCount() == 0;
    m_table->setVisible(!empty);
    m_empty->setVisible(empty);
}

// The text names the page a click leads to, not the one showing, so it must be set again after
// each switch and each change of language.
void RecordStockScreen::updateToggle()
{
    // The key names the list; no table holds it, so the English words stand in every language.
    m_toggle->setText(isFormShown() ? t(QStringLiteral("stockList"), QStringLiteral("Stock List"))
                                    : t(QStringLiteral("addStock"), QStringLiteral("Add Stock")));
}

// Sets the fixed words only. The title and subtitle come through setHeading(), and the table's
// headers are translated by the model.
void RecordStockScreen::retranslate()
{
    Localisation::instance().bind(m_back, "toolTip", QStringLiteral("backEsc"), QStringLiteral("Back (Esc)"));
    Localisation::instance().bind(m_back, "accessibleName", QStringLiteral("back"), QStringLiteral("Back"));
    m_productFilter->setPlaceholderText(
        t(QStringLiteral("searchByProductName"), QStringLiteral("Search by product name...")));
    m_sizeFilter->setPlaceholderText(t(QStringLiteral("filterBySize"), QStringLiteral("Filter by Size")));
    m_totalProductsCaption->setText(t(QStringLiteral("totalProducts"), QStringLiteral("Total Products")));
    m_totalQuantityCaption->setText(t(QStringLiteral("totalQuantity"), QStringLiteral("Total Quantity")));
    m_empty->setText(t(QStringLiteral("noStockFoundForProduct"), QStringLiteral("No stock found for this product")));
    m_form->setHeading(t(QStringLiteral("addStock"), QStringLiteral("Add Stock")));
    m_form->retranslate();
    updateToggle();
}

void RecordStockScreen::applyTheme(const Theme &theme)
{
    const int spacing = theme.px(1.25);
    // Sizes are worked out from the theme on each call, so they have to be applied again when the
    // theme changes.
    layout()->setSpacing(spacing);
    m_listPage->layout()->setSpacing(spacing);
    m_formCard->setMaximumWidth(theme.px(42));
    const int padding = theme.px(1.5);
    m_formCard->body()->layout()->setContentsMargins(padding, padding, padding, padding);
    for (Card *card : {m_productsFigure, m_quantityFigure}) {
        const int inner = theme.px(1);
        card->body()->layout()->setContentsMargins(theme.px(1.25), inner, theme.px(1.25), inner);
        card->body()->layout()->setSpacing(theme.px(0.25));
    }
    // The vertical header is hidden, but its section size still sets the height of the table's
    // rows.
    m_table->verticalHeader()->setDefaultSectionSize(theme.px(2.5));
    // Keeps some rows in sight when the window is low, since the table is the part of the list
    // page that stretches.
    m_table->setMinimumHeight(theme.px(10));
}
