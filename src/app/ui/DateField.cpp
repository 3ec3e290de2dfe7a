// A date typed as dd/MM/yyyy or picked from a calendar, optionally with a first allowed date.
#include "app/ui/DateField.h"

#include "app/Localisation.h"

#include "app/ui/ThemeManager.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What the day and month may be typed as: one or two digits each.
const QString readFormat = QStringLiteral("d/M/yyyy");

} // namespace

// The text of the line edit is the only place the entry is kept: typing, setDate() and a pick in
// the calendar all change that text, and textChanged() then works out the message and the signals
// from it.
DateField::DateField(QWidget *parent)
    : QWidget(parent),
      m_lineEdit(new QLineEdit(this)),
      m_calendarAction(new QAction(this)),
      m_error(new QLabel(this)),
      m_popup(new QFrame(this, Qt::Popup | Qt::FramelessWindowHint)),
      m_calendar(new QCalendarWidget(m_popup))
{
    m_lineEdit->setObjectName(QStringLiteral("inputField"));
    m_lineEdit->setProperty("error", false);
    Localisation::instance().bind(m_lineEdit, "placeholderText", QStringLiteral("dateFormatHint"),
                                  QStringLiteral("dd/mm/yyyy"));
    // Each part may be short or missing, so "1/" and "12/0" pass while being typed. QLineEdit
    // emits editingFinished only for text its validator accepts, so matching unfinished dates also
    // lets the message appear on leaving the field. Only the shape is checked: "45/13/2025" passes
    // here and typedDate() turns it down.
    m_lineEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,2}(/\\d{0,2}(/\\d{0,4})?)?")), m_lineEdit));
    m_lineEdit->addAction(m_calendarAction, QLineEdit::TrailingPosition);
    m_lineEdit->installEventFilter(this);
    Localisation::instance().bind(m_calendarAction, "toolTip", QStringLiteral("chooseFromCalendar"),
                                  QStringLiteral("Choose from the calendar (Alt+Down)"));
    m_error->setObjectName(QStringLiteral("inputError"));
    m_error->setIndent(0);
    m_error->setWordWrap(true);
    m_error->hide();
    setFocusProxy(m_lineEdit);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_popup->setObjectName(QStringLiteral("datePopup"));
    m_calendar->setObjectName(QStringLiteral("dateCalendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    // Escape or a press outside closes the popup; the typing goes on in the field either way.
    m_popup->installEventFilter(this);
    auto *popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(m_calendar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_error);

    connect(m_lineEdit, &QLineEdit::textChanged, this, &DateField::textChanged);
    connect(m_lineEdit, &QLineEdit::editingFinished, this, [this] {
        // A date the field accepts is written back in full, "1/3/2025" as "01/03/2025".
        const QDate accepted = date();
        // Rewriting runs textChanged() again, but both spellings read as the same date, so
        // dateChanged is not emitted a second time.
        if (accepted.isValid() && m_lineEdit->text() != accepted.toString(displayFormat()))
            m_lineEdit->setText(accepted.toString(displayFormat()));
        // An unfinished entry such as "1/3" gets its message here; an empty field gets none.
        showError(!isEmpty());
    });
    connect(m_lineEdit, &QLineEdit::returnPressed, this, &DateField::returnPressed);
    connect(m_calendarAction, &QAction::triggered, this, &DateField::showCalendar);
    // A click and the Enter key arrive as different signals. A choice that raises both only sets
    // the same text again and hides a hidden popup.
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateField::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateField::pick);
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &DateField::applyTheme);
    applyTheme();
}

QString DateField::displayFormat()
{
    return QStringLiteral("dd/MM/yyyy");
}

QDate DateField::typedDate() const
{
    // The shortest whole date, "1/3/2025", has 8 characters, but so has "01/03/25", which is why
    // the year part is measured as well.
    const QString text = m_lineEdit->text().trimmed();
    // Four digits of year only: "1/3/25" is still being typed, not the year 25.
    if (text.size() < 8 || text.section(QLatin1Char('/'), 2).size() != 4)
        return {};
    // A day that does not exist, such as 31/2/2025, comes back as a null date.
    return QDate::fromString(text, readFormat);
}

QDate DateField::date() const
{
    const QDate typed = typedDate();
    // The minimum itself is accepted: with 10/03/2025 as minimum, 10/03/2025 is returned and
    // 09/03/2025 gives null.
    return typed.isValid() && (!m_minimum.isValid() || typed >= m_minimum) ? typed : QDate();
}

// A date before the minimum is still written into the field; it shows the refusal and date() stays
// null.
void DateField::setDate(const QDate &date)
{
    m_lineEdit->setText(date.isValid() ? date.toString(displayFormat()) : QString());
    // Setting the text it already has emits no textChanged, so the message is brought up to date
    // here as well.
    showError(!isEmpty());
}

void DateField::clear()
{
    setDate({});
}

bool DateField::isEmpty() const
{
    return m_lineEdit->text().trimmed().isEmpty();
}

bool DateField::isAcceptable() const
{
    return isEmpty() || date().isValid();
}

void DateField::setMinimumDate(const QDate &date)
{
    m_minimum = date;
    // Without a minimum the calendar's limit goes back to the year 100, so an earlier limit does
    // not linger.
    m_calendar->setMinimumDate(date.isValid() ? date : QDate(100, 1, 1));
    // The text is the same but date() may not be: with 05/03/2025 entered, a new minimum of
    // 10/03/2025 makes it null, and listeners must hear of it.
    textChanged();
    showError(m_errorShown);
}

QString DateField::refusal() const
{
    if (isAcceptable())
        return {};
    // Past this point the entry is refused, so a valid typed date can only be too early, which
    // means m_minimum is set and can be named in the message.
    const QDate typed = typedDate();
    if (!typed.isValid())
        return t(QStringLiteral("enterDateAsHint"), QStringLiteral("Enter a date as dd/mm/yyyy"));
    // Written as the user types dates here, so the message shows what to type.
    return t(QStringLiteral("chooseDateOrLater"), QStringLiteral("Choose %1 or later"))
        .arg(m_minimum.toString(displayFormat()));
}

QString DateField::error() const
{
    return m_errorShown ? refusal() : QString();
}

void DateField::textChanged()
{
    // A whole date that is refused says so at once; anything shorter waits until the user leaves
    // the field, so typing is not interrupted after every digit.
    showError(typedDate().isValid() || (m_errorShown && !isAcceptable()));
    // While "1/3/2025" is typed into an empty field, date() stays null up to the last digit, so
    // dateChanged is emitted once. m_reported is updated before the signal so that a slot which
    // changes the text is compared with the new value.
    const QDate now = date();
    if (now != m_reported) {
        m_reported = now;
        Q_EMIT dateChanged(now);
    }
    Q_EMIT entryChanged();
}

// `shown` is a request: with nothing to refuse, the message is empty and the error stays hidden.
void DateField::showError(bool shown)
{
    const QString message = shown ? refusal() : QString();
    m_errorShown = !message.isEmpty();
    m_error->setText(message);
    m_error->setVisible(m_errorShown);
    // Style sheet rules that select on a property are matched again only when the widget is
    // repolished, which is done just when the mark flips.
    if (m_lineEdit->property("error").toBool() != m_errorShown) {
        m_lineEdit->setProperty("error", m_errorShown);
        m_lineEdit->style()->unpolish(m_lineEdit);
        m_lineEdit->style()->polish(m_lineEdit);
        m_lineEdit->update();
    }
}

bool DateField::isCalendarVisible() const
{
    return m_popup->isVisible();
}

void DateField::showCalendar()
{
    if (!isEnabled() || isCalendarVisible())
        return;
    const QDate shown = date();
    const QDate today = QDate::currentDate();
    // An entry that is refused or unfinished counts as none: the calendar opens on today, or on
    // the minimum if that is later.
    m_calendar->setSelectedDate(shown.isValid() ? shown : (m_minimum.isValid() ? std::max(today, m_minimum) : today));
    // The popup needs its final size before it is shown, because the placing below reads its
    // height and width.
    m_popup->adjustSize();

    const int gap = std::max(2, fontInfo().pixelSize() / 4);
    QPoint at = m_lineEdit->mapToGlobal(QPoint(0, m_lineEdit->height() + gap));
    if (const QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // With the field's top at 1000, its height 30, a gap of 4 and a popup 250 high, the popup
        // would end at 1284 below the field; on a screen ending at 1079 it moves up to 746. If it
        // fits neither way, it stays below.
        const int above = m_lineEdit->mapToGlobal(QPoint(0, 0)).y() - gap - m_popup->height();
        if (at.y() + m_popup->height() > available.bottom() && above >= available.top())
            at.setY(above);
        // The inner max keeps the upper bound from falling under the lower one, which std::clamp
        // requires; a popup wider than the screen starts at its left edge.
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateField::hideCalendar()
{
    m_popup->hide();
}

void DateField::pick(const QDate &date)
{
    if (m_minimum.isValid() && date < m_minimum)
        return;
    setDate(date);
    // Hiding the popup sends the Hide event on which eventFilter() gives the focus back to the
    // line edit.
    hideCalendar();
}

bool DateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lineEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) || key->key() == Qt::Key_F4) {
            showCalendar();
            return true;
        }
    } else if (watched == m_popup && event->type() == QEvent::Hide && isVisible()) {
        // However the popup was closed, its Hide event comes through here; a field that is itself
        // hidden does not take the focus.
        m_lineEdit->setFocus(Qt::PopupFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

void DateField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // This event also comes when a parent is disabled; the action is no widget and would not
    // follow by itself.
    if (event->type() == QEvent::EnabledChange)
        m_calendarAction->setEnabled(isEnabled());
}

void DateField::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    // Drawn large and scaled down by the field to the size its style gives icons.
    m_calendarAction->setIcon(
        ThemeManager::navigationIcon(QStringLiteral("calendar"), theme.textMuted, std::max(32, theme.px(2))));
}
