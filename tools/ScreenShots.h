// The shop's screens as the screenshot tool grabs them: a route, and what to do on the screen
// before the picture (open a form, choose a product) so that every state worth seeing is seen.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class MainLayout;

struct ScreenShot
{
    QString name;  // the file name's start: "products", "products-form", ...
    QString route; // where the screen lives
    // Runs on the screen once it is shown; `view` is the screen's own widget.
    std::function<void(QWidget *view, MainLayout &layout)> prepare;
    // Grabbed on a new shop with nothing in it instead of the demo shop.
    bool emptyShop = false;
    // The whole screen, however tall, rather than the window: for screens made to be scrolled.
    bool wholePage = false;
};

// The catalogue and stock screens.
QList<ScreenShot> catalogueScreenShots();
// The customers and pending-debts screens.
QList<ScreenShot> customerScreenShots();
// The new-sale screen.
QList<ScreenShot> salesScreenShots();
// The invoices register.
QList<ScreenShot> invoiceScreenShots();
// The dashboard, on the demo shop and on an empty one.
QList<ScreenShot> reportScreenShots();

// The settings screen, whole.
QList<ScreenShot> settingsScreenShots();
