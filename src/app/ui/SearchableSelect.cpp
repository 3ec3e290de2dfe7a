// A one-line choice among many options, with a popup list that narrows as the user types.
#include "app/ui/SearchableSelect.h"

#include "app/Localisation.h"
#include "app/ui/ChevronPainter.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>

#include <numeric>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Roles the popup rows answer to: ValueRole gives the option's value, and ChosenRole tells whether
// that value is the select's current one at the moment it is asked.
constexpr int ValueRole = Qt::UserRole;
constexpr int ChosenRole = Qt::UserRole + 1;

// Re-reads the style sheet after a selector property changed. The style change event makes frames
// take up new padding and border widths, which polishing alone leaves as they were.
void repolish(QWidget *widget)
{
    // Property selectors in a style sheet are matched while polishing, so a widget whose property
    // has changed keeps its old look until it is unpolished and polished again.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(widget, &styleChange);
    widget->update();
}

// A downward chevron in the widget's text colour.
class Chevron : public QWidget
{
public:
    using QWidget::QWidget;

    QSize sizeHint() const override
    {
        // QFontInfo reports pixels even when the font was set in points, where QFont::pixelSize()
        // would return -1.
        const int side = QFontInfo(font()).pixelSize();
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        ChevronPainter::paint(painter, QRectF(rect()), palette().color(QPalette::WindowText));
    }};

} // namespace

// The matching options, in ranked order, as rows of the popup list.
class SearchableSelect::OptionModel : public QAbstractListModel
{
public:
    // The model copies no options. It keeps a pointer to the select and reads its options and
    // value on demand, so the select must outlive it.
    explicit OptionModel(const SearchableSelect *select) : QAbstractListModel(nullptr), m_select(select) {}

    // Takes indexes into the select's options, not the options themselves. With rows {2, 0}, the
    // first popup row shows option 2 and the second option 0. The reset also drops the view's
    // current index, so applyFilter() sets a new one afterwards.
    void setRows(QList<int> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    // Announces ChosenRole for every row, since both the row that lost the mark and the one that
    // gained it need repainting. Callers set the new m_value first, because data() compares
    // against it when the view reads back. With no rows there is no last index to name, hence the
    // check.
    void refreshChosen()
    {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {ChosenRole});
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const Option &option = m_select->m_options.at(m_rows.at(index.row()));
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: return option.label;
        case ValueRole: return option.value;
        case ChosenRole: return option.value == m_select->m_value;
        default: return {};
        }
    }

private:
    const SearchableSelect *m_select;
    QList<int> m_rows;
};

// Rounded rows: the row under the mouse or keyboard tinted, the chosen one marked and ticked.
class SearchableSelect::OptionDelegate : public QStyledItemDelegate
{
public:
    OptionDelegate(const SearchableSelect *select, QObject *parent) : QStyledItemDelegate(parent), m_select(select) {}

    // The width is only a nominal eight letters, as paint() elides labels to the real row. The
    // height depends on the font alone, not on the row, which is what lets the list use uniform
    // item sizes.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const int pad = padding(option);
        return {option.fontMetrics.horizontalAdvance(QLatin1Char('M')) * 8, option.fontMetrics.height() + pad};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool chosen = index.data(ChosenRole).toBool();
        // Keyboard and mouse share one tint: the current row arrives as selected, the row under
        // the pointer as hovered.
        const bool current = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        const int pad = padding(option);
        // One pixel is left free above and below, so the tints of neighbouring rows stay two
        // pixels apart.
        const QRectF row = QRectF(option.rect).adjusted(0, 1, 0, -1);
        const qreal radius = pad * 0.5;

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (chosen || current) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(chosen ? m_select->m_chosenColor : m_select->m_hoverColor);
            painter->drawRoundedRect(row, radius, radius);
            // The chosen fill hides the hover tint, so a row that is both gets a thin translucent
            // ring instead. The half-pixel inset puts the one-pixel line on pixel centres, where
            // antialiasing does not blur it over two.
            if (chosen && current) {
                QColor ring = m_select->m_chosenTextColor;
                ring.setAlphaF(0.45f);
                painter->setPen(QPen(ring, 1));
                painter->setBrush(Qt::NoBrush);
                painter->drawRoundedRect(row.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
            }
        }

        QFont font = option.font;
        if (chosen)
            font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(chosen ? m_select->m_chosenTextColor : option.palette.color(QPalette::Text));
        // A chosen row gives up a square as wide as the text is high, at its right end, so a long
        // label is shortened before it reaches the tick.
        const int tick = chosen ? option.fontMetrics.height() : 0;
        const QRect textRect = option.rect.adjusted(pad, 0, -pad - tick, 0);
        // Measured with the font actually drawn: the chosen row's heavier weight can be wider than
        // option.font, and measuring with that one could let the text overrun.
        const QString text = QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);

        if (chosen) {
            // The tick is drawn in proportion to the text. With a font height of 16 its size is 8
            // and its pen 1.6 wide, and it runs from 4 left of the centre, through 1.2 left and
            // 2.8 down, to 4 right and 3.2 up.
            const qreal size = option.fontMetrics.height() * 0.5;
            const QPointF centre(option.rect.right() - pad - tick / 2.0, QRectF(option.rect).center().y());
            QPen pen(m_select->m_chosenTextColor, std::max<qreal>(1.5, size / 5.0));
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter->setPen(pen);
            QPainterPath path;
            path.moveTo(centre.x() - size * 0.5, centre.y());
            path.lineTo(centre.x() - size * 0.15, centre.y() + size * 0.35);
            path.lineTo(centre.x() + size * 0.5, centre.y() - size * 0.4);
            painter->drawPath(path);
        }
        painter->restore();
    }

private:
    // Five eighths of the font's pixel size, but at least 4: a 16 pixel font gives 10, a 6 pixel
    // font 3.75, rounded to 4. Both sizeHint() and paint() use it, so row height, text inset and
    // corner radius scale together.
    static int padding(const QStyleOptionViewItem &option)
    {
        return std::max(4, int(std::lround(QFontInfo(option.font).pixelSize() * 0.625)));
    }

    const SearchableSelect *m_select;
};

// The popup window. A press outside closes it; a press on the select's own box must not then
// reopen it, so that press is not passed on.
class SearchableSelect::Popup : public QFrame
{
public:
    explicit Popup(SearchableSelect *select) : QFrame(select, Qt::Popup | Qt::FramelessWindowHint), m_select(select)
    {
        setObjectName(QStringLiteral("selectPopup"));
        // Lets the rounded corners of the styled frame show the page behind instead of a square.
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Compared in global coordinates, because the popup is a window of its own. The attribute
        // stays set between presses, so it is worked out again for each one, before the base
        // handler closes the popup on a press outside.
        const QRect selectArea(m_select->mapToGlobal(QPoint(0, 0)), m_select->size());
        setAttribute(Qt::WA_NoMouseReplay, selectArea.contains(event->globalPosition().toPoint()));
        QFrame::mousePressEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        // A translucent window gets no background painted for it, so the styled one is drawn here.
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        painter.end();
        QFrame::paintEvent(event);
    }

    // Every way of closing passes through here, whether hidePopup() or Qt closing the popup
    // itself, so the select's tidying up in popupHidden() hangs on this event and not on
    // hidePopup().
    void hideEvent(QHideEvent *event) override
    {
        QFrame::hideEvent(event);
        m_select->popupHidden();
    }

private:
    SearchableSelect *m_select;
};

// The initialisers run in the order the members are declared: the box comes before the widgets
// inside it, and the popup before its search field. The list starts without a parent and is taken
// over by the popup when the popup's layout receives it.
SearchableSelect::SearchableSelect(QWidget *parent)
    : QWidget(parent),
      m_placeholder(QStringLiteral("Select...")),
      m_box(new QFrame(this)),
      m_text(new QLabel(m_box)),
      m_clear(new QToolButton(m_box)),
      m_chevron(new Chevron(m_box)),
      m_popup(new Popup(this)),
      m_search(new QLineEdit(m_popup)),
      m_list(new QListView),
      m_noResults(new QLabel(m_popup)),
      m_model(new OptionModel(this))
{
    // Named before it joins the popup, so that its scroll bars match the rules for the list (a view
    // made inside a styled widget styles its scroll bars at once).
    m_list->setObjectName(QStringLiteral("selectList"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_model->setParent(this);

    m_box->setObjectName(QStringLiteral("selectBox"));
    m_text->setObjectName(QStringLiteral("selectText"));
    m_clear->setObjectName(QStringLiteral("selectClear"));
    m_chevron->setObjectName(QStringLiteral("selectChevron"));
    m_search->setObjectName(QStringLiteral("selectSearch"));
    m_noResults->setObjectName(QStringLiteral("selectNoResults"));
    Localisation::instance().bind(m_noResults, "text", QStringLiteral("noResultsFound"),
                                  QStringLiteral("No results found"));

    // Long labels are shortened with an ellipsis instead of widening the form.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The shown text is cut to the label's width, so eventFilter() watches for resizes and has it
    // cut again. The ignored width policy above keeps the new text from changing that width in
    // turn.
    m_text->installEventFilter(this);
    m_clear->setText(QStringLiteral("×"));
    Localisation::instance().bind(m_clear, "accessibleName", QStringLiteral("clear"), QStringLiteral("Clear"));
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The row's height is the text's: the larger × and the chevron stretch to it instead of
    // making the box taller than a text field.
    m_clear->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_chevron->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);

    auto *boxLayout = new QHBoxLayout(m_box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
    boxLayout->addWidget(m_text, 1);
    boxLayout->addWidget(m_clear);
    boxLayout->addWidget(m_chevron);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);

    Localisation::instance().bind(m_search, "placeholderText", QStringLiteral("searchEllipsis"),
                                  QStringLiteral("Search..."));
    m_search->installEventFilter(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new OptionDelegate(this, m_list));
    m_list->setUniformItemSizes(true);
    // Keyboard focus stays in the search field while the popup is open. The list never receives
    // the arrow keys itself; eventFilter() takes them from the field and moves the current row.
    m_list->setFocusPolicy(Qt::NoFocus);
    // The list emits entered() for a plain hover only with mouse tracking on; the connection below
    // depends on it.
    m_list->setMouseTracking(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_noResults->setAlignment(Qt::AlignCenter);
    m_noResults->hide();

    auto *popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->setSpacing(0);
    popupLayout->addWidget(m_search);
    popupLayout->addWidget(m_list);
    popupLayout->addWidget(m_noResults);

    connect(m_search, &QLineEdit::textChanged, this, &SearchableSelect::applyFilter);
    // Hovering moves the current row, so mouse and keyboard act on the same one: Enter picks the
    // row last pointed at, and the arrows continue from there.
    connect(m_list, &QListView::entered, this, [this](const QModelIndex &index) { m_list->setCurrentIndex(index); });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { choose(index.data(ValueRole).toLongLong()); });
    connect(m_clear, &QToolButton::clicked, this, &SearchableSelect::clearChoice);

    // Gives the property a value before the first styling, so updateActiveLook() has something to
    // compare with and only restyles on a real change.
    m_box->setProperty("active", false);
    updateDisplay();
}

// Deleting the popup takes its list and delegate with it, so no view is left when the model goes.
// Both are also children of this widget, but the base class would delete them only after the
// options and colours they read are gone.
SearchableSelect::~SearchableSelect()
{
    // The model reads the options, so it goes before them.
    delete m_popup;
    m_popup = nullptr;
    delete m_model;
    m_model = nullptr;
}

// The chosen value is kept even when the new options lack it; the box then shows the placeholder
// until an option with that value returns. If two options share a value, the later one wins the
// lookup, so its label is shown.
void SearchableSelect::setOptions(const QList<Option> &options)
{
    m_options = options;
    // Must be emptied here: applyFilter() only compares sizes, so a new list as long as the old
    // one would otherwise be shown in the old one's order.
    m_alphabetical.clear();
    m_indexByValue.clear();
    m_indexByValue.reserve(options.size());
    for (qsizetype i = 0; i < options.size(); ++i)
        m_indexByValue.insert(options.at(i).value, i);
    if (isPopupVisible())
        applyFilter();
    updateDisplay();
}

void SearchableSelect::setValue(qint64 value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_model->refreshChosen();
    updateDisplay();
}

// Empty both when nothing is chosen and when the value has no option, which updateDisplay() treats
// alike by showing the placeholder.
QString SearchableSelect::currentLabel() const
{
    const auto found = m_indexByValue.constFind(m_value);
    return m_value != 0 && found != m_indexByValue.constEnd() ? m_options.at(*found).label : QString();
}

void SearchableSelect::setPlaceholderText(const QString &placeholder)
{
    m_placeholder = placeholder;
    updateDisplay();
}

bool SearchableSelect::isPopupVisible() const
{
    // The pointer is null once the destructor has deleted the popup.
    return m_popup && m_popup->isVisible();
}

QWidget *SearchableSelect::popup() const
{
    return m_popup;
}

void SearchableSelect::showPopup()
{
    if (!isEnabled() || isPopupVisible())
        return;
    // Filtering comes first because placePopup() sizes the window from the number of rows and from
    // whether the list or the "no results" label is visible. Placing comes before show() so that
    // the window appears where it belongs.
    applyFilter();
    placePopup();
    m_popup->show();
    m_search->setFocus(Qt::PopupFocusReason);
    updateActiveLook();
}

void SearchableSelect::hidePopup()
{
    if (isPopupVisible())
        m_popup->hide();
}

// Sorts indexes and leaves the options where they are: "pear", "Apple", "fig" gives {1, 2, 0}. The
// stable sort keeps labels that differ only in case in their given order.
QList<int> SearchableSelect::alphabeticalOrder(const QList<Option> &options)
{
    QList<int> order(options.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&options](int a, int b) {
        return options.at(a).label.compare(options.at(b).label, Qt::CaseInsensitive) < 0;
    });
    return order;
}

QList<int> SearchableSelect::rankedMatches(const QList<Option> &options, const QString &search)
{
    return rankedMatches(options, search, alphabeticalOrder(options));
}

// `alphabetical` must hold each option's index exactly once, as alphabeticalOrder() returns it.
// Searching "an" in "France", "Canada", "Angola", "Andorra" finds it at 2, 1, 0 and 0, so the
// result is Andorra, Angola, Canada, France.
QList<int> SearchableSelect::rankedMatches(const QList<Option> &options, const QString &search,
                                           const QList<int> &alphabetical)
{
    if (search.isEmpty())
        return alphabetical;
    // Matches at the start first, then by where the text was found; alike, in alphabetical order.
    QList<int> rank(options.size());
    // Turns the order around, from place to option into option to place: {2, 0, 1} becomes rank
    // {1, 2, 0}. Comparing two equal matches is then a lookup instead of another comparison of
    // labels.
    for (qsizetype place = 0; place < alphabetical.size(); ++place)
        rank[alphabetical.at(place)] = int(place);
    struct Match
    {
        int index;
        qsizetype position;
    };
    QList<Match> matches;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const qsizetype position = options.at(i).label.indexOf(search, 0, Qt::CaseInsensitive);
        if (position >= 0)
            matches.append({int(i), position});
    }
    // No two options have the same rank, so no two matches compare equal and a plain sort gives a
    // fixed order.
    std::sort(matches.begin(), matches.end(), [&rank](const Match &a, const Match &b) {
        return a.position != b.position ? a.position < b.position : rank.at(a.index) < rank.at(b.index);
    });
    QList<int> ranked;
    ranked.reserve(matches.size());
    for (const Match &match : matches)
        ranked.append(match.index);
    return ranked;
}

void SearchableSelect::setHoverColor(const QColor &colour)
{
    // The delegate reads the colours from the select while painting and the list knows nothing of
    // them, so it has to be told to repaint. The two setters below do the same.
    m_hoverColor = colour;
    m_list->viewport()->update();
}

void SearchableSelect::setChosenColor(const QColor &colour)
{
    m_chosenColor = colour;
    m_list->viewport()->update();
}

void SearchableSelect::setChosenTextColor(const QColor &colour)
{
    m_chosenTextColor = colour;
    m_list->viewport()->update();
}

bool SearchableSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::Resize) {
        updateDisplay();
    } else if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The number of whole rows in view: 240 pixels of 24 pixel rows make 10. An empty list
        // reports a row height of -1, and the inner limit keeps that out of the division; the
        // outer one makes a page move at least one row.
        const int page = std::max(1, m_list->viewport()->height() / std::max(1, m_list->sizeHintForRow(0)));
        switch (key->key()) {
        case Qt::Key_Down: moveCurrent(1); return true;
        case Qt::Key_Up: moveCurrent(-1); return true;
        case Qt::Key_PageDown: moveCurrent(page); return true;
        case Qt::Key_PageUp: moveCurrent(-page); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With no match there is no current row; Enter is then swallowed and the popup stays
            // open for another search.
            if (m_list->currentIndex().isValid())
                choose(m_list->currentIndex().data(ValueRole).toLongLong());
            return true;
        case Qt::Key_Escape: hidePopup(); return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Leaving the popup by keyboard continues to the next field of the form.
            hidePopup();
            focusNextPrevChild(key->key() == Qt::Key_Tab);
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchableSelect::mousePressEvent(QMouseEvent *event)
{
    // Presses on the text and the box arrive here because those widgets leave them unhandled,
    // while the clear button keeps its own.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        showPopup();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SearchableSelect::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
        event->accept();
        showPopup();
        return;
    default: break;
    }
    // Typing on the closed select starts a search with what was typed.
    const QString typed = event->text();
    // Control and Alt combinations go on to the base class, so shortcuts do not open the popup.
    // Space never gets this far, as it opens the list without a search.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        showPopup();
        // Setting the text fires textChanged, so applyFilter() narrows the list just opened. The
        // cursor ends up behind the typed text and typing simply continues in the field.
        m_search->setText(typed);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SearchableSelect::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    updateActiveLook();
}

void SearchableSelect::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    updateActiveLook();
}

// The style change events sent by repolish() go to the inner label and box, not to this widget, so
// updateDisplay() does not call itself through here.
void SearchableSelect::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            hidePopup();
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        updateDisplay();
    } else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateDisplay();
    }
}

// Picks a value for the user, from a click or Enter. The signal comes last, when the popup is
// closed and the box shows the new label, so a slot finds the select settled. Picking the value
// already chosen emits it again, unlike setValue(), which returns early and emits nothing.
void SearchableSelect::choose(qint64 value)
{
    m_value = value;
    m_model->refreshChosen();
    updateDisplay();
    hidePopup();
    m_search->clear();
    Q_EMIT valueChanged(value);
}

void SearchableSelect::clearChoice()
{
    m_value = 0;
    m_model->refreshChosen();
    m_search->clear();
    updateDisplay();
    Q_EMIT valueChanged(0);
}

// Rebuilds the popup's rows from the search text. It runs on every change of that text, at each
// opening, and when options are replaced while the popup is open.
void SearchableSelect::applyFilter()
{
    // The alphabetical order is worked out once per set of options, not at every opening.
    if (m_alphabetical.size() != m_options.size())
        m_alphabetical = alphabeticalOrder(m_options);
    m_model->setRows(rankedMatches(m_options, m_search->text(), m_alphabetical));
    const int rows = m_model->rowCount();
    m_list->setVisible(rows > 0);
    m_noResults->setVisible(rows == 0);

    // A fresh search starts at its best match; the unfiltered list starts at the current choice.
    int current = 0;
    // If the chosen value is not among the rows, the search falls through and the first row stays
    // current.
    if (m_search->text().isEmpty() && m_value != 0) {
        for (int row = 0; row < rows; ++row) {
            if (m_model->index(row).data(ValueRole).toLongLong() == m_value) {
                current = row;
                break;
            }
        }
    }
    if (rows > 0) {
        m_list->setCurrentIndex(m_model->index(current));
        m_list->scrollTo(m_model->index(current),
                         current == 0 ? QAbstractItemView::PositionAtTop : QAbstractItemView::PositionAtCenter);
    }
    // A different number of rows changes the popup's height, and with it perhaps the side of the
    // box it fits on. While closed this can wait, as showPopup() places it anyway.
    if (isPopupVisible())
        placePopup();
}

// Stops at the ends instead of wrapping: from row 3 of 5, a page of 10 gives 13, held to 4.
// Without a current row it counts from -1, so one step down lands on the first.
void SearchableSelect::moveCurrent(int rows)
{
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    const int from = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
    const QModelIndex target = m_model->index(std::clamp(from + rows, 0, count - 1));
    m_list->setCurrentIndex(target);
    m_list->scrollTo(target);
}

void SearchableSelect::updateDisplay()
{
    const QString label = currentLabel();
    const bool placeholder = label.isEmpty();
    const QString shown = placeholder ? m_placeholder : label;
    m_text->setText(m_text->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(0, m_text->width())));
    m_text->setToolTip(placeholder ? QString() : label);
    // Restyling is costly, so it is done only when the property flips. The validity check covers
    // the first call, when an unset property would read as false and hide that it was never set.
    if (m_text->property("placeholder").toBool() != placeholder || !m_text->property("placeholder").isValid()) {
        m_text->setProperty("placeholder", placeholder);
        repolish(m_text);
    }
    // Depends on the value and not on the label, so a value without an option can still be cleared
    // although the placeholder is showing.
    m_clear->setVisible(m_value != 0 && isEnabled());
}

// Opening the popup moves the focus to its search field, so the select counts as active while
// either holds; otherwise the box would lose its highlight just as its list opens.
void SearchableSelect::updateActiveLook()
{
    const bool active = hasFocus() || isPopupVisible();
    if (m_box->property("active").toBool() != active) {
        m_box->setProperty("active", active);
        repolish(m_box);
    }
}

int SearchableSelect::baseFontSize() const
{
    return QFontInfo(font()).pixelSize();
}

// All sizes follow the font. At 16 pixels the list grows with its rows up to 384 and then scrolls,
// the popup is at least 224 wide or as wide as the select, and the gap to the box is 4.
void SearchableSelect::placePopup()
{
    const int base = baseFontSize();
    const int rows = m_model->rowCount();
    if (rows > 0) {
        const int rowHeight = std::max(1, m_list->sizeHintForRow(0));
        const QMargins margins = m_list->contentsMargins();
        const int wanted = rows * rowHeight + margins.top() + margins.bottom();
        m_list->setFixedHeight(std::min(wanted, 24 * base));
    }
    m_popup->setFixedWidth(std::max(width(), 14 * base));
    m_popup->adjustSize();

    const int gap = std::max(2, base / 4);
    QPoint at = mapToGlobal(QPoint(0, height() + gap));
    if (const QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // The popup opens above only when it does not fit below and does fit above. With the box's
        // top at 1000, its height 30, a gap of 4 and a popup of 300, it would reach 1334; on a
        // screen ending at 1079 it moves up to 696.
        const int above = mapToGlobal(QPoint(0, 0)).y() - gap - m_popup->height();
        if (at.y() + m_popup->height() > available.bottom() && above >= available.top())
            at.setY(above);
        // The inner maximum keeps the upper limit from falling below the lower one, which
        // std::clamp does not allow; a popup wider than the screen then starts at its left edge.
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() - m_popup->width())));
    }
    m_popup->move(at);
}

// Called from the popup's hide event, when it no longer counts as visible. Clearing a search that
// had text refilters the rows without placing the popup again, and the box stays highlighted only
// if the select itself has the focus.
void SearchableSelect::popupHidden()
{
    // Closed by a choice, Escape or a click elsewhere: the next opening starts unfiltered.
    if (m_search)
        m_search->clear();
    updateActiveLook();
}
