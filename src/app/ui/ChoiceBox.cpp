// A plain drop-down for a short fixed list.
#include "app/ui/ChoiceBox.h"

#include "app/ui/ChevronPainter.h"
#include "app/ui/ThemeManager.h"

#include <QPainter>

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("choiceBox"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // With the style sheet's list under the box, a dozen rows open at once however long the list.
    setMaxVisibleItems(12);
}

void ChoiceBox::setEntries(const QString &noneText, const QList<QPair<qint64, QString>> &entries)
{
    const qint64 chosen = value();
    const QSignalBlocker quiet(this);
    clear();
    addItem(noneText, qint64(0));
    for (const auto &[id, name] : entries)
        addItem(name, id);
    setCurrentIndex(std::max(0, findData(chosen)));
}

void ChoiceBox::setValue(qint64 value)
{
    setCurrentIndex(std::max(0, findData(value)));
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
