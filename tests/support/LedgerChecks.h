// The stock ledger's invariant: every stock row equals the sum of its history rows, and no history
// exists without its row.
#pragma once

#include "data/Database.h"

#include <QTest>

inline void verifyLedgerBalances()
{
    const DatabaseRows mismatches = executeQuery(QStringLiteral(
        "SELECT s.product_id, s.godown_id, s.quantity, t.total FROM stock s "
        "LEFT JOIN (SELECT product_id, godown_id, SUM(quantity) AS total FROM stock_transactions GROUP BY 1, 2) t "
        "ON t.product_id = s.product_id AND t.godown_id = s.godown_id WHERE abs(s.quantity - COALESCE(t.total, 0)) > 1e-9 "
        "UNION ALL SELECT t.product_id, t.godown_id, NULL, NULL FROM stock_transactions t "
        "LEFT JOIN stock s ON s.product_id = t.product_id AND s.godown_id = t.godown_id WHERE s.id IS NULL"));
    QVERIFY2(mismatches.isEmpty(), "a stock row differs from the sum of its history");
}
