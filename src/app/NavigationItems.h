// The sidebar's items and the order the user gave them, kept under "navItemsOrder".
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <optional>

struct NavigationItem
{
    QString path;
    QString labelKey;
    QString icon; // file name in icons/nav without extension
    // Alt and this letter open the screen. Tied to the screen, not to its place in the list, so a
    // reordered sidebar keeps every key; Alt leaves the screens' own Ctrl keys (New, Find, Save) free.
    Qt::Key key = Qt::Key_unknown;

    QKeySequence shortcut() const { return QKeySequence(Qt::ALT | key); }
};

class NavigationItems
{
public:
    static inline const QString storageKey = QStringLiteral("navItemsOrder");

    static const QList<NavigationItem> &defaults();
    // The stored paths that name an item first, in stored order; then the others in default order.
    // Unknown paths are ignored; text that is not a JSON list means the default order.
    static QList<NavigationItem> restore(const std::optional<QString> &stored);
    static QString serialise(const QList<NavigationItem> &items);
    // The item at `from` taken out and put in at `to`, the position of the row it was dropped on.
    static QList<NavigationItem> moved(QList<NavigationItem> items, int from, int to);
};
