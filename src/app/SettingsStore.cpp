// The preferences of the interface and a copy of the shop's own details.
#include "app/SettingsStore.h"

#include "app/ChangeHub.h"
#include "customers/ContactCheck.h"
#include "data/Database.h"
#include "main/LogCategories.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Keeps the interface's preferences and a copy of the shop's details, which travel by separate
// paths. Preferences are restored from one JSON record during construction; their setters change a
// member and call save(), which writes the whole record and emits changed(), and some then emit a
// signal of their own. The shop's details are read from and written to row 1 of company_settings,
// and setCompanySettings() replaces the copy and announces it without writing the JSON record.
void takeText(const QJsonObject &state, const char *name, QString &field)
{
    const QJsonValue value = state.value(QLatin1String(name));
    if (value.isString())
        field = value.toString();
}

// As with the other take helpers, a missing key or a value of another type leaves the field as it
// was, so a record that lacks a setting still loads with its default.
void takeFlag(const QJsonObject &state, const char *name, bool &field)
{
    const QJsonValue value = state.value(QLatin1String(name));
    if (value.isBool())
        field = value.toBool();
}

void takeNumber(const QJsonObject &state, const char *name, int &field)
{
    const QJsonValue value = state.value(QLatin1String(name));
    // JSON numbers are doubles; toInt() falls back to the current field when the number is not
    // whole, so 14.5 changes nothing.
    if (value.isDouble())
        field = value.toInt(field);
}

// The copies choice as kept in the record.
const QList<std::pair<InvoicePrintCopies, QString>> &printCopiesNames()
{
    // persistedRecord() writes these names and takePrintCopies() reads them back, so a changed
    // name would no longer match records already kept. A new choice needs an entry here, or it is
    // saved as an empty name and lost on the next restore.
    static const QList<std::pair<InvoicePrintCopies, QString>> names{
        {InvoicePrintCopies::One, QStringLiteral("1")},
        {InvoicePrintCopies::Two, QStringLiteral("2")},
        {InvoicePrintCopies::Three, QStringLiteral("3")},
        {InvoicePrintCopies::TwoOnOnePage, QStringLiteral("2-on-one-page")},
    };
    return names;
}

void takePrintCopies(const QJsonObject &state, InvoicePrintCopies &field)
{
    const QJsonValue value = state.value(QLatin1String("printCopies"));
    if (!value.isString()) {
        // A record from before the choice of copies kept only whether two shared a sheet.
        const QJsonValue duplicate = state.value(QLatin1String("printDuplicateBill"));
        if (duplicate.isBool())
            field = duplicate.toBool() ? InvoicePrintCopies::TwoOnOnePage : InvoicePrintCopies::One;
        return;
    }
    // A name that matches no entry, such as "4", leaves the field unchanged.
    for (const auto &[copies, name] : printCopiesNames()) {
        if (name == value.toString())
            field = copies;
    }
}

QString printCopiesName(InvoicePrintCopies copies)
{
    for (const auto &[choice, name] : printCopiesNames()) {
        if (choice == copies)
            return name;
    }
    return {};
}

// Row 1 of the shop's details, or none when the row is missing.
std::optional<QVariantMap> readCompanySettings()
{
    const DatabaseRows rows = executeQuery(QStringLiteral("SELECT * FROM company_settings WHERE id = 1"));
    return rows.isEmpty() ? std::nullopt : std::optional<QVariantMap>(rows.first());
}

} // namespace

// The storage is held by reference, so it must outlive this object. Restoring emits no signals;
// users read the restored values through the getters.
SettingsStore::SettingsStore(KeyValueStore &storage, QObject *parent) : QObject(parent), m_storage(storage)
{
    restore();
}

// These names are the only columns updateCompanySettings() accepts: Store::assignments() throws on
// any other, because the names go into the SQL text itself.
const QStringList &SettingsStore::companySettingsColumns()
{
    static const QStringList columns{
        QStringLiteral("name"),   QStringLiteral("address"),
        QStringLiteral("phone"),  QStringLiteral("email"),
        QStringLiteral("gstin"),  QStringLiteral("logo_path"),
        QStringLiteral("upi_id"), QStringLiteral("terms_conditions"),
        QStringLiteral("state_code"), QStringLiteral("bank_name"),
        QStringLiteral("bank_account_number"), QStringLiteral("bank_ifsc"),
        QStringLiteral("bank_branch"),
    };
    return columns;
}

// The members already hold their defaults, so each early return leaves those in force.
void SettingsStore::restore()
{
    const std::optional<QString> stored = m_storage.getItem(storageKey);
    if (!stored)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcStores) << "Stored settings are not readable; defaults apply:" << error.errorString();
        return;
    }
    const QJsonObject record = document.object();
    const QJsonValue version = record.value(QStringLiteral("version"));
    // A missing or non-numeric version passes as version 0. A record of another version is ignored
    // here and replaced by the next save().
    if (version.isDouble() && version.toDouble() != 0) {
        qCWarning(lcStores) << "Stored settings of version" << version.toDouble() << "ignored; defaults apply";
        return;
    }
    // When "state" is missing or not an object this is an empty object, and the defaults stay.
    const QJsonObject state = record.value(QStringLiteral("state")).toObject();
    takeText(state, "theme", m_theme);
    takeText(state, "currency", m_currency);
    takeNumber(state, "lowStockThreshold", m_lowStockThreshold);
    takeText(state, "language", m_language);
    takeNumber(state, "fontSize", m_fontSize);
    // The record may hold a size outside the range, and setFontSize() is not used here, so the
    // limit is applied again: 40 becomes 24.
    m_fontSize = std::clamp(m_fontSize, minimumFontSize, maximumFontSize);
    takeFlag(state, "showInvoiceTerms", m_display.showInvoiceTerms);
    takeFlag(state, "showReceiverSignature", m_display.showReceiverSignature);
    // Kept under a key of its own since the block became the default: the older key was written off
    // with every saved preference, so it never said that a shop chose to print bills unsigned.
    takeFlag(state, "printAuthorisedSignatory", m_display.showAuthorizedSignature);
    takeFlag(state, "showSubtotal", m_display.showSubtotal);
    takeFlag(state, "showDiscount", m_display.showDiscount);
    takePrintCopies(state, m_display.printCopies);
    takeFlag(state, "roundTotalToRupee", m_display.roundTotalToRupee);
    takeText(state, "invoiceTemplate", m_display.invoiceTemplate);
}

// Each key must match the one restore() reads, and the version must stay one that it accepts. A
// new preference needs a line in both methods, or it falls back to its default at the next start.
QString SettingsStore::persistedRecord() const
{
    QJsonObject state;
    state.insert(QStringLiteral("theme"), m_theme);
    state.insert(QStringLiteral("currency"), m_currency);
    state.insert(QStringLiteral("lowStockThreshold"), m_lowStockThreshold);
    state.insert(QStringLiteral("language"), m_language);
    state.insert(QStringLiteral("fontSize"), m_fontSize);
    state.insert(QStringLiteral("showInvoiceTerms"), m_display.showInvoiceTerms);
    state.insert(QStringLiteral("showReceiverSignature"), m_display.showReceiverSignature);
    state.insert(QStringLiteral("printAuthorisedSignatory"), m_display.showAuthorizedSignature);
    state.insert(QStringLiteral("showSubtotal"), m_display.showSubtotal);
    state.insert(QStringLiteral("showDiscount"), m_display.showDiscount);
    state.insert(QStringLiteral("printCopies"), printCopiesName(m_display.printCopies));
    state.insert(QStringLiteral("roundTotalToRupee"), m_display.roundTotalToRupee);
    state.insert(QStringLiteral("invoiceTemplate"), m_display.invoiceTemplate);
    QJsonObject record;
    record.insert(QStringLiteral("state"), state);
    record.insert(QStringLiteral("version"), 0);
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

void SettingsStore::save()
{
    // The record is written before the signal, so a listener that reads the storage finds the new
    // values.
    m_storage.setItem(storageKey, persistedRecord());
    Q_EMIT changed();
}

void SettingsStore::setTheme(const QString &theme)
{
    m_theme = theme;
    save();
    // Sent after save(), so listeners of changed() run before those of themeChanged().
    Q_EMIT themeChanged(theme);
}

void SettingsStore::setCurrency(const QString &currency)
{
    m_currency = currency;
    save();
}

void SettingsStore::setLowStockThreshold(int threshold)
{
    m_lowStockThreshold = threshold;
    save();
}

void SettingsStore::setLanguage(const QString &language)
{
    m_language = language;
    save();
    Q_EMIT languageChanged(language);
}

void SettingsStore::setFontSize(int size)
{
    m_fontSize = std::clamp(size, minimumFontSize, maximumFontSize);
    save();
    // Sends the clamped size, not the one asked for: setFontSize(30) announces 24.
    Q_EMIT fontSizeChanged(m_fontSize);
}

void SettingsStore::setCompanySettings(const std::optional<QVariantMap> &settings)
{
    m_companySettings = settings;
    // The shop's details live in the database, not in the kept record. Writing the record here would
    // put back this copy's preferences over newer ones: several screens keep a copy of their own and
    // read the shop's details each time they print.
    Q_EMIT changed();
    Q_EMIT companySettingsChanged();
}

// An empty optional keeps the current value, while a given false does switch a setting off.
// However many fields change, the record is written once and each signal sent once.
void SettingsStore::setInvoiceDisplaySettings(const InvoiceDisplayChanges &changes)
{
    m_display.showInvoiceTerms = changes.showInvoiceTerms.value_or(m_display.showInvoiceTerms);
    m_display.showReceiverSignature = changes.showReceiverSignature.value_or(m_display.showReceiverSignature);
    m_display.showAuthorizedSignature = changes.showAuthorizedSignature.value_or(m_display.showAuthorizedSignature);
    m_display.showSubtotal = changes.showSubtotal.value_or(m_display.showSubtotal);
    m_display.showDiscount = changes.showDiscount.value_or(m_display.showDiscount);
    m_display.printCopies = changes.printCopies.value_or(m_display.printCopies);
    m_display.roundTotalToRupee = changes.roundTotalToRupee.value_or(m_display.roundTotalToRupee);
    m_display.invoiceTemplate = changes.invoiceTemplate.value_or(m_display.invoiceTemplate);
    save();
    Q_EMIT displaySettingsChanged();
}

void SettingsStore::loadSettings()
{
    try {
        // Without a row the present copy stays and nothing is announced.
        if (const std::optional<QVariantMap> row = readCompanySettings())
            setCompanySettings(row);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Failed to load settings:" << error.message();
    }
}

// Checks first, then writes the database, and only then merges the values into the copy, so a
// refused or failed change is never announced as saved.
void SettingsStore::updateCompanySettings(const FieldChanges &changes)
{
    // From here on only this list is used, for the SQL and for the merge, so the copy gets the
    // same values as the database.
    FieldChanges checked = changes;
    if (const QString why = ContactCheck::prepare(checked); !why.isEmpty())
        throw OperationError(why);
    try {
        // The row is read before the merge if it has not been loaded yet; otherwise a change of
        // the phone alone would leave a copy holding nothing but the phone.
        if (!m_companySettings)
            m_companySettings = readCompanySettings();
        const UpdateAssignments update = Store::assignments(checked, companySettingsColumns());
        // An empty list of changes gives empty SQL, and an UPDATE with nothing after SET would be
        // a syntax error. The change is recorded only after the statement has run without
        // throwing.
        if (!update.sql.isEmpty()) {
            executeNonQuery(QStringLiteral("UPDATE company_settings SET %1 WHERE id = 1").arg(update.sql),
                            update.values);
            ChangeHub::instance().record(DataKind::Settings);
        }
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Failed to update company settings:" << error.message();
        // Passed on so that the caller learns of the failure and the merge below is skipped.
        throw;
    }
    QVariantMap merged = m_companySettings.value_or(QVariantMap());
    for (const auto &[column, value] : checked)
        merged.insert(column, value);
    setCompanySettings(merged);
}
