/*
 * Builds the frame the settings cards share: a title looked up from a stored key and English text,
 * above a column whose first item is the muted description label. Later widgets go below that
 * label, which stays hidden until setDescription gets non-empty text.
 */
#include "settings/ui/SettingsCard.h"

#include "app/Localisation.h"
#include "app/SettingsStore.h"
#include "app/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

SettingsCard::SettingsCard(const ViewContext &context, const QString &titleKey, const QString &englishTitle,
                           QWidget *parent)
    : Card(parent), m_context(context), m_titleKey(titleKey), m_englishTitle(englishTitle), m_description(new QLabel)
{
    // settings() dereferences this pointer on every call, so the store must outlive the card.
    Q_ASSERT(context.settings);
    m_description->setObjectName(QStringLiteral("mutedText"));
    m_description->setWordWrap(true);
    m_description->hide();
    m_column = new QVBoxLayout(body());
    m_column->addWidget(m_description);
    setTitle(t(m_titleKey, m_englishTitle));
}

SettingsStore &SettingsCard::settings() const
{
    return *m_context.settings;
}

void SettingsCard::retranslate()
{
    setTitle(t(m_titleKey, m_englishTitle));
}

void SettingsCard::applyTheme(const Theme &theme)
{
    m_column->setSpacing(theme.px(1));
}

void SettingsCard::setDescription(const QString &text)
{
    m_description->setText(text);
    m_description->setVisible(!text.isEmpty());
}
