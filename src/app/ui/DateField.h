// A date typed as dd/MM/yyyy or picked from a calendar under the field; it may stay empty, and a
// field with a first allowed date refuses anything earlier, saying so under the field.
#pragma once

#include <QDate>
#include <QWidget>

class QAction;
class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;

class DateField : public QWidget
{
    Q_OBJECT

public:
    explicit DateField(QWidget *parent = nullptr);

    // How dates are typed and shown: "dd/MM/yyyy" (one-digit days and months are read too).
    static QString displayFormat();

    // The date entered when it is one the field accepts; null when the field is empty or refuses
    // what was typed.
    QDate date() const;
    // A null date empties the field.
    void setDate(const QDate &date);
    void clear();
    bool isEmpty() const;
    // True when the field is empty or holds a date it accepts, so a form can be sent as it is.
    bool isAcceptable() const;

    // The earliest date accepted; null (the default) accepts any date.
    QDate minimumDate() const { return m_minimum; }
    void setMinimumDate(const QDate &date);

    // Why the entry is refused, shown under the field once the text is a whole date or the user
    // leaves the field; empty while it is acceptable or still being typed.
    QString error() const;

    bool isCalendarVisible() const;
    void showCalendar();
    void hideCalendar();

    QLineEdit *lineEdit() const { return m_lineEdit; }
    QAction *calendarAction() const { return m_calendarAction; }
    QCalendarWidget *calendar() const { return m_calendar; }
    QLabel *errorLabel() const { return m_error; }

Q_SIGNALS:
    // Whenever date() changes, also to null when a date is cleared or becomes refused.
    void dateChanged(const QDate &date);
    // Whenever the text changes: acceptability can change without the date changing.
    void entryChanged();
    void returnPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The date the text stands for, whether or not it is early enough; null when it is none.
    QDate typedDate() const;
    QString refusal() const;
    void textChanged();
    void showError(bool shown);
    void pick(const QDate &date);
    void applyTheme();

    QLineEdit *m_lineEdit;
    QAction *m_calendarAction;
    QLabel *m_error;
    QFrame *m_popup;
    QCalendarWidget *m_calendar;
    QDate m_minimum;
    QDate m_reported;
    bool m_errorShown = false;
};
