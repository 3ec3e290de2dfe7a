// Timings of the screens through their real widgets, offscreen, on the benchmark's large shop.
// Each figure is one line named by the screen's route: "view:/products:open median_ms=… p95_ms=…".
#pragma once

#include "app/ui/ViewContext.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace ViewBench {

// A context for the screens: toasts go nowhere, drafts to a store that dies with the run.
ViewContext &context();
int runs();

// Times `work` `runs()` times after a few untimed runs and prints the figure line.
void measure(const QString &figure, const std::function<void()> &work);
// Shows the widget as the main layout would (a window of 1400 × 900) and lets it paint.
void showAndPaint(QWidget *view);
// Lets queued events (a debounced search, a deferred refresh) run and the widget paint.
void settle(QWidget *view);

} // namespace ViewBench

// The catalogue and stock screens.
void measureCatalogueViews(const QString &only);
// The customers and pending-debts screens and the payment dialog.
void measureCustomerViews(const QString &only);
// The sales screens: the line entry dialog (and the new-sale view).
void measureSalesViews(const QString &only);
// The dashboard and what it reads.
void measureReportViews(const QString &only);
// The settings screen.
void measureSettingsViews(const QString &only);
