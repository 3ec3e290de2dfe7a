// One card of the settings screen: a titled panel, with an optional line under the title, that
// reads what it shows when the screen is shown and follows the language and the theme.
#pragma once

#include "app/ui/Card.h"
#include "app/ui/ViewContext.h"

class QLabel;
class QVBoxLayout;
class SettingsStore;
struct Theme;

class SettingsCard : public Card
{
    Q_OBJECT

public:
    SettingsCard(const ViewContext &context, const QString &titleKey, const QString &englishTitle,
                 QWidget *parent = nullptr);

    // Reads what the card shows; called each time the screen is shown and when its data changes.
    virtual void reload() {}
    // Sets every text from the translation lookup; the title is set by the base.
    virtual void retranslate();
    // Lengths that follow the base font size.
    virtual void applyTheme(const Theme &theme);

    const ViewContext &context() const { return m_context; }
    SettingsStore &settings() const;

protected:
    // The body's column, under the optional description line.
    QVBoxLayout *column() const { return m_column; }
    // The line under the title, muted; hidden while empty.
    void setDescription(const QString &text);

private:
    ViewContext m_context;
    QString m_titleKey;
    QString m_englishTitle;
    QLabel *m_description;
    QVBoxLayout *m_column;
};
