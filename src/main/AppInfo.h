// Application metadata fixed at build time.
#pragma once

#include <QLatin1StringView>

namespace AppInfo {
inline constexpr QLatin1StringView productName{"Stonewick Manager"};
inline constexpr QLatin1StringView version{"1.0.1"};
inline constexpr QLatin1StringView identifier{"com.stonewick.manager"};
inline constexpr QLatin1StringView databaseConnection{"sqlite:stonewick.db"};
} // namespace AppInfo
