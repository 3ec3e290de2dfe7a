// The settings screen ("/settings"): the cards in two columns, the last four across both.
#pragma once

#include "app/ui/DataView.h"
#include "app/ui/ViewContext.h"

#include <QList>

class QGridLayout;
class QLabel;
class SettingsCard;
class ViewHeader;

class SettingsView : public DataView
{
    Q_OBJECT

public:
    explicit SettingsView(const ViewContext &context, QWidget *parent = nullptr);

    // The cards, in the order they are laid out.
    const QList<SettingsCard *> &cards() const { return m_cards; }
    template <typename T> T *card() const
    {
        for (SettingsCard *card : m_cards) {
            if (auto *found = qobject_cast<T *>(card))
                return found;
        }
        return nullptr;
    }

protected:
    void retranslate() override;
    void applyTheme(const Theme &theme) override;
    void refresh() override;

private:
    ViewHeader *m_header;
    QGridLayout *m_grid;
    QList<SettingsCard *> m_cards;
    QLabel *m_cloudNote = nullptr;
};
