// The shop's account holders and their running balances.
#include "customers/CustomerStore.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "customers/ContactCheck.h"
#include "customers/CustomerBalance.h"
#include "data/ColumnReader.h"
#include "data/Database.h"
#include "sales/GstStates.h"

namespace {

// Reads and writes the customers table and keeps the list behind the model in step with it: after
// a successful change the active customers are read again. Creating and updating first pass the
// contact fields through refuseBadContact(), which may rewrite them, and then store the rewritten
// values. Deleting only clears the active flag, so the list drops the customer while
// getCustomerById() still finds it. Balance changes go through CustomerBalance instead of a
// statement of their own.
Customer readCustomer(const SqliteStatement &row)
{
    // Each call takes the next column, so this order must match customerColumns exactly; a new
    // column goes at the same place in both.
    ColumnReader reader(row);
    Customer customer;
    customer.id = reader.integer();
    customer.name = reader.text();
    customer.phone = reader.text();
    customer.email = reader.text();
    customer.address = reader.text();
    customer.gstin = reader.text();
    customer.balance = reader.real();
    customer.active = reader.flag();
    customer.createdAt = reader.text();
    customer.updatedAt = reader.text();
    customer.stateCode = reader.text();
    return customer;
}

// Shared by both queries that feed readCustomer(), so neither can drift from its order.
const QString customerColumns =
    QStringLiteral("id, name, phone, email, address, gstin, balance, active, created_at, updated_at, state_code");

} // namespace

CustomerStore::CustomerStore(Notifier &notifier, QObject *parent) : Store(notifier, parent) {}

void CustomerStore::setSearchTerm(const QString &term)
{
    // An equal term emits nothing, so a listener that sets the term back does not start a loop.
    if (m_searchTerm == term)
        return;
    m_searchTerm = term;
    Q_EMIT searchTermChanged(term);
}

void CustomerStore::loadCustomers()
{
    LoadingScope loading(*this);
    // Rows gather in a local list, so a read that fails leaves the model's records as they were.
    QList<Customer> customers;
    const QString failure = t(QStringLiteral("customersLoadFailed"), QStringLiteral("Failed to load customers"));
    const bool loaded = read(failure, [&customers] {
        executeQueryEach(QStringLiteral("SELECT ") + customerColumns
                             + QStringLiteral(" FROM customers WHERE active = 1 ORDER BY name"),
                         {}, [&customers](const SqliteStatement &row) { customers.append(readCustomer(row)); });
    });
    if (loaded) {
        m_model.setRecords(std::move(customers));
        Q_EMIT customersChanged();
    }
}

// Has no condition on active, unlike loadCustomers(). The result stays empty when no row has the
// id.
std::optional<Customer> CustomerStore::getCustomerById(qint64 id)
{
    std::optional<Customer> found;
    read(QString(), [id, &found] {
        executeQueryEach(QStringLiteral("SELECT ") + customerColumns + QStringLiteral(" FROM customers WHERE id = ?"),
                         {id}, [&found](const SqliteStatement &row) { found = readCustomer(row); });
    });
    return found;
}

void CustomerStore::createCustomer(const NewCustomer &customer)
{
    // The order matters: the INSERT below picks the state by position 1 and the GSTIN by position
    // 2.
    FieldChanges contact{{QStringLiteral("phone"), customer.phone},
                         {QStringLiteral("state_code"), customer.stateCode},
                         {QStringLiteral("gstin"), customer.gstin}};
    refuseBadContact(contact);
    write(t(QStringLiteral("customerCreateFailed"), QStringLiteral("Failed to create customer")), [&] {
        // Trimmed before the comparison and the INSERT, so a number typed with spaces around it
        // still meets its stored twin. A blank one skips the check, so many customers can have no
        // phone.
        const QString phone = customer.phone.trimmed();
        if (!phone.isEmpty()) {
            bool taken = false;
            // Only active customers count, so the number of a deleted one can be used again.
            executeQueryEach(QStringLiteral("SELECT 1 FROM customers WHERE phone = ? AND active = 1 LIMIT 1"), {phone},
                             [&taken](const SqliteStatement &) { taken = true; });
            if (taken) {
                notifier().error(t(QStringLiteral("customerPhoneTaken"),
                                   QStringLiteral("A customer with this phone number already exists")));
                // Throwing leaves the lambda before the INSERT, so no row is added.
                throw ReportedError(
                    t(QStringLiteral("phoneAlreadyExists"), QStringLiteral("Phone number already exists")));
            }
        }
        // State and GSTIN come from contact, as refuseBadContact() left them, not from the
        // customer passed in.
        executeNonQuery(
            QStringLiteral("INSERT INTO customers (name, phone, email, address, gstin, balance, state_code) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {customer.name, textOrNull(phone), textOrNull(customer.email), textOrNull(customer.address),
             textOrNull(contact.at(2).second.toString()), customer.balance,
             textOrNull(contact.at(1).second.toString())});
        ChangeHub::instance().record(DataKind::Customers);
    });
    notifier().success(t(QStringLiteral("customerCreated"), QStringLiteral("Customer created successfully")));
    loadCustomers();
}

void CustomerStore::refuseBadContact(FieldChanges &changes) const
{
    // Comes first because it also normalises the GSTIN, which the state lookup below then reads.
    if (const QString why = ContactCheck::prepare(changes); !why.isEmpty())
        refuse(why);
    // The GSTIN's state is found in a pass of its own, because state_code may stand before gstin
    // in the list, as it does in createCustomer().
    std::optional<GstState> registered;
    for (const auto &[column, value] : changes) {
        if (column == QLatin1String("gstin"))
            registered = GstStates::ofGstin(value.toString());
    }
    for (auto &[column, value] : changes) {
        if (column != QLatin1String("state_code"))
            continue;
        // A typed state must be a known one even when the GSTIN's replaces it. With a GSTIN
        // beginning 24, a chosen 27 becomes 24; without a GSTIN, " 27 " becomes "27" and a null
        // stays null.
        const QString code = value.toString().trimmed();
        if (!code.isEmpty() && !GstStates::byCode(code))
            refuse(t(QStringLiteral("stateNotKnown"), QStringLiteral("Choose the state from the list")));
        // A customer's GSTIN names the state it is registered in; another choice cannot stand.
        value = registered ? registered->code : (value.isNull() ? value : QVariant(code));
    }
}

void CustomerStore::updateCustomer(qint64 id, const FieldChanges &changes)
{
    // A copy, since the caller's list is const and refuseBadContact() rewrites values. Only
    // invalid variants are dropped.
    FieldChanges given;
    for (const auto &change : changes) {
        if (change.second.isValid())
            given.append(change);
    }
    refuseBadContact(given);
    // Without this an empty list would give an UPDATE with nothing after SET.
    if (given.isEmpty())
        return;
    write(t(QStringLiteral("customerUpdateFailed"), QStringLiteral("Failed to update customer")), [id, &given] {
        const UpdateAssignments update =
            assignments(given, {QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("email"),
                                QStringLiteral("address"), QStringLiteral("gstin"), QStringLiteral("balance"),
                                QStringLiteral("active"), QStringLiteral("state_code")});
        // The id goes last because its placeholder follows those of the SET part: changing name
        // and phone binds name, phone, id.
        executeNonQuery(QStringLiteral("UPDATE customers SET %1 WHERE id = ?").arg(update.sql),
                        update.values + QVariantList{id});
        ChangeHub::instance().record(DataKind::Customers);
    });
    notifier().success(t(QStringLiteral("customerUpdated"), QStringLiteral("Customer updated successfully")));
    loadCustomers();
}

void CustomerStore::deleteCustomer(qint64 id)
{
    write(t(QStringLiteral("customerDeleteFailed"), QStringLiteral("Failed to delete customer")), [id] {
        // The row stays, so sales that carry its id still have a customer to point to.
        executeNonQuery(QStringLiteral("UPDATE customers SET active = 0 WHERE id = ?"), {id});
        ChangeHub::instance().record(DataKind::Customers);
    });
    notifier().success(t(QStringLiteral("customerDeleted"), QStringLiteral("Customer deleted successfully")));
    loadCustomers();
}

void CustomerStore::updateCustomerBalance(qint64 id, double amount)
{
    // This call does not go through write(), so a failure is logged here and passed on, and the
    // reload is skipped. The amount is signed: -500 on a balance of 300 leaves -200, an advance
    // credit.
    try {
        CustomerBalance::add(id, amount);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Changing a customer balance failed:" << error.message();
        throw;
    }
    loadCustomers();
}
