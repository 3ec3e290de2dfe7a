// A plain drop-down of records, filled in one step.
#include "app/ui/ChoiceBox.h"

#include "app/ui/ChevronPainter.h"
#include "app/ui/ChoiceListModel.h"
#include "app/ui/ThemeManager.h"

#include <QPainter>

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent), m_choices(new ChoiceListModel(this))
{
    setModel(m_choices);
    setObjectName(QStringLiteral("choiceBox"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // With the style sheet's list under the box, a dozen rows open at once however long the list.
    setMaxVisibleItems(12);
}

void ChoiceBox::setOptions(QList<SearchableSelect::Option> options)
{
    const qint64 chosen = value();
    const QSignalBlocker quiet(this);
    m_choices->setOptions(std::move(options));
    setCurrentIndex(m_choices->rowOf(chosen));
}

void ChoiceBox::setNoneText(const QString &text)
{
    m_choices->setPlaceholder(text);
}

void ChoiceBox::setNoneRowShown(bool shown)
{
    const qint64 chosen = value();
    const QSignalBlocker quiet(this);
    m_choices->setPlaceholderShown(shown);
    setCurrentIndex(m_choices->rowOf(chosen));
}

qint64 ChoiceBox::value() const
{
    return m_choices->valueAt(currentIndex());
}

void ChoiceBox::setValue(qint64 value)
{
    setCurrentIndex(m_choices->rowOf(value));
}

void ChoiceBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    // The style sheet leaves the arrow's place empty; the chevron goes there.
    QPainter painter(this);
    const int side = fontMetrics().height();
    const QRectF area(width() - side * 1.6, (height() - side) / 2.0, side, side);
    ChevronPainter::paint(painter, area, ThemeManager::instance().theme().textMuted);
}
