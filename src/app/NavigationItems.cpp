// The sidebar's items and the order the user gave them.
#include "app/NavigationItems.h"

#include <QJsonArray>
#include <QJsonDocument>

// Holds the fixed list of sidebar items and converts the user's order to and from JSON text. Only
// paths are stored; restore() matches them against the defaults, which supply labels, icons and
// keys. moved() produces the reordered list that serialise() can turn into text.
const QList<NavigationItem> &NavigationItems::defaults()
{
    // Paths must stay unique, as restore() finds items by them, and so must the letters, as each
    // becomes an Alt shortcut.
    static const QList<NavigationItem> items{
        {QStringLiteral("/"), QStringLiteral("dashboard"), QStringLiteral("dashboard"), Qt::Key_D},
        {QStringLiteral("/sales"), QStringLiteral("sales"), QStringLiteral("sales"), Qt::Key_S},
        {QStringLiteral("/quotations"), QStringLiteral("quotations"), QStringLiteral("quotations"), Qt::Key_Q},
        {QStringLiteral("/invoices"), QStringLiteral("invoices"), QStringLiteral("invoices"), Qt::Key_I},
        {QStringLiteral("/returns"), QStringLiteral("returns"), QStringLiteral("returns"), Qt::Key_R},
        {QStringLiteral("/customers"), QStringLiteral("customers"), QStringLiteral("customers"), Qt::Key_C},
        {QStringLiteral("/pending-debts"), QStringLiteral("pendingDebts"), QStringLiteral("pending-debts"), Qt::Key_B},
        {QStringLiteral("/reports"), QStringLiteral("reports"), QStringLiteral("invoices"), Qt::Key_E},
        {QStringLiteral("/products"), QStringLiteral("products"), QStringLiteral("products"), Qt::Key_P},
        {QStringLiteral("/data-import"), QStringLiteral("dataImport"), QStringLiteral("data-import"), Qt::Key_M},
        {QStringLiteral("/stock-view"), QStringLiteral("stockView"), QStringLiteral("stock-view"), Qt::Key_V},
        {QStringLiteral("/stock-in"), QStringLiteral("stockIn"), QStringLiteral("stock-in"), Qt::Key_N},
        {QStringLiteral("/stock-adjust"), QStringLiteral("stockAdjust"), QStringLiteral("stock-adjust"), Qt::Key_A},
        {QStringLiteral("/transfer-stock"), QStringLiteral("transferStock"), QStringLiteral("transfer-stock"),
         Qt::Key_T},
        {QStringLiteral("/companies"), QStringLiteral("companies"), QStringLiteral("companies"), Qt::Key_O},
        {QStringLiteral("/godowns"), QStringLiteral("godowns"), QStringLiteral("godowns"), Qt::Key_G},
        {QStringLiteral("/settings"), QStringLiteral("settings"), QStringLiteral("settings"), Qt::Key_K},
    };
    return items;
}

QList<NavigationItem> NavigationItems::restore(const std::optional<QString> &stored)
{
    if (!stored)
        return defaults();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    // An empty text does not parse either, so it also gives the default order.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return defaults();

    QList<NavigationItem> ordered;
    // Items leave this list as they are matched, so a path stored twice places its item once, and
    // a value that is not a string reads as an empty path and matches nothing.
    QList<NavigationItem> rest = defaults();
    for (const QJsonValue &value : document.array()) {
        const QString path = value.toString();
        for (qsizetype index = 0; index < rest.size(); ++index) {
            if (rest.at(index).path == path) {
                ordered.append(rest.takeAt(index));
                break;
            }
        }
    }
    // Stored "/sales", "/x", "/" gives sales, dashboard, then quotations and the others. An item
    // added to the defaults later therefore still appears for users with an older stored order.
    return ordered + rest;
}

QString NavigationItems::serialise(const QList<NavigationItem> &items)
{
    QJsonArray paths;
    for (const NavigationItem &item : items)
        paths.append(item.path);
    return QString::fromUtf8(QJsonDocument(paths).toJson(QJsonDocument::Compact));
}

QList<NavigationItem> NavigationItems::moved(QList<NavigationItem> items, int from, int to)
{
    // A position outside the list, or a move onto itself, returns the items unchanged.
    if (from < 0 || from >= items.size() || to < 0 || to >= items.size() || from == to)
        return items;
    const NavigationItem item = items.takeAt(from);
    // `to` counts in the list after the removal. For A B C D, 0 to 2 gives B C A D and 3 to 1
    // gives A D B C; the last position, 3, is then the end of the shortened list, which insert()
    // accepts.
    items.insert(to, item);
    return items;
}
