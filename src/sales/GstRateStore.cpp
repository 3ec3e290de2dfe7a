// The GST rates an invoice or quotation picks from.
#include "sales/GstRateStore.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "data/ColumnReader.h"
#include "data/Database.h"

GstRateStore::GstRateStore(Notifier &notifier, QObject *parent) : Store(notifier, parent) {}

// Rows are gathered in a local list and handed to the model only when the whole read succeeded.
// After a failure the rates loaded before stay on offer and no signal is sent.
void GstRateStore::loadGSTRates()
{
    LoadingScope loading(*this);
    QList<GstRate> rates;
    const bool loaded = read(QString(), [&rates] {
        executeQueryEach(QStringLiteral("SELECT id, name, rate, is_default, active, created_at FROM gst_rates "
                                        "WHERE active = 1 ORDER BY rate, id"),
                         {}, [&rates](const SqliteStatement &row) {
                             // Columns are taken in the order of the SELECT list; is_default and
                             // active are both flags, so swapping them would go unnoticed by the
                             // compiler.
                             ColumnReader reader(row);
                             GstRate rate;
                             rate.id = reader.integer();
                             rate.name = reader.text();
                             rate.rate = reader.real();
                             rate.isDefault = reader.flag();
                             rate.active = reader.flag();
                             rate.createdAt = reader.text();
                             rates.append(rate);
                         });
    });
    if (loaded) {
        m_model.setRecords(std::move(rates));
        Q_EMIT gstRatesChanged();
    }
}

// Only the name and the percentage are given; the table's defaults fill the other columns. The
// reload then places the new rate by its percentage.
void GstRateStore::createGSTRate(const QString &name, double rate)
{
    write(t(QStringLiteral("gstRateAddFailed"), QStringLiteral("Failed to add GST rate")), [&] {
        executeNonQuery(QStringLiteral("INSERT INTO gst_rates (name, rate) VALUES (?, ?)"), {name, rate});
        // Reached only when the insert did not throw, so a failed one records no change.
        ChangeHub::instance().record(DataKind::Settings);
    });
    notifier().success(t(QStringLiteral("gstRateAdded"), QStringLiteral("GST rate added successfully")));
    loadGSTRates();
}

// Switches the rate off instead of deleting its row, so the id still leads to its name and
// percentage. The reload drops it from the list because only active rates are read.
void GstRateStore::deleteGSTRate(qint64 id)
{
    // Tells a refusal from a removal: a default rate leaves the lambda in the ordinary way,
    // without an exception.
    bool removed = false;
    write(t(QStringLiteral("gstRateDeleteFailed"), QStringLiteral("Failed to delete GST rate")), [&] {
        // Judged on the row itself, not on the loaded list, so a seeded rate can never go.
        bool isDefault = false;
        executeQueryEach(QStringLiteral("SELECT is_default FROM gst_rates WHERE id = ?"), {id},
                         [&isDefault](const SqliteStatement &row) { isDefault = row.integer(0) == 1; });
        if (isDefault) {
            notifier().error(
                t(QStringLiteral("gstRateDefaultUndeletable"), QStringLiteral("Cannot delete default GST rates")));
            // Leaves only the lambda; the check of the flag after it is what keeps the success
            // message from following the error.
            return;
        }
        executeNonQuery(QStringLiteral("UPDATE gst_rates SET active = 0 WHERE id = ?"), {id});
        ChangeHub::instance().record(DataKind::Settings);
        removed = true;
    });
    if (!removed)
        return;
    notifier().success(t(QStringLiteral("gstRateDeleted"), QStringLiteral("GST rate deleted")));
    loadGSTRates();
}
