// A choice of the buyer's or the delivery's state among the GST states, shown in the interface's
// language with their codes; nothing chosen until the user picks one.
#pragma once

#include "app/ui/SearchableSelect.h"

class StateSelect : public SearchableSelect
{
    Q_OBJECT

public:
    explicit StateSelect(QWidget *parent = nullptr);

    // The two-digit GST code of the chosen state; empty when none is chosen.
    QString stateCode() const;
    // An unknown or empty code leaves nothing chosen; does not emit stateChosen().
    void setStateCode(const QString &code);

Q_SIGNALS:
    // The user picked a state (its code) or cleared the choice (empty).
    void stateChosen(const QString &code);

private:
    void retranslate();
};
