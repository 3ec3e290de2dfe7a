// The first start of a new shop: the setup dialog (what it writes, what it refuses, how it is left
// and what it leaves marked), the quick tour over the real screens, and when the root opens the setup.
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/MessageBoxAnswer.h"

#include "app/Localisation.h"
#include "app/SettingsStore.h"
#include "app/ui/ApplicationRoot.h"
#include "app/ui/BusinessSetupDialog.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MainLayout.h"
#include "app/ui/QuickTour.h"
#include "app/ui/TextArea.h"
#include "data/Database.h"
#include "main/TemporaryKeyValueStore.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// The column order is shared by the SELECT below, fieldOf, fieldTexts and the test rows: 0 is the
// name, 3 the address, 5 the UPI ID. A change here has to be made in all of them, since tests
// compare by index.
const QStringList detailColumns{QStringLiteral("name"),    QStringLiteral("phone"), QStringLiteral("email"),
                                QStringLiteral("address"), QStringLiteral("gstin"), QStringLiteral("upi_id")};

// The shop's details as stored, null columns as null variants.
QVariantList storedDetails()
{
    const DatabaseRows rows = executeQuery(
        QStringLiteral("SELECT name, phone, email, address, gstin, upi_id FROM company_settings WHERE id = 1"));
    QVariantList values;
    // Each value is looked up by column name, so the order of the result follows detailColumns and
    // not the order in the SELECT.
    for (const QString &column : detailColumns)
        values.append(rows.value(0).value(column));
    return values;
}

// Returns the widget that takes the keys for a position in detailColumns. The address is a text
// area and receives keys itself, while the others hold a line edit inside. An index past 4 ends at
// the UPI field, so a list of texts must not be longer than six.
QWidget *fieldOf(BusinessSetupDialog *dialog, int index)
{
    switch (index) {
    case 0: return dialog->nameInput()->lineEdit();
    case 1: return dialog->phoneInput()->lineEdit();
    case 2: return dialog->emailInput()->lineEdit();
    case 3: return dialog->addressInput();
    case 4: return dialog->gstinInput()->lineEdit();
    default: return dialog->upiInput()->lineEdit();
    }
}

// Gives the texts as they stand in the form, blanks included, in the order of detailColumns, so
// the result can be compared directly with a typed list.
QStringList fieldTexts(BusinessSetupDialog *dialog)
{
    return {dialog->nameInput()->text(),    dialog->phoneInput()->text(), dialog->emailInput()->text(),
            dialog->addressInput()->text(), dialog->gstinInput()->text(), dialog->upiInput()->text()};
}

// Replaces what each field shows with its text, as a user would; fields beyond the texts stay.
void typeDetails(BusinessSetupDialog *dialog, const QStringList &texts)
{
    // A short list leaves the later fields as the form loaded them: two texts replace the name and
    // phone, and the e-mail, address, GSTIN and UPI ID keep what was stored.
    for (int i = 0; i < texts.size(); ++i) {
        QWidget *field = fieldOf(dialog, i);
        // Focus moves along with the typing and ends on the last field typed into, so a later
        // check that focus is in the name field shows that the save moved it there.
        field->setFocus();
        // Select all and delete empties the field first; otherwise new text would be added to the
        // loaded value, and an empty text would leave the old value standing.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        if (!texts.at(i).isEmpty())
            QTest::keyClicks(field, texts.at(i));
    }
}

// The point is in the widget's own coordinates. Press and release land on the same spot, so the
// pair counts as a click on that widget and not as a drag.
void clickBackdropAt(QWidget *backdrop, const QPoint &point)
{
    QTest::mousePress(backdrop, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(backdrop, Qt::LeftButton, Qt::NoModifier, point);
}

} // namespace

// Dialog tests build the setup dialog directly through openDialog and use m_dialog and m_notifier;
// root and tour tests go through startRoot and use m_root. Both kinds share the scratch database,
// the two key-value stores and the window, which are made anew for every row.
class FirstRunTest : public QObject
{
    Q_OBJECT

public:
    explicit FirstRunTest(TestEnvironment &) {}

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row, not just around each test function, so
    // no row sees the details or marks another row left.
    void init();
    void cleanup();

    void savingWritesTheTrimmedDetails_data();
    void savingWritesTheTrimmedDetails();
    void aFailedSaveKeepsTheFormAndTheFlagUnset();
    void theFormFollowsTheKeyboard();
    void leavingTheFirstPage_data();
    void leavingTheFirstPage();
    void leavingTheSecondPage_data();
    void leavingTheSecondPage();

    void tourStepsShowTheirScreens_data();
    void tourStepsShowTheirScreens();
    void finishingTheTour_data();
    void finishingTheTour();

    void rootOpensTheSetupAfterTheShopIsShown_data();
    void rootOpensTheSetupAfterTheShopIsShown();
    void setupSavedLeadsIntoTheTour();

private:
    void openDialog();
    void startRoot();
    // The step counts from zero and equals the number of presses on Next after the start.
    QuickTour *startTour(int step);

    std::unique_ptr<ScratchDatabase> m_database;
    // Holds the marks that setup and tour are dealt with; tests set them here before opening
    // anything and read them back afterwards.
    std::unique_ptr<TemporaryKeyValueStore> m_persistent;
    // Backs the settings store, kept apart from the store with the marks.
    std::unique_ptr<TemporaryKeyValueStore> m_temporary;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<SettingsStore> m_settings;
    // Lives as long as the test object, unlike the members that are rebuilt, so init has to clear
    // the messages of the row before.
    RecordingNotifier m_notifier;
    // Not an owning pointer: the dialog is created with m_window as its parent and goes when the
    // window goes.
    BusinessSetupDialog *m_dialog = nullptr;
    std::unique_ptr<ApplicationRoot> m_root;
};

void FirstRunTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_persistent = std::make_unique<TemporaryKeyValueStore>();
    m_temporary = std::make_unique<TemporaryKeyValueStore>();
    m_window = std::make_unique<QWidget>();
    // The overlays are compared with the window's rectangle, and the point (5, 5) is used as a
    // spot beside the card, so the window has to be clearly larger than any card.
    m_window->resize(1400, 900);
    m_notifier.clear();
}

void FirstRunTest::cleanup()
{
    // The root was built on the window and both stores, so it is taken down while they still
    // exist.
    m_root.reset();
    m_dialog = nullptr;
    // The window takes the dialog with it, and the dialog was given a reference to m_settings, so
    // the window has to go before the settings store.
    m_window.reset();
    m_settings.reset();
    executeNonQuery(QStringLiteral("PRAGMA query_only = OFF"));
    m_database.reset();
    // The language sits in one shared instance that outlasts the row, and the tests compare
    // English texts.
    Localisation::instance().setLanguage(QStringLiteral("en"));
}

// Opens the dialog without the root. Details in company_settings and marks in m_persistent have to
// be written before the call if the dialog is to find them when it opens.
void FirstRunTest::openDialog()
{
    // Made before the dialog, which receives it by reference.
    m_settings = std::make_unique<SettingsStore>(*m_temporary);
    m_dialog = new BusinessSetupDialog(*m_settings, m_notifier, *m_persistent, m_window.get());
    // The window is shown and active before the dialog opens, because QApplication::focusWidget()
    // is null while the application has no focus, and several tests read it right after this call.
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_dialog->open();
    QVERIFY(m_dialog->isVisible());
}

// Starts the whole program on the test window. The done mark and any shop details must be in place
// before the call, because they decide whether the setup dialog appears later.
void FirstRunTest::startRoot()
{
    m_root = std::make_unique<ApplicationRoot>(m_window.get(), *m_persistent, *m_temporary);
    m_root->start();
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Returns a tour on the given step over a running root. The tour deletes itself after it finishes,
// so callers keep the result in a QPointer.
QuickTour *FirstRunTest::startTour(int step)
{
    // With the setup marked as dealt with, the root does not open its dialog over the tour while
    // the test is running.
    m_persistent->setItem(BusinessSetupDialog::doneKey, QStringLiteral("true"));
    startRoot();
    auto *tour = new QuickTour(*m_root->layout(), *m_persistent, m_window.get());
    tour->start();
    // The tour starts at "1 / 10", so step 2 means two presses and "3 / 10", and step 9 reaches
    // the last one, "10 / 10".
    for (int i = 0; i < step; ++i)
        QTest::mouseClick(tour->nextButton(), Qt::LeftButton);
    return tour;
}

void FirstRunTest::savingWritesTheTrimmedDetails_data()
{
    QTest::addColumn<QStringList>("typed");     // name, phone, e-mail, address, GSTIN, UPI ID
    QTest::addColumn<bool>("withEnter");        // Enter in the name field, else the button
    QTest::addColumn<bool>("clearWhenAsked");   // the answer to "clear what is stored?"
    QTest::addColumn<QStringList>("asked");     // the questions the save asked
    QTest::addColumn<QVariantList>("expected"); // the stored columns afterwards; empty: nothing written
    QTest::addColumn<QString>("error");

    const QVariant null;
    // These are the values the test body writes with its UPDATE, and the two have to be kept the
    // same. The name is null because that statement sets none.
    const QVariantList stored{QVariant(),
                              QStringLiteral("9000000001"),
                              QStringLiteral("old@shop.in"),
                              QStringLiteral("Old Road"),
                              QStringLiteral("24BBBBB1111B1ZT"),
                              QStringLiteral("old@upi")};
    // No question is expected although five details are stored: each of them gets a new value, so
    // none would be lost.
    QTest::newRow("every field, trimmed")
        << QStringList{QStringLiteral("  Shree Ambica Marble  "), QStringLiteral(" 98250 12345 "),
                       QStringLiteral("shop@ambica.in "),         QStringLiteral(" Station Road, Morbi "),
                       QStringLiteral("24AAAAA0000A1Z8"),         QStringLiteral(" ambica@upi")}
        << false << true << QStringList{}
        << QVariantList{QStringLiteral("Shree Ambica Marble"), QStringLiteral("98250 12345"),
                        QStringLiteral("shop@ambica.in"),      QStringLiteral("Station Road, Morbi"),
                        QStringLiteral("24AAAAA0000A1Z8"),     QStringLiteral("ambica@upi")}
        << QString();
    // Spaces and no text at all are mixed on purpose: the phone is three blanks, the e-mail is
    // empty, and both must count as left empty.
    const QStringList blanks{
        QStringLiteral("Kota House"), QStringLiteral("   "), QString(), QStringLiteral("  "), QString(),
        QStringLiteral(" ")};
    // The question names the stored details that are now blank, in form order. All five appear
    // because every detail but the name was stored and then emptied.
    const QString question =
        QStringLiteral("These details are stored but were left empty: Phone, Email, Address, GSTIN, UPI ID. Clear "
                       "them? Choose No to keep what is stored.");
    // Cleared columns are expected as null, not as empty strings.
    QTest::newRow("blank fields clear what was stored when the user says so")
        << blanks << true << true << QStringList{question}
        << QVariantList{QStringLiteral("Kota House"), null, null, null, null, null} << QString();
    // Answering No still saves the name; just the five blank fields fall back to their stored
    // values.
    QVariantList kept = stored;
    kept[0] = QStringLiteral("Kota House");
    QTest::newRow("blank fields keep what was stored otherwise")
        << blanks << true << false << QStringList{question} << kept << QString();
    QTest::newRow("a name of blanks is refused")
        << QStringList{QStringLiteral("    "), QStringLiteral("98250 12345")} << true << true << QStringList{}
        << QVariantList() << QStringLiteral("Business name is required");
    // The stored phone is emptied here too, yet no question is expected: the missing name is
    // refused before anything is asked about clearing.
    QTest::newRow("no name is refused") << QStringList{QString(), QString(), QStringLiteral("a@b.in")} << false << true
                                        << QStringList{} << QVariantList()
                                        << QStringLiteral("Business name is required");
}

void FirstRunTest::savingWritesTheTrimmedDetails()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, withEnter);
    QFETCH(bool, clearWhenAsked);
    QFETCH(QStringList, asked);
    QFETCH(QVariantList, expected);
    QFETCH(QString, error);

    // Details from an earlier, unfinished setup: the form shows them, and clearing one is asked first.
    executeNonQuery(QStringLiteral("UPDATE company_settings SET phone = '9000000001', email = 'old@shop.in', "
                                   "address = 'Old Road', gstin = '24BBBBB1111B1ZT', upi_id = 'old@upi' WHERE id = 1"));
    // Taken before the dialog opens, as the reference for refused saves, which must leave every
    // column as it was.
    const QVariantList before = storedDetails();
    openDialog();
    // The name is left out of the comparison with mid(1), because the UPDATE above did not set
    // one.
    QCOMPARE(fieldTexts(m_dialog).mid(1),
             (QStringList{QStringLiteral("9000000001"), QStringLiteral("old@shop.in"), QStringLiteral("Old Road"),
                          QStringLiteral("24BBBBB1111B1ZT"), QStringLiteral("old@upi")}));
    typeDetails(m_dialog, typed);
    // Connected before the save, so the count of zero at the end shows that saving by itself does
    // not request the tour.
    QSignalSpy tourRequests(m_dialog, &BusinessSetupDialog::tourRequested);
    // The answer has to be ready before the key or click, since the question comes up while that
    // press is being handled. It also records the texts asked, which are compared straight
    // afterwards.
    MessageBoxAnswer answer(clearWhenAsked ? MessageBoxAnswer::Yes : MessageBoxAnswer::No);
    if (withEnter)
        QTest::keyClick(m_dialog->nameInput()->lineEdit(), Qt::Key_Return);
    else
        QTest::mouseClick(m_dialog->saveButton(), Qt::LeftButton);
    QCOMPARE(answer.texts(), asked);

    // An empty error column marks the rows where the save goes through.
    if (error.isEmpty()) {
        QCOMPARE(storedDetails(), expected);
        QVERIFY(m_notifier.errors().isEmpty());
        QCOMPARE(m_persistent->getItem(BusinessSetupDialog::doneKey), std::optional<QString>(QStringLiteral("true")));
        QVERIFY(m_dialog->isOnSummaryPage());
        QVERIFY(m_dialog->tourButton()->isVisible());
        QVERIFY(!m_dialog->saveButton()->isVisible());
        // The settings store holds what was saved, for the invoices printed next.
        QCOMPARE(m_settings->companySettings().value_or(QVariantMap()).value(QStringLiteral("name")), expected.at(0));
    } else {
        QCOMPARE(storedDetails(), before);
        // Comparing the whole list means exactly one message, with no second complaint about
        // another field.
        QCOMPARE(m_notifier.errors(), QStringList{error});
        QVERIFY(!m_persistent->getItem(BusinessSetupDialog::doneKey));
        QVERIFY(!m_dialog->isOnSummaryPage());
        // Compares just the fields that were typed, and untrimmed: after the refused name of
        // blanks the form still shows four spaces and "98250 12345".
        QCOMPARE(fieldTexts(m_dialog).mid(0, typed.size()), typed);
        QCOMPARE(QApplication::focusWidget(), m_dialog->nameInput()->lineEdit());
    }
    // Holds for both outcomes: a successful save turns to the summary page and does not close the
    // dialog.
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(tourRequests.count(), 0);
}

void FirstRunTest::aFailedSaveKeepsTheFormAndTheFlagUnset()
{
    openDialog();
    const QVariantList before = storedDetails();
    const QStringList typed{QStringLiteral("Shree Ambica Marble"),
                            QStringLiteral("98250 12345"),
                            QString(),
                            QStringLiteral("Station Road"),
                            QString(),
                            QStringLiteral("ambica@upi")};
    typeDetails(m_dialog, typed);
    // The file can no longer be written (a full disk, a file made read-only).
    executeNonQuery(QStringLiteral("PRAGMA query_only = ON"));
    // With query_only on, SQLite refuses writes on the connection but still answers reads, so the
    // form works as usual and the save itself fails.
    QTest::mouseClick(m_dialog->saveButton(), Qt::LeftButton);

    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Failed to save. Please try again.")});
    QVERIFY(!m_persistent->getItem(BusinessSetupDialog::doneKey));
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!m_dialog->isOnSummaryPage());
    QCOMPARE(fieldTexts(m_dialog), typed);
    // The button has to be ready for another press after the failure. The doubled ampersand is how
    // Qt writes a visible "&", since a single one marks a shortcut letter.
    QVERIFY(m_dialog->saveButton()->isEnabled());
    QCOMPARE(m_dialog->saveButton()->text(), QStringLiteral("Save && Continue"));

    // Once the file can be written again, the same press saves what is still typed.
    executeNonQuery(QStringLiteral("PRAGMA query_only = OFF"));
    // No column may have been changed by the failed attempt.
    QCOMPARE(storedDetails(), before);
    // Nothing is typed again before this press, so the values that reach the database come from
    // what the form kept.
    QTest::mouseClick(m_dialog->saveButton(), Qt::LeftButton);
    QCOMPARE(storedDetails().at(0), QVariant(QStringLiteral("Shree Ambica Marble")));
    QVERIFY(m_dialog->isOnSummaryPage());
    QCOMPARE(m_persistent->getItem(BusinessSetupDialog::doneKey), std::optional<QString>(QStringLiteral("true")));
}

void FirstRunTest::theFormFollowsTheKeyboard()
{
    openDialog();
    // The first of the stops: opening the dialog puts the focus in the name field, and the list
    // below continues from there.
    QCOMPARE(QApplication::focusWidget(), m_dialog->nameInput()->lineEdit());
    // Reading order, then the buttons, and round again.
    const QList<QWidget *> order{m_dialog->phoneInput()->lineEdit(),
                                 m_dialog->emailInput()->lineEdit(),
                                 m_dialog->addressInput(),
                                 m_dialog->gstinInput()->lineEdit(),
                                 m_dialog->upiInput()->lineEdit(),
                                 m_dialog->skipButton(),
                                 m_dialog->saveButton()};
    // The address is a multi-line field, where Tab could also insert a character; here it has to
    // move on to the GSTIN.
    for (QWidget *expected : order) {
        // The key goes to whichever widget has the focus, so each press starts where the last one
        // ended and the first wrong stop fails.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // Enter in a field other than the name saves too; a new line in the address does not.
    QTest::keyClicks(m_dialog->nameInput()->lineEdit(), QStringLiteral("Kota House"));
    QTest::keyClicks(m_dialog->addressInput(), QStringLiteral("Line one"));
    // Return adds a line break to the address, so the field holds "Line one" and a newline; the
    // stored value checked below is without it because the save trims.
    QTest::keyClick(m_dialog->addressInput(), Qt::Key_Return);
    QVERIFY(!m_dialog->isOnSummaryPage());
    // The Enter key of the number pad is a different key code from Return, so it is checked on its
    // own.
    QTest::keyClick(m_dialog->gstinInput()->lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(m_dialog->isOnSummaryPage());
    QCOMPARE(storedDetails().at(3), QVariant(QStringLiteral("Line one")));
    // The tour button gets the focus on the second page, which is why a plain Enter there starts
    // the tour.
    QCOMPARE(QApplication::focusWidget(), m_dialog->tourButton());
}

void FirstRunTest::leavingTheFirstPage_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("closes"); // and marks the setup as dealt with

    QTest::newRow("Skip for now") << QStringLiteral("skip") << true;
    QTest::newRow("close button") << QStringLiteral("close") << true;
    // Escape and a click on the backdrop can happen by accident and would lose what was typed, so
    // on this page they leave the dialog open.
    QTest::newRow("Escape") << QStringLiteral("escape") << false;
    QTest::newRow("click beside the dialog") << QStringLiteral("backdrop") << false;
}

void FirstRunTest::leavingTheFirstPage()
{
    QFETCH(QString, way);
    QFETCH(bool, closes);

    const QVariantList before = storedDetails();
    openDialog();
    // Gives the dialog something to lose: the name must still be there when it stays open, and
    // must not be stored when it closes.
    QTest::keyClicks(m_dialog->nameInput()->lineEdit(), QStringLiteral("Kota House"));
    QSignalSpy tourRequests(m_dialog, &BusinessSetupDialog::tourRequested);
    QSignalSpy finished(m_dialog, &BusinessSetupDialog::finished);
    // The dialog widget covers the whole window and the card sits inside it, so the point (5, 5)
    // of the dialog is the backdrop.
    if (way == QLatin1String("skip"))
        QTest::mouseClick(m_dialog->skipButton(), Qt::LeftButton);
    else if (way == QLatin1String("close"))
        QTest::mouseClick(m_dialog->closeButton(), Qt::LeftButton);
    else if (way == QLatin1String("escape"))
        QTest::keyClick(m_dialog->nameInput()->lineEdit(), Qt::Key_Escape);
    else
        clickBackdropAt(m_dialog, QPoint(5, 5));

    QCOMPARE(m_dialog->isVisible(), !closes);
    QCOMPARE(finished.count(), closes ? 1 : 0);
    // Skipping or closing counts as an answer and sets the mark although nothing was saved; a
    // dialog that stays open sets nothing.
    QCOMPARE(m_persistent->getItem(BusinessSetupDialog::doneKey),
             closes ? std::optional<QString>(QStringLiteral("true")) : std::nullopt);
    QCOMPARE(tourRequests.count(), 0);
    // Leaving the setup must not mark the tour, which has a key of its own.
    QVERIFY(!m_persistent->getItem(QuickTour::doneKey));
    QCOMPARE(storedDetails(), before);
    if (!closes)
        QCOMPARE(m_dialog->nameInput()->text(), QStringLiteral("Kota House"));
}

void FirstRunTest::leavingTheSecondPage_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("tourTakenBefore");
    QTest::addColumn<bool>("tourRequested");

    QTest::newRow("Start Quick Tour") << QStringLiteral("tour") << false << true;
    QTest::newRow("Enter") << QStringLiteral("enter") << false << true;
    // The button still closes the dialog, but a tour that was taken before is not requested a
    // second time.
    QTest::newRow("Start Quick Tour, tour already taken") << QStringLiteral("tour") << true << false;
    QTest::newRow("Skip tour, go to dashboard") << QStringLiteral("noTour") << false << false;
    QTest::newRow("close button") << QStringLiteral("close") << false << false;
    // Saved already: nothing typed can be lost, so Escape declines the tour.
    QTest::newRow("Escape") << QStringLiteral("escape") << false << false;
}

void FirstRunTest::leavingTheSecondPage()
{
    QFETCH(QString, way);
    QFETCH(bool, tourTakenBefore);
    QFETCH(bool, tourRequested);

    // Stored before the dialog is opened, as it would be from an earlier run of the program.
    if (tourTakenBefore)
        m_persistent->setItem(QuickTour::doneKey, QStringLiteral("true"));
    openDialog();
    QTest::keyClicks(m_dialog->nameInput()->lineEdit(), QStringLiteral("Kota House"));
    // A saved name is the way to the second page, and it sets the setup's mark as well.
    QTest::keyClick(m_dialog->nameInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(m_dialog->isOnSummaryPage());
    // Created after the save, so it counts just what the way of leaving sends.
    QSignalSpy tourRequests(m_dialog, &BusinessSetupDialog::tourRequested);
    if (way == QLatin1String("tour"))
        QTest::mouseClick(m_dialog->tourButton(), Qt::LeftButton);
    else if (way == QLatin1String("enter"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else if (way == QLatin1String("noTour"))
        QTest::mouseClick(m_dialog->noTourButton(), Qt::LeftButton);
    else if (way == QLatin1String("escape"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        QTest::mouseClick(m_dialog->closeButton(), Qt::LeftButton);

    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(tourRequests.count(), tourRequested ? 1 : 0);
    // The tour's own mark is left to the tour: leaving it out here offers nothing again, but marks nothing.
    QCOMPARE(m_persistent->getItem(QuickTour::doneKey),
             tourTakenBefore ? std::optional<QString>(QStringLiteral("true")) : std::nullopt);
    // The save set this mark, and each way of leaving has to keep it.
    QCOMPARE(m_persistent->getItem(BusinessSetupDialog::doneKey), std::optional<QString>(QStringLiteral("true")));
}

void FirstRunTest::tourStepsShowTheirScreens_data()
{
    // The words are carried out in order by the test. "dot" takes an index from zero while the
    // counter starts at one, so "dot 6" shows "7 / 10".
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("counter");

    QTest::newRow("start") << QStringList() << QStringLiteral("/") << QStringLiteral("Welcome to Stonewick Manager!")
                           << QStringLiteral("1 / 10");
    QTest::newRow("Next twice") << QStringList{QStringLiteral("next"), QStringLiteral("next")}
                                << QStringLiteral("/products") << QStringLiteral("Products")
                                << QStringLiteral("3 / 10");
    QTest::newRow("Back from products to the dashboard step")
        << QStringList{QStringLiteral("next"), QStringLiteral("next"), QStringLiteral("back")} << QStringLiteral("/")
        << QStringLiteral("Dashboard") << QStringLiteral("2 / 10");
    QTest::newRow("Back on the first step stays")
        << QStringList{QStringLiteral("back")} << QStringLiteral("/") << QStringLiteral("Welcome to Stonewick Manager!")
        << QStringLiteral("1 / 10");
    // Traced by counter: right to 2, Enter to 3, right to 4, left back to 3, which is Products.
    QTest::newRow("arrow keys and Enter")
        << QStringList{QStringLiteral("right"), QStringLiteral("enter"), QStringLiteral("right"),
                       QStringLiteral("left")}
        << QStringLiteral("/products") << QStringLiteral("Products") << QStringLiteral("3 / 10");
    QTest::newRow("a dot jumps ahead") << QStringList{QStringLiteral("dot 6")} << QStringLiteral("/customers")
                                       << QStringLiteral("Customers") << QStringLiteral("7 / 10");
    // From 1 to 9 and then back to 5, so a dot works in both directions without passing through
    // the steps between.
    QTest::newRow("a dot jumps back") << QStringList{QStringLiteral("dot 8"), QStringLiteral("dot 4")}
                                      << QStringLiteral("/stock-in") << QStringLiteral("Stock Management")
                                      << QStringLiteral("5 / 10");
    QTest::newRow("Sales & Billing") << QStringList{QStringLiteral("dot 5")} << QStringLiteral("/sales")
                                     << QStringLiteral("Sales & Billing") << QStringLiteral("6 / 10");
    QTest::newRow("last step") << QStringList{QStringLiteral("dot 9")} << QStringLiteral("/")
                               << QStringLiteral("You're Ready!") << QStringLiteral("10 / 10");
}

void FirstRunTest::tourStepsShowTheirScreens()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QString, counter);

    QPointer<QuickTour> tour = startTour(0);
    // Next holds the focus from the start, so Enter moves the tour forward without a click.
    QCOMPARE(QApplication::focusWidget(), tour->nextButton());
    // The back button is hidden on the first step, so "back" is sent there as the Left key. For a
    // dot, mid(4) cuts off "dot " and leaves the index, whose rectangle gives the point to click.
    for (const QString &action : std::as_const(actions)) {
        if (action == QLatin1String("next"))
            QTest::mouseClick(tour->nextButton(), Qt::LeftButton);
        else if (action == QLatin1String("back") && tour->backButton()->isVisible())
            QTest::mouseClick(tour->backButton(), Qt::LeftButton);
        else if (action == QLatin1String("back"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        else if (action == QLatin1String("right"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        else if (action == QLatin1String("left"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        else if (action == QLatin1String("enter"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (action.startsWith(QLatin1String("dot ")))
            QTest::mouseClick(tour->dots(), Qt::LeftButton, Qt::NoModifier,
                              tour->dotRect(action.mid(4).toInt()).center());
    }

    QVERIFY(tour);
    QCOMPARE(m_root->layout()->currentPath(), path);
    QCOMPARE(tour->titleLabel()->text(), title);
    QCOMPARE(tour->counterLabel()->text(), counter);
    // The counter column also tells which step it is: back is missing on the first, and the last
    // has its own button text.
    QCOMPARE(tour->backButton()->isVisible(), counter != QLatin1String("1 / 10"));
    QCOMPARE(tour->nextButton()->text(),
             counter == QLatin1String("10 / 10") ? QStringLiteral("Done! 🎉") : QStringLiteral("Next"));
    // The screen is behind the tour, which still covers the whole window and keeps the keyboard.
    QCOMPARE(tour->geometry(), m_window->rect());
    // childAt gives the visible widget at that point, so this shows both that the tour lies above
    // the layout and that its card does not reach the corner.
    QVERIFY(m_window->childAt(QPoint(5, 5)) == tour);
    // The screens change behind the tour as it moves, and none of them may take the focus from it.
    QVERIFY(tour->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(!m_persistent->getItem(QuickTour::doneKey));
    // Dimmed in both themes: the corner of the sidebar is darker with the tour than without it.
    const QImage dimmed = m_window->grab().toImage();
    // Hidden and not finished, so the second picture shows the same screen without the dimming.
    tour->hide();
    const QImage plain = m_window->grab().toImage();
    // qGray runs from 0 to 255. The corner has to be more than 40 darker, so a plain value of 240
    // needs a dimmed one below 200, and tiny drawing differences cannot pass.
    QVERIFY(qGray(dimmed.pixel(5, 5)) < qGray(plain.pixel(5, 5)) - 40);
}

void FirstRunTest::finishingTheTour_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("finishes");

    QTest::newRow("Done! on the last step") << 9 << QStringLiteral("next") << true;
    QTest::newRow("Enter on the last step") << 9 << QStringLiteral("enter") << true;
    // Step 2 shows "/products", so the return to the dashboard at the end is a real change of
    // path; the last step is on "/" already.
    QTest::newRow("Skip tour") << 2 << QStringLiteral("skip") << true;
    QTest::newRow("close button") << 2 << QStringLiteral("close") << true;
    QTest::newRow("Escape") << 2 << QStringLiteral("escape") << true;
    QTest::newRow("click on the dimmed screen") << 2 << QStringLiteral("backdrop") << true;
    // The counterpart of the backdrop row: a click inside the card must not fall through and end
    // the tour.
    QTest::newRow("click on the card's text") << 2 << QStringLiteral("card") << false;
}

void FirstRunTest::finishingTheTour()
{
    QFETCH(int, step);
    QFETCH(QString, way);
    QFETCH(bool, finishes);

    QPointer<QuickTour> tour = startTour(step);
    const QString before = m_root->layout()->currentPath();
    // The spy outlives the tour, so its count can still be read after the tour is deleted.
    QSignalSpy finished(tour.data(), &QuickTour::finished);
    if (way == QLatin1String("next"))
        QTest::mouseClick(tour->nextButton(), Qt::LeftButton);
    else if (way == QLatin1String("enter"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else if (way == QLatin1String("skip"))
        QTest::mouseClick(tour->skipButton(), Qt::LeftButton);
    else if (way == QLatin1String("close"))
        QTest::mouseClick(tour->closeButton(), Qt::LeftButton);
    else if (way == QLatin1String("escape"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (way == QLatin1String("backdrop"))
        clickBackdropAt(tour, QPoint(5, 5));
    else
        clickBackdropAt(tour->titleLabel(), QPoint(2, 2));

    if (!finishes) {
        // Waits longer than the fade takes, so a finish begun by mistake would have removed the
        // tour by the time it is checked.
        QTest::qWait(QuickTour::fadeMilliseconds + 100);
        QVERIFY(tour && tour->isVisible());
        QVERIFY(!m_persistent->getItem(QuickTour::doneKey));
        QCOMPARE(m_root->layout()->currentPath(), before);
        return;
    }
    // Marked at once; the screen stays while the tour fades, then the dashboard shows.
    QCOMPARE(m_persistent->getItem(QuickTour::doneKey), std::optional<QString>(QStringLiteral("true")));
    // Checked with no wait in between: the tour is still there and fading, and the path behind it
    // has not changed yet.
    QVERIFY(tour && tour->isFinishing());
    QCOMPARE(m_root->layout()->currentPath(), before);
    // The QPointer becomes null when the tour is deleted; QTRY_VERIFY keeps the event loop running
    // until then, which the fade needs.
    QTRY_VERIFY(!tour);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_root->layout()->currentPath(), QStringLiteral("/"));
    QVERIFY(m_root->layout()->currentView()->isVisible());
}

void FirstRunTest::rootOpensTheSetupAfterTheShopIsShown_data()
{
    QTest::addColumn<QString>("storedFlag"); // a null string: never stored
    QTest::addColumn<bool>("opens");

    QTest::addColumn<QString>("shopName"); // in the data file already; empty: none

    QTest::newRow("never dealt with") << QString() << true << QString();
    QTest::newRow("dealt with") << QStringLiteral("true") << false << QString();
    // Just the text "true" counts as dealt with; any other stored value lets the setup open.
    QTest::newRow("another value") << QStringLiteral("yes") << true << QString();
    // A copied data file, the demo shop or a lost interface store: the shop is there, nothing is asked.
    QTest::newRow("a shop already in the data file") << QString() << false << QStringLiteral("Shree Ambica Marble");
}

void FirstRunTest::rootOpensTheSetupAfterTheShopIsShown()
{
    QFETCH(QString, storedFlag);
    QFETCH(bool, opens);
    QFETCH(QString, shopName);

    // Written before the root starts, so the shop is already there when the root decides.
    if (!shopName.isEmpty()) {
        executeNonQuery(QStringLiteral("UPDATE company_settings SET name = ?, phone = '9825012345' WHERE id = 1"),
                        {shopName});
    }
    // Tests for null and not for empty, because a null string in the row means that the key is
    // absent.
    if (!storedFlag.isNull())
        m_persistent->setItem(BusinessSetupDialog::doneKey, storedFlag);
    // Started before the root, so the time measured includes the whole delay; a slow machine can
    // only make it longer, and the check for the minimum still holds.
    QElapsedTimer clock;
    clock.start();
    startRoot();
    // The setup must not appear during the start itself, but after the shop has been shown.
    QVERIFY(!m_root->businessSetup());
    if (!opens) {
        // An absence can be checked only after the moment has passed, so this waits for the delay
        // plus 400 ms.
        QTest::qWait(ApplicationRoot::businessSetupDelayMilliseconds + 400);
        QVERIFY(!m_root->businessSetup());
        // Searches the window as well, which would find a dialog that the root does not report.
        QVERIFY(m_window->findChildren<BusinessSetupDialog *>().isEmpty());
        // For a shop found in the data file the root sets the mark itself, and it leaves the
        // stored name and phone as they are.
        if (!shopName.isEmpty()) {
            QCOMPARE(m_persistent->getItem(BusinessSetupDialog::doneKey),
                     std::optional<QString>(QStringLiteral("true")));
            QCOMPARE(storedDetails().mid(0, 2), (QVariantList{shopName, QStringLiteral("9825012345")}));
        }
        return;
    }
    QTRY_VERIFY(m_root->businessSetup() && m_root->businessSetup()->isVisible());
    QVERIFY(clock.elapsed() >= ApplicationRoot::businessSetupDelayMilliseconds);
    BusinessSetupDialog *dialog = m_root->businessSetup();
    QCOMPARE(dialog->geometry(), m_window->rect());
    QCOMPARE(QApplication::focusWidget(), dialog->nameInput()->lineEdit());

    // Closing the program on the first page leaves it unmarked, so the next start asks again.
    QTest::keyClicks(dialog->nameInput()->lineEdit(), QStringLiteral("Kota House"));
    // Stands for the end of the program: the root has to take its open dialog along, although the
    // window lives on.
    m_root.reset();
    QVERIFY(m_window->findChildren<BusinessSetupDialog *>().isEmpty());
    // The stored flag is as it was before the start: still absent, or still "yes" in the row with
    // another value.
    QCOMPARE(m_persistent->getItem(BusinessSetupDialog::doneKey),
             storedFlag.isNull() ? std::nullopt : std::optional<QString>(storedFlag));
}

void FirstRunTest::setupSavedLeadsIntoTheTour()
{
    startRoot();
    QTRY_VERIFY(m_root->businessSetup() && m_root->businessSetup()->isVisible());
    // A QPointer, because the dialog is deleted once it has closed, and that is what the test
    // waits for further down.
    QPointer<BusinessSetupDialog> dialog = m_root->businessSetup();
    // A refusal is told where the user sees it, above the dialog.
    QTest::keyClick(dialog->nameInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(m_root->toasts()->visibleMessages().contains(QStringLiteral("Business name is required")));
    // Qt keeps child widgets in stacking order, the topmost last, so a higher index means nearer
    // to the user. Objects that are no widgets and hidden widgets are left out.
    const QWidgetList stacking = [this] {
        QWidgetList children;
        for (QObject *child : m_window->children()) {
            if (auto *widget = qobject_cast<QWidget *>(child); widget && widget->isVisible())
                children.append(widget);
        }
        return children;
    }();
    QVERIFY(stacking.indexOf(m_root->toasts()) > stacking.indexOf(dialog.data()));

    // The refusal left the dialog open on its first page, so the same form can be filled in and
    // sent again.
    QTest::keyClicks(dialog->nameInput()->lineEdit(), QStringLiteral("Kota House"));
    QTest::keyClick(dialog->nameInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(dialog->isOnSummaryPage());
    QTest::mouseClick(dialog->tourButton(), Qt::LeftButton);
    // Closing ends in deletion through the event loop, so the test waits for it before it looks
    // for the tour.
    QTRY_VERIFY(!dialog);
    QVERIFY(m_root->quickTour() && m_root->quickTour()->isVisible());
    // The root has created the tour from the dialog's request, at its first step and over the
    // dashboard.
    QCOMPARE(m_root->quickTour()->currentStep(), 0);
    QCOMPARE(m_root->layout()->currentPath(), QStringLiteral("/"));
    // The root's own settings have the new name without a restart, so screens that read them do
    // not show the state before the setup.
    QCOMPARE(m_root->settings().companySettings().value_or(QVariantMap()).value(QStringLiteral("name")),
             QVariant(QStringLiteral("Kota House")));
}

// The test class is declared in this source and not in a header, so the generated moc code has to
// be included after it.
STONEWICK_GUI_TEST_MAIN(FirstRunTest)
#include "tst_FirstRun.moc"
