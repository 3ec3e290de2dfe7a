// Timings of the customers and pending-debts screens and the payment dialog.
#include "ViewBench.h"

#include "app/ui/LabelledInput.h"
#include "customers/CustomerStore.h"
#include "customers/PaymentStore.h"
#include "customers/ReminderStore.h"
#include "customers/ui/CustomerHistory.h"
#include "customers/ui/CustomerHistoryModel.h"
#include "customers/ui/CustomerListModel.h"
#include "customers/ui/CustomersView.h"
#include "customers/ui/PaymentDialog.h"
#include "customers/ui/PendingDebtsView.h"
#include "customers/ui/ReminderBell.h"
#include "data/Database.h"
#include "sales/SalesStore.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// The customer with the most bills still to be paid, and how many.
std::pair<qint64, qint64> mostPendingBills()
{
    // A bill counts only when it is not marked PAID and still has a balance, and sales without a
    // customer are left out. Equal counts go to the lowest customer id, so repeated runs on the
    // same data measure the same customer.
    const DatabaseRows rows = executeQuery(QStringLiteral(
        "SELECT customer_id AS customer, COUNT(*) AS bills FROM sales WHERE payment_status != 'PAID' AND balance > 0 "
        "AND customer_id IS NOT NULL GROUP BY customer_id ORDER BY COUNT(*) DESC, customer_id LIMIT 1"));
    if (rows.isEmpty())
        return {0, 0};
    return {rows.first().value(QStringLiteral("customer")).toLongLong(),
            rows.first().value(QStringLiteral("bills")).toLongLong()};
}

// The customer with the most invoices, and how many.
std::pair<qint64, qint64> mostInvoices()
{
    // Paid invoices count here too, so this can be a different customer from the one with the most
    // pending bills.
    const DatabaseRows rows = executeQuery(
        QStringLiteral("SELECT customer_id AS customer, COUNT(*) AS bills FROM sales WHERE customer_id IS NOT NULL "
                       "GROUP BY customer_id ORDER BY COUNT(*) DESC, customer_id LIMIT 1"));
    if (rows.isEmpty())
        return {0, 0};
    return {rows.first().value(QStringLiteral("customer")).toLongLong(),
            rows.first().value(QStringLiteral("bills")).toLongLong()};
}

} // namespace

// Besides the two routes, the filter accepts the names "reminders" and "payment-dialog" for parts
// that are not screens of their own. The dialog is also measured along with the customers screen.
void measureCustomerViews(const QString &only)
{
    const auto wanted = [&only](const QString &route) { return only.isEmpty() || route == only; };

    // The reminder watcher's round over every customer who owes. The first round on a shop makes
    // their reminders, a few hundred per turn of the event loop, as the bell does; every later one
    // only checks them against the balances.
    if (wanted(QStringLiteral("reminders"))) {
        ReminderStore reminders(ViewBench::context().notifier);
        QElapsedTimer first;
        first.start();
        double longestTurn = 0;
        int turns = 0;
        // The check runs at least once, even when nobody owes, and repeats until the store has no
        // more reminders to create. Each pass is timed separately, because the longest one is how
        // long the event loop would be held up.
        do {
            QElapsedTimer turn;
            turn.start();
            reminders.checkPaymentReminders(ReminderBell::createdAtOnce);
            // Nanoseconds divided by 1e6 give milliseconds: 2500000 becomes 2.5.
            longestTurn = std::max(longestTurn, double(turn.nsecsElapsed()) / 1e6);
            ++turns;
        } while (reminders.moreToCreate());
        std::fprintf(stderr, "reminders: first round %.1f ms in %d turns, the longest %.1f ms; %lld pending\n",
                     double(first.nsecsElapsed()) / 1e6, turns, longestTurn, qlonglong(reminders.reminders().size()));
        // This has to follow the loop above, which has already created the reminders; otherwise
        // the first run would include creating them.
        ViewBench::measure(QStringLiteral("store:reminders:watcher-round"),
                           [&reminders] { reminders.checkPaymentReminders(); });
    }

    if (wanted(QStringLiteral("/customers"))) {
        ViewBench::measure(QStringLiteral("view:/customers:open"), [] {
            CustomersView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });
        CustomersView view(ViewBench::context());
        ViewBench::showAndPaint(&view);
        std::fprintf(stderr, "customers: %d\n", view.model()->rowCount());
        // One keystroke at a time, as typed: "9", "98", "982", back to "98", ...
        QLineEdit *search = view.searchInput()->lineEdit();
        int keystroke = 0;
        ViewBench::measure(QStringLiteral("view:/customers:search"), [&] {
            // The digit is computed after the counter is raised, so the runs give "8", "87", "876"
            // and then "87" again. The remainder stays within 0 to 9, so exactly one digit is
            // typed each time.
            if (keystroke++ % 4 == 3)
                QTest::keyClick(search, Qt::Key_Backspace);
            else
                QTest::keyClicks(search, QString::number(9 - keystroke % 10));
            ViewBench::settle(&view);
        });
        // The search is emptied and the view settled before a row is looked up, so that the row
        // number refers to the unfiltered list the history is opened from.
        search->clear();
        ViewBench::settle(&view);

        const auto [busiest, invoices] = mostInvoices();
        const int row = view.model()->listing().rowOf(busiest);
        std::fprintf(stderr, "history: customer %lld with %lld invoices\n", busiest, invoices);
        ViewBench::measure(QStringLiteral("view:/customers:history"), [&view, row] {
            // One run covers opening the history, unfolding its first sale and returning to the
            // list. Settling after each of the first two steps keeps their loading and painting
            // inside the figure, and going back lets the next run start from the list.
            view.openHistory(row);
            ViewBench::settle(&view);
            view.history()->toggleSale(0);
            ViewBench::settle(&view);
            view.showList();
        });
    }

    if (wanted(QStringLiteral("/pending-debts"))) {
        ViewBench::measure(QStringLiteral("view:/pending-debts:open"), [] {
            PendingDebtsView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });
    }

    if (wanted(QStringLiteral("/customers")) || wanted(QStringLiteral("payment-dialog"))) {
        // Both values are 0 when no customer owes anything; the line printed next shows which case
        // was measured.
        const auto [customer, bills] = mostPendingBills();
        std::fprintf(stderr, "payment dialog: customer %lld with %lld pending bills\n", customer, bills);
        // The order of these declarations matters. Locals are destroyed in reverse, so the dialog
        // goes first and detaches itself from its parent window, which would otherwise try to
        // delete a child living on the stack. The two stores handed to the dialog outlive it as
        // well.
        QWidget window;
        window.resize(1400, 900);
        ViewBench::showAndPaint(&window);
        PaymentStore payments(ViewBench::context().notifier);
        SalesStore sales(ViewBench::context().notifier);
        PaymentDialog dialog(payments, sales, Clock::system(), &window);
        ViewBench::measure(QStringLiteral("view:/customers:payment-dialog"), [&] {
            // One dialog is reused for all runs, so the figure covers filling and showing it for
            // this customer, not constructing it.
            dialog.open(customer, QStringLiteral("Customer"));
            ViewBench::settle(&window);
            // Hidden again so that the next run opens it afresh.
            dialog.hide();
        });
    }
}
