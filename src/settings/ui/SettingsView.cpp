/*
 * Builds the settings page as a header above a grid of cards and passes the page's events on to
 * them. The constructor fills m_cards once, and the order of that list decides where each card
 * sits. Afterwards retranslate, applyTheme and refresh walk the same list, so a card added to it
 * is placed and kept up to date without further wiring.
 */
#include "settings/ui/SettingsView.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/ViewHeader.h"
#include "settings/ui/AppearanceCard.h"
#include "settings/ui/CategoriesCard.h"
#include "settings/ui/ClearProductDataCard.h"
#include "settings/ui/CompanyCard.h"
#include "settings/ui/DatabaseCard.h"
#include "settings/ui/GstRatesCard.h"
#include "settings/ui/InvoiceDisplayCard.h"
#include "settings/ui/InvoiceNumberingCard.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The cloud backup is not built yet: its card says so and offers nothing that could pretend to work.
class CloudBackupCard : public SettingsCard
{
public:
    // The view makes the label and keeps its own pointer to it; adding it to the column gives it a
    // parent widget, which then owns it.
    explicit CloudBackupCard(const ViewContext &context, QLabel *note)
        : SettingsCard(context, QStringLiteral("googleDriveBackup"), QStringLiteral("Google Drive Backup")), m_note(note)
    {
        m_note->setObjectName(QStringLiteral("emptyState"));
        m_note->setWordWrap(true);
        m_note->setAlignment(Qt::AlignCenter);
        column()->addWidget(m_note);
        column()->addStretch(1);
        // A virtual call in a constructor runs this class's own version, so the description and
        // the note get their texts here; the base constructor has set only the title.
        retranslate();
    }

    void retranslate() override
    {
        SettingsCard::retranslate();
        setDescription(t(QStringLiteral("googleDriveDesc"), QStringLiteral("Automatically backup your database to Google Drive daily")));
        m_note->setText(t(QStringLiteral("cloudBackupLater"), QStringLiteral("Cloud backup comes in a later version. "
                                                                             "Until then, the Database Management card "
                                                                             "below keeps copies on this computer.")));
    }

private:
    QLabel *m_note;
};

} // namespace

SettingsView::SettingsView(const ViewContext &context, QWidget *parent)
    : DataView(DataKind::Settings | DataKind::Catalogue, parent), m_header(new ViewHeader), m_grid(new QGridLayout)
{
    setObjectName(QStringLiteral("settingsView"));
    // Made before the list, because the card's constructor uses the label at once.
    m_cloudNote = new QLabel;
    m_cards = {new AppearanceCard(context),       new CloudBackupCard(context, m_cloudNote),
               new GstRatesCard(context),         new CategoriesCard(context),
               new CompanyCard(context),          new InvoiceDisplayCard(context),
               new InvoiceNumberingCard(context), new DatabaseCard(context),
               new ClearProductDataCard(context)};
    // Two columns for the first four; the others across both.
    for (int index = 0; index < m_cards.size(); ++index) {
        // Indexes 0 to 3 fill rows 0 and 1 in pairs: index 3 goes to row 1, column 1. From index 4
        // each card has a row to itself: index 4 lands in row 2, right under the pairs, and index
        // 8 in row 6.
        if (index < 4)
            m_grid->addWidget(m_cards.at(index), index / 2, index % 2);
        else
            m_grid->addWidget(m_cards.at(index), index - 2, 0, 1, 2);
    }
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);

    QVBoxLayout *page = pageLayout();
    page->addWidget(m_header);
    page->addLayout(m_grid);
    page->addStretch(1);
    finishSetup();
}

void SettingsView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("settings"), QStringLiteral("Settings")));
    m_header->setSubtitle(t(QStringLiteral("manageSettings"), QStringLiteral("Manage your application settings")));
    for (SettingsCard *card : std::as_const(m_cards))
        card->retranslate();
}

void SettingsView::applyTheme(const Theme &theme)
{
    m_grid->setHorizontalSpacing(theme.px(1.5));
    m_grid->setVerticalSpacing(theme.px(1.5));
    for (SettingsCard *card : std::as_const(m_cards))
        card->applyTheme(theme);
}

void SettingsView::refresh()
{
    // A card that does not override reload(), such as CloudBackupCard, does nothing here.
    for (SettingsCard *card : std::as_const(m_cards))
        card->reload();
}
