// "Deliver to another address": a section, closed until asked for, with the address the goods go
// to and its state, which is the bill's place of supply. Closing it keeps what was typed; the
// button then names the state the goods go to.
#pragma once

#include "sales/InvoiceRecords.h"

#include <QWidget>

class FieldBox;
class QToolButton;
class StateSelect;
class TextArea;

class DeliverySection : public QWidget
{
    Q_OBJECT

public:
    explicit DeliverySection(QWidget *parent = nullptr);

    // Address trimmed at its ends; the state's code, or empty.
    BillDelivery delivery() const;
    // Shows a delivery without counting it as the user's change; opens the section when it names
    // anything.
    void setDelivery(const BillDelivery &delivery);

    bool isOpen() const;
    void setOpen(bool open);

    QToolButton *toggleButton() const { return m_toggle; }
    TextArea *addressInput() const { return m_address; }
    StateSelect *stateSelect() const { return m_state; }

Q_SIGNALS:
    // The user changed the address or the state.
    void deliveryChanged();

private:
    void retranslate();

    QToolButton *m_toggle;
    QWidget *m_fields;
    TextArea *m_address;
    FieldBox *m_addressBox;
    StateSelect *m_state;
    FieldBox *m_stateBox;
    bool m_showing = false;
    bool m_open = false;
};
