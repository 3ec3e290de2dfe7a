// The invoice number prefix of the settings screen.
#include "settings/ui/InvoiceNumberingCard.h"

#include "app/Localisation.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/WidgetStyles.h"
#include "main/OperationError.h"
#include "sales/InvoiceSeries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Lets the user edit, preview and store the prefix put before invoice numbers. Typing clears the
// last error and rebuilds the example; Enter and the button both lead to save(), which trims and
// checks the text before handing it to the sales store. The field may therefore differ from the
// stored prefix until save() succeeds or reload() overwrites it.
InvoiceNumberingCard::InvoiceNumberingCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("invoiceNumbering"), QStringLiteral("Invoice Numbering"), parent),
      m_sales(context.notifier),
      m_prefix(new LabelledInput),
      m_example(WidgetStyles::styledLabel(QStringLiteral("mutedText"))),
      m_save(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("invoiceNumberingCard"));
    m_prefix->setObjectName(QStringLiteral("invoicePrefixInput"));
    // The field takes five characters more than the longest prefix, so it does not enforce the
    // limit by itself; save() puts the trimmed text through prefixProblem before storing it.
    m_prefix->lineEdit()->setMaxLength(InvoiceSeries::maximumPrefixLength + 5);
    m_example->setWordWrap(true);
    m_save->setToolTip(QStringLiteral("Enter"));

    auto *row = new QHBoxLayout;
    row->addWidget(m_prefix, 1);
    row->addWidget(m_save, 0, Qt::AlignBottom);
    column()->addLayout(row);
    column()->addWidget(m_example);
    setTabOrder(m_prefix->lineEdit(), m_save);

    connect(m_prefix, &LabelledInput::textEdited, this, [this] {
        m_prefix->setError(QString());
        showExample();
    });
    connect(m_prefix, &LabelledInput::returnPressed, this, &InvoiceNumberingCard::save);
    connect(m_save, &QPushButton::clicked, this, &InvoiceNumberingCard::save);
    // The button was created without text and the input without a label, so this call fills them
    // in. It comes last because it touches the widgets built above.
    retranslate();
}

void InvoiceNumberingCard::reload()
{
    // Replaces whatever was typed but not saved, so an error about the old text has to go and the
    // example must be rebuilt.
    m_prefix->setText(m_sales.invoicePrefix());
    m_prefix->setError(QString());
    showExample();
}

bool InvoiceNumberingCard::save()
{
    const QString prefix = m_prefix->text().trimmed();
    // An empty string means the prefix is acceptable; otherwise the text is the reason, shown
    // under the field, and focus returns there for correction.
    if (const QString problem = InvoiceSeries::prefixProblem(prefix); !problem.isEmpty()) {
        m_prefix->setError(problem);
        m_prefix->lineEdit()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    try {
        m_sales.setInvoicePrefix(prefix);
    } catch (const OperationError &) {
        return false; // the store has said why; the field keeps what was typed
    }
    // Reached only once the store has accepted the prefix, so the field then shows the trimmed
    // form that was stored.
    m_prefix->setText(prefix);
    showExample();
    return true;
}

void InvoiceNumberingCard::showExample()
{
    const QString prefix = m_prefix->text().trimmed();
    // Both values go into one arg() call, so a prefix that itself contains %2 is not substituted
    // again. With 2026-27/ the example reads 2026-27/1, 2026-27/2; with an empty field it reads 1,
    // 2.
    m_example->setText(
        t(QStringLiteral("invoicePrefixExample"), QStringLiteral("New invoices are numbered %1, %2, ..."))
            .arg(prefix + QStringLiteral("1"), prefix + QStringLiteral("2")));
}

void InvoiceNumberingCard::retranslate()
{
    SettingsCard::retranslate();
    setDescription(t(QStringLiteral("invoiceNumberingDesc"),
                     QStringLiteral("Every invoice, walk-in or not, takes the next number of one series; a number is "
                                    "never used twice. A new prefix, such as 2026-27/ at the start of a financial "
                                    "year, starts again from 1.")));
    m_prefix->setLabel(t(QStringLiteral("invoicePrefix"), QStringLiteral("Invoice Number Prefix")));
    m_prefix->setPlaceholderText(t(QStringLiteral("invoicePrefixPlaceholder"), QStringLiteral("e.g. 2026-27/")));
    m_save->setText(t(QStringLiteral("savePrefix"), QStringLiteral("Save Prefix")));
    showExample();
}
