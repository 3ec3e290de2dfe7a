// The sidebar's list of views, in the user's order; rows are reordered by dragging their grip.
#pragma once

#include "app/NavigationItems.h"
#include "main/KeyValueStore.h"

#include <QWidget>

class NavigationRow;
class QFrame;
class QVBoxLayout;

class NavigationList : public QWidget
{
    Q_OBJECT

public:
    // The pointer must travel this far, vertically, before a press on a grip becomes a drag.
    static constexpr int dragThreshold = 5;

    explicit NavigationList(KeyValueStore &storage, QWidget *parent = nullptr);

    const QList<NavigationItem> &items() const { return m_items; }
    QList<NavigationRow *> rows() const { return m_rows; }
    void setCurrentPath(const QString &path);

Q_SIGNALS:
    void navigateRequested(const QString &path);
    void orderChanged();

private:
    void rebuild();
    void beginGesture(NavigationRow *row, const QPoint &globalPosition);
    void continueGesture(const QPoint &globalPosition);
    void endGesture(const QPoint &globalPosition);
    int rowIndexAt(const QPoint &globalPosition) const;
    void showDropLine(int index);
    void endDragLook();

    KeyValueStore &m_storage;
    QList<NavigationItem> m_items;
    QList<NavigationRow *> m_rows;
    QVBoxLayout *m_layout;
    QFrame *m_dropLine;
    QString m_currentPath;

    NavigationRow *m_pressedRow = nullptr;
    QPoint m_pressPosition;
    bool m_dragging = false;
};
