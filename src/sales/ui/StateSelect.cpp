// The choice of a GST state.
#include "sales/ui/StateSelect.h"

#include "app/Localisation.h"
#include "sales/GstStates.h"

// An option's value is its code as a number: the codes are "01" to "97", never 0.
StateSelect::StateSelect(QWidget *parent) : SearchableSelect(parent)
{
    // The base class reports a number; listeners get the two-digit code instead, or an empty text
    // after the choice is cleared.
    connect(this, &SearchableSelect::valueChanged, this, [this] { Q_EMIT stateChosen(stateCode()); });
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &StateSelect::retranslate);
    // Also fills the list, which has no options before this.
    retranslate();
}

QString StateSelect::stateCode() const
{
    // Compared as numbers because the leading zero is lost in the value: 7 finds "07", and the
    // list's own text is returned.
    const qint64 chosen = value();
    for (const GstState &state : GstStates::all()) {
        if (state.code.toInt() == chosen)
            return state.code;
    }
    return QString();
}

void StateSelect::setStateCode(const QString &code)
{
    const std::optional<GstState> state = GstStates::byCode(code);
    // 0 belongs to no state, so it clears the choice.
    setValue(state ? state->code.toInt() : 0);
}

void StateSelect::retranslate()
{
    QList<Option> options;
    for (const GstState &state : GstStates::all())
        options.append({state.code.toInt(), state.shownLabel()});
    setOptions(options);
    setPlaceholderText(t(QStringLiteral("selectState"), QStringLiteral("— Select state —")));
}
