// What a large bill to a buyer without a GSTIN must name and the buyer's record lacks — a walk-in
// buyer's name, the address, the state — asked in one small dialog before the sale is completed.
#pragma once

#include "app/ui/ModalDialog.h"
#include "sales/InvoiceRecords.h"

class Button;
class FieldBox;
class LabelledInput;
class QCheckBox;
class QLabel;
class StateSelect;
class TextArea;

// Which details a bill must name that its buyer's record lacks.
struct BuyerDetailsNeeded
{
    bool name = false;
    bool address = false;
    bool state = false;

    bool any() const { return name || address || state; }
    // Whether what was taken down gives every detail needed.
    bool metBy(const BillBuyer &takenDown) const;

    // From ₹50,000 a bill to a buyer without a GSTIN names the buyer, the address and the state.
    static constexpr double threshold = 50000;
    // `record` is the customer's record, or empty for a walk-in buyer.
    static BuyerDetailsNeeded of(double total, const BillBuyer &record);
};

class BuyerDetailsDialog : public ModalDialog
{
    Q_OBJECT

public:
    explicit BuyerDetailsDialog(QWidget *window);

    // Shows the fields needed, filled from what was taken down before; with a customer, offers to
    // save them to the record.
    void ask(const BuyerDetailsNeeded &needed, const BillBuyer &takenDown, bool customer);
    // Checks the fields; true (and closed, accepted() emitted) when every one shown is filled.
    bool submit();
    void cancel();

    // What was typed, over what had been taken down.
    BillBuyer buyer() const;
    bool saveToRecord() const;
    const BuyerDetailsNeeded &needed() const { return m_needed; }

    QLabel *introLabel() const { return m_intro; }
    LabelledInput *nameInput() const { return m_name; }
    TextArea *addressInput() const { return m_address; }
    QLabel *addressError() const { return m_addressError; }
    StateSelect *stateSelect() const { return m_state; }
    QLabel *stateError() const { return m_stateError; }
    QCheckBox *saveToRecordBox() const { return m_save; }
    Button *submitButton() const { return m_submit; }

Q_SIGNALS:
    void accepted();

private:
    void retranslate();

    BuyerDetailsNeeded m_needed;
    BillBuyer m_takenDown;
    bool m_customer = false;
    QLabel *m_intro;
    LabelledInput *m_name;
    TextArea *m_address;
    FieldBox *m_addressBox;
    QLabel *m_addressError;
    StateSelect *m_state;
    FieldBox *m_stateBox;
    QLabel *m_stateError;
    QCheckBox *m_save;
    Button *m_cancel;
    Button *m_submit;
};
