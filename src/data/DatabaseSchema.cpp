// The schema routine run at every start: the compiled-in schema script and the upgrade steps that
// bring an older database file up to the current shape without losing rows.
#include "data/DatabaseSchema.h"

#include "data/DataFileCheck.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqliteConnection.h"
#include "data/TransactionGuard.h"
#include "main/LogCategories.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <iterator>

namespace {

// Tables as an upgrade creates them. `return_items.sale_item_id` carries no reference here: old
// returns may point at invoice lines that no longer exist.
const QString returnsTable = QStringLiteral(R"(CREATE TABLE returns (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    return_number TEXT NOT NULL UNIQUE,
    sale_id INTEGER REFERENCES sales(id) ON DELETE CASCADE,
    customer_id INTEGER REFERENCES customers(id) ON DELETE SET NULL,
    return_date DATETIME DEFAULT CURRENT_TIMESTAMP,
    return_type TEXT DEFAULT 'PARTIAL' CHECK (return_type IN ('FULL', 'PARTIAL')),
    subtotal REAL NOT NULL DEFAULT 0,
    refund_amount REAL NOT NULL DEFAULT 0,
    refund_method TEXT DEFAULT 'CREDIT' CHECK (refund_method IN ('CASH', 'CREDIT', 'ADJUSTMENT')),
    notes TEXT,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
))");

const QString returnItemsTable = QStringLiteral(R"(CREATE TABLE return_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    return_id INTEGER NOT NULL REFERENCES returns(id) ON DELETE CASCADE,
    sale_item_id INTEGER,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE RESTRICT,
    returned_quantity REAL NOT NULL,
    unit_price REAL NOT NULL,
    total REAL NOT NULL,
    unit_type TEXT DEFAULT 'BOX',
    returned_area REAL,
    reason TEXT,
    godown_id INTEGER REFERENCES godowns(id) ON DELETE SET NULL
))");

const QString quotationsTable = QStringLiteral(R"(CREATE TABLE IF NOT EXISTS quotations (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    quotation_number TEXT NOT NULL UNIQUE,
    customer_id INTEGER REFERENCES customers(id) ON DELETE SET NULL,
    quotation_date DATETIME DEFAULT CURRENT_TIMESTAMP,
    subtotal REAL NOT NULL DEFAULT 0,
    discount REAL NOT NULL DEFAULT 0,
    tax REAL NOT NULL DEFAULT 0,
    total REAL NOT NULL DEFAULT 0,
    reference TEXT,
    notes TEXT,
    valid_until DATE,
    status TEXT DEFAULT 'DRAFT' CHECK (status IN ('DRAFT', 'SENT', 'ACCEPTED', 'REJECTED', 'EXPIRED')),
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
))");

const QString quotationItemsTable = QStringLiteral(R"(CREATE TABLE IF NOT EXISTS quotation_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    quotation_id INTEGER NOT NULL REFERENCES quotations(id) ON DELETE CASCADE,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE RESTRICT,
    quantity REAL NOT NULL,
    unit_price REAL NOT NULL,
    discount REAL DEFAULT 0,
    tax REAL DEFAULT 0,
    total REAL NOT NULL,
    unit_type TEXT DEFAULT 'BOX',
    length REAL,
    width REAL,
    area REAL,
    wastage_percent REAL DEFAULT 0,
    polishing_charge REAL DEFAULT 0,
    edge_cutting_charge REAL DEFAULT 0,
    cutting_type TEXT,
    slab_sizes TEXT
))");

const QString performanceIndexes[] = {
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_invoice_value ON sales (CAST(invoice_number AS INTEGER)) "
                   "WHERE invoice_number GLOB '[0-9]*'"),
    QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_sales_reminder ON sales (reminder_date) WHERE reminder_date IS NOT NULL"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_return_items_sale_item ON return_items (sale_item_id)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_customer_unpaid ON sales (customer_id, sale_date, id) "
                   "WHERE payment_status != 'PAID'"),
    // The invoices register: one index per order it offers, each holding every column its filters
    // read, so a search walks an index and reads only the rows it shows.
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_register_date "
                   "ON sales (sale_date, id, invoice_number, customer_id, total)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_register_total "
                   "ON sales (total, sale_date, id, invoice_number, customer_id)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_register_number "
                   "ON sales (invoice_number COLLATE NATURAL_ORDER, sale_date, id, customer_id, total)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_register_status "
                   "ON sales (payment_status, sale_date, id, invoice_number, customer_id, total)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_register_customer "
                   "ON sales (customer_id, sale_date, id, invoice_number, total)"),
    // The dashboard: the stock of every product over its godowns, and the balances still owed.
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_stock_product_quantity ON stock (product_id, quantity)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sales_status_balance ON sales (payment_status, balance)"),
    // The dashboard's counts of products and customers in use, and its five most sold products.
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_products_active ON products (active)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_customers_active ON customers (active)"),
    // The few cancelled invoices, taken away from the sums of the register.
    QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_sales_cancelled ON sales (sale_date, id) WHERE cancelled_at IS NOT NULL"),
};

// A statement that failed because of the file itself (full disk, read-only, damaged, locked) ends
// the routine: skipping it like a statement that does not apply would report a shop that cannot
// save as ready.
void rethrowFileProblem(const DatabaseError &error)
{
    if (DataFileCheck::problemOf(error.extendedCode()) != DataFileProblem::None)
        throw error;
}

// What every product has sold, kept by triggers on the invoice lines so that the dashboard need not
// add up every line ever written. Amounts are added and taken away as lines come and go, so a
// product whose lines are all gone may keep a remainder of a fraction of a paisa; readers treat
// such a remainder as nothing.
const QString productSalesTotalsTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS product_sales_totals (product_id INTEGER PRIMARY KEY, "
    "quantity REAL NOT NULL DEFAULT 0, amount REAL NOT NULL DEFAULT 0)");
const QString productSalesTotalsTriggers[] = {
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS product_sales_totals_line_added AFTER INSERT ON sale_items BEGIN "
                   "INSERT INTO product_sales_totals (product_id, quantity, amount) "
                   "VALUES (NEW.product_id, NEW.quantity, NEW.total) ON CONFLICT (product_id) DO UPDATE SET "
                   "quantity = quantity + excluded.quantity, amount = amount + excluded.amount; END"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS product_sales_totals_line_removed AFTER DELETE ON sale_items BEGIN "
                   "UPDATE product_sales_totals SET quantity = quantity - OLD.quantity, amount = amount - OLD.total "
                   "WHERE product_id = OLD.product_id; END"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS product_sales_totals_line_changed "
                   "AFTER UPDATE OF product_id, quantity, total ON sale_items BEGIN "
                   "UPDATE product_sales_totals SET quantity = quantity - OLD.quantity, amount = amount - OLD.total "
                   "WHERE product_id = OLD.product_id; "
                   "INSERT INTO product_sales_totals (product_id, quantity, amount) "
                   "VALUES (NEW.product_id, NEW.quantity, NEW.total) ON CONFLICT (product_id) DO UPDATE SET "
                   "quantity = quantity + excluded.quantity, amount = amount + excluded.amount; END"),
    // A cancelled invoice sold nothing; its lines stay as it was issued.
    QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS product_sales_totals_sale_cancelled AFTER UPDATE OF cancelled_at ON sales "
        "WHEN OLD.cancelled_at IS NULL AND NEW.cancelled_at IS NOT NULL BEGIN "
        "UPDATE product_sales_totals SET quantity = quantity - (SELECT TOTAL(si.quantity) FROM sale_items si "
        "WHERE si.sale_id = NEW.id AND si.product_id = product_sales_totals.product_id), "
        "amount = amount - (SELECT TOTAL(si.total) FROM sale_items si "
        "WHERE si.sale_id = NEW.id AND si.product_id = product_sales_totals.product_id) "
        "WHERE product_id IN (SELECT product_id FROM sale_items WHERE sale_id = NEW.id); END"),
};

// The value of every invoice ever written, in millionths of a rupee, kept by triggers on the sales
// so that the dashboard need not add up every invoice. Whole numbers add up and take away exactly
// however many invoices come and go, and millionths keep the sum of totals that carry more than
// two decimals (measured amounts) equal to the sum of the stored totals, to the paisa.
const QString salesRunningTotalsTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS sales_running_totals (id INTEGER PRIMARY KEY CHECK (id = 1), "
    "revenue_micro INTEGER NOT NULL DEFAULT 0)");
const QString salesRunningTotalsTriggers[] = {
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS sales_running_totals_sale_added AFTER INSERT ON sales BEGIN "
                   "UPDATE sales_running_totals SET revenue_micro = revenue_micro "
                   "+ CAST(ROUND(COALESCE(NEW.total, 0) * 1000000) AS INTEGER) WHERE id = 1; END"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS sales_running_totals_sale_removed AFTER DELETE ON sales BEGIN "
                   "UPDATE sales_running_totals SET revenue_micro = revenue_micro "
                   "- CAST(ROUND(COALESCE(OLD.total, 0) * 1000000) AS INTEGER) WHERE id = 1; END"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS sales_running_totals_sale_changed AFTER UPDATE OF total ON sales "
                   "BEGIN UPDATE sales_running_totals SET revenue_micro = revenue_micro "
                   "- CAST(ROUND(COALESCE(OLD.total, 0) * 1000000) AS INTEGER) "
                   "+ CAST(ROUND(COALESCE(NEW.total, 0) * 1000000) AS INTEGER) WHERE id = 1; END"),
    QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS sales_running_totals_sale_cancelled AFTER UPDATE OF cancelled_at ON sales "
        "WHEN OLD.cancelled_at IS NULL AND NEW.cancelled_at IS NOT NULL BEGIN "
        "UPDATE sales_running_totals SET revenue_micro = revenue_micro "
        "- CAST(ROUND(COALESCE(NEW.total, 0) * 1000000) AS INTEGER) WHERE id = 1; END"),
};

// A table of running totals: how it is made, how it is counted once from what the file holds when
// the table is new, and the triggers that keep it from then on.
struct RunningTotals
{
    QString table;
    QString create;
    QString countOnce;
    const QString *triggers;
    qsizetype triggerCount;
};

const RunningTotals runningTotals[] = {
    {QStringLiteral("product_sales_totals"), productSalesTotalsTable,
     QStringLiteral("INSERT INTO product_sales_totals (product_id, quantity, amount) "
                    "SELECT product_id, TOTAL(quantity), TOTAL(total) FROM sale_items "
                    "WHERE product_id IS NOT NULL AND sale_id NOT IN "
                    "(SELECT id FROM sales WHERE cancelled_at IS NOT NULL) GROUP BY product_id"),
     productSalesTotalsTriggers, qsizetype(std::size(productSalesTotalsTriggers))},
    {QStringLiteral("sales_running_totals"), salesRunningTotalsTable,
     QStringLiteral("INSERT INTO sales_running_totals (id, revenue_micro) "
                    "SELECT 1, COALESCE(SUM(CAST(ROUND(COALESCE(total, 0) * 1000000) AS INTEGER)), 0) FROM sales "
                    "WHERE cancelled_at IS NULL"),
     salesRunningTotalsTriggers, qsizetype(std::size(salesRunningTotalsTriggers))},
};

// All or nothing for each table.
void addRunningTotals(SqliteConnection &connection, const RunningTotals &totals)
{
    const bool exists = !connection
                             .select(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                     {totals.table})
                             .isEmpty();
    TransactionGuard transaction(connection);
    connection.execute(totals.create);
    if (!exists)
        connection.execute(totals.countOnce);
    for (qsizetype index = 0; index < totals.triggerCount; ++index)
        connection.execute(totals.triggers[index]);
    transaction.commit();
}

// Runs one upgrade statement on its own. A column that already exists is the normal case on every
// start after the first, so it is only noted.
void runUpgradeStatement(SqliteConnection &connection, const QString &sql)
{
    try {
        connection.execute(sql);
    } catch (const DatabaseError &error) {
        rethrowFileProblem(error);
        if (error.message().contains(QLatin1String("duplicate column name")))
            qCDebug(lcDatabase) << "Upgrade statement ignored:" << error.message();
        else
            qCInfo(lcDatabase) << "Upgrade statement failed:" << error.message();
    }
}

void addColumns(SqliteConnection &connection, const QString &table, const QStringList &columns)
{
    for (const QString &column : columns)
        runUpgradeStatement(connection, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, column));
}

QString storedTableStatement(SqliteConnection &connection, const QString &table)
{
    const DatabaseRows rows =
        connection.select(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    return rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("sql")).toString();
}

bool declares(const QString &statement, const QString &declaration)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QString normalised = statement;
    normalised.replace(whitespace, QStringLiteral(" "));
    return normalised.contains(declaration, Qt::CaseInsensitive);
}

QStringList columnNames(SqliteConnection &connection, const QString &table)
{
    QStringList names;
    connection.forEachRow(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table},
                          [&names](const SqliteStatement &row) { names.append(row.text(0)); });
    return names;
}

// Copies every row of `from` into `to`, keeping ids, over the columns both tables have.
void copyRows(SqliteConnection &connection, const QString &from, const QString &to)
{
    const QStringList sourceColumns = columnNames(connection, from);
    const QSet<QString> source(sourceColumns.begin(), sourceColumns.end());
    QStringList shared;
    for (const QString &column : columnNames(connection, to)) {
        if (source.contains(column))
            shared.append(QLatin1Char('"') + column + QLatin1Char('"'));
    }
    const QString list = shared.join(QStringLiteral(", "));
    connection.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(to, list, from));
}

// Keeps the autoincrement counter of a rebuilt table at least where the old table had it, so ids
// of deleted rows are never handed out again.
void carryOverSequence(SqliteConnection &connection, const QString &from, const QString &to)
{
    const DatabaseRows old =
        connection.select(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {from});
    if (old.isEmpty())
        return;
    const qint64 sequence = old.first().value(QStringLiteral("seq")).toLongLong();
    const ExecuteResult updated = connection.execute(
        QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"), {sequence, to});
    if (updated.rowsAffected == 0)
        connection.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {to, sequence});
}

// Older files required a sale for every return. The rebuild runs as one transaction with foreign
// keys off (dropping the old parent table would otherwise cascade into the old lines), so a failure
// leaves the old tables exactly as they were and the next start tries again.
bool upgradeReturnsTables(SqliteConnection &connection)
{
    const QString returnsStatement = storedTableStatement(connection, QStringLiteral("returns"));
    const QString itemsStatement = storedTableStatement(connection, QStringLiteral("return_items"));
    if (returnsStatement.isEmpty()) {
        connection.execute(returnsTable);
        if (itemsStatement.isEmpty())
            connection.execute(returnItemsTable);
        return true;
    }
    if (!declares(returnsStatement, QStringLiteral("sale_id INTEGER NOT NULL"))
        && !declares(itemsStatement, QStringLiteral("sale_item_id INTEGER NOT NULL"))) {
        return false;
    }
    if (connection.inTransaction())
        throw DatabaseError(QStringLiteral("returns tables cannot be rebuilt inside a transaction"));

    connection.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    try {
        TransactionGuard transaction(connection);
        const bool hasItems = !itemsStatement.isEmpty();
        if (hasItems)
            connection.execute(QStringLiteral("ALTER TABLE return_items RENAME TO return_items_old"));
        connection.execute(QStringLiteral("ALTER TABLE returns RENAME TO returns_old"));
        connection.execute(returnsTable);
        connection.execute(returnItemsTable);
        copyRows(connection, QStringLiteral("returns_old"), QStringLiteral("returns"));
        carryOverSequence(connection, QStringLiteral("returns_old"), QStringLiteral("returns"));
        if (hasItems) {
            copyRows(connection, QStringLiteral("return_items_old"), QStringLiteral("return_items"));
            carryOverSequence(connection, QStringLiteral("return_items_old"), QStringLiteral("return_items"));
            connection.execute(QStringLiteral("DROP TABLE return_items_old"));
        }
        connection.execute(QStringLiteral("DROP TABLE returns_old"));
        transaction.commit();
    } catch (...) {
        connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        throw;
    }
    connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    qCInfo(lcDatabase) << "Returns tables migrated (sale_id now nullable)";
    return true;
}

// The state a GSTIN names, in SQL: the two digits of a known state before a PAN (five letters,
// four digits, a letter), one letter or digit, "Z" and one letter or digit; '' for anything else.
// It reads GSTINs as the bills printed them, case and spaces around aside.
QString gstinStateSql(const QString &column)
{
    const QString gstin = QStringLiteral("upper(trim(COALESCE(%1, '')))").arg(column);
    return QStringLiteral(
               "(CASE WHEN %1 GLOB '[0-9][0-9][A-Z][A-Z][A-Z][A-Z][A-Z][0-9][0-9][0-9][0-9][A-Z][0-9A-Z]Z[0-9A-Z]' "
               "AND (substr(%1, 1, 2) BETWEEN '01' AND '38' OR substr(%1, 1, 2) = '97') "
               "THEN substr(%1, 1, 2) ELSE '' END)")
        .arg(gstin);
}

// A state code as chosen in a form, when it is one of a known state; '' for anything else.
QString knownStateSql(const QString &column)
{
    const QString code = QStringLiteral("trim(COALESCE(%1, ''))").arg(column);
    return QStringLiteral("(CASE WHEN length(%1) = 2 AND (%1 BETWEEN '01' AND '38' OR %1 = '97') THEN %1 ELSE '' END)")
        .arg(code);
}

// An invoice is printed as it was issued: its buyer, delivery, place of supply, tax heads and the
// shop's own details, and each line's description and HSN code, are kept with it, as the bill
// printed them. Invoices made before take them once from the records as they stand, which is what
// they printed until now; `inter_state` stays null until a bill has its details.
void addIssuedDetails(SqliteConnection &connection)
{
    addColumns(connection, QStringLiteral("customers"), {QStringLiteral("state_code TEXT")});
    addColumns(
        connection, QStringLiteral("sales"),
        {QStringLiteral("buyer_name TEXT"), QStringLiteral("buyer_phone TEXT"), QStringLiteral("buyer_address TEXT"),
         QStringLiteral("buyer_gstin TEXT"), QStringLiteral("buyer_state_code TEXT"),
         QStringLiteral("delivery_address TEXT"), QStringLiteral("delivery_state_code TEXT"),
         QStringLiteral("supply_state_code TEXT"), QStringLiteral("inter_state INTEGER"),
         QStringLiteral("shop_name TEXT"), QStringLiteral("shop_address TEXT"), QStringLiteral("shop_phone TEXT"),
         QStringLiteral("shop_email TEXT"), QStringLiteral("shop_gstin TEXT"), QStringLiteral("shop_state_code TEXT")});
    addColumns(connection, QStringLiteral("sale_items"),
               {QStringLiteral("item_name TEXT"), QStringLiteral("item_size TEXT"), QStringLiteral("item_company TEXT"),
                QStringLiteral("hsn_code TEXT")});
    if (connection.select(QStringLiteral("PRAGMA user_version")).first().first().toInt() >= 8)
        return;

    // A customer with a GSTIN is in the state it names.
    runUpgradeStatement(connection, QStringLiteral("UPDATE customers SET state_code = %1 WHERE state_code IS NULL "
                                                   "AND %1 <> ''")
                                        .arg(gstinStateSql(QStringLiteral("gstin"))));
    const QString shop = QStringLiteral("(SELECT %1 FROM company_settings WHERE id = 1)");
    const QString buyer = QStringLiteral("(SELECT %1 FROM customers c WHERE c.id = sales.customer_id)");
    const QString shopState = QStringLiteral("(CASE WHEN %1 <> '' THEN %1 ELSE %2 END)")
                                  .arg(shop.arg(knownStateSql(QStringLiteral("state_code"))),
                                       shop.arg(gstinStateSql(QStringLiteral("gstin"))));
    runUpgradeStatement(
        connection,
        QStringLiteral(
            "UPDATE sales SET buyer_name = COALESCE(%1, ''), buyer_phone = COALESCE(%2, ''), "
            "buyer_address = COALESCE(%3, ''), buyer_gstin = COALESCE(%4, ''), "
            "buyer_state_code = COALESCE(%5, ''), delivery_address = '', delivery_state_code = '', "
            "shop_name = COALESCE(%6, ''), shop_address = COALESCE(%7, ''), shop_phone = COALESCE(%8, ''), "
            "shop_email = COALESCE(%9, ''), shop_gstin = COALESCE(%10, ''), shop_state_code = COALESCE(%11, '') "
            "WHERE inter_state IS NULL")
            .arg(buyer.arg(QStringLiteral("c.name")), buyer.arg(QStringLiteral("c.phone")),
                 buyer.arg(QStringLiteral("c.address")), buyer.arg(QStringLiteral("c.gstin")),
                 buyer.arg(knownStateSql(QStringLiteral("c.state_code"))), shop.arg(QStringLiteral("trim(name)")),
                 shop.arg(QStringLiteral("trim(address)")), shop.arg(QStringLiteral("trim(phone)")),
                 shop.arg(QStringLiteral("trim(email)")))
            .arg(shop.arg(QStringLiteral("trim(gstin)")), shopState));
    // Until now the place of supply was the state of the buyer's GSTIN, else the shop's.
    const QString buyerGstinState = gstinStateSql(QStringLiteral("buyer_gstin"));
    runUpgradeStatement(connection,
                        QStringLiteral("UPDATE sales SET supply_state_code = CASE WHEN %1 <> '' THEN %1 "
                                       "ELSE shop_state_code END, inter_state = (%1 <> '' AND shop_state_code <> '' "
                                       "AND %1 <> shop_state_code) WHERE inter_state IS NULL")
                            .arg(buyerGstinState));
    runUpgradeStatement(
        connection,
        QStringLiteral("UPDATE sale_items SET item_name = COALESCE((SELECT p.design_no FROM products p WHERE "
                       "p.id = sale_items.product_id), ''), item_size = COALESCE((SELECT p.size FROM products p "
                       "WHERE p.id = sale_items.product_id), ''), item_company = COALESCE((SELECT c.name FROM "
                       "products p JOIN companies c ON c.id = p.company_id WHERE p.id = sale_items.product_id), ''), "
                       "hsn_code = COALESCE((SELECT CASE WHEN trim(COALESCE(p.hsn_code, '')) <> '' THEN "
                       "trim(p.hsn_code) ELSE trim(COALESCE(k.hsn_code, '')) END FROM products p LEFT JOIN "
                       "product_categories k ON k.id = p.category_id WHERE p.id = sale_items.product_id), '') "
                       "WHERE hsn_code IS NULL"));
}

void runScript(SqliteConnection &connection, const QStringList &statements)
{
    for (const QString &statement : statements) {
        try {
            connection.execute(statement);
        } catch (const DatabaseError &error) {
            rethrowFileProblem(error);
            qCInfo(lcDatabase) << "Migration statement skipped:" << error.message();
        }
    }
}

void runUpgradeSteps(SqliteConnection &connection, const QStringList &script)
{
    addColumns(connection, QStringLiteral("sales"), {QStringLiteral("reminder_date DATE")});
    addColumns(connection, QStringLiteral("products"), {QStringLiteral("category_id INTEGER")});

    try {
        connection.execute(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS product_categories (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    active INTEGER DEFAULT 1,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP
))"));
        connection.execute(QStringLiteral("INSERT OR IGNORE INTO product_categories (id, name) VALUES (1, 'Tiles')"));
        connection.execute(QStringLiteral("INSERT OR IGNORE INTO product_categories (id, name) VALUES (2, 'Marble')"));
        connection.execute(QStringLiteral("INSERT OR IGNORE INTO product_categories (id, name) VALUES (3, 'Granite')"));
    } catch (const DatabaseError &error) {
        rethrowFileProblem(error);
        qCWarning(lcDatabase) << "Categories table error:" << error.message();
    }

    addColumns(connection, QStringLiteral("sale_items"),
               {QStringLiteral("unit_type TEXT DEFAULT 'BOX'"), QStringLiteral("length REAL"),
                QStringLiteral("width REAL"), QStringLiteral("area REAL"),
                QStringLiteral("wastage_percent REAL DEFAULT 0"), QStringLiteral("polishing_charge REAL DEFAULT 0"),
                QStringLiteral("edge_cutting_charge REAL DEFAULT 0"), QStringLiteral("cutting_type TEXT"),
                QStringLiteral("slab_sizes TEXT")});
    addColumns(connection, QStringLiteral("app_settings"),
               {QStringLiteral("google_access_token TEXT"), QStringLiteral("google_refresh_token TEXT"),
                QStringLiteral("google_token_expires_at INTEGER"), QStringLiteral("google_user_email TEXT"),
                QStringLiteral("google_user_name TEXT"), QStringLiteral("google_user_picture TEXT"),
                QStringLiteral("google_is_connected INTEGER DEFAULT 0"),
                QStringLiteral("google_auto_backup INTEGER DEFAULT 1"), QStringLiteral("google_last_backup_date TEXT"),
                QStringLiteral("google_last_backup_status TEXT")});
    addColumns(connection, QStringLiteral("sales"), {QStringLiteral("reference TEXT")});
    addColumns(connection, QStringLiteral("company_settings"), {QStringLiteral("upi_id TEXT")});

    // The tax invoice: the HSN code of a product or, failing that, of its category; the shop's own
    // state, for the place of supply; the bank printed under the payment block.
    addColumns(connection, QStringLiteral("products"), {QStringLiteral("hsn_code TEXT")});
    addColumns(connection, QStringLiteral("product_categories"), {QStringLiteral("hsn_code TEXT")});
    addColumns(connection, QStringLiteral("company_settings"),
               {QStringLiteral("state_code TEXT"), QStringLiteral("bank_name TEXT"),
                QStringLiteral("bank_account_number TEXT"), QStringLiteral("bank_ifsc TEXT"),
                QStringLiteral("bank_branch TEXT")});
    // A bill's own GST rate and, when its total was rounded to the rupee, the round off: its printed
    // figures are worked out again from its lines with them. Bills made before carry neither.
    addColumns(connection, QStringLiteral("sales"),
               {QStringLiteral("gst_rate REAL"), QStringLiteral("round_off REAL")});
    // The fixed categories get their codes once: ceramic and vitrified tiles 6907, worked marble,
    // granite and Kota stone 6802. A code the shop clears is kept empty, not set again.
    runUpgradeStatement(connection, QStringLiteral("UPDATE product_categories SET hsn_code = CASE WHEN id = 1 "
                                                   "THEN '6907' ELSE '6802' END WHERE id BETWEEN 1 AND 4 "
                                                   "AND hsn_code IS NULL"));

    // Invoices are cancelled, not deleted: a cancelled one stays with the day and the reason.
    addColumns(connection, QStringLiteral("sales"),
               {QStringLiteral("cancelled_at TEXT"), QStringLiteral("cancel_reason TEXT")});
    // One series of invoice numbers per prefix, holding the last number issued, so that a number
    // once issued is never issued again. The plain series goes on after the largest plain number
    // the file holds; the shop's prefix lives beside the other application values.
    runUpgradeStatement(connection, QStringLiteral("CREATE TABLE IF NOT EXISTS invoice_series (prefix TEXT PRIMARY "
                                                   "KEY, last_number INTEGER NOT NULL DEFAULT 0)"));
    runUpgradeStatement(connection,
                        QStringLiteral("INSERT OR IGNORE INTO invoice_series (prefix, last_number) "
                                       "SELECT '', COALESCE(MAX(CAST(invoice_number AS INTEGER)), 0) FROM sales "
                                       "WHERE invoice_number GLOB '[0-9]*'"));
    addColumns(connection, QStringLiteral("app_settings"), {QStringLiteral("invoice_prefix TEXT DEFAULT ''")});

    addIssuedDetails(connection);

    try {
        // The rebuilt tables get their indexes and update trigger from the script straight away.
        if (upgradeReturnsTables(connection))
            runScript(connection, script);
    } catch (const DatabaseError &error) {
        rethrowFileProblem(error);
        qCWarning(lcDatabase) << "Returns table migration error:" << error.message();
    }

    try {
        connection.execute(quotationsTable);
        connection.execute(quotationItemsTable);
    } catch (const DatabaseError &error) {
        rethrowFileProblem(error);
        qCWarning(lcDatabase) << "Quotation tables error:" << error.message();
    }

    // Indexes that keep everyday work independent of how many years of invoices the file holds:
    // the next invoice number, the due reminders, the returns of an invoice line (deleting or
    // editing an invoice looks them up), a customer's unpaid bills and the invoices register.
    for (const QString &index : performanceIndexes)
        runUpgradeStatement(connection, index);

    try {
        for (const RunningTotals &totals : runningTotals)
            addRunningTotals(connection, totals);
    } catch (const DatabaseError &error) {
        rethrowFileProblem(error);
        qCWarning(lcDatabase) << "Running totals error:" << error.message();
    }
}

} // namespace

QStringList splitSqlStatements(const QString &script)
{
    QStringList statements;
    QString current;
    bool inTrigger = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        const QString upper = trimmed.toUpper();
        if (upper.contains(QLatin1String("CREATE TRIGGER")))
            inTrigger = true;
        const bool ends = inTrigger ? upper == QLatin1String("END;") : trimmed.endsWith(QLatin1Char(';'));
        if (ends) {
            statements.append(current.trimmed());
            current.clear();
            inTrigger = false;
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

QString migrationScript()
{
    QFile file(QStringLiteral(":/database/migrations.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("schema script not found: %1").arg(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

void initDatabase()
{
    QStringList statements;
    SqliteConnection *connection = nullptr;
    try {
        connection = &databaseConnection();
        statements = splitSqlStatements(migrationScript());
    } catch (const OperationError &error) {
        qCWarning(lcDatabase) << "Failed to initialize database:" << error.message();
        throw;
    }
    runScript(*connection, statements);
    runUpgradeSteps(*connection, statements);
    if (connection->select(QStringLiteral("PRAGMA user_version")).first().first().toInt() != currentSchemaVersion)
        connection->execute(QStringLiteral("PRAGMA user_version = %1").arg(currentSchemaVersion));
    qCInfo(lcDatabase) << "Database initialized successfully";
}
