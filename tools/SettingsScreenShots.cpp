// The settings screen as the screenshot tool grabs it: every card on one tall picture, and the
// dialog that changes a category's HSN code.
#include "ScreenShots.h"

#include "settings/ui/CategoriesCard.h"

QList<ScreenShot> settingsScreenShots()
{
    QList<ScreenShot> shots;
    ScreenShot whole{QStringLiteral("settings"), QStringLiteral("/settings"), {}};
    whole.wholePage = true;
    shots.append(whole);
    shots.append(
        {QStringLiteral("settings-category-hsn"), QStringLiteral("/settings"), [](QWidget *view, MainLayout &) {
             if (auto *categories = view->findChild<CategoriesCard *>())
                 categories->editHsnCode(CategoryId::tiles);
         }});
    return shots;
}
