// The buyer and the shop as documents print them.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

struct DocumentCustomer
{
    QString name{};
    QString phone{};
    QString address{};
    QString gstin{};
    QString stateCode{}; // the GST code of the buyer's state; empty when not known
};

struct DocumentCompany
{
    QString name{};
    QString address{};
    QString phone{};
    QString email{};
    QString gstin{};
    QString logoPath{};
    QString upiId{};
    QString stateCode{}; // the GST code of the shop's state; empty when not chosen
    QString bankName{};
    QString bankAccountNumber{};
    QString bankIfsc{};
    QString bankBranch{};
    // Absent and blank differ: absent prints the default terms, blank prints none.
    std::optional<QString> terms{};

    // Reads a `company_settings` row; a missing or null column counts as unset.
    static DocumentCompany fromSettings(const QVariantMap &companySettingsRow)
    {
        const auto text = [&companySettingsRow](const char *column) {
            const QVariant value = companySettingsRow.value(QLatin1String(column));
            return value.isNull() ? QString() : value.toString().trimmed();
        };
        DocumentCompany company;
        company.name = text("name");
        company.address = text("address");
        company.phone = text("phone");
        company.email = text("email");
        company.gstin = text("gstin");
        company.logoPath = text("logo_path");
        company.upiId = text("upi_id");
        company.stateCode = text("state_code");
        company.bankName = text("bank_name");
        company.bankAccountNumber = text("bank_account_number");
        company.bankIfsc = text("bank_ifsc");
        company.bankBranch = text("bank_branch");
        const QVariant terms = companySettingsRow.value(QStringLiteral("terms_conditions"));
        if (!terms.isNull())
            company.terms = terms.toString();
        return company;
    }
};
