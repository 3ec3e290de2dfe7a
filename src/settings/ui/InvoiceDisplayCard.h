// The invoice template and the elements printed invoices show.
#pragma once

#include "settings/ui/SettingsCard.h"

#include <QHash>

// Declares a settings card that holds the invoice template choices and the print flags as widgets
// keyed by string. Outside code reaches a control through its template id or flag name, while the
// print copies panel and its box are single members with plain getters.
class Card;
class ChoiceBox;
class QFrame;
class QLabel;
class ToggleSwitch;

class InvoiceDisplayCard : public SettingsCard
{
    Q_OBJECT

public:
    // The flags in the order their switches are shown.
    static const QStringList &flagNames();
    static const QStringList &templateIds();

    explicit InvoiceDisplayCard(const ViewContext &context, QWidget *parent = nullptr);

    void reload() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

    // QHash::value returns a default TemplateChoice for an unknown id, so the result is then null
    // and nothing is added to the hash.
    Card *templateCard(const QString &id) const { return m_templates.value(id).card; }
    // The template highlighted now.
    QString chosenTemplate() const;
    ToggleSwitch *flagSwitch(const QString &flag) const { return m_flags.value(flag).toggle; }
    QLabel *flagLabel(const QString &flag) const { return m_flags.value(flag).label; }
    QFrame *printCopiesPanel() const { return m_copiesPanel; }
    ChoiceBox *printCopiesBox() const { return m_copiesBox; }

private:
    struct TemplateChoice
    {
        Card *card = nullptr;
        QLabel *mark = nullptr;
        QLabel *title = nullptr;
        QLabel *description = nullptr;
    };
    struct FlagRow
    {
        ToggleSwitch *toggle = nullptr;
        QLabel *label = nullptr;
        QLabel *description = nullptr;
    };

    void showState();
    void chooseTemplate(const QString &id);
    void setFlag(const QString &flag, bool on);

    // Unlike the pointers in the two structs, these have no default value, so the constructor has
    // to set each one before a getter reads it.
    QLabel *m_templateCaption;
    QLabel *m_templateNote;
    QHash<QString, TemplateChoice> m_templates;
    QHash<QString, FlagRow> m_flags;
    QFrame *m_copiesPanel;
    QLabel *m_copiesLabel;
    QLabel *m_copiesNote;
    ChoiceBox *m_copiesBox;
};
