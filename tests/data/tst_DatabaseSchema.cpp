// The schema routine: the statement splitter, a fresh database, a repeated start, and upgrades of
// database files left by older versions of the program.
#include "TestEnvironment.h"
#include "support/ScratchDatabase.h"

#include "data/DatabaseError.h"

#include <QSet>

namespace {

// Compared as a whole list with ScratchDatabase::tableNames(), so a new table must be added at its
// sorted place or the fresh and the upgrade tests fail. The order is by character code: '_' comes
// before 's', so product_sales_totals stands before products. sqlite_sequence is made by SQLite
// itself for AUTOINCREMENT tables.
const QStringList currentTables{
    QStringLiteral("app_settings"),
    QStringLiteral("companies"),
    QStringLiteral("company_settings"),
    QStringLiteral("customers"),
    QStringLiteral("cutting_types"),
    QStringLiteral("godowns"),
    QStringLiteral("gst_rates"),
    QStringLiteral("invoice_series"),
    QStringLiteral("payments"),
    QStringLiteral("product_attributes"),
    QStringLiteral("product_categories"),
    QStringLiteral("product_sales_totals"),
    QStringLiteral("products"),
    QStringLiteral("quotation_items"),
    QStringLiteral("quotations"),
    QStringLiteral("reminders"),
    QStringLiteral("return_items"),
    QStringLiteral("returns"),
    QStringLiteral("sale_item_stock_deductions"),
    QStringLiteral("sale_items"),
    QStringLiteral("sales"),
    QStringLiteral("sales_running_totals"),
    QStringLiteral("sqlite_sequence"),
    QStringLiteral("stock"),
    QStringLiteral("stock_transactions"),
};

// The directory macro is joined to "/" while compiling, so the build has to define it as a string
// literal.
QString fixture(const char *name)
{
    return QStringLiteral(STONEWICK_FIXTURES_DIR "/") + QLatin1String(name);
}

// sqlite_master keeps the text of the CREATE TABLE statement, which shows constraints that a list
// of column names can't. An unknown table gives a null string, and a "does not contain" check
// accepts that too, so pair such a check with one that reads the table.
QString storedStatement(const QString &table)
{
    const DatabaseRows rows =
        executeQuery(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    return rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("sql")).toString();
}

// The test for a non-null sql drops the indexes SQLite makes itself for UNIQUE and PRIMARY KEY, as
// those have no statement. The result is sorted by name, and so are the lists the tests expect.
QStringList namesOf(const char *type, const QString &table)
{
    QStringList names;
    for (const DatabaseRow &row : executeQuery(
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND tbl_name = ? AND sql IS NOT NULL "
                            "ORDER BY name"),
             {QString::fromLatin1(type), table}))
        names.append(row.value(QStringLiteral("name")).toString());
    return names;
}

// Column names of every table of a freshly made database, to compare upgraded files against.
QMap<QString, QStringList> freshColumns()
{
    // Filled on the first call and kept for the later data rows. The scratch database lives only
    // until the lambda returns, so the first call has to come before a test opens its own.
    static const QMap<QString, QStringList> columns = [] {
        QMap<QString, QStringList> result;
        ScratchDatabase fresh;
        for (const QString &table : ScratchDatabase::tableNames())
            result.insert(table, ScratchDatabase::columnNames(table));
        return result;
    }();
    return columns;
}

} // namespace

// The query helpers take no connection and work on the current database, so a ScratchDatabase must
// be alive around them even where its variable is not used again. Made without arguments it
// already has the full schema; made Empty it waits for a fixture script and an explicit
// initDatabase(). Qt Test runs a slot once for each row of the slot with the same name plus _data.
class DatabaseSchemaTest : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseSchemaTest(TestEnvironment &) {}

private Q_SLOTS:
    void splitterKeepsTriggerBodiesWhole_data();
    void splitterKeepsTriggerBodiesWhole();
    void scriptYieldsSeventyStatementsInOrder();
    void freshDatabaseHasTheFullSchema();
    void secondStartChangesNothing();
    void defaultRowRemovedOutrightReturns_data();
    void defaultRowRemovedOutrightReturns();
    void schemaChecksAcceptAndRefuse_data();
    void schemaChecksAcceptAndRefuse();
    void olderShapesUpgradeWithoutLosingRows_data();
    void olderShapesUpgradeWithoutLosingRows();
    void oldReturnsAreRebuiltKeepingIds();
    void failedReturnsRebuildLeavesOldTablesForNextStart_data();
    void failedReturnsRebuildLeavesOldTablesForNextStart();
    void unopenableDatabaseFailsTheStart();
};

// The rows together fix the splitter's rule: a statement ends where a semicolon ends a line,
// except inside a trigger, which runs on to its END line.
void DatabaseSchemaTest::splitterKeepsTriggerBodiesWhole_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");

    // A line that holds only a comment goes together with its line break, and the indented one at
    // the end must not leave an empty statement behind.
    QTest::newRow("comment lines vanish, also inside a statement")
        << QStringLiteral("-- heading\nCREATE TABLE a (\n  -- inner note\n  id INTEGER\n);\n\n  -- indented\n")
        << QStringList{QStringLiteral("CREATE TABLE a (\n  id INTEGER\n);")};
    // Two semicolons inside the body end a line and still don't cut. The closing word is in lower
    // case here, so it has to be found regardless of case, and the SELECT after it shows that
    // normal splitting resumes.
    QTest::newRow("trigger body with inner statements stays one statement")
        << QStringLiteral(
               "CREATE TRIGGER t AFTER UPDATE ON a\nBEGIN\n  UPDATE a SET x = 1;\n  UPDATE a SET y = 2;\nend;\nSELECT 1;")
        << QStringList{
               QStringLiteral(
                   "CREATE TRIGGER t AFTER UPDATE ON a\nBEGIN\n  UPDATE a SET x = 1;\n  UPDATE a SET y = 2;\nend;"),
               QStringLiteral("SELECT 1;")};
    // The first semicolon is not the last thing on its line, so no cut is made and both SELECTs
    // stay one statement. In the script, a comment placed after a semicolon would join two
    // statements in the same way.
    QTest::newRow("a comment after SQL on the same line stays")
        << QStringLiteral("SELECT 1; -- one\nSELECT 2;") << QStringList{QStringLiteral("SELECT 1; -- one\nSELECT 2;")};
    QTest::newRow("remainder without a semicolon is kept")
        << QStringLiteral("SELECT 1;\nSELECT 2")
        << QStringList{QStringLiteral("SELECT 1;"), QStringLiteral("SELECT 2")};
    // Without trimming, the line would end in a carriage return instead of the semicolon. The last
    // line break must not produce a third, empty statement.
    QTest::newRow("carriage returns are trimmed")
        << QStringLiteral("SELECT 1;\r\nSELECT 2;\r\n")
        << QStringList{QStringLiteral("SELECT 1;"), QStringLiteral("SELECT 2;")};
}

void DatabaseSchemaTest::splitterKeepsTriggerBodiesWhole()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(splitSqlStatements(script), statements);
}

// The count is fixed on purpose-made ground: a trigger cut at an inner semicolon raises it and two
// joined statements lower it. A statement added to the script needs the number changed here as
// well.
void DatabaseSchemaTest::scriptYieldsSeventyStatementsInOrder()
{
    const QStringList statements = splitSqlStatements(migrationScript());
    QCOMPARE(statements.size(), 70);
    QCOMPARE(statements.first(), QStringLiteral("PRAGMA foreign_keys = ON;"));
    QVERIFY(statements.at(1).startsWith(QLatin1String("CREATE TABLE IF NOT EXISTS company_settings")));
    QVERIFY(statements.last().startsWith(QLatin1String("CREATE TRIGGER IF NOT EXISTS update_returns_timestamp")));
    QVERIFY(statements.last().endsWith(QLatin1String("END;")));
    for (const QString &statement : statements) {
        // The google_ columns and the quotation tables are part of the full schema all the same,
        // so another step of the start has to add them, for new and for older files alike.
        QVERIFY2(!statement.contains(QLatin1String("google_")), qPrintable(statement));
        QVERIFY2(!statement.contains(QLatin1String("quotation")), qPrintable(statement));
    }
}

// Checks what a start puts into a new file: tables, default rows, triggers, indexes and connection
// settings. The category edits in the middle are undone before the remaining checks.
void DatabaseSchemaTest::freshDatabaseHasTheFullSchema()
{
    ScratchDatabase database;
    QCOMPARE(ScratchDatabase::tableNames(), currentTables);

    QCOMPARE(executeQuery(QStringLiteral("SELECT id, name FROM company_settings")),
             (DatabaseRows{{{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("My Business")}}}));
    const DatabaseRows settings = ScratchDatabase::rows(QStringLiteral("app_settings"));
    QCOMPARE(settings.size(), 1);
    QCOMPARE(settings.first().value(QStringLiteral("theme")).toString(), QStringLiteral("light"));
    QCOMPARE(settings.first().value(QStringLiteral("google_auto_backup")).toInt(), 1);
    QCOMPARE(settings.first().value(QStringLiteral("google_is_connected")).toInt(), 0);

    QStringList categories;
    for (const DatabaseRow &row : ScratchDatabase::rows(QStringLiteral("product_categories")))
        categories.append(row.value(QStringLiteral("id")).toString() + QLatin1Char(' ')
                          + row.value(QStringLiteral("name")).toString() + QLatin1Char(' ')
                          + row.value(QStringLiteral("hsn_code")).toString());
    QCOMPARE(categories, (QStringList{QStringLiteral("1 Tiles 6907"), QStringLiteral("2 Marble 6802"),
                                      QStringLiteral("3 Granite 6802"), QStringLiteral("4 Kota 6802")}));
    // A code the shop clears stays cleared at the next start; its own categories get none.
    executeNonQuery(QStringLiteral("UPDATE product_categories SET hsn_code = '' WHERE id = 2"));
    // No hsn_code is given, so the column is NULL here, unlike the empty text just written to
    // category 2. The restart has to leave both as they are.
    executeNonQuery(QStringLiteral("INSERT INTO product_categories (id, name) VALUES (5, 'Mosaic')"));
    initDatabase();
    // group_concat skips NULL, so COALESCE turns it into 'none' to keep category 5 visible. The
    // cleared code of category 2 shows as nothing between two bars, which gives
    // 6907||6802|6802|none.
    QCOMPARE(executeQuery(QStringLiteral("SELECT group_concat(hsn_code, '|') FROM "
                                         "(SELECT COALESCE(hsn_code, 'none') AS hsn_code FROM product_categories "
                                         "ORDER BY id)"))
                 .first()
                 .first()
                 .toString(),
             QStringLiteral("6907||6802|6802|none"));
    executeNonQuery(QStringLiteral("DELETE FROM product_categories WHERE id = 5"));
    executeNonQuery(QStringLiteral("UPDATE product_categories SET hsn_code = '6802' WHERE id = 2"));

    // is_default is 1 on all four rows, so the column can't be used to pick out one preselected
    // rate.
    QCOMPARE(executeQuery(QStringLiteral("SELECT id, name, rate, is_default FROM gst_rates ORDER BY id")),
             (DatabaseRows{
                 {{QStringLiteral("id"), 1},
                  {QStringLiteral("name"), QStringLiteral("No GST")},
                  {QStringLiteral("rate"), 0.0},
                  {QStringLiteral("is_default"), 1}},
                 {{QStringLiteral("id"), 2},
                  {QStringLiteral("name"), QStringLiteral("GST 5%")},
                  {QStringLiteral("rate"), 5.0},
                  {QStringLiteral("is_default"), 1}},
                 {{QStringLiteral("id"), 3},
                  {QStringLiteral("name"), QStringLiteral("GST 12%")},
                  {QStringLiteral("rate"), 12.0},
                  {QStringLiteral("is_default"), 1}},
                 {{QStringLiteral("id"), 4},
                  {QStringLiteral("name"), QStringLiteral("GST 18%")},
                  {QStringLiteral("rate"), 18.0},
                  {QStringLiteral("is_default"), 1}},
             }));

    QVERIFY(ScratchDatabase::columnNames(QStringLiteral("sale_items")).contains(QStringLiteral("slab_sizes")));
    QVERIFY(ScratchDatabase::columnNames(QStringLiteral("sales")).contains(QStringLiteral("reference")));
    const QStringList appColumns = ScratchDatabase::columnNames(QStringLiteral("app_settings"));
    // Only the number is fixed here; the upgrade test compares the names, taking them from a fresh
    // database.
    QCOMPARE(appColumns.filter(QStringLiteral("google_")).size(), 10);

    const DatabaseRows triggers = executeQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"));
    QCOMPARE(triggers.size(), 18);
    // The series of invoice numbers starts empty: the first invoice is number 1.
    QCOMPARE(ScratchDatabase::rows(QStringLiteral("invoice_series")),
             (DatabaseRows{{{QStringLiteral("prefix"), QString()}, {QStringLiteral("last_number"), 0}}}));
    QVERIFY(ScratchDatabase::columnNames(QStringLiteral("sales")).contains(QStringLiteral("cancelled_at")));
    QCOMPARE(namesOf("index", QStringLiteral("returns")),
             (QStringList{QStringLiteral("idx_returns_customer"), QStringLiteral("idx_returns_date"),
                          QStringLiteral("idx_returns_sale")}));
    // WAL is a mode of database files, and an in-memory database would answer "memory". The mode
    // is stored in the file, while foreign_keys in the next check must be switched on for each
    // connection.
    QCOMPARE(executeQuery(QStringLiteral("PRAGMA journal_mode")).first().first().toString(), QStringLiteral("wal"));
    QCOMPARE(executeQuery(QStringLiteral("PRAGMA foreign_keys")).first().first().toInt(), 1);
}

// Two measures are needed: total_changes() notices a write that leaves the same values, and the
// snapshot notices changes that are not row writes, such as a new table.
void DatabaseSchemaTest::secondStartChangesNothing()
{
    ScratchDatabase database;
    const auto before = ScratchDatabase::snapshot();
    // The counter runs from the opening of the connection, so the two readings can only match if
    // the second start stays on the same connection.
    const qint64 changesBefore =
        executeQuery(QStringLiteral("SELECT total_changes() AS n")).first().value(QStringLiteral("n")).toLongLong();
    initDatabase();
    QCOMPARE(
        executeQuery(QStringLiteral("SELECT total_changes() AS n")).first().value(QStringLiteral("n")).toLongLong(),
        changesBefore);
    QCOMPARE(ScratchDatabase::snapshot(), before);
}

// The rule behind the rows: a default row is put back when its id is missing, and a row that still
// exists is left as the user made it.
void DatabaseSchemaTest::defaultRowRemovedOutrightReturns_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");

    QTest::newRow("deleted category comes back with its id")
        << QStringLiteral("DELETE FROM product_categories WHERE id = 4")
        << QStringLiteral("SELECT name || ':' || active FROM product_categories WHERE id = 4")
        << QStringLiteral("Kota:1");
    // The row still exists, so the start has no reason to insert it. Deactivating is thus the
    // lasting way to hide a default category, while deleting it lasts only until the next start.
    QTest::newRow("deactivated category stays inactive")
        << QStringLiteral("UPDATE product_categories SET active = 0 WHERE id = 4")
        << QStringLiteral("SELECT name || ':' || active FROM product_categories WHERE id = 4")
        << QStringLiteral("Kota:0");
    QTest::newRow("renamed shop keeps its name")
        << QStringLiteral("UPDATE company_settings SET name = 'Shree Tiles' WHERE id = 1")
        << QStringLiteral("SELECT name FROM company_settings") << QStringLiteral("Shree Tiles");
    QTest::newRow("deleted GST rate comes back")
        << QStringLiteral("DELETE FROM gst_rates WHERE id = 3")
        << QStringLiteral("SELECT name FROM gst_rates WHERE id = 3") << QStringLiteral("GST 12%");
}

// The check has to return at least one row, because its first value is read without asking whether
// there is one.
void DatabaseSchemaTest::defaultRowRemovedOutrightReturns()
{
    QFETCH(QString, change);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    ScratchDatabase database;
    executeNonQuery(change);
    initDatabase();
    QCOMPARE(executeQuery(check).first().first().toString(), expected);
}

// Each statement runs alone on a full schema that holds one godown and one product, both with id
// 1, besides the default rows.
void DatabaseSchemaTest::schemaChecksAcceptAndRefuse_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("advance payment") << QStringLiteral(
        "INSERT INTO payments (amount, payment_method) VALUES (500, 'ADVANCE')")
                                     << true;
    QTest::newRow("unknown payment method")
        << QStringLiteral("INSERT INTO payments (amount, payment_method) VALUES (500, 'BARTER')") << false;
    // RETURN is not a transaction type. Goods coming back are booked as IN with RETURN as the
    // reference type, which the next row shows to be accepted.
    QTest::newRow("stock transaction typed RETURN") << QStringLiteral(
        "INSERT INTO stock_transactions (product_id, godown_id, quantity, transaction_type) VALUES (1, 1, 2, 'RETURN')")
                                                    << false;
    QTest::newRow("stock transaction IN with reference RETURN") << QStringLiteral(
        "INSERT INTO stock_transactions (product_id, godown_id, quantity, transaction_type, reference_type) VALUES (1, 1, 2, 'IN', 'RETURN')")
                                                                << true;
    QTest::newRow("second company settings row")
        << QStringLiteral("INSERT INTO company_settings (id, name) VALUES (2, 'Other')") << false;
    // The godown exists and product 99 does not, so only the foreign key can refuse this row, and
    // only while foreign keys are enforced.
    QTest::newRow("stock of an unknown product")
        << QStringLiteral("INSERT INTO stock (product_id, godown_id, quantity) VALUES (99, 1, 2)") << false;
    QTest::newRow("return without a sale")
        << QStringLiteral("INSERT INTO returns (return_number) VALUES ('R-1')") << true;
    QTest::newRow("dark theme") << QStringLiteral("UPDATE app_settings SET theme = 'dark'") << true;
    // The UPDATE has no WHERE and relies on the default settings row: with an empty table it would
    // touch nothing, and no constraint could refuse it.
    QTest::newRow("unknown theme") << QStringLiteral("UPDATE app_settings SET theme = 'blue'") << false;
}

void DatabaseSchemaTest::schemaChecksAcceptAndRefuse()
{
    QFETCH(QString, statement);
    QFETCH(bool, accepted);
    ScratchDatabase database;
    // Without these parents the stock transactions would fail on their foreign keys: the IN row
    // would be refused, and the RETURN row would be refused for the wrong reason.
    executeNonQuery(QStringLiteral("INSERT INTO godowns (id, name) VALUES (1, 'Main')"));
    executeNonQuery(QStringLiteral("INSERT INTO products (id, design_no) VALUES (1, 'D-1')"));
    bool succeeded = true;
    // Any DatabaseError counts as a refusal, a misspelt column included. A close accepted twin,
    // such as ADVANCE beside BARTER, shows that the value itself was the cause.
    try {
        executeNonQuery(statement);
    } catch (const DatabaseError &) {
        succeeded = false;
    }
    QCOMPARE(succeeded, accepted);
}

void DatabaseSchemaTest::olderShapesUpgradeWithoutLosingRows_data()
{
    QTest::addColumn<QString>("fixturePath");
    QTest::newRow("without google columns") << fixture("schema-without-google-columns.sql");
    QTest::newRow("without sale reference and categories") << fixture("schema-without-sale-reference.sql");
    QTest::newRow("old returns") << fixture("schema-old-returns.sql");
    QTest::newRow("without quotations") << fixture("schema-without-quotations.sql");
}

// Loads an old file, notes its rows, runs the start, and then looks for missing columns, lost or
// altered rows, broken references and changes made by another start.
void DatabaseSchemaTest::olderShapesUpgradeWithoutLosingRows()
{
    QFETCH(QString, fixturePath);
    const QMap<QString, QStringList> expected = freshColumns(); // made first: it uses a database of its own
    // Has to be Empty, because the fixture script makes the tables in their old shape itself.
    ScratchDatabase database(ScratchDatabase::Empty);
    ScratchDatabase::runScriptFile(fixturePath);
    const auto before = ScratchDatabase::snapshot();

    initDatabase();

    // Every column of the current shape is there...
    QCOMPARE(ScratchDatabase::tableNames(), currentTables);
    // Only missing columns fail. Neither surplus columns nor the order matter, since a column
    // added with ALTER TABLE goes to the end and not to its place in a fresh table.
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        const QStringList actual = ScratchDatabase::columnNames(it.key());
        for (const QString &column : it.value())
            QVERIFY2(actual.contains(column), qPrintable(it.key() + QLatin1Char('.') + column));
    }
    // ...and every row that was there is still there, with its id and its values.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        // The stored statements and the id counters are expected to change when tables are added
        // or rebuilt.
        if (it.key() == QLatin1String("sqlite_master") || it.key() == QLatin1String("sqlite_sequence"))
            continue;
        const DatabaseRows after = ScratchDatabase::rows(it.key());
        // The start may add default rows, so more rows are fine. The check also keeps the lookup
        // by index below within range.
        QVERIFY2(after.size() >= it.value().size(), qPrintable(it.key()));
        for (qsizetype index = 0; index < it.value().size(); ++index) {
            const DatabaseRow &old = it.value().at(index);
            // Rows are paired by position and not by id, so a row added by the start has to come
            // after the old ones.
            const DatabaseRow &now = after.at(index);
            for (auto column = old.constBegin(); column != old.constEnd(); ++column) {
                // The schema has triggers that renew time stamps, so an upgrade step that updates
                // a row may move this column without any loss.
                if (column.key() == QLatin1String("updated_at"))
                    continue;
                QVERIFY2(now.value(column.key()) == column.value(),
                         qPrintable(it.key() + QLatin1Char('.') + column.key()));
            }
        }
    }
    // Switching foreign keys on does not test rows that are already stored, so references broken
    // during a rebuild would go unnoticed without this check. It returns one row for each broken
    // reference.
    QVERIFY(executeQuery(QStringLiteral("PRAGMA foreign_key_check")).isEmpty());
    QCOMPARE(executeQuery(QStringLiteral("PRAGMA integrity_check")).first().first().toString(), QStringLiteral("ok"));

    // A second start on the upgraded file changes nothing further.
    const auto upgraded = ScratchDatabase::snapshot();
    initDatabase();
    QCOMPARE(ScratchDatabase::snapshot(), upgraded);
}

void DatabaseSchemaTest::oldReturnsAreRebuiltKeepingIds()
{
    ScratchDatabase database(ScratchDatabase::Empty);
    ScratchDatabase::runScriptFile(fixture("schema-old-returns.sql"));
    // A deleted return must not have its id handed out again after the rebuild.
    executeNonQuery(QStringLiteral("INSERT INTO returns (id, return_number, sale_id) VALUES (40, 'R-40', 5)"));
    // With AUTOINCREMENT, SQLite still remembers 40 in sqlite_sequence after the row is gone. The
    // rebuild has to carry that number over, or the next id would follow the highest row left; the
    // check for an id above 40 further down proves it.
    executeNonQuery(QStringLiteral("DELETE FROM returns WHERE id = 40"));
    const DatabaseRows returnsBefore = ScratchDatabase::rows(QStringLiteral("returns"));
    const DatabaseRows itemsBefore = ScratchDatabase::rows(QStringLiteral("return_items"));
    // Without any lines in the fixture, the comparison of sizes below would hold for two empty
    // tables and prove nothing.
    QVERIFY(!itemsBefore.isEmpty());

    initDatabase();

    QVERIFY(!storedStatement(QStringLiteral("returns")).contains(QLatin1String("NOT NULL REFERENCES sales")));
    QVERIFY(!storedStatement(QStringLiteral("return_items")).contains(QLatin1String("sale_item_id INTEGER NOT NULL")));
    // The rebuild sets the old tables aside under these names, so finding one here means that its
    // last step did not run.
    QVERIFY(!ScratchDatabase::tableNames().contains(QStringLiteral("returns_old")));
    QVERIFY(!ScratchDatabase::tableNames().contains(QStringLiteral("return_items_old")));
    QCOMPARE(ScratchDatabase::rows(QStringLiteral("returns")).size(), returnsBefore.size());
    for (qsizetype index = 0; index < returnsBefore.size(); ++index)
        QCOMPARE(ScratchDatabase::rows(QStringLiteral("returns")).at(index).value(QStringLiteral("id")),
                 returnsBefore.at(index).value(QStringLiteral("id")));
    QCOMPARE(ScratchDatabase::rows(QStringLiteral("return_items")).size(), itemsBefore.size());

    // The indexes and the update trigger are back at once, not only at the next start.
    QCOMPARE(namesOf("index", QStringLiteral("returns")).size(), 3);
    // Index names are unique in the whole database, and a renamed table keeps its indexes until it
    // is dropped. Created before that, the new ones would clash or, with IF NOT EXISTS, be
    // skipped.
    QCOMPARE(namesOf("index", QStringLiteral("return_items")),
             (QStringList{QStringLiteral("idx_return_items_product"), QStringLiteral("idx_return_items_return"),
                          QStringLiteral("idx_return_items_sale_item")}));
    QCOMPARE(namesOf("trigger", QStringLiteral("returns")), QStringList{QStringLiteral("update_returns_timestamp")});

    // A return without a sale is accepted now, and gets a fresh id.
    const qint64 id =
        executeNonQuery(QStringLiteral("INSERT INTO returns (return_number, refund_method) VALUES ('R-NEW', 'CASH')"))
            .lastInsertId;
    QVERIFY(id > 40);
    // Leaves out sale_item_id, which the old table required. It also shows that return_items
    // refers to the new returns table: SQLite can redirect references when a table is renamed, and
    // one left pointing to returns_old would make this insert fail.
    executeNonQuery(
        QStringLiteral("INSERT INTO return_items (return_id, product_id, returned_quantity, unit_price, total) "
                       "VALUES (?, 2, 1, 100, 100)"),
        {id});
    // Foreign keys are on again after the rebuild.
    QCOMPARE(executeQuery(QStringLiteral("PRAGMA foreign_keys")).first().first().toInt(), 1);
}

// Each obstacle makes the rebuild fail at a different point, and its removal is the statement that
// lets the next start succeed.
void DatabaseSchemaTest::failedReturnsRebuildLeavesOldTablesForNextStart_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("removal");

    QTest::newRow("name of the old table taken")
        << QStringLiteral("CREATE TABLE returns_old (id INTEGER)") << QStringLiteral("DROP TABLE returns_old");
    // The total is NULL, so the failure comes while lines are being copied, when part of the work
    // is already done and has to be taken back.
    QTest::newRow("a line the new table refuses") << QStringLiteral(
        "INSERT INTO return_items (id, return_id, sale_item_id, product_id, returned_quantity, unit_price, total) "
        "VALUES (99, 3, 10, 2, 1, 100, NULL)") << QStringLiteral("UPDATE return_items SET total = 100 WHERE id = 99");
}

void DatabaseSchemaTest::failedReturnsRebuildLeavesOldTablesForNextStart()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, removal);
    ScratchDatabase database(ScratchDatabase::Empty);
    ScratchDatabase::runScriptFile(fixture("schema-old-returns.sql"));
    // Make the old lines table accept what the new one refuses (a line without a total).
    if (obstacle.startsWith(QLatin1String("INSERT"))) {
        // SELECT * copies by position, so the columns must stand in the same order as in the
        // fixture. Foreign keys are off while the table is swapped and on again before the
        // obstacle and the start run.
        ScratchDatabase::runScript(QStringLiteral(
            "PRAGMA foreign_keys = OFF; ALTER TABLE return_items RENAME TO lines_copy; "
            "CREATE TABLE return_items (id INTEGER PRIMARY KEY AUTOINCREMENT, return_id INTEGER NOT NULL "
            "REFERENCES returns(id) ON DELETE CASCADE, sale_item_id INTEGER NOT NULL, product_id INTEGER NOT NULL, "
            "returned_quantity REAL NOT NULL, unit_price REAL NOT NULL, total REAL, unit_type TEXT DEFAULT 'BOX', "
            "returned_area REAL, reason TEXT, godown_id INTEGER); INSERT INTO return_items SELECT * FROM lines_copy; "
            "DROP TABLE lines_copy; PRAGMA foreign_keys = ON;"));
    }
    executeNonQuery(obstacle);
    const DatabaseRows returnsBefore = ScratchDatabase::rows(QStringLiteral("returns"));
    const DatabaseRows itemsBefore = ScratchDatabase::rows(QStringLiteral("return_items"));
    const QString returnsStatement = storedStatement(QStringLiteral("returns"));

    // Must return normally: a failed rebuild does not stop the program from starting, and an
    // exception here would fail the test.
    initDatabase();

    // Nothing of the half-done rebuild is left: same tables, same statements, same rows.
    QCOMPARE(storedStatement(QStringLiteral("returns")), returnsStatement);
    QCOMPARE(ScratchDatabase::rows(QStringLiteral("returns")), returnsBefore);
    QCOMPARE(ScratchDatabase::rows(QStringLiteral("return_items")), itemsBefore);
    // returns_old is not checked, because in the first data row the obstacle itself is a table of
    // that name.
    QVERIFY(!ScratchDatabase::tableNames().contains(QStringLiteral("return_items_old")));
    QCOMPARE(executeQuery(QStringLiteral("PRAGMA foreign_keys")).first().first().toInt(), 1);

    // Once the cause is gone, the next start completes the rebuild.
    executeNonQuery(removal);
    initDatabase();
    QVERIFY(!storedStatement(QStringLiteral("returns")).contains(QLatin1String("sale_id INTEGER NOT NULL")));
    QCOMPARE(ScratchDatabase::rows(QStringLiteral("return_items")).size(), itemsBefore.size());
}

// SQLite reads a file only when it is first used, so opening alone may succeed. The start has to
// pass on the error that then comes from its statements, unlike the failed rebuild above, which it
// survives.
void DatabaseSchemaTest::unopenableDatabaseFailsTheStart()
{
    ScratchDatabase database(ScratchDatabase::Empty);
    database.writeNonDatabaseFile();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, initDatabase());
}

// QTEST_MAIN would create the test object without arguments, which this class does not allow, as
// its constructor takes a TestEnvironment.
STONEWICK_TEST_MAIN(DatabaseSchemaTest)
#include "tst_DatabaseSchema.moc"
