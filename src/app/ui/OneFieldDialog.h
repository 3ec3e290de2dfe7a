// A small dialog that changes one value of one record: what it is about, the field, a hint under it,
// and Cancel and Save. Enter saves, Escape and the close button cancel.
#pragma once

#include "app/ui/ModalDialog.h"

class Button;
class LabelledInput;
class QLabel;

class OneFieldDialog : public ModalDialog
{
    Q_OBJECT

public:
    explicit OneFieldDialog(QWidget *window);

    // Stores what the field holds and closes; true when stored.
    virtual bool save() = 0;
    // Closes without storing and empties the field.
    virtual void cancel();
    virtual void retranslate() = 0;

    QLabel *subjectLabel() const { return m_subject; }
    LabelledInput *input() const { return m_input; }
    QLabel *hintLabel() const { return m_hint; }
    Button *saveButton() const { return m_save; }
    Button *cancelButton() const { return m_cancel; }

protected:
    // Puts the value in the field, ready to be typed over, and shows the dialog.
    void openWith(const QString &value);
    // The texts every such dialog shows; the subclass names the rest in retranslate().
    void setButtonTexts(bool saving = false);

private:
    QLabel *m_subject;
    LabelledInput *m_input;
    QLabel *m_hint;
    Button *m_cancel;
    Button *m_save;
};
