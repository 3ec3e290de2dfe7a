// The settings screen as the screenshot tool grabs it: every card on one tall picture.
#include "ScreenShots.h"

QList<ScreenShot> settingsScreenShots()
{
    QList<ScreenShot> shots;
    ScreenShot whole{QStringLiteral("settings"), QStringLiteral("/settings"), {}};
    whole.wholePage = true;
    shots.append(whole);
    return shots;
}
