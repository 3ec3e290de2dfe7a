// The shop's cutting types offered under a cutting-type field as the user types: any name that
// contains the typed text, in any letter case, kept up with the list as it grows.
#pragma once

#include <QCompleter>

class CuttingTypeStore;
class QLineEdit;
class QStringListModel;

class CuttingTypeCompleter : public QCompleter
{
    Q_OBJECT

public:
    // Attaches itself to the field; the field's owner keeps it alive.
    CuttingTypeCompleter(CuttingTypeStore &cuttingTypes, QLineEdit *field, QObject *parent);

    // Takes the names the store holds now (the store announces its own changes too).
    void refresh();

private:
    CuttingTypeStore &m_cuttingTypes;
    QStringListModel *m_names;
};
