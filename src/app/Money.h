// Rupee amounts are kept unrounded; these helpers decide when an amount counts as nothing and how
// plain amounts read in messages.
#pragma once

#include "app/NumberText.h"

#include <QString>

#include <cmath>

namespace Money {

// Half a paisa: below this an amount is dust left by arithmetic on unrounded numbers, not money.
inline constexpr double settledTolerance = 0.005;

inline bool isSettled(double amount)
{
    return std::abs(amount) < settledTolerance;
}

// The amount, with dust turned into an exact zero.
inline double settled(double amount)
{
    return isSettled(amount) ? 0.0 : amount;
}

// True when the amount is money above zero, dust excluded.
inline bool isPositive(double amount)
{
    return amount >= settledTolerance;
}

// Two decimals, no grouping: "250.00", as the short messages write amounts.
inline QString plain(double amount)
{
    return NumberText::twoDecimals(settled(amount));
}

} // namespace Money
