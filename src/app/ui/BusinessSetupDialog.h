// The first-run dialog that asks for the shop's own details (printed on invoices and reports) and
// then offers the quick tour. Whether it was dealt with is kept in the persistent key-value store.
#pragma once

#include "app/ui/ModalDialog.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

class Button;
class FieldBox;
class KeyValueStore;
class LabelledInput;
class Notifier;
class QLabel;
class SettingsStore;
class TextArea;

class BusinessSetupDialog : public ModalDialog
{
    Q_OBJECT

public:
    // "true" once the setup was saved or skipped; any other value or none means it was not.
    static inline const QString doneKey = QStringLiteral("stonewick_business_setup_done");
    static bool isDone(const KeyValueStore &store);
    // Whether the shop's details as stored are those of a shop already set up.
    static bool holdsShopDetails(const std::optional<QVariantMap> &details);

    BusinessSetupDialog(SettingsStore &settings, Notifier &notifier, KeyValueStore &persistentStore, QWidget *window);

    // Writes the details and moves on to the second page; true when saved. A failure is told with a
    // toast and leaves the first page as the user typed it.
    bool save();
    // Marks the setup as dealt with and closes; no tour follows.
    void skip();
    // Closes, and asks for the tour unless it was already taken or skipped.
    void startTour();
    // Closes without the tour and without marking the tour as dealt with.
    void closeWithoutTour();

    bool isOnSummaryPage() const;

    LabelledInput *nameInput() const { return m_name; }
    LabelledInput *phoneInput() const { return m_phone; }
    LabelledInput *emailInput() const { return m_email; }
    TextArea *addressInput() const { return m_address; }
    LabelledInput *gstinInput() const { return m_gstin; }
    LabelledInput *upiInput() const { return m_upi; }
    Button *skipButton() const { return m_skip; }
    Button *saveButton() const { return m_save; }
    Button *tourButton() const { return m_tour; }
    Button *noTourButton() const { return m_noTour; }

    void retranslate();

Q_SIGNALS:
    void tourRequested();
    // After every way of closing; the dialog is of no further use then.
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct DetailField
    {
        std::function<QString()> text;
        std::function<void(const QString &)> setText;
        std::function<QString()> label;
    };
    // Each stored column with its field, in the form's order.
    QList<std::pair<QString, DetailField>> detailFields() const;
    void prefill();
    void showSummaryPage();
    void finish();
    void applyTheme();

    SettingsStore &m_settings;
    Notifier &m_notifier;
    KeyValueStore &m_store;
    // The two pages; only the one shown takes room, so each page gets a panel of its own height.
    QWidget *m_form;
    QWidget *m_summary;
    QLabel *m_subtitle;
    LabelledInput *m_name;
    LabelledInput *m_phone;
    LabelledInput *m_email;
    TextArea *m_address;
    FieldBox *m_addressBox;
    LabelledInput *m_gstin;
    LabelledInput *m_upi;
    QLabel *m_savedText;
    QList<QLabel *> m_tileCaptions;
    QList<QWidget *> m_tiles;
    Button *m_skip;
    Button *m_save;
    Button *m_noTour;
    Button *m_tour;
    bool m_saving = false;
};
