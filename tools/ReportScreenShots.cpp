// The dashboard as the screenshot tool grabs it: on the demo shop, and on a shop with nothing in it
// yet, as on the first day.
#include "ScreenShots.h"

QList<ScreenShot> reportScreenShots()
{
    QList<ScreenShot> shots;
    shots.append({QStringLiteral("dashboard"), QStringLiteral("/"), {}});
    shots.append({QStringLiteral("dashboard-empty"), QStringLiteral("/"), {}, true});
    return shots;
}
