// Cards side by side in as many equal columns as the width holds.
#include "app/ui/CardGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

// Lays cards out row by row in a column count taken from the width. New cards, new measurements
// and resizes ask columnsFor for the count and pass it to place. A resize places the cards again
// only when the count changes.
CardGrid::CardGrid(QWidget *parent) : QWidget(parent), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignTop);
    // The cards' minimum widths never push the grid wider than its place: it gives up columns first.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void CardGrid::setCards(const QList<QWidget *> &cards)
{
    for (QWidget *card : std::as_const(m_cards)) {
        if (!cards.contains(card)) {
            card->hide();
            card->deleteLater();
        }
        m_layout->removeWidget(card);
    }
    m_cards = cards;
    for (QWidget *card : std::as_const(m_cards)) {
        if (card->parentWidget() != this)
            card->setParent(this);
    }
    place(columnsFor(width()));
    for (QWidget *card : std::as_const(m_cards))
        card->show();
}

void CardGrid::setColumnWidth(int minimumWidth, int spacing)
{
    m_minimumWidth = std::max(1, minimumWidth);
    m_spacing = std::max(0, spacing);
    m_layout->setSpacing(m_spacing);
    place(columnsFor(width()));
}

void CardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsFor(event->size().width());
    if (columns != m_columns)
        place(columns);
}

int CardGrid::columnsFor(int width) const
{
    // Adding one gap to the width makes up for the gap the last column lacks: with 280 and 16, a
    // width of 872 gives 888 / 296 = 3 columns, and 871 gives 2.
    return std::max(1, (width + m_spacing) / (m_minimumWidth + m_spacing));
}

void CardGrid::place(int columns)
{
    for (QWidget *card : std::as_const(m_cards))
        m_layout->removeWidget(card);
    // Runs to the larger of the old and new counts, so going from 4 columns to 2 clears the
    // stretch of columns 2 and 3, which would otherwise keep taking width.
    for (int column = 0; column < std::max(columns, m_columns); ++column)
        m_layout->setColumnStretch(column, column < columns ? 1 : 0);
    m_columns = columns;
    for (int index = 0; index < m_cards.size(); ++index)
        m_layout->addWidget(m_cards.at(index), index / columns, index % columns);
}
