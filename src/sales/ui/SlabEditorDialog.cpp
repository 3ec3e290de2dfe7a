// The slab details of one stone line of an invoice being edited.
#include "sales/ui/SlabEditorDialog.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/WidgetStyles.h"
#include "documents/Formatting.h"
#include "sales/CuttingTypeStore.h"
#include "sales/LinePricing.h"
#include "sales/ui/CuttingTypeCompleter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Put after lengths and widths in the sizes table; areas get "sq.ft" instead.
const QString inch = QStringLiteral("\"");

// No indent, so the text starts level with the fields around it, and word wrap, so a long
// translation grows downwards instead of widening the dialog.
QLabel *labelStyled(const char *name)
{
    QLabel *label = WidgetStyles::styledLabel(QLatin1String(name));
    label->setIndent(0);
    label->setWordWrap(true);
    return label;
}

// With 0 decimals the field is for whole numbers, as the count uses it. The "0" placeholder tells
// the user what an empty field counts as, because valueOf() falls back to 0 unless told otherwise.
LabelledInput *numberField(int decimals)
{
    auto *input = new LabelledInput;
    NumberEntry::allow(input->lineEdit(), decimals);
    input->setPlaceholderText(QStringLiteral("0"));
    return input;
}

double valueOf(const LabelledInput *input, double fallback = 0)
{
    return NumberEntry::value(input->text(), fallback);
}

} // namespace

// The widgets are made in the initialiser list, then laid out and connected in the body. Words and
// theme sizes come last, through retranslate() and applyTheme(), the same two methods that later
// language and theme changes use.
SlabEditorDialog::SlabEditorDialog(CuttingTypeStore &cuttingTypes, QWidget *window)
    : ModalDialog(window),
      m_cuttingTypes(cuttingTypes),
      m_product(labelStyled("strongText")),
      m_cuttingType(new LabelledInput),
      m_roundFigure(new QCheckBox),
      m_roundHint(labelStyled("mutedText")),
      m_sizesHeading(labelStyled("strongText")),
      m_length(numberField(2)),
      m_width(numberField(2)),
      m_qty(numberField(0)),
      m_rowArea(labelStyled("mutedText")),
      m_addSize(new Button(QString(), Button::Variant::Secondary)),
      m_sizesTable(new QTableWidget),
      m_totalArea(labelStyled("strongText")),
      m_wastage(numberField(2)),
      m_polishing(numberField(2)),
      m_edgeCutting(numberField(2)),
      m_rate(numberField(2)),
      m_totalBox(new QFrame),
      m_calculatedCaption(labelStyled("strongText")),
      m_calculatedTotal(labelStyled("figureValue")),
      m_calculation(labelStyled("mutedText")),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_save(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("slabEditorDialog"));
    setDialogSize(Size::ExtraLarge);

    // Made here and not in the initialiser list because it works on the line edit inside
    // m_cuttingType, which must exist first.
    m_completer = new CuttingTypeCompleter(m_cuttingTypes, m_cuttingType->lineEdit(), this);
    // Replaces the "0" that numberField() set, since an empty count is read as one piece.
    m_qty->setPlaceholderText(QStringLiteral("1"));

    m_sizesTable->setObjectName(QStringLiteral("dataTable"));
    // Length, width, count, area, and a fifth column for the remove buttons.
    m_sizesTable->setColumnCount(5);
    m_sizesTable->verticalHeader()->hide();
    m_sizesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sizesTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_sizesTable->setFocusPolicy(Qt::NoFocus);
    m_sizesTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_sizesTable->horizontalHeader()->setSectionResizeMode(4, QHeaderView::ResizeToContents);
    // No scroll bars are needed because fillSizesTable() fixes the table's height to hold all its
    // rows.
    m_sizesTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sizesTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totalArea->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *roundRow = new QHBoxLayout;
    roundRow->setContentsMargins(0, 0, 0, 0);
    roundRow->addWidget(m_roundFigure);
    roundRow->addWidget(m_roundHint, 1);

    auto *sizeRow = new QGridLayout;
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->addWidget(m_length, 0, 0, Qt::AlignTop);
    sizeRow->addWidget(m_width, 0, 1, Qt::AlignTop);
    sizeRow->addWidget(m_qty, 0, 2, Qt::AlignTop);
    sizeRow->addWidget(m_addSize, 0, 3, Qt::AlignBottom);
    // The live text gets a row of its own under all four columns, so it can come and go without
    // moving the fields sideways.
    sizeRow->addWidget(m_rowArea, 1, 0, 1, 4);
    sizeRow->setColumnStretch(0, 2);
    sizeRow->setColumnStretch(1, 2);
    sizeRow->setColumnStretch(2, 1);

    auto *charges = new QGridLayout;
    charges->setContentsMargins(0, 0, 0, 0);
    charges->addWidget(m_wastage, 0, 0, Qt::AlignTop);
    charges->addWidget(m_polishing, 0, 1, Qt::AlignTop);
    charges->addWidget(m_edgeCutting, 1, 0, Qt::AlignTop);
    charges->addWidget(m_rate, 1, 1, Qt::AlignTop);
    charges->setColumnStretch(0, 1);
    charges->setColumnStretch(1, 1);

    m_totalBox->setObjectName(QStringLiteral("panelBox"));
    auto *totalLayout = new QVBoxLayout(m_totalBox);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(m_calculatedCaption, 1);
    totalRow->addWidget(m_calculatedTotal);
    totalLayout->addLayout(totalRow);
    totalLayout->addWidget(m_calculation);

    // applyTheme() looks for a QVBoxLayout on the body to set its spacing; with another kind of
    // layout the spacing would no longer follow the theme.
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_product);
    layout->addWidget(m_cuttingType);
    layout->addLayout(roundRow);
    layout->addWidget(m_sizesHeading);
    layout->addLayout(sizeRow);
    layout->addWidget(m_sizesTable);
    layout->addWidget(m_totalArea);
    layout->addLayout(charges);
    layout->addWidget(m_totalBox);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout(footer());
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);

    const QList<QWidget *> order{m_cuttingType->lineEdit(), m_roundFigure,          m_length->lineEdit(),
                                 m_width->lineEdit(),       m_qty->lineEdit(),      m_addSize,
                                 m_wastage->lineEdit(),     m_polishing->lineEdit(), m_edgeCutting->lineEdit(),
                                 m_rate->lineEdit(),        m_cancel,               m_save};
    // Links each widget to the one before it, so the list above is the order of the Tab key. A new
    // field has to be put in that list as well as in the layout.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Typing in a field first updates m_edit and then the live texts. The order matters because
    // refresh() works from m_edit and not from the fields. Text set by showEdit() also arrives
    // here, but m_filling makes both calls return at once.
    for (LabelledInput *input : {m_cuttingType, m_length, m_width, m_qty, m_wastage, m_polishing, m_edgeCutting, m_rate})
        connect(input, &LabelledInput::textChanged, this, [this] {
            readFields();
            refresh();
        });
    connect(m_roundFigure, &QCheckBox::toggled, this, [this] {
        readFields();
        refresh();
    });
    // Done when the user leaves the field or presses Enter, not at each key, so the field can be
    // emptied while a new count is typed. Setting the text emits textChanged, which brings m_edit
    // and the live texts up to date.
    connect(m_qty->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // A count of 0, or none, is one piece.
        if (valueOf(m_qty) < 1)
            m_qty->setText(QStringLiteral("1"));
    });
    connect(m_addSize, &QPushButton::clicked, this, &SlabEditorDialog::addSize);
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::requestClose);
    connect(m_save, &QPushButton::clicked, this, &SlabEditorDialog::save);
    // Enter takes the same path as the button but does not depend on the button being enabled, so
    // save() checks the conditions itself.
    setEnterHandler([this] { save(); });
    // retranslate() covers the fixed words and the table; refresh() is needed as well because the
    // calculation line contains the translated rupee sign.
    connect(&Localisation::instance(), &Localisation::languageChanged, this, [this] {
        retranslate();
        refresh();
    });
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &SlabEditorDialog::applyTheme);
    retranslate();
    applyTheme();
}

// Sets the fixed words and rebuilds the sizes table. The texts that depend on what is typed belong
// to refresh(), so a change of language has to call both.
void SlabEditorDialog::retranslate()
{
    setTitle(t(QStringLiteral("editSlabDetails"), QStringLiteral("Edit Slab Details")));
    m_cuttingType->setLabel(t(QStringLiteral("cuttingType"), QStringLiteral("Cutting Type")));
    m_cuttingType->setPlaceholderText(
        t(QStringLiteral("cuttingTypeExamples"), QStringLiteral("e.g. Full Slab, Mandir, Kitchen...")));
    m_roundFigure->setText(t(QStringLiteral("roundFigure"), QStringLiteral("Round Figure")));
    m_roundHint->setText(t(QStringLiteral("roundFigureHint"),
                           QStringLiteral("Round dimensions to nearest multiple of 3 (e.g. 47→48, 29→30)")));
    m_sizesHeading->setText(t(QStringLiteral("slabSizesHeading"), QStringLiteral("Sizes (Length × Width × Qty)")));
    m_length->setLabel(t(QStringLiteral("lengthInches"), QStringLiteral("Length (in)")));
    m_width->setLabel(t(QStringLiteral("widthInches"), QStringLiteral("Width (in)")));
    m_qty->setLabel(t(QStringLiteral("qty"), QStringLiteral("Qty")));
    m_addSize->setText(t(QStringLiteral("addSize"), QStringLiteral("Add Size")));
    // The last heading is empty because that column only holds the remove buttons.
    m_sizesTable->setHorizontalHeaderLabels({t(QStringLiteral("length"), QStringLiteral("Length")),
                                             t(QStringLiteral("width"), QStringLiteral("Width")),
                                             t(QStringLiteral("qty"), QStringLiteral("Qty")),
                                             t(QStringLiteral("area"), QStringLiteral("Area")), QString()});
    // Used for the two charges below; the rate's label has the sign inside its own translated
    // text.
    const QString rupee = t(QStringLiteral("rupees"), QStringLiteral("₹"));
    m_wastage->setLabel(t(QStringLiteral("wastage"), QStringLiteral("Wastage")) + QStringLiteral(" (%)"));
    m_polishing->setLabel(t(QStringLiteral("polishing"), QStringLiteral("Polishing")) + QStringLiteral(" (") + rupee
                          + QLatin1Char(')'));
    m_edgeCutting->setLabel(t(QStringLiteral("edgeCutting"), QStringLiteral("Edge Cutting")) + QStringLiteral(" (")
                            + rupee + QLatin1Char(')'));
    m_rate->setLabel(t(QStringLiteral("ratePerSqftRupees"), QStringLiteral("Rate per sq.ft (₹)")));
    m_calculatedCaption->setText(t(QStringLiteral("calculatedTotal"), QStringLiteral("Calculated Total")) + QLatin1Char(':'));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_cancel->setToolTip(QStringLiteral("Esc"));
    m_save->setText(t(QStringLiteral("saveChanges"), QStringLiteral("Save Changes")));
    m_save->setToolTip(QStringLiteral("Enter"));
    // The total area caption and the names of the remove buttons are translated while the table is
    // filled, so it is filled again.
    fillSizesTable();
}

// Spacing and margins are worked out from the theme's sizes. The table is refilled because its row
// heights, and the fixed height added up from them, come from the theme too.
void SlabEditorDialog::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    if (auto *layout = qobject_cast<QVBoxLayout *>(body()->layout()))
        layout->setSpacing(theme.px(0.75));
    m_totalBox->layout()->setContentsMargins(theme.px(1), theme.px(0.75), theme.px(1), theme.px(0.75));
    fillSizesTable();
}

// m_edit has to be replaced before showEdit(), which copies it into the fields. Replacing it whole
// also drops whatever an earlier, cancelled edit left behind. The focus is set after open(), once
// the dialog is showing.
void SlabEditorDialog::openFor(const SaleLine &line)
{
    m_edit = SlabEdit::open(line);
    m_product->setText(line.productName);
    m_completer->refresh();
    showEdit();
    open();
    m_cuttingType->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// The opposite of readFields(): writes m_edit into the fields, then rebuilds the table and the
// live texts from it.
void SlabEditorDialog::showEdit()
{
    // Without this guard the first setText() would run readFields() while the other fields still
    // held their old contents, and the old length, for example, would overwrite m_edit.length
    // before it was shown. The former value is kept and put back, so a call made while filling
    // does not lift the guard early.
    const bool was = std::exchange(m_filling, true);
    m_cuttingType->setText(m_edit.cuttingType);
    m_roundFigure->setChecked(m_edit.roundFigure);
    m_length->setText(NumberEntry::text(m_edit.length, true));
    m_width->setText(NumberEntry::text(m_edit.width, true));
    m_qty->setText(NumberText::plain(m_edit.qty));
    m_wastage->setText(NumberEntry::text(m_edit.wastagePercent, true));
    m_polishing->setText(NumberEntry::text(m_edit.polishingCharge, true));
    m_edgeCutting->setText(NumberEntry::text(m_edit.edgeCuttingCharge, true));
    m_rate->setText(NumberEntry::text(m_edit.rate, true));
    // Has to come before refresh(), which does nothing while m_filling is set.
    m_filling = was;
    fillSizesTable();
    refresh();
}

// Copies the fields into m_edit but leaves m_edit.sizes alone; that list changes through addSize()
// and removeSize(). Does nothing while showEdit() is filling the fields, when they hold a mix of
// old and new values.
void SlabEditorDialog::readFields()
{
    if (m_filling)
        return;
    m_edit.cuttingType = m_cuttingType->text();
    m_edit.roundFigure = m_roundFigure->isChecked();
    m_edit.length = valueOf(m_length);
    m_edit.width = valueOf(m_width);
    // The row's count is at least one piece; an empty field is one.
    m_edit.qty = std::max(1.0, valueOf(m_qty, 1));
    // An empty charge or rate counts as 0.
    m_edit.wastagePercent = valueOf(m_wastage);
    m_edit.polishingCharge = valueOf(m_polishing);
    m_edit.edgeCuttingCharge = valueOf(m_edgeCutting);
    m_edit.rate = valueOf(m_rate);
}

// Rebuilds the live texts and the state of the two buttons from m_edit alone, so after typing
// readFields() must have run first.
void SlabEditorDialog::refresh()
{
    if (m_filling)
        return;
    // The live text of the input row: the rounded dimensions, then the area.
    QString rowText;
    // With "Round Figure" on, 47 by 29 shows as "(48×30)". Both dimensions must be above 0, so a
    // half-filled row shows no rounded pair.
    if (m_edit.roundFigure && m_edit.length > 0 && m_edit.width > 0)
        rowText = QStringLiteral("(%1×%2)").arg(NumberText::plain(LinePricing::roundFigure(m_edit.length)),
                                               NumberText::plain(LinePricing::roundFigure(m_edit.width)));
    // Follows the rounded pair when there is one, hence the leading space; otherwise the area
    // stands alone.
    if (m_edit.inputRowComplete())
        rowText += QStringLiteral(" = %1 sq.ft").arg(NumberText::twoDecimals(m_edit.inputRowArea()));
    // Trimming removes that leading space when there is no rounded pair before it. An empty text
    // hides the label, so it takes no room.
    m_rowArea->setText(rowText.trimmed());
    m_rowArea->setVisible(!rowText.isEmpty());
    // The same condition as for the area above, so "Add Size" can be pressed just when the row
    // shows an area.
    m_addSize->setEnabled(m_edit.inputRowComplete());
    m_calculatedTotal->setText(Formatting::formatCurrency(m_edit.calculatedTotal()));
    // The area here is pricedArea(), asked for separately from the totalArea() shown under the
    // table.
    m_calculation->setText(QStringLiteral("(%1 sq.ft × %2%3)")
                               .arg(NumberText::twoDecimals(m_edit.pricedArea()),
                                    t(QStringLiteral("rupees"), QStringLiteral("₹")), NumberText::plain(m_edit.rate)));
    // save() asks the same question again, because Enter reaches it without the button.
    m_save->setEnabled(m_edit.canSave());
}

// Rebuilds the table from m_edit.sizes, with each table row at the same position as its size in
// the list. Called after any change to the list, the language or the theme.
void SlabEditorDialog::fillSizesTable()
{
    const Theme &theme = ThemeManager::instance().theme();
    // Cuts off rows left over from a longer list; the cells and buttons of the rows that stay are
    // replaced in the loop.
    m_sizesTable->setRowCount(int(m_edit.sizes.size()));
    for (int row = 0; row < m_edit.sizes.size(); ++row) {
        const SlabSize &size = m_edit.sizes.at(row);
        const QStringList cells{NumberText::plain(size.length) + inch, NumberText::plain(size.width) + inch,
                                NumberText::plain(size.qty), NumberText::twoDecimals(size.area) + QStringLiteral(" sq.ft")};
        for (int column = 0; column < cells.size(); ++column) {
            // The table takes ownership of the item in setItem() and deletes the one it replaces.
            auto *item = new QTableWidgetItem(cells.at(column));
            item->setTextAlignment(Qt::AlignCenter);
            m_sizesTable->setItem(row, column, item);
        }
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("linkButton"));
        remove->setText(QStringLiteral("×"));
        // The button shows only "×", so its spoken name and tooltip say which row it removes: the
        // second row has index 1 and reads "Remove 2".
        remove->setAccessibleName(t(QStringLiteral("remove"), QStringLiteral("Remove")) + QLatin1Char(' ') + QString::number(row + 1));
        remove->setToolTip(remove->accessibleName());
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        // The row number is fixed when the button is made. After a removal the later sizes move up
        // by one, so the table must be refilled or the remaining buttons would point at the wrong
        // sizes.
        connect(remove, &QToolButton::clicked, this, [this, row] { removeSize(row); });
        m_sizesTable->setCellWidget(row, 4, remove);
        m_sizesTable->setRowHeight(row, theme.px(2.25));
    }
    // With no sizes, the table and its total disappear instead of showing a bare header and a
    // zero.
    m_sizesTable->setVisible(!m_edit.sizes.isEmpty());
    m_totalArea->setVisible(!m_edit.sizes.isEmpty());
    m_totalArea->setText(t(QStringLiteral("totalArea"), QStringLiteral("Total Area")) + QStringLiteral(": ")
                         + NumberText::twoDecimals(m_edit.totalArea()) + QStringLiteral(" sq.ft"));
    // Every size in view without scrolling: a line has a handful at most.
    int height = m_sizesTable->horizontalHeader()->sizeHint().height() + 2 * m_sizesTable->frameWidth();
    // Works only after the loop above has set the row heights. With a header of 30, a frame of 1
    // and two rows of 36 pixels, the height goes from 32 to 104.
    for (int row = 0; row < m_sizesTable->rowCount(); ++row)
        height += m_sizesTable->rowHeight(row);
    m_sizesTable->setFixedHeight(height);
}

// Turns the input row into an entry of the sizes list. If a field is not valid or m_edit refuses
// the row, the method returns before the table and the focus are touched.
void SlabEditorDialog::addSize()
{
    if (!FieldCheck::allValid(this))
        return;
    readFields();
    if (!m_edit.addSize())
        return;
    // m_edit decides what the input row holds after an addition, so the fields are written again
    // from it along with the table. The focus then goes back to the length, ready for the next
    // size.
    showEdit();
    m_length->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// The index is a position in m_edit.sizes. The fields are not rewritten, so anything half typed in
// the input row stays; only the table and the texts that depend on the sizes are renewed.
void SlabEditorDialog::removeSize(int index)
{
    m_edit.removeSize(index);
    fillSizesTable();
    refresh();
}

// Reached from the button, from Enter and from outside callers, so it checks the fields and
// canSave() whatever state the button is in. It leaves the dialog open.
void SlabEditorDialog::save()
{
    if (!FieldCheck::allValid(this))
        return;
    readFields();
    if (!m_edit.canSave())
        return;
    // Passes the dialog's own m_edit by reference; a receiver that needs it beyond the next change
    // must take a copy.
    Q_EMIT saveRequested(m_edit);
}

