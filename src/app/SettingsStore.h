// The preferences of the interface (theme, language, base font size, how documents look and print),
// kept under "settings-storage", and a copy of the shop's own details from the database.
#pragma once

#include "app/Store.h"
#include "main/KeyValueStore.h"

#include <QObject>
#include <QVariantMap>

#include <optional>

// How many copies of a bill a print makes: the buyer's, the transporter's and the shop's, each on
// its own sheet, or the first two on one A4 sheet when they fit.
enum class InvoicePrintCopies { One, Two, Three, TwoOnOnePage };

struct InvoiceDisplaySettings
{
    bool showInvoiceTerms = false;
    bool showReceiverSignature = false;
    // "For {shop}" over a space to sign and "Authorised Signatory": a tax invoice is signed by the
    // supplier, so the block is printed unless the shop turns it off.
    bool showAuthorizedSignature = true;
    bool showSubtotal = true;
    bool showDiscount = true;
    InvoicePrintCopies printCopies = InvoicePrintCopies::TwoOnOnePage;
    // New bills' totals to the nearest rupee, the difference printed as "Round off".
    bool roundTotalToRupee = false;
    QString invoiceTemplate = QStringLiteral("classic"); // "classic", "professional" or "executive"
};

// Any subset of the display settings; what is not given stays as it is.
struct InvoiceDisplayChanges
{
    std::optional<bool> showInvoiceTerms;
    std::optional<bool> showReceiverSignature;
    std::optional<bool> showAuthorizedSignature;
    std::optional<bool> showSubtotal;
    std::optional<bool> showDiscount;
    std::optional<InvoicePrintCopies> printCopies;
    std::optional<bool> roundTotalToRupee;
    std::optional<QString> invoiceTemplate;
};

class SettingsStore : public QObject
{
    Q_OBJECT

public:
    static constexpr int minimumFontSize = 12;
    static constexpr int maximumFontSize = 24;
    static inline const QString storageKey = QStringLiteral("settings-storage");
    // The shop's name a new data file is given until the shop sets its own.
    static inline const QString placeholderShopName = QStringLiteral("My Business");

    // Restores the persisted record at once; nothing is written back until something changes.
    explicit SettingsStore(KeyValueStore &storage, QObject *parent = nullptr);

    QString theme() const { return m_theme; }
    QString currency() const { return m_currency; }
    int lowStockThreshold() const { return m_lowStockThreshold; }
    QString language() const { return m_language; }
    int fontSize() const { return m_fontSize; }
    const std::optional<QVariantMap> &companySettings() const { return m_companySettings; }
    const InvoiceDisplaySettings &displaySettings() const { return m_display; }

    void setTheme(const QString &theme);
    void setCurrency(const QString &currency);
    void setLowStockThreshold(int threshold);
    void setLanguage(const QString &language);
    // Clamped to 12–24; the stored value is the clamped one.
    void setFontSize(int size);
    void setCompanySettings(const std::optional<QVariantMap> &settings);
    void setInvoiceDisplaySettings(const InvoiceDisplayChanges &changes);

    // Reads the shop's details (row 1 of company_settings); failures are logged only.
    void loadSettings();
    // Writes the given columns of the shop's details and merges them in; failures are raised.
    void updateCompanySettings(const FieldChanges &changes);

    static const QStringList &companySettingsColumns();
    // The record as stored: {"state": {the thirteen fields}, "version": 0}.
    QString persistedRecord() const;

Q_SIGNALS:
    void themeChanged(const QString &theme);
    void languageChanged(const QString &language);
    void fontSizeChanged(int size);
    void companySettingsChanged();
    void displaySettingsChanged();
    void changed();

private:
    void restore();
    void save();

    KeyValueStore &m_storage;
    QString m_theme = QStringLiteral("light");
    QString m_currency = QStringLiteral("INR");
    int m_lowStockThreshold = 10;
    QString m_language = QStringLiteral("en");
    int m_fontSize = 16;
    std::optional<QVariantMap> m_companySettings;
    InvoiceDisplaySettings m_display;
};
