// Cutting-type suggestions under a field.
#include "sales/ui/CuttingTypeCompleter.h"

#include "sales/CuttingTypeStore.h"

#include <QLineEdit>
#include <QStringListModel>

CuttingTypeCompleter::CuttingTypeCompleter(CuttingTypeStore &cuttingTypes, QLineEdit *field, QObject *parent)
    : QCompleter(parent), m_cuttingTypes(cuttingTypes), m_names(new QStringListModel(this))
{
    setModel(m_names);
    setCaseSensitivity(Qt::CaseInsensitive);
    setFilterMode(Qt::MatchContains);
    setCompletionMode(QCompleter::PopupCompletion);
    field->setCompleter(this);
    connect(&m_cuttingTypes, &CuttingTypeStore::cuttingTypesChanged, this, &CuttingTypeCompleter::refresh);
    // The signal tells only of later changes, so the names already in the store are loaded here.
    refresh();
}

// Replaces the whole list of names. The completer filters that list itself while the user types,
// so typing does not ask the store again.
void CuttingTypeCompleter::refresh()
{
    m_names->setStringList(m_cuttingTypes.suggestions(QString()));
}
