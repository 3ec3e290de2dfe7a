// The WhatsApp reminder of money owed.
#include "customers/DebtReminder.h"

#include "documents/Formatting.h"
#include "documents/InvoiceSharing.h"

#include <QStringList>

// Composes the text of a payment reminder and the chat link that carries it; the caller picks the
// business name first, passes it to message(), and passes that result to link().
QString DebtReminder::businessName(const QString &settingsName)
{
    return settingsName.trimmed().isEmpty() ? QStringLiteral("અમારો વ્યવસાય") : settingsName;
}

QString DebtReminder::message(Language language, const QString &customerName, const QString &business,
                              double balance)
{
    const QString amount = Formatting::formatCurrency(balance);
    // Anything but Gujarati gets the Hindi wording, so a third language would need its own branch
    // at each choice below.
    const bool gujarati = language == Language::Gujarati;
    const QString reminder =
        gujarati ? QStringLiteral("આ *%1* તરફથી તમારી બાકી ચુકવણી *%2* ની યાદ અપાવવા માટેનો સંદેશ છે.")
                 : QStringLiteral("यह *%1* की ओर से आपकी बकाया राशि *%2* की याद दिलाने के लिए संदेश है।");
    // Ten entries, four of them empty, become the blank lines once joined. Both values go into one
    // arg() call, so a business name containing "%2" is not itself filled in.
    const QStringList lines{
        customerName + QLatin1Char(','),
        QString(),
        reminder.arg(business, amount),
        QString(),
        gujarati ? QStringLiteral("કૃપા કરીને બાકી રકમ જલદીથી ચૂકવવા વિનંતી છે.")
                 : QStringLiteral("कृपया बकाया राशि जल्द से जल्द चुकाने की कृपा करें।"),
        QString(),
        gujarati ? QStringLiteral("તમારા સહકાર બદલ આભાર!") : QStringLiteral("आपके सहयोग के लिए धन्यवाद!"),
        QString(),
        gujarati ? QStringLiteral("શુભેચ્છા,") : QStringLiteral("शुभकामनाएं,"),
        business,
    };
    return lines.join(QLatin1Char('\n'));
}

QString DebtReminder::link(const QString &phone, const QString &message)
{
    return InvoiceSharing::chatLink(phone, message);
}
