// A scrolling column of blocks (a reminder, an invoice to collect) made a page at a time as the
// user scrolls towards the end, so that a list of thousands opens at once.
#pragma once

#include <QScrollArea>

#include <functional>

class QVBoxLayout;

class PagedBlockList : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int blocksPerPage = 30;

    explicit PagedBlockList(QWidget *parent = nullptr);

    // Replaces the blocks: `count` of them, block i made by `make(i)` when it is first needed.
    // Safe to call from a click on a button inside a block: the old blocks are deleted later.
    void setBlocks(int count, std::function<QWidget *(int index)> make);
    int count() const { return m_count; }
    // The blocks made so far.
    int made() const { return m_made; }
    void makeMore();
    // The height of the blocks made so far.
    int contentHeight() const;

private:
    QVBoxLayout *m_blocks;
    std::function<QWidget *(int)> m_make;
    int m_count = 0;
    int m_made = 0;
};
