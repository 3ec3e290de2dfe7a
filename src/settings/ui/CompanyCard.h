// The shop's details printed on every document, with its logo: a working copy of the stored record,
// saved as a whole.
#pragma once

#include "sales/ui/StateSelect.h"
#include "settings/ui/SettingsCard.h"

#include <QVariantMap>

#include <functional>

class Button;
class FieldBox;
class LabelledInput;
class QAbstractButton;
class QLabel;
class QToolButton;
class TextArea;

class CompanyCard : public SettingsCard
{
    Q_OBJECT

public:
    // Asks the user for a picture file; an empty path when they cancel.
    using FileChooser = std::function<QString(QWidget *parent)>;

    explicit CompanyCard(const ViewContext &context, QWidget *parent = nullptr);

    void reload() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

    // Replaces the system's file dialog (tests answer it themselves).
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Takes a chosen file as the form's logo, or says why not.
    void takeLogoFile(const QString &path);
    // Empties the form's logo.
    void removeLogo();
    // Writes the form to the shop's details; false when nothing was written.
    bool save();

    QString logoPath() const { return m_logoPath; }
    LabelledInput *nameInput() const { return m_name; }
    LabelledInput *phoneInput() const { return m_phone; }
    LabelledInput *emailInput() const { return m_email; }
    LabelledInput *gstinInput() const { return m_gstin; }
    TextArea *addressInput() const { return m_address; }
    LabelledInput *upiInput() const { return m_upi; }
    TextArea *termsInput() const { return m_terms; }
    StateSelect *stateSelect() const { return m_state; }
    // The two-digit GST code of the chosen state; empty when none is chosen.
    QString chosenStateCode() const;
    LabelledInput *bankNameInput() const { return m_bankName; }
    LabelledInput *accountNumberInput() const { return m_accountNumber; }
    LabelledInput *ifscInput() const { return m_ifsc; }
    LabelledInput *branchInput() const { return m_branch; }
    QAbstractButton *uploadButton() const { return m_upload; }
    QToolButton *removeLogoButton() const { return m_remove; }
    QLabel *logoImage() const { return m_logoImage; }
    Button *saveButton() const { return m_save; }

private:
    // Fills the form from the stored record, unless the form was already filled from that very
    // record: what the user typed since stays while the record is unchanged.
    void followStoredRecord();
    void fill(const QVariantMap &record);
    void chooseState(const QString &code);
    void showLogo();

    FileChooser m_chooseFile;
    QVariantMap m_filledFrom;
    bool m_filled = false;
    QString m_logoPath;
    QLabel *m_logoCaption;
    QAbstractButton *m_upload;
    QWidget *m_logoFrame;
    QLabel *m_logoImage;
    QToolButton *m_remove;
    QLabel *m_logoLimit;
    LabelledInput *m_name;
    LabelledInput *m_phone;
    LabelledInput *m_email;
    LabelledInput *m_gstin;
    TextArea *m_address;
    FieldBox *m_addressBox;
    LabelledInput *m_upi;
    TextArea *m_terms;
    FieldBox *m_termsBox;
    StateSelect *m_state;
    FieldBox *m_stateBox;
    QLabel *m_bankHeading;
    LabelledInput *m_bankName;
    LabelledInput *m_accountNumber;
    LabelledInput *m_ifsc;
    LabelledInput *m_branch;
    Button *m_save;
};
