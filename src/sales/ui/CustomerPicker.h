// The new-sale screen's customer field: typing or focusing it opens a list under it with
// "Walk-in Customer", "Add New Customer" (with the typed text) and every customer whose name
// (any case) or phone holds the text. Up and Down move in the list while typing; Enter takes the
// highlighted entry; Escape closes the list.
#pragma once

#include "customers/CustomerRecords.h"

#include <QListView>
#include <QPointer>
#include <QWidget>

class LabelledInput;
class QStandardItemModel;

class CustomerPicker : public QWidget
{
    Q_OBJECT

public:
    enum EntryKind { WalkInEntry = 1, AddNewEntry = 2, CustomerEntry = 3 };
    enum Role { KindRole = Qt::UserRole + 1, CustomerIdRole };

    explicit CustomerPicker(QWidget *parent = nullptr);
    ~CustomerPicker() override;

    void setCustomers(const QList<Customer> &customers);
    // The field's text, without opening the list.
    void setText(const QString &text);
    QString text() const;
    void setPlaceholderText(const QString &text);

    LabelledInput *field() const { return m_field; }
    QListView *list() const { return m_list; }
    bool isListShown() const;
    void showList();
    void hideList();
    // Takes the list's entry at a row, as a click or Enter does.
    void choose(int row);

    void retranslate();

Q_SIGNALS:
    void textEdited(const QString &text);
    void walkInChosen();
    void addNewRequested(const QString &typed);
    void customerChosen(qint64 customerId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void placeList();
    void followField(bool follow);
    void moveCurrent(int step);

    LabelledInput *m_field;
    QPointer<QListView> m_list; // floats in the window while shown
    QStandardItemModel *m_entries;
    QList<Customer> m_customers;
};
