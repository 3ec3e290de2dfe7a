// A scrolling column of blocks made a page at a time.
#include "app/ui/PagedBlockList.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

// The blocks have a layout of their own inside the content's layout, with a stretch after it. A
// short list thus stays at the top, and setBlocks() can empty m_blocks without touching the
// stretch.
PagedBlockList::PagedBlockList(QWidget *parent) : QScrollArea(parent), m_blocks(new QVBoxLayout)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pagedBlocks"));
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_blocks->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_blocks);
    layout->addStretch(1);
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Makes the next page within a quarter page of the end: with a maximum of 2000 and a page step
    // of 400, from 1900 on.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value >= verticalScrollBar()->maximum() - verticalScrollBar()->pageStep() / 4)
            makeMore();
    });
}

void PagedBlockList::setBlocks(int count, std::function<QWidget *(int)> make)
{
    while (QLayoutItem *item = m_blocks->takeAt(0)) {
        if (QWidget *block = item->widget()) {
            block->hide();
            block->setParent(nullptr);
            block->deleteLater();
        }
        delete item;
    }
    m_make = std::move(make);
    m_count = count;
    m_made = 0;
    makeMore();
}

void PagedBlockList::makeMore()
{
    // A count of 70 is made in steps to 30, 60 and 70; further calls do nothing. With a count of 0
    // the loop never runs, so m_make is not called.
    const int until = std::min(m_count, m_made + blocksPerPage);
    for (; m_made < until; ++m_made) {
        QWidget *block = m_make(m_made);
        m_blocks->addWidget(block);
        // Shown now rather than on the next turn of the loop, so that the list's height counts it.
        block->show();
    }
}

int PagedBlockList::contentHeight() const
{
    return widget()->sizeHint().height();
}
