// A plain drop-down in the look of the other fields.
#include "app/ui/ChoiceBox.h"

#include "app/ui/Chevron.h"

#include <QEvent>
#include <QListView>
#include <QStyle>
#include <QStyleOptionComboBox>

ChoiceBox::ChoiceBox(QWidget *parent) : QComboBox(parent), m_chevron(new Chevron(this))
{
    setObjectName(QStringLiteral("choiceBox"));
    // Measuring every entry for the box's width would read every label on the first showing.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setMaxVisibleItems(12);
    auto *list = new QListView(this);
    list->setUniformItemSizes(true);
    setView(list);
}

void ChoiceBox::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    placeChevron();
}

void ChoiceBox::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        placeChevron();
}

void ChoiceBox::placeChevron()
{
    // Over the arrow's place, at the text's height: the same mark, at the same size, as the select's.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const int side = QFontInfo(font()).pixelSize();
    m_chevron->setGeometry(QRect(0, 0, side, side).translated(arrow.center() - QPoint(side / 2, side / 2)));
    m_chevron->raise();
}
