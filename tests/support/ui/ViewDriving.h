// Driving the shop's screens from a test the way a user does: with the keyboard and the mouse on
// the real widgets, offscreen.
#pragma once

#include "app/ui/SearchableSelect.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Opens the select from the keyboard, types `search` and takes the first match with Enter.
inline void chooseByKeyboard(SearchableSelect *select, const QString &search)
{
    select->setFocus(Qt::TabFocusReason);
    QTest::keyClick(select, Qt::Key_Down);
    QTRY_VERIFY(select->isPopupVisible());
    QTest::keyClicks(select->searchField(), search);
    QTest::keyClick(select->searchField(), Qt::Key_Return);
    QTRY_VERIFY(!select->isPopupVisible());
}

// Steps through a closed drop-down with the arrow keys until it shows `text`, as a user would; each
// step activates the entry passed. False when no entry has that text.
inline bool chooseByArrowKeys(QComboBox *box, const QString &text)
{
    const int target = box->findText(text);
    if (target < 0)
        return false;
    box->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < box->count() && box->currentIndex() != target; ++step)
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    return box->currentIndex() == target;
}

// Presses Tab until `target` (or one of its children) has the focus; false when it never does.
inline bool tabTo(QWidget *target, int limit = 40)
{
    for (int i = 0; i < limit; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == target || target->isAncestorOf(focus)))
            return true;
        QTest::keyClick(focus ? focus : target->window(), Qt::Key_Tab);
    }
    return false;
}
