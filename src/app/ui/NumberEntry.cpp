// The one number field of every screen.
#include "app/ui/NumberEntry.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/ModalDialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// The rules a line edit was given, its note, and the words shown for it. Lives as the field's
// child, so it ends with the field.
class NumberFieldWatcher : public QObject
{
public:
    NumberFieldWatcher(QLineEdit *field, const NumberRules &rules) : QObject(field), m_field(field), m_rules(rules)
    {
        setObjectName(QStringLiteral("numberFieldWatcher"));
        // The user's next keystroke takes a note away. A line edit tells of a keystroke (textEdited)
        // before the change (textChanged), so a note told in answer to the keystroke comes after both.
        connect(field, &QLineEdit::textEdited, this, [this] { m_note.clear(); });
        connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (text.isEmpty())
                m_note.clear(); // emptied by the program: a new entry
            show();
        });
        connect(&Localisation::instance(), &Localisation::languageChanged, this, &NumberFieldWatcher::show);
    }

    ~NumberFieldWatcher() override { delete m_floating; }

    static NumberFieldWatcher *of(const QLineEdit *field)
    {
        // Only a watcher bears this name among a field's children.
        return field ? static_cast<NumberFieldWatcher *>(
                   field->findChild<QObject *>(QStringLiteral("numberFieldWatcher"), Qt::FindDirectChildrenOnly))
                     : nullptr;
    }

    NumberInput::Reading reading() const { return NumberInput::read(m_field->text(), m_rules); }

    void setSignMessage(const QString &key, const QString &english)
    {
        m_signKey = key;
        m_signEnglish = english;
        show();
    }

    void tell(const QString &note)
    {
        m_note = note;
        show();
    }

    QString message() const
    {
        const NumberInput::Reading typed = reading();
        if (!typed.isRefused())
            return m_note;
        if (typed.problem == NumberInput::Problem::Sign && !m_signKey.isEmpty())
            return t(m_signKey, m_signEnglish);
        return NumberInput::message(typed.problem, m_rules);
    }

    void show()
    {
        const QString shown = message();
        if (auto *input = qobject_cast<LabelledInput *>(m_field->parentWidget())) {
            input->setProblem(shown);
            return;
        }
        if (m_field->property("error").toBool() != !shown.isEmpty()) {
            m_field->setProperty("error", !shown.isEmpty());
            m_field->style()->unpolish(m_field);
            m_field->style()->polish(m_field);
        }
        showFloating(shown);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: placeFloating(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A bare field has no room of its own below it: the note floats over what lies under the
    // field, within the dialog (or window) it belongs to, and follows the field when it moves.
    void showFloating(const QString &shown)
    {
        if (shown.isEmpty()) {
            if (m_floating)
                m_floating->hide();
            return;
        }
        if (!m_floating) {
            QWidget *host = m_field->window();
            for (QWidget *ancestor = m_field->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
                if (qobject_cast<ModalDialog *>(ancestor)) {
                    host = ancestor;
                    break;
                }
            }
            m_floating = new QLabel(host);
            m_floating->setObjectName(QStringLiteral("fieldMessage"));
            m_floating->setWordWrap(true);
            m_floating->setAttribute(Qt::WA_TransparentForMouseEvents);
            for (QWidget *watched = m_field; watched && watched != host; watched = watched->parentWidget())
                watched->installEventFilter(this);
        }
        m_floating->setText(shown);
        placeFloating();
    }

    void placeFloating()
    {
        if (!m_floating)
            return;
        QWidget *host = m_floating->parentWidget();
        if (m_floating->text().isEmpty() || message().isEmpty() || !m_field->isVisible()) {
            m_floating->hide();
            return;
        }
        const int width = std::max(m_field->width(), m_floating->fontMetrics().averageCharWidth() * 28);
        m_floating->setFixedWidth(std::min(width, host->width()));
        m_floating->adjustSize();
        QPoint at = m_field->mapTo(host, QPoint(0, m_field->height()));
        at.setX(std::clamp(at.x(), 0, std::max(0, host->width() - m_floating->width())));
        m_floating->move(at);
        m_floating->show();
        m_floating->raise();
    }

    QLineEdit *m_field;
    NumberRules m_rules;
    QString m_note;
    QString m_signKey;
    QString m_signEnglish;
    QPointer<QLabel> m_floating;
};

} // namespace

void NumberEntry::allow(QLineEdit *field, int decimals, bool allowSign)
{
    // No validator: one would drop a refused key without a word. The field keeps what was typed
    // and says what is wrong with it instead.
    field->setValidator(nullptr);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setInputMethodHints(decimals > 0 ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
    delete NumberFieldWatcher::of(field);
    new NumberFieldWatcher(field, NumberRules{decimals, allowSign});
}

void NumberEntry::setSignMessage(QLineEdit *field, const QString &key, const QString &english)
{
    if (NumberFieldWatcher *watcher = NumberFieldWatcher::of(field))
        watcher->setSignMessage(key, english);
}

NumberInput::Reading NumberEntry::reading(const QLineEdit *field)
{
    const NumberFieldWatcher *watcher = NumberFieldWatcher::of(field);
    return watcher ? watcher->reading() : NumberInput::Reading();
}

double NumberEntry::value(const QString &text, double fallback)
{
    // The widest rules: what a field refuses is for FieldCheck::allValid() to say; here only the figure
    // shown while typing is at stake.
    const NumberInput::Reading typed = NumberInput::read(text, NumberRules{15, true});
    return typed.isNumber() && std::isfinite(typed.value) ? typed.value : fallback;
}

QString NumberEntry::text(double value, bool emptyForZero)
{
    if (emptyForZero && value == 0)
        return {};
    return NumberText::plain(value);
}

void NumberEntry::showValue(QLineEdit *field, double value, bool emptyForZero)
{
    const NumberInput::Reading shown = NumberInput::read(field->text(), NumberRules{15, true});
    if (shown.isRefused() || reading(field).isRefused() || (shown.isNumber() && shown.value == value))
        return;
    if (shown.empty && value == 0 && emptyForZero)
        return;
    field->setText(text(value, emptyForZero));
}

void NumberEntry::tell(QLineEdit *field, const QString &message)
{
    if (NumberFieldWatcher *watcher = NumberFieldWatcher::of(field))
        watcher->tell(message);
}

QString NumberEntry::shownMessage(const QLineEdit *field)
{
    const NumberFieldWatcher *watcher = NumberFieldWatcher::of(field);
    return watcher ? watcher->message() : QString();
}

QList<QWidget *> NumberEntry::refusedFields(QWidget *form)
{
    QList<QWidget *> refused;
    for (QLineEdit *field : form->findChildren<QLineEdit *>()) {
        NumberFieldWatcher *watcher = NumberFieldWatcher::of(field);
        if (!watcher || !field->isVisibleTo(form) || !field->isEnabled() || !watcher->reading().isRefused())
            continue;
        watcher->show();
        refused.append(field);
    }
    return refused;
}
