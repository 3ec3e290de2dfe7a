// The sidebar's items and the order the user gave them, kept under "navItemsOrder".
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct NavigationItem
{
    QString path;
    QString labelKey;
    QString icon; // file name in icons/nav without extension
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
