// The customers and pending-debts screens and their dialogs as the screenshot tool grabs them.
#include "ScreenShots.h"

#include "app/ui/LabelledInput.h"
#include "app/ui/TextArea.h"
#include "customers/ui/CustomerFormDialog.h"
#include "customers/ui/CustomerHistory.h"
#include "customers/ui/CustomerHistoryModel.h"
#include "customers/ui/CustomerListModel.h"
#include "customers/ui/CustomersView.h"
#include "customers/ui/PaymentDialog.h"
#include "customers/ui/PendingDebtsModel.h"
#include "customers/ui/PendingDebtsView.h"
#include "customers/ui/PhoneDialog.h"

#include <QTableView>

namespace {

// Lives in this file's unnamed namespace, so it does not clash with a helper of the same name
// elsewhere. A page of another type gives null, and the callbacks below then do nothing.
template<typename View>
View *as(QWidget *view)
{
    return qobject_cast<View *>(view);
}

// The row of the customer who owes the most, or the first row.
int largestDebtRow(CustomersView *view)
{
    // The strict comparison keeps the earlier row on a tie: balances of 200, 900 and 900 give row
    // 1. An empty list also gives 0, so the result alone does not show that a row exists.
    int best = 0;
    for (int row = 1; row < view->model()->rowCount(); ++row) {
        if (view->model()->customerAt(row)->balance > view->model()->customerAt(best)->balance)
            best = row;
    }
    return best;
}

} // namespace

// Several entries open the same page in different states. Each callback finds its own customer row
// and relies on nothing an earlier one did, so entries can be reordered or dropped without
// changing the others. The history and payment pictures go through largestDebtRow(), so they show
// a customer with bills to display whenever anyone owes money.
QList<ScreenShot> customerScreenShots()
{
    QList<ScreenShot> shots;
    shots.append({QStringLiteral("customers"), QStringLiteral("/customers"), {}});
    shots.append({QStringLiteral("customers-form"), QStringLiteral("/customers"), [](QWidget *view, MainLayout &) {
                      if (auto *customers = as<CustomersView>(view)) {
                          CustomerFormDialog *form = customers->form();
                          form->openForAdd();
                          form->nameInput()->setText(QStringLiteral("Mahesh Contractors"));
                          form->phoneInput()->setText(QStringLiteral("+91-9825012345"));
                          // The line break gives the text area a second line to show.
                          form->addressInput()->setText(QStringLiteral("Plot 14, GIDC, Vatva\nAhmedabad"));
                          form->gstinInput()->setText(QStringLiteral("24AAACC1206D1ZM"));
                          // Credit mode is switched on before the amount is typed, so the switch
                          // cannot disturb the figure.
                          form->setCreditMode(true);
                          form->amountInput()->setText(QStringLiteral("5000"));
                      }
                  }});
    shots.append({QStringLiteral("customers-history"), QStringLiteral("/customers"), [](QWidget *view, MainLayout &) {
                      if (auto *customers = as<CustomersView>(view)) {
                          customers->openHistory(largestDebtRow(customers));
                          // The history is opened before its rows are counted, and a sale is
                          // unfolded only if there is one.
                          if (customers->history()->model()->rowCount() > 0)
                              customers->history()->toggleSale(0);
                      }
                  }});
    shots.append({QStringLiteral("customers-payment"), QStringLiteral("/customers"), [](QWidget *view, MainLayout &) {
                      if (auto *customers = as<CustomersView>(view))
                          customers->collectRow(largestDebtRow(customers));
                  }});
    shots.append({QStringLiteral("customers-payment-preview"), QStringLiteral("/customers"),
                  [](QWidget *view, MainLayout &) {
                      if (auto *customers = as<CustomersView>(view)) {
                          // The dialog has to be opened for the customer first, since the bills
                          // added up below are read from it.
                          customers->collectRow(largestDebtRow(customers));
                          PaymentDialog *dialog = customers->paymentDialog();
                          // Enough for the oldest bills and part of the next, so the reminder shows.
                          double amount = 0;
                          // The template argument is spelled out because the literal 2 is an int
                          // and size() a qsizetype, which std::min cannot deduce to one type. With
                          // fewer than two bills the loop simply ends sooner.
                          for (int i = 0; i < std::min<qsizetype>(2, dialog->bills().size()); ++i)
                              amount += dialog->bills().at(i).balance;
                          // Bills of 1200 and 800 give "3000.00". The 'f' format with two decimals
                          // matters: the default format keeps six significant digits and would
                          // turn 1234567 into 1.23457e+06.
                          dialog->amountInput()->setText(QString::number(amount + 1000, 'f', 2));
                      }
                  }});
    shots.append({QStringLiteral("pending-debts"), QStringLiteral("/pending-debts"), {}});
    shots.append({QStringLiteral("pending-debts-phone"), QStringLiteral("/pending-debts"),
                  [](QWidget *view, MainLayout &) {
                      // Row 0 is the first row of the pending-debts list, so the dialog is opened
                      // for whichever customer the list puts on top.
                      if (auto *debts = as<PendingDebtsView>(view))
                          debts->editPhoneRow(0);
                  }});
    return shots;
}
