// The dialog of the Clear Product Data card.
#include "settings/ui/ClearProductDataDialog.h"

#include "app/Localisation.h"
#include "app/Notifier.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/RecordTable.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/WidgetStyles.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"
#include "settings/ProductRemoval.h"
#include "settings/ui/ProductDeletionModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lets the user tick products in a table filtered by size and deletes them with their stock once
// the confirmation word is typed. The model holds the products, the ticks and the filter; changes
// there or in the confirmation field lead to showState(), which works out the counts, the warning
// and the delete button afresh. Opening loads the products, fills the model and resets the dialog,
// in that order. Deleting checks the ticks and the word again, removes everything in one
// transaction, and then reloads the stores borrowed from the card. The word itself is not
// translated, so it is the same in every language.
const QString confirmationWord = QStringLiteral("DELETE");

// The same box in the header and on every row, centred in the check column so they line up, drawn
// in the theme's colours and at the base size so it reads in both themes and at every font size.
void paintTickBox(QPainter *painter, const QRect &cell, bool ticked)
{
    const Theme &theme = ThemeManager::instance().theme();
    const qreal side = theme.px(1);
    // Half of the free room goes on each side: a 16 px box in a cell 48 px wide starts 16 px from
    // the cell's left edge.
    const QRectF box(cell.x() + (cell.width() - side) / 2.0, cell.y() + (cell.height() - side) / 2.0, side, side);
    const qreal radius = side * 0.2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (ticked) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme.danger);
        painter->drawRoundedRect(box, radius, radius);
        // The tick's line grows with the box, about 2.1 px for a 16 px box, and never gets thinner
        // than 1.5 px.
        QPen pen(Qt::white, std::max(1.5, side * 0.13));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const QPointF corner = box.topLeft();
        // The three points are fractions of the side, so the tick keeps its shape at every size.
        // In a 16 px box it runs from (3.84, 8.32) down to (6.88, 11.36) and up to (12.32, 4.96).
        painter->drawPolyline(QPolygonF{corner + QPointF(0.24, 0.52) * side, corner + QPointF(0.43, 0.71) * side,
                                        corner + QPointF(0.77, 0.31) * side});
    } else {
        const qreal line = std::max(1.0, side / 12);
        painter->setPen(QPen(theme.textMuted, line));
        painter->setBrush(theme.surface);
        // A pen draws half its width on either side of the outline. Moving the outline in by that
        // half keeps the empty box as large as the ticked one.
        const qreal inset = line / 2;
        painter->drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
    painter->restore();
}

// The header with the box of the check column: ticked when every shown product is.
class TickHeader : public QHeaderView
{
public:
    // A header made by hand does not report clicks by default; without this sectionClicked would
    // not be sent and the box in the header would do nothing.
    explicit TickHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) { setSectionsClickable(true); }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // The base class may leave the painter changed, so its state is put back before the box is
        // drawn over the section.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        if (logicalIndex != ProductDeletionModel::Check || !model())
            return;
        // A missing value reads as 0 and a partial tick as 1, so both are drawn as an empty box.
        const bool ticked =
            model()->headerData(logicalIndex, Qt::Horizontal, Qt::CheckStateRole).toInt() == Qt::Checked;
        paintTickBox(painter, rect, ticked);
    }
};

// Rows with the tick box centred, and the row the keyboard is on ruled above and below in the
// accent colour: the view's own highlight is off, so that only ticked rows are coloured.
class TickRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option passed in is constant; the copy can be filled from the model and then altered
        // for the check column.
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const bool tickColumn = index.column() == ProductDeletionModel::Check;
        if (tickColumn) {
            // Keeps the style from drawing its own indicator and text in this column, where the
            // centred box is painted further down.
            cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
            cell.text.clear();
        }
        // The style sheet's item rule leaves the model's background out, so the tint is laid first.
        const QVariant tint = index.data(Qt::BackgroundRole);
        if (tint.canConvert<QColor>())
            painter->fillRect(option.rect, tint.value<QColor>());
        const QWidget *widget = option.widget;
        // An option may come without a widget; the application's style then draws the cell.
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        if (tickColumn)
            paintTickBox(painter, option.rect, index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
        const auto *view = qobject_cast<const QAbstractItemView *>(widget);
        // Compares rows and not columns, so each cell of the current row draws its piece and
        // together they make two unbroken lines. They show only while the table has the focus.
        if (view && view->hasFocus() && view->currentIndex().row() == index.row()) {
            const Theme &theme = ThemeManager::instance().theme();
            // An eighth of the base size, but at least 2 px: 2 px at a base of 16, 3 px at 24.
            const int line = std::max(2, theme.px(2.0 / 16));
            painter->fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), line), theme.primary);
            // QRect's bottom() is the last row of pixels inside the rectangle, hence the + 1. A
            // cell from 0 to 39 with a 2 px line is filled at 38 and 39.
            painter->fillRect(QRect(option.rect.left(), option.rect.bottom() - line + 1, option.rect.width(), line),
                              theme.primary);
        }
    }
};

} // namespace

// Builds the widgets, connects them, and only then applies the theme and the texts, since both end
// in showState(), which needs the model and nearly every widget. The stores and the notifier are
// borrowed and must outlive the dialog.
ClearProductDataDialog::ClearProductDataDialog(ProductStore &products, GodownStockStore &stock, Notifier &notifier,
                                               QWidget *window)
    : ModalDialog(window),
      m_products(products),
      m_stock(stock),
      m_notifier(notifier),
      m_model(new ProductDeletionModel(this)),
      m_filterLabel(new QLabel),
      m_sizeFilter(new ChoiceBox),
      m_selectAll(new Button(QString(), Button::Variant::Secondary)),
      m_table(new RecordTable),
      m_empty(new QLabel),
      m_count(new QLabel),
      m_clearSelection(new QPushButton),
      m_warning(new QLabel),
      m_confirm(new LabelledInput),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_delete(new Button(QString(), Button::Variant::Danger))
{
    setObjectName(QStringLiteral("clearProductDataDialog"));
    setDialogSize(Size::ExtraLarge);

    m_filterLabel->setObjectName(QStringLiteral("strongText"));
    m_filterLabel->setBuddy(m_sizeFilter);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_count->setObjectName(QStringLiteral("mutedText"));
    m_clearSelection->setObjectName(QStringLiteral("linkButton"));
    m_clearSelection->setCursor(Qt::PointingHandCursor);
    m_warning->setObjectName(QStringLiteral("deletionWarning"));
    m_warning->setWordWrap(true);
    // showState() writes this label as HTML, so any plain text put into it has to be escaped
    // there.
    m_warning->setTextFormat(Qt::RichText);
    m_confirm->lineEdit()->setObjectName(QStringLiteral("inputField"));

    auto *header = new TickHeader(m_table);
    m_table->setHorizontalHeader(header);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new TickRowDelegate(m_table));
    // Ticks take the place of the view's selection. The view still keeps a current row, which the
    // Space key and the delegate's lines rely on.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setStretchColumn(ProductDeletionModel::DesignNo);
    // Both are watched because key presses arrive at the table itself, while mouse presses arrive
    // at its viewport.
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(m_filterLabel);
    filterRow->addWidget(m_sizeFilter, 1);
    filterRow->addWidget(m_selectAll);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(m_count);
    countRow->addWidget(m_clearSelection);
    countRow->addStretch(1);

    auto *content = new QVBoxLayout(body());
    content->addLayout(filterRow);
    content->addWidget(m_table);
    content->addWidget(m_empty);
    content->addLayout(countRow);
    content->addWidget(m_warning);
    content->addWidget(m_confirm);

    auto *buttons = new QHBoxLayout(footer());
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_delete);

    // The Tab key follows the layout from top to bottom, ending at the delete button.
    setTabOrder(m_sizeFilter, m_selectAll);
    setTabOrder(m_selectAll, m_table);
    setTabOrder(m_table, m_clearSelection);
    setTabOrder(m_clearSelection, m_confirm->lineEdit());
    setTabOrder(m_confirm->lineEdit(), m_cancel);
    setTabOrder(m_cancel, m_delete);

    connect(m_sizeFilter, &QComboBox::currentIndexChanged, this, &ClearProductDataDialog::sizeChosen);
    // These two buttons change the model alone; its ticksChanged signal then brings the rest of
    // the dialog up to date.
    connect(m_selectAll, &QPushButton::clicked, m_model, &ProductDeletionModel::tickAllShown);
    connect(m_clearSelection, &QPushButton::clicked, m_model, &ProductDeletionModel::clearTicks);
    connect(header, &QHeaderView::sectionClicked, this, &ClearProductDataDialog::headerPressed);
    connect(m_model, &ProductDeletionModel::ticksChanged, this, &ClearProductDataDialog::showState);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ClearProductDataDialog::showState);
    connect(m_confirm, &LabelledInput::textChanged, this, &ClearProductDataDialog::showState);
    // Enter in the field can arrive while the delete button is disabled, which is why
    // deleteTicked() checks everything itself.
    connect(m_confirm, &LabelledInput::returnPressed, this, &ClearProductDataDialog::deleteTicked);
    // Goes through the close handler set below, so every way of closing ends in cancel().
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::requestClose);
    connect(m_delete, &QPushButton::clicked, this, &ClearProductDataDialog::deleteTicked);
    // Escape, the close button and the backdrop cancel as the Cancel button does.
    setCloseHandler([this] { cancel(); });

    connect(&Localisation::instance(), &Localisation::languageChanged, this, &ClearProductDataDialog::retranslate);
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &ClearProductDataDialog::applyTheme);
    // The signals above report later changes only, so the theme and language in force now are
    // applied by hand.
    applyTheme(ThemeManager::instance().theme());
    retranslate();
}

// The model gets its products before reset(), because reset() builds the filter's choices from the
// model's sizes.
void ClearProductDataDialog::openFresh()
{
    m_products.loadProducts();
    m_model->setProducts(m_products.products());
    reset();
    open();
    // The drop-down measured itself before the style sheet's padding reached it, while the dialog
    // was still hidden; measured again now, its text is not cut off.
    WidgetStyles::repolish(m_sizeFilter);
    m_sizeFilter->setFocus(Qt::OtherFocusReason);
}

void ClearProductDataDialog::reset()
{
    {
        // Filling the box would otherwise send currentIndexChanged and run sizeChosen() while the
        // choices are half built.
        const QSignalBlocker quiet(m_sizeFilter);
        // Each choice's value is its place in the model's list plus one, which leaves 0 for "All
        // Sizes". With two sizes the values are 1 and 2.
        QList<SearchableSelect::Option> options;
        const QStringList &sizes = m_model->sizes();
        for (int index = 0; index < sizes.size(); ++index)
            options.append({index + 1, sizes.at(index)});
        m_sizeFilter->setOptions(options);
        m_sizeFilter->setValue(0);
    }
    // The box was changed silently, so the model's filter has to be dropped separately.
    if (!m_model->sizeFilter().isEmpty())
        m_model->setSizeFilter(QString());
    m_model->clearTicks();
    m_confirm->setText(QString());
    m_deleting = false;
    // Called directly, because m_deleting has no signal and the steps above may have found nothing
    // to change.
    showState();
}

void ClearProductDataDialog::cancel()
{
    // Hidden first, so that the user does not see the ticks and the filter being cleared.
    hide();
    reset();
}

void ClearProductDataDialog::sizeChosen()
{
    const qint64 value = m_sizeFilter->value();
    const QStringList &sizes = m_model->sizes();
    // Turns the one-based value back into a size: 2 gives sizes.at(1). Zero or a value past the
    // end gives an empty filter, which shows all sizes.
    m_model->setSizeFilter(value > 0 && value <= sizes.size() ? sizes.at(value - 1) : QString());
    retranslate(); // "Select All" names the size
}

void ClearProductDataDialog::headerPressed(int section)
{
    if (section != ProductDeletionModel::Check)
        return;
    // A partly ticked list is completed first; only when every shown product is ticked does a
    // press clear the ticks.
    if (m_model->allShownTicked())
        m_model->clearTicks();
    else
        m_model->tickAllShown();
}

// Reached from the delete button and from Enter in the confirmation field. Each check that fails
// tells the user what is missing and leaves the dialog as it was.
void ClearProductDataDialog::deleteTicked()
{
    if (m_deleting)
        return;
    // The list is taken before anything is removed, and the count in the success message comes
    // from it after the model has been refilled.
    const QList<qint64> ids = m_model->tickedIds();
    if (ids.isEmpty()) {
        m_notifier.error(t(QStringLiteral("selectProductsToDelete"),
                           QStringLiteral("Please select at least one product to delete")));
        return;
    }
    // The match is exact: "delete" and "DELETE " with a trailing space are both refused.
    if (m_confirm->text() != confirmationWord) {
        m_notifier.error(t(QStringLiteral("typeDeleteInCapitals"),
                           QStringLiteral("Please type DELETE in capital letters to confirm")));
        return;
    }
    m_deleting = true;
    // Disables the delete button for the time of the removal.
    showState();
    bool removed = false;
    try {
        ProductRemoval::removeWithStock(ids);
        // Reached only when the call has returned without raising, which means that its
        // transaction was committed.
        removed = true;
    } catch (const OperationError &error) {
        // The log gets the error's own message, while the user gets a general one below.
        qCWarning(lcStores) << "Removing products with their stock failed:" << error.message();
    }
    if (removed) {
        // The lists this screen holds; every other screen hears of the change from the hub.
        m_products.loadProducts();
        m_stock.loadStock();
    }
    // Cleared before either outcome is shown, as showState() keeps the delete button disabled
    // while it is set.
    m_deleting = false;
    if (!removed) {
        m_notifier.error(t(QStringLiteral("failedToDeleteProducts"), QStringLiteral("Failed to delete products")));
        // The ticks and the typed word are still there, so the button is enabled again and the
        // user can retry at once.
        showState();
        return;
    }
    const int count = int(ids.size());
    m_notifier.success(t(QStringLiteral("productsAndStockDeleted"),
                         QStringLiteral("%1 product(s) and their stock deleted successfully"))
                           .arg(count));
    hide();
    // The products just loaded replace the removed ones before reset() reads the sizes, so a size
    // that no longer has products can drop out of the filter.
    m_model->setProducts(m_products.products());
    reset();
}

// Works out everything that depends on the ticks, the typed word, the language or the theme, from
// their present values. It can be called at any time and any number of times.
void ClearProductDataDialog::showState()
{
    const int shown = m_model->shownCount();
    const int ticked = m_model->tickedCount();
    // The table and the "No products found" text take turns in the same place.
    m_table->setVisible(shown > 0);
    m_empty->setVisible(shown == 0);
    m_count->setText(t(QStringLiteral("productsSelectedOfShown"), QStringLiteral("%1 of %2 products selected"))
                         .arg(ticked)
                         .arg(shown));
    m_clearSelection->setVisible(ticked > 0);
    m_selectAll->setEnabled(shown > 0);

    const Theme &theme = ThemeManager::instance().theme();
    QColor markBackground = theme.danger;
    // The tint behind the word is stronger on a dark theme, where a faint one would hardly show.
    markBackground.setAlphaF(theme.isDark ? 0.25f : 0.12f);
    // HexArgb keeps the alpha that name() alone would drop. The non-breaking spaces stand in for
    // padding, which Qt's rich text does not give to a span.
    const QString mark =
        QStringLiteral("<span style=\"font-family: monospace; color: %1; background-color: %2;\">&nbsp;%3&nbsp;</span>")
            .arg(theme.danger.name(), markBackground.name(QColor::HexArgb), confirmationWord);
    // Escaped while %1 and %2 are still in place. Escaping after they are filled in would turn the
    // mark's own tags into visible text.
    const QString sentence =
        t(QStringLiteral("deleteProductsWarning"),
          QStringLiteral(
              "This action cannot be undone. Type %1 in capital letters to confirm deletion of %2 product(s)."))
            .toHtmlEscaped();
    // Both values go in through one arg() call, which replaces them in a single pass, so a percent
    // sign in the first cannot be taken for a place marker.
    m_warning->setText(QStringLiteral("<b>%1</b> %2")
                           .arg(t(QStringLiteral("warningLabel"), QStringLiteral("Warning:")).toHtmlEscaped(),
                                sentence.arg(mark, QString::number(ticked))));

    // The same conditions as in deleteTicked(), so an enabled button does not lead to one of its
    // refusals.
    m_delete->setEnabled(!m_deleting && ticked > 0 && m_confirm->text() == confirmationWord);
    m_delete->setText(
        m_deleting ? t(QStringLiteral("deletingEllipsis"), QStringLiteral("Deleting..."))
                   : t(QStringLiteral("deleteCountProducts"), QStringLiteral("Delete %1 Product(s)")).arg(ticked));
}

// Also run when another size is chosen, since the "Select All" text depends on the filter as well
// as on the language.
void ClearProductDataDialog::retranslate()
{
    setTitle(t(QStringLiteral("clearProductData"), QStringLiteral("Clear Product Data")));
    m_filterLabel->setText(t(QStringLiteral("filterBySize"), QStringLiteral("Filter by Size")) + QStringLiteral(":"));
    m_sizeFilter->setNoneText(t(QStringLiteral("allSizes"), QStringLiteral("All Sizes")));
    QString selectAll = t(QStringLiteral("selectAll"), QStringLiteral("Select All"));
    // With the size 600x600 chosen, the button reads "Select All (600x600)".
    if (!m_model->sizeFilter().isEmpty())
        selectAll += QStringLiteral(" (%1)").arg(m_model->sizeFilter());
    // A size such as "R&D" must not turn into a keyboard mnemonic.
    m_selectAll->setText(QString(selectAll).replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_empty->setText(t(QStringLiteral("noProductsFound"), QStringLiteral("No products found")));
    m_clearSelection->setText(t(QStringLiteral("clearSelection"), QStringLiteral("Clear Selection")));
    m_confirm->setLabel(t(QStringLiteral("typeDeleteToConfirm"), QStringLiteral("Type DELETE to confirm")));
    m_confirm->setPlaceholderText(t(QStringLiteral("typeDeleteHere"), QStringLiteral("Type DELETE here")));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_table->setToolTip(t(QStringLiteral("productTickKeysTip"),
                          QStringLiteral("Space ticks or unticks the row; Ctrl+A ticks every product shown")));
    m_model->relabel();
    // The count, the warning and the delete button's text are written there, so they change
    // language too.
    showState();
}

void ClearProductDataDialog::applyTheme(const Theme &theme)
{
    m_table->setRowHeight(theme.px(2.5));
    // The height is fixed at six rows' worth, header included, so a long list scrolls instead of
    // stretching the dialog. At a base of 16 px that is 240 px with rows of 40 px.
    m_table->setFixedHeight(theme.px(15));
    // Read when the width changes, from the theme in force then.
    m_table->setColumnFitter([](QList<RecordTable::Width> &fixed, QList<RecordTable::Width> &flexible) {
        const Theme &current = ThemeManager::instance().theme();
        fixed.append({ProductDeletionModel::Check, current.px(3)});
        flexible.append({ProductDeletionModel::DesignNo, current.px(12)});
        flexible.append({ProductDeletionModel::Size, current.px(8)});
        flexible.append({ProductDeletionModel::Company, current.px(10)});
        flexible.append({ProductDeletionModel::Category, current.px(8)});
    });
    m_model->relabel();
    // The warning carries the theme's colours inside its HTML, so it has to be written again when
    // the theme changes.
    showState();
}

// Mouse presses are acted on and then passed along, so the table still handles them itself. The
// keys handled here are swallowed, which keeps the table from giving them its own meaning.
bool ClearProductDataDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A press of the left button anywhere on a row ticks or unticks it, its box included; the second
    // press of a quick double press counts as one too.
    if (watched == m_table->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto *press = static_cast<QMouseEvent *>(event);
        // The event was sent to the viewport, whose coordinates are the ones indexAt() expects.
        // Below the last row the index is invalid and nothing is toggled.
        const QModelIndex index = m_table->indexAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && index.isValid())
            m_model->toggle(index.row());
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Space with Ctrl, Shift or another modifier is left to the table. Plain Space is
        // swallowed even when there is no current row.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            if (m_table->currentIndex().isValid())
                m_model->toggle(m_table->currentIndex().row());
            return true;
        }
        // Matches the platform's own shortcut for selecting all, and ticks the shown rows where
        // the view would try to select them.
        if (key->matches(QKeySequence::SelectAll)) {
            m_model->tickAllShown();
            return true;
        }
    }
    return ModalDialog::eventFilter(watched, event);
}
