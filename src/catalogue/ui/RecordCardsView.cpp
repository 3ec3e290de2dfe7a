// What the companies and godowns screens share: cards, the add/edit dialog, delete, stock screen.
#include "catalogue/ui/RecordCardsView.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/CardGrid.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ModalDialog.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ViewHeader.h"
#include "catalogue/ui/RecordStockScreen.h"
#include "catalogue/ui/StockInForm.h"
#include "main/OperationError.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Turns the records from cardRecords() into clickable cards, and lets that list take turns with a
// stock screen. refresh() loads, updates the cards, then brings an open stock screen up to date.
// showRecords() skips the rebuild while the records equal m_shownRecords, so a change to the
// cards' words or colours has to clear that list first. Each card carries its record's id as a
// property, through which cards, buttons and focus are found again. Dialog and stock screen are
// made on first need; one dialog serves adding and editing, told apart by m_editing, where 0 means
// a new record.
const char *const recordIdProperty = "recordId";

} // namespace

QString RecordCardsView::Text::operator()() const
{
    // With an empty key the English text is returned as it stands, without a lookup.
    return key.isEmpty() ? english : t(key, english);
}

RecordCardsView::RecordCardsView(const ViewContext &context, Texts texts, QList<RecordStockModel::Column> stockColumns,
                                 QWidget *parent)
    : DataView(DataKind::Catalogue | DataKind::Godowns | DataKind::Stock, parent),
      m_context(context),
      m_products(context.notifier),
      m_stock(context.notifier),
      m_texts(std::move(texts)),
      m_listPage(new QWidget),
      m_header(new ViewHeader),
      m_add(new Button(QString(), Button::Variant::Primary)),
      m_grid(new CardGrid),
      m_empty(new QLabel),
      m_stockColumns(std::move(stockColumns))
{
    m_add->setObjectName(QStringLiteral("addRecord"));
    m_header->addAction(m_add);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);

    auto *list = new QVBoxLayout(m_listPage);
    list->setContentsMargins(0, 0, 0, 0);
    list->addWidget(m_header);
    // An empty English placeholder stands for a screen without a search box, so other methods test
    // m_search before using it.
    if (!m_texts.searchPlaceholder.english.isEmpty()) {
        m_search = new LabelledInput;
        m_search->setObjectName(QStringLiteral("recordSearch"));
        list->addWidget(m_search);
        connect(m_search, &LabelledInput::textChanged, this, [this](const QString &text) { searchChanged(text); });
    }
    list->addWidget(m_grid);
    list->addWidget(m_empty);
    list->addStretch(1);
    // The list and the stock screen take turns in the page; a hidden one takes no room (a stacked
    // widget would make the stock screen as tall as all the cards).
    pageLayout()->addWidget(m_listPage, 1);

    connect(m_add, &QPushButton::clicked, this, &RecordCardsView::openAddForm);
    // Only while the focus is on the list: never from the stock screen or under the form.
    auto *newRecord = new QShortcut(QKeySequence::New, m_listPage);
    newRecord->setContext(Qt::WidgetWithChildrenShortcut);
    connect(newRecord, &QShortcut::activated, this, &RecordCardsView::openAddForm);
    // A booking changes the stock list row by row: the open screen shows it at once.
    connect(&m_stock, &GodownStockStore::stockChanged, this, [this] {
        if (isStockScreenShown())
            showStockRows(m_stockScreen->recordId());
    });
    // The cast gives both branches of the conditional a common type; LabelledInput's line edit and
    // the button have none of their own.
    setInitialFocus(m_search ? static_cast<QWidget *>(m_search->lineEdit()) : m_add);
}

RecordCardsView::~RecordCardsView()
{
    // The dialog lives on the window, which may outlive the screen.
    delete m_dialog.data();
}

// The order matters. load() comes first so that cardRecords() answers from the new data. The stock
// screen comes last: if its record was deleted, showList() looks for a card that is already gone
// from the grid and puts the focus on the add button instead.
void RecordCardsView::refresh()
{
    load();
    showRecords();
    refreshStockScreen();
}

void RecordCardsView::showRecords()
{
    const QList<CardRecord> records = cardRecords(true);
    const bool empty = records.isEmpty();
    // The loading text appears only while there is nothing to show; records already on hand stay
    // visible during a load.
    m_empty->setText(empty && isLoadingRecords() ? m_texts.loading() : m_texts.emptyList());
    m_empty->setVisible(empty);
    m_grid->setVisible(!empty);
    // The count is compared as well because callers clear m_shownRecords to force a rebuild. If
    // the record list is then empty too, the two lists are equal although the grid may still hold,
    // say, 3 cards; 3 against 0 lets the code go on and empty the grid.
    if (records == m_shownRecords && m_grid->cards().size() == records.size())
        return;

    // The focus stays on the same record's card or button when the cards are made again.
    qint64 focusedRecord = 0;
    QString focusedPart;
    if (QWidget *focus = QApplication::focusWidget(); focus && m_grid->isAncestorOf(focus)) {
        focusedPart = focus->objectName();
        // Climbs from the focused widget towards the grid. A button has no recordId of its own, so
        // the id comes from the card around it, while focusedPart keeps the button's object name.
        for (QWidget *widget = focus; widget && widget != m_grid; widget = widget->parentWidget()) {
            if (widget->property(recordIdProperty).isValid())
                focusedRecord = widget->property(recordIdProperty).toLongLong();
        }
    }

    m_shownRecords = records;
    QList<QWidget *> cards;
    cards.reserve(records.size());
    for (const CardRecord &record : records)
        cards.append(makeCard(record));
    // The focus had to be noted before this call, since the old cards give way to the new ones
    // here.
    m_grid->setCards(cards);

    // Reading order: the header's button, the search, then each card followed by its buttons.
    QWidget *previous = m_search ? static_cast<QWidget *>(m_search->lineEdit()) : m_add;
    // Without a search box, previous is the add button itself and needs no link of its own.
    if (m_search)
        setTabOrder(m_add, previous);
    // Each call places one widget behind the one before. With a search box and two records the
    // chain runs: add button, search, card 1, its edit, its delete, card 2, its edit, its delete.
    // The button lookups go through the grid, so this must follow setCards().
    for (QWidget *card : std::as_const(cards)) {
        const qint64 id = card->property(recordIdProperty).toLongLong();
        for (QWidget *next : {static_cast<QWidget *>(card), static_cast<QWidget *>(editButtonFor(id)),
                              static_cast<QWidget *>(deleteButtonFor(id))}) {
            setTabOrder(previous, next);
            previous = next;
        }
    }
    if (focusedRecord) {
        if (Card *card = cardFor(focusedRecord)) {
            // When the card itself had the focus, the name is that of the card, which findChild()
            // does not find among its children; the card is then the fallback. If the record has
            // no card any more, the focus is not restored.
            QWidget *part = card->findChild<QWidget *>(focusedPart);
            (part ? part : card)->setFocus(Qt::OtherFocusReason);
        }
    }
}

Card *RecordCardsView::makeCard(const CardRecord &record)
{
    const Theme &theme = ThemeManager::instance().theme();
    // Made on the grid, so the style sheet polishes each widget once.
    auto *card = new Card(record.name, m_grid);
    card->setObjectName(QStringLiteral("recordCard"));
    // cardFor() and the focus handling in showRecords() find the card by this property; a card
    // without it could not be matched to its record.
    card->setProperty(recordIdProperty, record.id);
    card->setClickable(true);
    card->setAccessibleName(record.name);
    // Equal columns whatever the names: a long name wraps inside its card.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (auto *title = card->findChild<QLabel *>(QStringLiteral("cardTitle"))) {
        // By default a QLabel guesses the format, so a name typed as "<b>A</b>" would lose its
        // tags and turn bold.
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
    }

    auto *actions = new QWidget;
    auto *actionLayout = new QHBoxLayout(actions);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->setSpacing(theme.px(0.25));
    // Signs rather than words, so a long name keeps its room in every language; the words are in
    // the tooltips and for screen readers.
    const int iconSize = theme.px(1.125);
    const auto iconButton = [&](const QString &icon, const QColor &colour, const QString &name, const QString &words) {
        auto *button = new Button(QString(), Button::Variant::Ghost, Button::Size::Small);
        button->setObjectName(name);
        // The colour and size are fixed when the icon is made, so a new theme needs new cards;
        // applyTheme() forces them.
        button->setIcon(ThemeManager::navigationIcon(icon, colour, iconSize));
        button->setIconSize(QSize(iconSize, iconSize));
        button->setToolTip(words);
        button->setAccessibleName(words);
        actionLayout->addWidget(button);
        return button;
    };
    Button *edit = iconButton(QStringLiteral("edit"), theme.textMuted, QStringLiteral("editRecord"),
                              t(QStringLiteral("edit"), QStringLiteral("Edit")));
    Button *remove = iconButton(QStringLiteral("trash"), theme.danger, QStringLiteral("deleteRecord"),
                                t(QStringLiteral("delete"), QStringLiteral("Delete")));
    card->setAction(actions);

    auto *body = new QVBoxLayout(card->body());
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(theme.px(0.5));
    if (!record.detail.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(theme.px(0.375));
        if (record.detailIsPlace) {
            auto *pin = new QLabel;
            pin->setObjectName(QStringLiteral("placeSign"));
            const int size = theme.px(1);
            pin->setPixmap(
                ThemeManager::navigationIcon(QStringLiteral("pin"), theme.textMuted, size).pixmap(size, size));
            row->addWidget(pin, 0, Qt::AlignTop);
        }
        auto *detail = new QLabel(record.detail);
        detail->setObjectName(QStringLiteral("mutedText"));
        detail->setTextFormat(Qt::PlainText);
        // Only a place may run long; a wrapped label costs a text layout per card at every resize.
        detail->setWordWrap(record.detailIsPlace);
        row->addWidget(detail, 1);
        body->addLayout(row);
    }
    auto *footer = new QLabel(t(QStringLiteral("clickToViewStock"), QStringLiteral("Click to view stock")));
    footer->setObjectName(QStringLiteral("cardFooter"));
    body->addWidget(footer);
    // A card made taller by its row's neighbour keeps its lines together at the top.
    body->addStretch(1);

    // The lambdas keep a copy of the id, because record refers to a list that may have been
    // replaced by the time of a click.
    const qint64 id = record.id;
    connect(card, &Card::clicked, this, [this, id] { openStockScreen(id); });
    connect(edit, &QPushButton::clicked, this, [this, id] { openEditForm(id); });
    connect(remove, &QPushButton::clicked, this, [this, id] { confirmDelete(id); });
    return card;
}

Card *RecordCardsView::cardFor(qint64 recordId) const
{
    for (QWidget *card : m_grid->cards()) {
        if (card->property(recordIdProperty).toLongLong() == recordId)
            return qobject_cast<Card *>(card);
    }
    return nullptr;
}

Button *RecordCardsView::editButtonFor(qint64 recordId) const
{
    Card *card = cardFor(recordId);
    // A record without a card gives null here rather than a crash, and the same holds for the
    // delete button.
    return card ? card->findChild<Button *>(QStringLiteral("editRecord")) : nullptr;
}

Button *RecordCardsView::deleteButtonFor(qint64 recordId) const
{
    Card *card = cardFor(recordId);
    return card ? card->findChild<Button *>(QStringLiteral("deleteRecord")) : nullptr;
}

std::optional<RecordCardsView::CardRecord> RecordCardsView::recordById(qint64 id) const
{
    // Asks for the records afresh instead of using m_shownRecords, so a record deleted in the
    // meantime gives nullopt and the callers can stop. The result is a copy and stays valid when
    // the records change.
    for (const CardRecord &record : cardRecords(false)) {
        if (record.id == id)
            return record;
    }
    return std::nullopt;
}

// When readStockRows() returns nullopt the screen keeps the rows it has; an empty list, by
// contrast, is passed on and replaces them.
void RecordCardsView::showStockRows(qint64 id)
{
    // Only the record's own rows are read: the whole stock list is the largest read there is.
    if (std::optional<QList<StockEntry>> rows = readStockRows(id))
        m_stockScreen->setRows(*rows);
}

bool RecordCardsView::isStockScreenShown() const
{
    // isHidden() tells whether the screen itself was hidden, while isVisible() would also be false
    // when a parent is not shown. An open stock screen therefore still counts, and is kept up to
    // date, while the user is elsewhere in the program.
    return m_stockScreen && !m_stockScreen->isHidden();
}

void RecordCardsView::ensureStockScreen()
{
    // Made on the first visit: the cards show without waiting for the stock screen and its form.
    if (m_stockScreen)
        return;
    m_stockScreen = new RecordStockScreen(m_stock, m_stockColumns);
    m_stockScreen->hide();
    pageLayout()->addWidget(m_stockScreen, 1);
    connect(m_stockScreen, &RecordStockScreen::backRequested, this, &RecordCardsView::showList);
    // The form is prepared each time it is about to open, with the id the screen shows at that
    // moment; one screen and one form serve all records in turn.
    connect(m_stockScreen, &RecordStockScreen::formOpening, this,
            [this] { prepareStockForm(*m_stockScreen->form(), m_stockScreen->recordId()); });
    // applyTheme() passes over a stock screen that does not exist yet, so one made later has to be
    // given the current theme here.
    m_stockScreen->applyTheme(ThemeManager::instance().theme());
}

void RecordCardsView::openStockScreen(qint64 recordId)
{
    const std::optional<CardRecord> record = recordById(recordId);
    if (!record)
        return;
    ensureStockScreen();
    m_stockScreen->open(record->id, record->name, stockSubtitle(*record));
    // The screen is reused, so the rows of the record seen before are cleared first. Otherwise
    // they would stay under the new heading if showStockRows() gets nothing to show.
    m_stockScreen->setRows({});
    showStockRows(record->id);
    m_listPage->hide();
    m_stockScreen->show();
    m_stockScreen->productFilter()->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void RecordCardsView::showList()
{
    const qint64 shown = m_stockScreen ? m_stockScreen->recordId() : 0;
    if (m_stockScreen)
        m_stockScreen->hide();
    m_listPage->show();
    // Back where the user left: on the card of the record just seen.
    if (Card *card = cardFor(shown))
        card->setFocus(Qt::OtherFocusReason);
    else
        m_add->setFocus(Qt::OtherFocusReason);
}

void RecordCardsView::refreshStockScreen()
{
    if (!isStockScreenShown())
        return;
    const std::optional<CardRecord> record = recordById(m_stockScreen->recordId());
    if (!record) {
        showList(); // deleted meanwhile
        return;
    }
    // The record may have been renamed since the screen was opened, so the heading is set again
    // along with the rows.
    m_stockScreen->setHeading(record->name, stockSubtitle(*record));
    showStockRows(record->id);
    // An open form was prepared from the data as it was when it opened, so it is prepared again
    // from the new data.
    if (m_stockScreen->isFormShown())
        prepareStockForm(*m_stockScreen->form(), record->id);
}

// Builds the dialog once; after that it is only hidden and shown. Both openers call this first
// because the inputs and buttons are made here too, and then call retranslateDialog(), since the
// buttons start without words.
void RecordCardsView::ensureDialog()
{
    if (m_dialog)
        return;
    m_dialog = new ModalDialog(window());
    m_dialog->setObjectName(QStringLiteral("recordForm"));
    m_nameInput = new LabelledInput;
    m_nameInput->setObjectName(QStringLiteral("nameInput"));
    m_cancel = new Button(QString(), Button::Variant::Secondary);
    m_submit = new Button(QString(), Button::Variant::Primary);
    m_submit->setDefault(true);
    m_submit->setToolTip(QStringLiteral("Enter"));
    m_cancel->setToolTip(QStringLiteral("Esc"));

    auto *layout = new QVBoxLayout(m_dialog->body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ThemeManager::instance().theme().px(1));
    layout->addWidget(m_nameInput);
    // An empty English label stands for records without a location. No input is made then, and
    // submitForm() passes an empty string in its place.
    if (!m_texts.locationLabel.english.isEmpty()) {
        m_locationInput = new LabelledInput;
        m_locationInput->setObjectName(QStringLiteral("locationInput"));
        layout->addWidget(m_locationInput);
        connect(m_locationInput, &LabelledInput::returnPressed, this, &RecordCardsView::submitForm);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_submit);
    layout->addLayout(buttons);

    connect(m_nameInput, &LabelledInput::returnPressed, this, &RecordCardsView::submitForm);
    // An error left by an earlier submit goes away as soon as the user types in the field.
    connect(m_nameInput, &LabelledInput::textEdited, this, [this] { m_nameInput->setError(QString()); });
    connect(m_submit, &QPushButton::clicked, this, &RecordCardsView::submitForm);
    connect(m_cancel, &QPushButton::clicked, this, &RecordCardsView::closeForm);
    // A close that starts in the dialog itself goes the same way as Cancel, so the fields are
    // emptied and m_editing is reset then too.
    m_dialog->setCloseHandler([this] { closeForm(); });
}

void RecordCardsView::openAddForm()
{
    ensureDialog();
    // Must be set before retranslateDialog(), which picks the title and the submit words by it.
    // The inputs are not cleared here because closeForm() already left them empty.
    m_editing = 0;
    retranslateDialog();
    m_dialog->open();
}

void RecordCardsView::openEditForm(qint64 recordId)
{
    // Looked up at the time of the click, so the inputs get the record's present values, and a
    // record that is gone opens nothing.
    const std::optional<CardRecord> record = recordById(recordId);
    if (!record)
        return;
    ensureDialog();
    m_editing = recordId;
    m_nameInput->setText(record->name);
    m_nameInput->setError(QString());
    if (m_locationInput)
        m_locationInput->setText(record->location);
    retranslateDialog();
    m_dialog->open();
}

void RecordCardsView::submitForm()
{
    // Spaces around the name do not count: "  North  " is saved as "North", and "   " is refused
    // as empty with the focus back on the field.
    const QString name = m_nameInput->text().trimmed();
    if (name.isEmpty()) {
        m_nameInput->setError(
            t(QStringLiteral("fillAllRequiredFields"), QStringLiteral("Please fill all required fields")));
        m_nameInput->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // Gets 0 in m_editing for a new record, otherwise the id of the one to update. closeForm()
        // is reached only when no exception was thrown.
        saveRecord(m_editing, name, m_locationInput ? m_locationInput->text().trimmed() : QString());
    } catch (const OperationError &) {
        return; // the store has shown why; the dialog keeps what was typed
    }
    closeForm();
}

// Used by Cancel, by the close handler and after a successful save. It leaves the inputs empty and
// m_editing at 0, the state openAddForm() starts from.
void RecordCardsView::closeForm()
{
    if (!m_dialog)
        return;
    m_dialog->hide();
    m_editing = 0;
    m_nameInput->setText(QString());
    m_nameInput->setError(QString());
    if (m_locationInput)
        m_locationInput->setText(QString());
}

void RecordCardsView::confirmDelete(qint64 recordId)
{
    // The grid is not touched here: the card goes when showRecords() next runs and finds the
    // record missing.
    MessageBoxes::confirmThenWrite(this, m_texts.deleteQuestion(), [this, recordId] { deleteRecord(recordId); });
}

void RecordCardsView::retranslate()
{
    m_header->setTitle(m_texts.title());
    m_header->setSubtitle(m_texts.subtitle());
    m_add->setText(m_texts.addButton());
    m_add->setToolTip(QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText));
    if (m_search)
        m_search->setPlaceholderText(m_texts.searchPlaceholder());
    // Done even while the stock screen is hidden, since opening it again does not translate it
    // anew.
    if (m_stockScreen)
        m_stockScreen->retranslate();
    if (isStockScreenShown()) {
        // The subtitle is worked out again because setHeading() was given finished text, not a
        // key.
        if (const std::optional<CardRecord> record = recordById(m_stockScreen->recordId()))
            m_stockScreen->setHeading(record->name, stockSubtitle(*record));
    }
    retranslateDialog();
    // The cards carry translated words too.
    m_shownRecords.clear();
    showRecords();
}

void RecordCardsView::retranslateDialog()
{
    // Reached before the first use of the dialog as well, when the inputs and buttons below do not
    // exist yet.
    if (!m_dialog)
        return;
    m_dialog->setTitle(m_editing ? m_texts.editTitle() : m_texts.addTitle());
    m_nameInput->setLabel(m_texts.nameLabel());
    m_nameInput->setPlaceholderText(m_texts.namePlaceholder());
    if (m_locationInput) {
        m_locationInput->setLabel(m_texts.locationLabel());
        m_locationInput->setPlaceholderText(m_texts.locationPlaceholder());
    }
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_submit->setText(m_editing ? m_texts.updateButton() : m_texts.createButton());
}

void RecordCardsView::applyTheme(const Theme &theme)
{
    m_grid->setColumnWidth(theme.px(17), theme.px(1.25));
    if (m_stockScreen)
        m_stockScreen->applyTheme(theme);
    if (auto *list = m_listPage->layout())
        list->setSpacing(theme.px(1.25));
    // The place signs are drawn in the theme's colour.
    m_shownRecords.clear();
    // Makes all cards again, yet a user who was on a card or one of its buttons stays there,
    // because showRecords() restores the focus.
    showRecords();
}
