// Cards side by side in as many equal columns as the width holds, reflowed when the width changes.
#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;

class CardGrid : public QWidget
{
    Q_OBJECT

public:
    explicit CardGrid(QWidget *parent = nullptr);

    // Replaces the cards (the grid takes them and deletes the earlier ones), in reading order.
    void setCards(const QList<QWidget *> &cards);
    const QList<QWidget *> &cards() const { return m_cards; }

    // The narrowest a column may be and the gap between cards, in pixels.
    void setColumnWidth(int minimumWidth, int spacing);
    int columnCount() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int columnsFor(int width) const;
    void place(int columns);

    QGridLayout *m_layout;
    QList<QWidget *> m_cards;
    int m_minimumWidth = 280;
    int m_spacing = 16;
    int m_columns = 0;
};
