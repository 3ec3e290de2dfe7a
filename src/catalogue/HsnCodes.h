// HSN codes on tax invoices: a product's own code, or else its category's default.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace HsnCodes {

// Ceramic and vitrified tiles.
inline const QString tiles = QStringLiteral("6907");
// Worked monumental or building stone: marble, granite, Kota stone.
inline const QString workedStone = QStringLiteral("6802");

// Whether the text is an HSN or SAC code: 4, 6 or 8 digits (spaces around do not count).
bool isValid(const QString &text);
// Whether the text may be stored as a code: blank (no code) or a code.
bool isBlankOrValid(const QString &text);
// What the user is told when a text is not a code.
QString invalidText();
// The code a bill shows for a product: its own when set, otherwise its category's; empty when
// neither is set.
QString effective(const QString &productCode, const QString &categoryCode);

// The code each of the products shows, by product id; products not found are left out. Raises
// OperationError when the products cannot be read.
QHash<qint64, QString> forProducts(const QList<qint64> &productIds);
// The code of each product in the order given, one per entry, empty where there is none. Raises
// OperationError as forProducts does.
QStringList inOrder(const QList<qint64> &productIds);

} // namespace HsnCodes
