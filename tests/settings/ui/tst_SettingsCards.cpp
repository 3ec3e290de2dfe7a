// The settings screen's appearance, company and invoice-display cards through their real widgets:
// what each press stores and applies, what the company form accepts, refuses and keeps when a save
// fails, the logo file rules, and the invoices printing with the stored display choices.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/Localisation.h"
#include "app/SettingsStore.h"
#include "app/ui/ApplicationRoot.h"
#include "app/ui/BusinessSetupDialog.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MainLayout.h"
#include "app/ui/NavigationList.h"
#include "app/ui/NavigationRow.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ViewHeader.h"
#include "data/Database.h"
#include "documents/ui/InvoicePreview.h"
#include "main/TemporaryKeyValueStore.h"
#include "sales/LinePricing.h"
#include "sales/SalesStore.h"
#include "sales/ui/InvoicesView.h"
#include "sales/ui/NewSaleView.h"
#include "settings/ui/AppearanceCard.h"
#include "settings/ui/CompanyCard.h"
#include "settings/ui/InvoiceDisplayCard.h"
#include "settings/ui/InvoiceNumberingCard.h"
#include "settings/ui/SettingsView.h"
#include "settings/ui/ToggleSwitch.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTextDocument>
#include <QToolButton>

namespace {

// The eight columns that companySaveWritesAllEightFields compares between the stored row and the
// settings store's copy. The state and bank columns are left out, because stateAndBankAreSaved
// checks those one by one.
const QStringList companyColumns{
    QStringLiteral("name"),  QStringLiteral("address"),   QStringLiteral("phone"),  QStringLiteral("email"),
    QStringLiteral("gstin"), QStringLiteral("logo_path"), QStringLiteral("upi_id"), QStringLiteral("terms_conditions")};

// The shop's details as stored, column by column.
QVariantMap storedCompany()
{
    // The whole row is handed back, not single values, so a test can take it before a refused save
    // and compare it afterwards in one step. A change in a column the test does not name then
    // fails too.
    return executeQuery(QStringLiteral("SELECT * FROM company_settings WHERE id = 1")).value(0);
}

// A real PNG picture, padded with zero bytes after its end to exactly `size` bytes when asked.
QByteArray pngBytes(qsizetype size = 0)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0x02, 0x84, 0xC7));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The padding is worked out from the encoded length, which is known only after saving.
    // pngBytes(512000) adds 512000 minus that length in zeros, so the result is 512000 bytes
    // exactly. The default size of 0 is below the picture's own length and adds nothing.
    if (size > bytes.size())
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

QByteArray pdfBytes()
{
    // Both the file name and these leading bytes say PDF, so the logo rules have to refuse it
    // whether they judge a file by its name or by its content.
    return QByteArrayLiteral("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
}

// The invoice's words as printed.
QString printedText(const InvoiceDocument &document)
{
    // Reading the HTML into a text document drops the tags and attributes, so a search for a
    // caption such as "Authorised Signatory" matches printed words and not markup.
    QTextDocument text;
    text.setHtml(document.html());
    return text.toPlainText();
}

// Types into a closed searchable select, as a user does: the first key opens its search, the rest
// go on in the search field; Enter takes the first match.
void chooseBySearch(SearchableSelect *select, const QString &search)
{
    select->setFocus(Qt::TabFocusReason);
    // The search field takes keys only once the popup is open, so the text is split: "Guj" goes in
    // as "G" on the select and "uj" in the field. The search text must not be empty, or no key is
    // sent and the popup does not open.
    QTest::keyClicks(select, search.left(1));
    // When this check fails it returns from this helper and not from the calling test. The failure
    // is recorded, but the caller runs on with whatever the select holds at that moment.
    QTRY_VERIFY(select->isPopupVisible());
    QTest::keyClicks(select->searchField(), search.mid(1));
    QTest::keyClick(select->searchField(), Qt::Key_Return);
    QTRY_VERIFY(!select->isPopupVisible());
}

// The chosen button of a group is told by its Primary variant, so the tests check the state itself
// and do not depend on the colours of a theme.
bool isHighlighted(const Button *button)
{
    return button->variant() == Button::Variant::Primary;
}

// The pixel size a label's text is drawn at, once its style has been applied.
int pixelSizeOf(QLabel *label)
{
    // A style sheet's font reaches a widget when it is polished, which can otherwise wait until it
    // is next shown. Without this call, font() could still give the size from before the style was
    // applied.
    label->ensurePolished();
    return label->font().pixelSize();
}

} // namespace

// Runs the settings cards against a scratch database and empty key-value stores. A typical test
// puts its starting values in place, builds a card with makeCard(), presses or types as a user
// would, and then looks in several places: the card, the shared settings store, a second store
// read afresh from the same storage, and the database row. A slot ending in _data fills the table
// of rows for the slot with the same name.
class SettingsCardsTest : public QObject
{
    Q_OBJECT

public:
    explicit SettingsCardsTest(TestEnvironment &environment) : m_environment(environment) {}

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test function, and for a function with
    // a data table around each row. Rows therefore cannot see what an earlier row stored.
    void init();
    void cleanup();

    void themeButtonsSwitchAndHighlight_data();
    void themeButtonsSwitchAndHighlight();
    void fontPresetsSetTheSize_data();
    void fontPresetsSetTheSize();
    void sliderFollowsTheArrowKeys_data();
    void sliderFollowsTheArrowKeys();
    void draggingTheSliderAppliesWhereItIsLetGo();
    void appearanceFollowsChangesMadeElsewhere();
    void appearanceIsReachedByTab();
    void languageSwitchRelabelsTheScreenAndTheSidebar();

    void companyFormShowsTheStoredRecord();
    void companySaveWritesAllEightFields_data();
    void companySaveWritesAllEightFields();
    void companyNameIsRequired_data();
    void companyNameIsRequired();
    void failedCompanySaveSaysSoAndKeepsTheForm();
    void typingSurvivesARereadOfTheSameRecord();
    void logoFileRules_data();
    void logoFileRules();
    void logoIsShownRemovedAndSaved();
    void stateAndBankAreSaved_data();
    void stateAndBankAreSaved();
    void stateIsOfferedFromTheGstin_data();
    void stateIsOfferedFromTheGstin();
    void badIfscIsRefusedAndTheFormKept_data();
    void badIfscIsRefusedAndTheFormKept();

    void invoiceDisplayShowsTheStoredChoices();
    void switchesFlipTheirFlag_data();
    void switchesFlipTheirFlag();
    void templateCardsChooseTheTemplate_data();
    void templateCardsChooseTheTemplate();
    void invoicesPrintWithTheStoredChoices_data();
    void invoicesPrintWithTheStoredChoices();

    void invoicePrefixIsCheckedAndNumbersTheNextInvoice();

private:
    ViewContext context();
    template<typename CardType>
    std::unique_ptr<CardType> makeCard();
    QString writeFile(const QString &name, const QByteArray &bytes) const;

    TestEnvironment &m_environment;
    std::unique_ptr<ScratchDatabase> m_database;
    std::unique_ptr<TemporaryKeyValueStore> m_persistent;
    std::unique_ptr<TemporaryKeyValueStore> m_temporary;
    // Reads and writes through *m_persistent, so it is declared after it: members are destroyed in
    // reverse order, and the settings must go before the storage under them.
    std::unique_ptr<SettingsStore> m_settings;
    // Holds the logo files of one test. The directory is removed with its object, so a "logo.png"
    // written for one row is gone before the next row writes its own.
    std::unique_ptr<QTemporaryDir> m_files;
    // This one object lives through all the tests while the members above are rebuilt, so init()
    // has to clear it. A message left from an earlier test would break the comparisons of whole
    // message lists.
    RecordingNotifier m_notifier;
};

void SettingsCardsTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_persistent = std::make_unique<TemporaryKeyValueStore>();
    m_temporary = std::make_unique<TemporaryKeyValueStore>();
    // The storage must exist before the store that reads it. Since it is empty, a test that stores
    // nothing begins with the defaults: light theme, English, a font size of 16, the classic
    // template and two copies.
    m_settings = std::make_unique<SettingsStore>(*m_persistent);
    m_files = std::make_unique<QTemporaryDir>();
    m_notifier.clear();
}

void SettingsCardsTest::cleanup()
{
    // The settings store goes before the database and before init() replaces m_persistent for the
    // next test. In another order it would be left for a while referring to storage that no longer
    // exists.
    m_settings.reset();
    m_database.reset();
    // The language belongs to the whole process and not to the store. Without this, the Hindi or
    // Gujarati chosen by one test would carry over, and the English labels and messages expected
    // by the later ones would not match.
    Localisation::instance().setLanguage(QStringLiteral("en"));
}

ViewContext SettingsCardsTest::context()
{
    // The context borrows the members and owns none of them, so a card built from it has to be
    // gone before cleanup() runs. The tests ensure this by keeping the card in a local variable.
    ViewContext context{m_notifier, *m_persistent, *m_temporary};
    context.settings = m_settings.get();
    return context;
}

// Works for a card type that can be built from a ViewContext and has applyTheme() and reload().
// The caller owns the card. Values the card should start from must be stored before this call,
// since the form is filled here.
template<typename CardType>
std::unique_ptr<CardType> SettingsCardsTest::makeCard()
{
    auto card = std::make_unique<CardType>(context());
    // As the settings screen does when it shows its cards.
    card->applyTheme(ThemeManager::instance().theme());
    card->resize(1000, 800);
    card->show();
    // Keyboard focus is given only to widgets in the active window. The checks on
    // QApplication::focusWidget() and the Tab order would fail without this.
    QApplication::setActiveWindow(card.get());
    // Fills the card from what is stored now. Tests that write to company_settings with plain SQL
    // do so before makeCard(), as the card is not told of such a write.
    card->reload();
    return card;
}

QString SettingsCardsTest::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = QDir(m_files->path()).filePath(name);
    QFile file(path);
    // A file that cannot be opened and one written short both give an empty path, which the caller
    // can check. The file is closed when this function returns, so its bytes are on disk before a
    // card reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// ---- Appearance -------------------------------------------------------------------------------

void SettingsCardsTest::themeButtonsSwitchAndHighlight_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("pressed");

    QTest::newRow("light to dark") << "light"
                                   << "dark";
    QTest::newRow("dark to light") << "dark"
                                   << "light";
    // Pressing the theme that is already on must leave it on: the buttons choose one of two and do
    // not toggle.
    QTest::newRow("the current one again") << "dark"
                                           << "dark";
}

void SettingsCardsTest::themeButtonsSwitchAndHighlight()
{
    QFETCH(QString, start);
    QFETCH(QString, pressed);
    m_settings->setTheme(start);
    auto card = makeCard<AppearanceCard>();
    QVERIFY(isHighlighted(card->themeButton(start)));

    QTest::mouseClick(card->themeButton(pressed), Qt::LeftButton);
    QCOMPARE(m_settings->theme(), pressed);
    // The stored text is checked as raw JSON, with no space after the colon: pressing "dark" must
    // leave "theme":"dark" in it. This catches a store that changes its value in memory but does
    // not write it.
    QVERIFY(
        m_persistent->getItem(SettingsStore::storageKey)->contains(QStringLiteral("\"theme\":\"%1\"").arg(pressed)));
    // Compares both buttons with what they should be, so the old one losing its highlight is
    // checked as well as the new one gaining it.
    for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")})
        QCOMPARE(isHighlighted(card->themeButton(theme)), theme == pressed);
}

void SettingsCardsTest::fontPresetsSetTheSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    // The size of the second preview line, which is two pixels under the chosen size: 13 gives 11
    // and 22 gives 20.
    QTest::addColumn<int>("smaller");

    QTest::newRow("Small") << "Small" << 13 << 11;
    QTest::newRow("Default") << "Default" << 16 << 14;
    QTest::newRow("Large") << "Large" << 19 << 17;
    QTest::newRow("Extra Large") << "Extra Large" << 22 << 20;
}

void SettingsCardsTest::fontPresetsSetTheSize()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(int, smaller);
    // Starts from a size other than the one about to be pressed: 20 for the preset of 16, and 16
    // for the rest. If the size were already set, the test would pass even when the button did
    // nothing.
    m_settings->setFontSize(size == 16 ? 20 : 16);
    auto card = makeCard<AppearanceCard>();
    Button *preset = card->presetButton(size);
    QCOMPARE(preset->text(), name);

    QTest::mouseClick(preset, Qt::LeftButton);
    QCOMPARE(m_settings->fontSize(), size);
    QCOMPARE(card->slider()->value(), size);
    QCOMPARE(card->currentSizeLabel()->text(), QStringLiteral("%1px").arg(size));
    QCOMPARE(pixelSizeOf(card->previewLine()), size);
    QCOMPARE(pixelSizeOf(card->smallerPreviewLine()), smaller);
    // Goes through the card's own list of presets, so one added there is checked here too. With 19
    // pressed, the button for 19 must be highlighted and the others not.
    for (const AppearanceCard::Preset &other : AppearanceCard::presets())
        QCOMPARE(isHighlighted(card->presetButton(other.size)), other.size == size);
}

void SettingsCardsTest::sliderFollowsTheArrowKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("smaller");

    QTest::newRow("down to the smallest") << 13 << int(Qt::Key_Left) << 12 << 10;
    // The slider runs from 12 to 24. At either end the key must leave the value where it is, so 12
    // stays 12 and 24 stays 24, without wrapping round or storing a size outside the range.
    QTest::newRow("not under the smallest") << 12 << int(Qt::Key_Left) << 12 << 10;
    QTest::newRow("up to the largest") << 23 << int(Qt::Key_Right) << 24 << 22;
    QTest::newRow("not over the largest") << 24 << int(Qt::Key_Up) << 24 << 22;
    QTest::newRow("one step up") << 16 << int(Qt::Key_Up) << 17 << 15;
}

void SettingsCardsTest::sliderFollowsTheArrowKeys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, size);
    QFETCH(int, smaller);
    // Set before the card is built, so the slider takes its starting place from the store, and the
    // key press then moves it from there.
    m_settings->setFontSize(start);
    auto card = makeCard<AppearanceCard>();
    card->slider()->setFocus(Qt::TabFocusReason);

    QTest::keyClick(card->slider(), Qt::Key(key));
    QCOMPARE(m_settings->fontSize(), size);
    QCOMPARE(card->slider()->value(), size);
    QCOMPARE(card->currentSizeLabel()->text(), QStringLiteral("%1px").arg(size));
    QCOMPARE(pixelSizeOf(card->previewLine()), size);
    QCOMPARE(pixelSizeOf(card->smallerPreviewLine()), smaller);
    // No preset matches 12, 17 or 24: none is highlighted then.
    for (const AppearanceCard::Preset &preset : AppearanceCard::presets())
        QCOMPARE(isHighlighted(card->presetButton(preset.size)), preset.size == size);
}

void SettingsCardsTest::draggingTheSliderAppliesWhereItIsLetGo()
{
    auto card = makeCard<AppearanceCard>();
    // Made after the card has loaded, so it counts only the changes that come from the drag. No
    // size was stored, which is why the store still says 16 further down.
    QSignalSpy applied(m_settings.get(), &SettingsStore::fontSizeChanged);
    QSlider *slider = card->slider();
    // Pressing the knob down and moving its position plays a mouse drag without depending on where
    // the knob is drawn in pixels.
    slider->setSliderDown(true);
    for (int position = 17; position <= 21; ++position)
        slider->setSliderPosition(position);
    // While the knob moves, the figures and the preview follow; the window is restyled only once.
    QCOMPARE(card->currentSizeLabel()->text(), QStringLiteral("21px"));
    QCOMPARE(pixelSizeOf(card->previewLine()), 21);
    QCOMPARE(pixelSizeOf(card->smallerPreviewLine()), 19);
    // Five positions, 17 to 21, have gone by, yet the store still holds 16 and has sent no signal.
    // What the card shows meanwhile is its own preview.
    QCOMPARE(m_settings->fontSize(), 16);
    QCOMPARE(applied.count(), 0);
    // Letting go hands the last position to the store: one change from 16 straight to 21, and so
    // one signal for the five moves.
    slider->setSliderDown(false);
    QCOMPARE(m_settings->fontSize(), 21);
    QCOMPARE(applied.count(), 1);
    QCOMPARE(card->currentSizeLabel()->text(), QStringLiteral("21px"));
}

void SettingsCardsTest::appearanceFollowsChangesMadeElsewhere()
{
    auto card = makeCard<AppearanceCard>();
    QVERIFY(isHighlighted(card->themeButton(QStringLiteral("light"))));
    QVERIFY(isHighlighted(card->languageButton(QStringLiteral("en"))));

    // Another window part (or the start-up) changes the store: the card shows it at once.
    m_settings->setTheme(QStringLiteral("dark"));
    m_settings->setLanguage(QStringLiteral("hi"));
    // 30 is beyond the largest size, so the slider, the figure and the preview line are all
    // expected to stop at 24.
    m_settings->setFontSize(30);
    QVERIFY(isHighlighted(card->themeButton(QStringLiteral("dark"))));
    QVERIFY(!isHighlighted(card->themeButton(QStringLiteral("light"))));
    QVERIFY(isHighlighted(card->languageButton(QStringLiteral("hi"))));
    QVERIFY(!isHighlighted(card->languageButton(QStringLiteral("en"))));
    QCOMPARE(card->slider()->value(), 24);
    QCOMPARE(card->currentSizeLabel()->text(), QStringLiteral("24px"));
    QCOMPARE(pixelSizeOf(card->previewLine()), 24);
}

void SettingsCardsTest::appearanceIsReachedByTab()
{
    auto card = makeCard<AppearanceCard>();
    // The expected Tab order, which has to be changed together with the card's layout. It runs
    // theme, language, slider, presets, and it names each widget so a failure shows which stop is
    // wrong.
    const QList<QWidget *> order{card->themeButton(QStringLiteral("light")),
                                 card->themeButton(QStringLiteral("dark")),
                                 card->languageButton(QStringLiteral("en")),
                                 card->languageButton(QStringLiteral("gu")),
                                 card->languageButton(QStringLiteral("hi")),
                                 card->slider(),
                                 card->presetButton(13),
                                 card->presetButton(16),
                                 card->presetButton(19),
                                 card->presetButton(22)};
    order.first()->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 1; i < order.size(); ++i) {
        // Tab is sent to whatever holds the focus at that moment, as the keyboard would do. A
        // skipped or extra stop therefore fails at the first place where the order differs.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order.at(i));
    }
    // Space on a focused button presses it.
    card->themeButton(QStringLiteral("dark"))->setFocus(Qt::TabFocusReason);
    // The theme is still light here, since moving through the buttons with Tab must not press
    // them. The change to dark can only come from Space.
    QTest::keyClick(card->themeButton(QStringLiteral("dark")), Qt::Key_Space);
    QCOMPARE(m_settings->theme(), QStringLiteral("dark"));
}

void SettingsCardsTest::languageSwitchRelabelsTheScreenAndTheSidebar()
{
    // The real window: its one settings store applies the language everywhere.
    m_persistent->setItem(BusinessSetupDialog::doneKey, QStringLiteral("true"));
    QWidget window;
    window.resize(1400, 900);
    // The window builds its own settings store, read through root.settings(), and m_settings plays
    // no part here. Both use m_persistent. The root is declared after the window it is given, so
    // it is destroyed first.
    ApplicationRoot root(&window, *m_persistent, *m_temporary);
    root.start();
    window.show();
    QApplication::setActiveWindow(&window);
    // Showing and activating a window is not immediate on every platform, so the test waits before
    // it looks for widgets and clicks them.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    root.layout()->navigate(QStringLiteral("/settings"));
    auto *view = root.layout()->currentView()->findChild<SettingsView *>();
    QVERIFY(view);
    auto *header = view->findChild<ViewHeader *>();
    auto *card = view->findChild<AppearanceCard *>();
    QVERIFY(header && card);
    QCOMPARE(header->title(), QStringLiteral("Settings"));

    NavigationRow *settingsRow = nullptr;
    // The row is found by its path and not by its words, because the words are what the test is
    // about to change.
    for (NavigationRow *row : root.layout()->navigation()->rows()) {
        if (row->item().path == QStringLiteral("/settings"))
            settingsRow = row;
    }
    QVERIFY(settingsRow);
    // Reads the labels afresh at each call, so the same lambda serves before and after the switch.
    // A row may hold more than one label, which is why the checks look for the word among them.
    const auto rowTexts = [settingsRow] {
        QStringList texts;
        for (const QLabel *label : settingsRow->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    };
    QVERIFY(rowTexts().contains(QStringLiteral("Settings")));

    // The header, the card and the sidebar row found before this click are used again after it.
    // The screen must therefore relabel its widgets in place: if it built new ones, these pointers
    // would no longer be good.
    QTest::mouseClick(card->languageButton(QStringLiteral("gu")), Qt::LeftButton);
    QCOMPARE(root.settings().language(), QStringLiteral("gu"));
    QCOMPARE(header->title(), QStringLiteral("સેટિંગ્સ"));
    QCOMPARE(card->title(), QStringLiteral("દેખાવ"));
    QVERIFY2(rowTexts().contains(QStringLiteral("સેટિંગ્સ")), qPrintable(rowTexts().join(QLatin1Char('|'))));
    QVERIFY(isHighlighted(card->languageButton(QStringLiteral("gu"))));
    QVERIFY(!isHighlighted(card->languageButton(QStringLiteral("en"))));
    // Kept for the next start.
    QCOMPARE(SettingsStore(*m_persistent).language(), QStringLiteral("gu"));
}

// ---- Company information ------------------------------------------------------------------------

void SettingsCardsTest::companyFormShowsTheStoredRecord()
{
    // The GSTIN is set to NULL to check that it shows as an empty field. The address holds a real
    // line break, which has to come through the multi-line field unchanged.
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Shree Marble', phone = '+91 99887 76655', "
                                   "address = 'Kota Road\nRamganj Mandi', upi_id = 'shree@upi', gstin = NULL"));
    auto card = makeCard<CompanyCard>();
    QCOMPARE(card->nameInput()->text(), QStringLiteral("Shree Marble"));
    QCOMPARE(card->phoneInput()->text(), QStringLiteral("+91 99887 76655"));
    QCOMPARE(card->addressInput()->text(), QStringLiteral("Kota Road\nRamganj Mandi"));
    QCOMPARE(card->upiInput()->text(), QStringLiteral("shree@upi"));
    QCOMPARE(card->gstinInput()->text(), QString());
    // A record without a logo shows the upload button. logoIsShownRemovedAndSaved checks how it
    // gives way to the picture.
    QVERIFY(card->uploadButton()->isVisible());
    QVERIFY(card->logoPath().isEmpty());

    // Saved from elsewhere (the first-run setup): the form follows.
    m_settings->updateCompanySettings({{QStringLiteral("name"), QStringLiteral("Shree Granite")}});
    QCOMPARE(card->nameInput()->text(), QStringLiteral("Shree Granite"));
    // The update named only the company name, so the stored phone number has to stay and the form
    // has to show it still.
    QCOMPARE(card->phoneInput()->text(), QStringLiteral("+91 99887 76655"));
}

void SettingsCardsTest::companySaveWritesAllEightFields_data()
{
    // The two lists are in different orders. The typed one follows the fields below and the stored
    // one follows textColumns, so the address is sixth in the first and second in the other.
    QTest::addColumn<QStringList>("typed");  // name, phone, email, GSTIN, UPI ID, address, terms
    QTest::addColumn<QStringList>("stored"); // in the order of companyColumns, logo aside

    // The name is typed with spaces round it, and "  Shree Marble " has to be stored as "Shree
    // Marble".
    QTest::newRow("every field") << QStringList{"  Shree Marble ",   "+91 98765 43210", "sales@shree.in",
                                                "24ABCDE1234F1Z6",   "shree@okaxis",    "Kota Road",
                                                "1. Goods once sold"}
                                 << QStringList{"Shree Marble",      "Kota Road",       "+91 98765 43210",
                                                "sales@shree.in",    "24ABCDE1234F1Z6", "shree@okaxis",
                                                "1. Goods once sold"};
    QTest::newRow("optional fields emptied")
        << QStringList{"Shree Marble", "", "", "", "", "", ""} << QStringList{"Shree Marble", "", "", "", "", "", ""};
}

void SettingsCardsTest::companySaveWritesAllEightFields()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, stored);
    // Every column starts filled, so an emptied field has to reach the database as empty.
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Old', address = 'Old road', phone = '1', "
                                   "email = 'old@x', gstin = 'OLD', logo_path = 'data:image/png;base64,AAAA', "
                                   "upi_id = 'old@upi', terms_conditions = 'Old terms'"));
    auto card = makeCard<CompanyCard>();
    QCOMPARE(card->nameInput()->text(), QStringLiteral("Old"));
    // Must stay in the order of the typed list, since the loop pairs them by position. The line
    // edits are taken out of their inputs because the key presses have to reach the widget that
    // edits the text.
    const QList<QWidget *> fields{card->nameInput()->lineEdit(),
                                  card->phoneInput()->lineEdit(),
                                  card->emailInput()->lineEdit(),
                                  card->gstinInput()->lineEdit(),
                                  card->upiInput()->lineEdit(),
                                  card->addressInput(),
                                  card->termsInput()};
    for (int i = 0; i < fields.size(); ++i) {
        QWidget *field = fields.at(i);
        field->setFocus(Qt::TabFocusReason);
        // Ctrl+A and Delete empty a single-line and a multi-line field alike. In the second row
        // nothing is typed after that, so the field is left empty and has to be saved that way.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed.at(i));
    }
    const QString logo = writeFile(QStringLiteral("logo.png"), pngBytes());
    card->takeLogoFile(logo);
    // Taking a logo reports a success of its own. It is cleared so the list compared below holds
    // just the message of the save.
    m_notifier.clear();

    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    QCOMPARE(m_notifier.errors(), QStringList());
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Company settings updated")});
    const QVariantMap row = storedCompany();
    const QStringList textColumns{
        QStringLiteral("name"),  QStringLiteral("address"), QStringLiteral("phone"),           QStringLiteral("email"),
        QStringLiteral("gstin"), QStringLiteral("upi_id"),  QStringLiteral("terms_conditions")};
    for (int i = 0; i < textColumns.size(); ++i) {
        const QVariant value = row.value(textColumns.at(i));
        // toString() gives an empty text for NULL as well as for an empty string, so the
        // difference has to be checked first: an emptied field is stored as "" and not as NULL.
        QVERIFY2(!value.isNull(), qPrintable(textColumns.at(i)));
        QCOMPARE(value.toString(), stored.at(i));
    }
    QVERIFY(row.value(QStringLiteral("logo_path")).toString().startsWith(QStringLiteral("data:image/png;base64,")));
    // What is stored must be the very text the form holds, so the picture is neither cut short nor
    // encoded a second time on its way to the database.
    QCOMPARE(row.value(QStringLiteral("logo_path")).toString(), card->logoPath());
    // The window's copy, which the documents print from, holds the same.
    for (const QString &column : companyColumns)
        QCOMPARE(m_settings->companySettings()->value(column).toString(), row.value(column).toString());
}

void SettingsCardsTest::companyNameIsRequired_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << "";
    // The name is trimmed before it is checked, so three spaces count as no name.
    QTest::newRow("spaces only") << "   ";
}

void SettingsCardsTest::companyNameIsRequired()
{
    QFETCH(QString, name);
    auto card = makeCard<CompanyCard>();
    const QVariantMap before = storedCompany();
    card->nameInput()->setText(name);
    // A changed phone number makes a partial save visible: if the form wrote its other fields
    // despite the missing name, the row would differ from the one taken before.
    card->phoneInput()->setText(QStringLiteral("+91 90000 00000"));

    // Enter in a field submits, as the button does.
    card->phoneInput()->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card->phoneInput()->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Company name is required")});
    QCOMPARE(m_notifier.successes(), QStringList());
    QCOMPARE(storedCompany(), before);
    QCOMPARE(card->nameInput()->error(), QStringLiteral("Company name is required"));
    // Enter was pressed in the phone field, yet the focus has to end in the name field, where the
    // user must type next.
    QCOMPARE(QApplication::focusWidget(), card->nameInput()->lineEdit());
    QCOMPARE(card->phoneInput()->text(), QStringLiteral("+91 90000 00000"));

    // Typing a name clears the mark, and the form then saves.
    QTest::keyClicks(card->nameInput()->lineEdit(), QStringLiteral("Shree Marble"));
    QVERIFY(!card->nameInput()->hasError());
    QTest::keyClick(card->nameInput()->lineEdit(), Qt::Key_Return);
    // In the "spaces only" row the field held three spaces before the name was typed. The stored
    // name must not begin with them.
    QCOMPARE(storedCompany().value(QStringLiteral("name")).toString(), QStringLiteral("Shree Marble"));
    QCOMPARE(storedCompany().value(QStringLiteral("phone")).toString(), QStringLiteral("+91 90000 00000"));
}

void SettingsCardsTest::failedCompanySaveSaysSoAndKeepsTheForm()
{
    auto card = makeCard<CompanyCard>();
    const QVariantMap before = storedCompany();
    // The trigger lets the form pass its own checks and then makes the database refuse the write.
    // A TEMP trigger belongs to the connection that created it, so the script has to run on the
    // one that the save uses, and nothing stays behind in the file.
    ScratchDatabase::runScript(
        QStringLiteral("CREATE TEMP TRIGGER refuse_company_update BEFORE UPDATE ON company_settings "
                       "BEGIN SELECT RAISE(ABORT, 'company details are read-only'); END;"));
    card->nameInput()->setText(QStringLiteral("Shree Marble"));
    card->emailInput()->setText(QStringLiteral("sales@shree.in"));
    card->termsInput()->setText(QStringLiteral("1. No returns"));
    card->takeLogoFile(writeFile(QStringLiteral("logo.png"), pngBytes()));
    const QString logo = card->logoPath();
    QVERIFY(!logo.isEmpty());
    // Removes the message about the uploaded logo, so that the lists below show only what the
    // failed save said.
    m_notifier.clear();

    // save() is called directly because its result matters here too: false has to go together with
    // an error message and an unchanged row.
    QVERIFY(!card->save());
    QCOMPARE(m_notifier.successes(), QStringList());
    QCOMPARE(m_notifier.errors(),
             QStringList{QStringLiteral("Could not save the company details. Your changes are still in the form; "
                                        "please try again.")});
    QCOMPARE(storedCompany(), before);
    QCOMPARE(card->nameInput()->text(), QStringLiteral("Shree Marble"));
    QCOMPARE(card->emailInput()->text(), QStringLiteral("sales@shree.in"));
    QCOMPARE(card->termsInput()->text(), QStringLiteral("1. No returns"));
    // The logo counts as typed input as well. Losing it would make the user choose the file again
    // after a failure that had nothing to do with it.
    QCOMPARE(card->logoPath(), logo);
    // Showing the screen again rereads the unchanged record and keeps what was typed.
    card->reload();
    QCOMPARE(card->nameInput()->text(), QStringLiteral("Shree Marble"));

    // Once the database takes writes again, the same form saves.
    ScratchDatabase::runScript(QStringLiteral("DROP TRIGGER refuse_company_update"));
    m_notifier.clear();
    // Nothing is typed again before this call, so the values checked below can only come from the
    // form that the failure left in place.
    QVERIFY(card->save());
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Company settings updated")});
    QCOMPARE(storedCompany().value(QStringLiteral("email")).toString(), QStringLiteral("sales@shree.in"));
    QCOMPARE(storedCompany().value(QStringLiteral("logo_path")).toString(), logo);
}

void SettingsCardsTest::typingSurvivesARereadOfTheSameRecord()
{
    auto card = makeCard<CompanyCard>();
    card->phoneInput()->setText(QStringLiteral("+91 91234 56789"));
    // Two rereads in a row, so that the first must not leave the form in a state where the second
    // overwrites it. A record that has changed does replace the text, as
    // companyFormShowsTheStoredRecord checks.
    card->reload();
    card->reload();
    QCOMPARE(card->phoneInput()->text(), QStringLiteral("+91 91234 56789"));
}

void SettingsCardsTest::logoFileRules_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // empty when accepted
    QTest::addColumn<QString>("mediaType");

    QTest::newRow("small PNG") << "logo.png" << pngBytes() << ""
                               << "image/png";
    // The limit is 500 x 1024 = 512000 bytes and belongs to the accepted side. The next row is one
    // byte larger and is refused.
    QTest::newRow("exactly 512000 bytes") << "logo.png" << pngBytes(512000) << ""
                                          << "image/png";
    QTest::newRow("512001 bytes") << "logo.png" << pngBytes(512001) << "Image size should be less than 500KB"
                                  << "";
    QTest::newRow("a PDF") << "logo.pdf" << pdfBytes() << "Please select an image file"
                           << "";
    // This file breaks both rules, being no image and larger than 512000 bytes. The type has to be
    // checked first, because telling the user to find a smaller PDF would not help.
    QTest::newRow("a large PDF") << "brochure.pdf" << pdfBytes() + QByteArray(600000, ' ')
                                 << "Please select an image file"
                                 << "";
    QTest::newRow("a text file") << "logo.txt" << QByteArray("Shree Marble") << "Please select an image file"
                                 << "";
}

void SettingsCardsTest::logoFileRules()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QString, mediaType);
    auto card = makeCard<CompanyCard>();
    const QVariantMap before = storedCompany();
    const QString path = writeFile(fileName, bytes);
    QVERIFY(!path.isEmpty());
    // Makes sure the file on disk has the intended size. Without it, a short write could turn the
    // 512001-byte row into a test of something else.
    QCOMPARE(QFileInfo(path).size(), bytes.size());
    // The upload box asks for the file as the user would pick it.
    card->setFileChooser([path](QWidget *) { return path; });

    // The chooser set above stands in for the file dialog, which would wait for a user. It answers
    // at once, so the messages are there when the click returns.
    QTest::mouseClick(card->uploadButton(), Qt::LeftButton);
    if (error.isEmpty()) {
        QCOMPARE(m_notifier.errors(), QStringList());
        QCOMPARE(m_notifier.successes(),
                 QStringList{QStringLiteral("Logo uploaded! Click 'Save Company Info' to save.")});
        const QString prefix = QStringLiteral("data:%1;base64,").arg(mediaType);
        QVERIFY(card->logoPath().startsWith(prefix));
        // What follows "data:image/png;base64," must decode to the bytes of the file, the zero
        // padding included. The picture is stored as it was chosen and not drawn and saved again.
        QCOMPARE(QByteArray::fromBase64(card->logoPath().mid(prefix.size()).toLatin1()), bytes);
    } else {
        QCOMPARE(m_notifier.errors(), QStringList{error});
        QCOMPARE(m_notifier.successes(), QStringList());
        QVERIFY(card->logoPath().isEmpty());
    }
    // Nothing is stored until the form is saved.
    QCOMPARE(storedCompany(), before);
}

void SettingsCardsTest::logoIsShownRemovedAndSaved()
{
    auto card = makeCard<CompanyCard>();
    // A cancelled file chooser changes nothing.
    card->setFileChooser([](QWidget *) { return QString(); });
    QTest::mouseClick(card->uploadButton(), Qt::LeftButton);
    QVERIFY(card->logoPath().isEmpty());
    // An empty path means that the user changed their mind, which is neither an error nor a
    // success, so no message of either kind may appear.
    QCOMPARE(m_notifier.all(), QStringList());

    card->takeLogoFile(writeFile(QStringLiteral("logo.png"), pngBytes()));
    // The upload button and the picture with its remove button take turns: one side is hidden
    // while the other is shown.
    QVERIFY(!card->uploadButton()->isVisible());
    QVERIFY(card->logoImage()->isVisible());
    QVERIFY(!card->logoImage()->pixmap().isNull());
    QVERIFY(card->removeLogoButton()->isVisible());
    // Works without typing a name only because the scratch record already has one. With a blank
    // name the form would refuse to save.
    QVERIFY(card->save());
    QVERIFY(storedCompany().value(QStringLiteral("logo_path")).toString().startsWith(QStringLiteral("data:image/png")));

    // The remove button, from the keyboard, empties it; the save stores the emptiness.
    card->removeLogoButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card->removeLogoButton(), Qt::Key_Space);
    QVERIFY(card->logoPath().isEmpty());
    QVERIFY(card->uploadButton()->isVisible());
    QVERIFY(!card->logoImage()->isVisible());
    QVERIFY(card->save());
    // Compared as text, so an empty string and NULL are both accepted for a removed logo.
    QCOMPARE(storedCompany().value(QStringLiteral("logo_path")).toString(), QString());
}

void SettingsCardsTest::stateAndBankAreSaved_data()
{
    QTest::addColumn<QString>("stateSearch"); // typed into the state select; empty clears it
    QTest::addColumn<QString>("ifsc");
    // A QVariant column, so that a row can expect NULL: an unset state is stored as no value,
    // while an unset IFSC is expected to read as empty text.
    QTest::addColumn<QVariant>("storedState");
    QTest::addColumn<QString>("storedIfsc");

    // The IFSC is trimmed and put in capitals before it is checked, so " sbin0001234 " is accepted
    // and stored as "SBIN0001234".
    QTest::newRow("Gujarat, IFSC upper-cased") << "Guj"
                                               << " sbin0001234 " << QVariant(QStringLiteral("24")) << "SBIN0001234";
    // The search looks at the whole label, code included, so "(27" finds the state shown as
    // "Maharashtra (27)". The IFSC of this row shows that its last six characters may be letters
    // as well as digits.
    QTest::newRow("found by its code") << "(27"
                                       << "HDFC0ABC123" << QVariant(QStringLiteral("27")) << "HDFC0ABC123";
    QTest::newRow("no state, no IFSC") << ""
                                       << "" << QVariant() << "";
}

void SettingsCardsTest::stateAndBankAreSaved()
{
    QFETCH(QString, stateSearch);
    QFETCH(QString, ifsc);
    QFETCH(QVariant, storedState);
    QFETCH(QString, storedIfsc);
    // The state and the IFSC begin with other valid values, so the row without either has to clear
    // them in the database and cannot pass just because they were empty from the start.
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Shree Marble', state_code = '08', "
                                   "bank_name = 'Old Bank', bank_ifsc = 'OLDB0000001'"));
    auto card = makeCard<CompanyCard>();
    SearchableSelect *state = card->stateSelect();
    // The label is made from the stored code: "08" shows as "Rajasthan (08)". The code is text, so
    // its leading zero has to be kept.
    QCOMPARE(state->currentLabel(), QStringLiteral("Rajasthan (08)"));
    QCOMPARE(card->bankNameInput()->text(), QStringLiteral("Old Bank"));
    QCOMPARE(card->ifscInput()->text(), QStringLiteral("OLDB0000001"));

    if (stateSearch.isEmpty()) {
        QTest::mouseClick(state->clearButton(), Qt::LeftButton);
        QCOMPARE(state->placeholderText(), QStringLiteral("— Select state —"));
    } else {
        chooseBySearch(state, stateSearch);
    }
    // The bank name has spaces round it and has to be stored without them. The branch comes last,
    // so its field has the focus when Enter is pressed below.
    const QList<QPair<LabelledInput *, QString>> typing{
        {card->bankNameInput(), QStringLiteral(" State Bank of India ")},
        {card->accountNumberInput(), QStringLiteral("30123456789")},
        {card->ifscInput(), ifsc},
        {card->branchInput(), QStringLiteral("Morbi")}};
    for (const auto &[input, text] : typing) {
        input->lineEdit()->setFocus(Qt::TabFocusReason);
        input->lineEdit()->selectAll();
        QTest::keyClick(input->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(input->lineEdit(), text);
    }
    // Enter in a bank field saves, as in the other fields.
    QTest::keyClick(card->branchInput()->lineEdit(), Qt::Key_Return);

    QCOMPARE(m_notifier.errors(), QStringList());
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Company settings updated")});
    const QVariantMap row = storedCompany();
    // Compared as a variant and not as text, because text would hide the difference between NULL
    // and an empty string in the row without a state.
    QCOMPARE(row.value(QStringLiteral("state_code")), storedState);
    QCOMPARE(row.value(QStringLiteral("bank_name")).toString(), QStringLiteral("State Bank of India"));
    QCOMPARE(row.value(QStringLiteral("bank_account_number")).toString(), QStringLiteral("30123456789"));
    QCOMPARE(row.value(QStringLiteral("bank_ifsc")).toString(), storedIfsc);
    QCOMPARE(row.value(QStringLiteral("bank_branch")).toString(), QStringLiteral("Morbi"));
    QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("Shree Marble"));
    // The window's copy, which the bills print from, holds the same; the form shows what was stored.
    QCOMPARE(m_settings->companySettings()->value(QStringLiteral("state_code")).toString(), storedState.toString());
    QCOMPARE(m_settings->companySettings()->value(QStringLiteral("bank_ifsc")).toString(), storedIfsc);
    QCOMPARE(card->chosenStateCode(), storedState.toString());
    // After the save the field shows the code as stored, in capitals and without spaces, and no
    // longer as it was typed.
    QCOMPARE(card->ifscInput()->text(), storedIfsc);
}

void SettingsCardsTest::stateIsOfferedFromTheGstin_data()
{
    QTest::addColumn<QVariant>("storedState");
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("shown"); // the select's text; empty for none
    QTest::addColumn<bool>("saved");    // false: a stored GSTIN that is none has to be mended first

    // A GSTIN begins with the two-digit code of its state, so "24ABCDE1234F1Z6" offers "Gujarat
    // (24)" when no state is stored.
    QTest::newRow("none chosen, GSTIN of Gujarat") << QVariant() << "24ABCDE1234F1Z6"
                                                   << "Gujarat (24)" << true;
    QTest::newRow("none chosen, GSTIN with spaces") << QVariant() << " 27ABCDE1234F1Z0"
                                                    << "Maharashtra (27)" << true;
    // The stored 08 and the 24 in the GSTIN disagree here. The offer fills only an empty choice
    // and must not replace one already made.
    QTest::newRow("a chosen state wins") << QVariant(QStringLiteral("08")) << "24ABCDE1234F1Z6"
                                         << "Rajasthan (08)" << true;
    QTest::newRow("no GSTIN") << QVariant() << ""
                              << "" << true;
    // No state has the code 99, so nothing is offered. The save is refused as well, because the
    // GSTIN itself is not valid.
    QTest::newRow("GSTIN of no state") << QVariant() << "99ABCDE1234F1ZP"
                                       << "" << false;
    QTest::newRow("GSTIN without digits first") << QVariant() << "ABCDE1234F"
                                                << "" << false;
}

void SettingsCardsTest::stateIsOfferedFromTheGstin()
{
    QFETCH(QVariant, storedState);
    QFETCH(QString, gstin);
    QFETCH(QString, shown);
    QFETCH(bool, saved);
    // The values are bound and not written into the SQL, so an empty QVariant arrives as NULL and
    // the GSTIN keeps its leading space.
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Shree Marble', gstin = ?, state_code = ?"),
                    {gstin, storedState});
    auto card = makeCard<CompanyCard>();
    // The select gives 0 when nothing is chosen, so this checks that a state is offered exactly
    // when the row expects one.
    QCOMPARE(card->stateSelect()->value() != 0, !shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(card->stateSelect()->currentLabel(), shown);
    // Only shown: nothing is stored until the form is saved.
    QCOMPARE(storedCompany().value(QStringLiteral("state_code")), storedState);
    // A stored value that is no GSTIN loads and shows as it was, and says why only when saved.
    QCOMPARE(card->gstinInput()->text(), gstin);
    QVERIFY(card->gstinInput()->problem().isEmpty());

    QCOMPARE(card->save(), saved);
    const QVariant state = storedCompany().value(QStringLiteral("state_code"));
    if (!saved) {
        // The refused save has to mark the GSTIN field. The checks after it make sure that both
        // the GSTIN and the state in the database are as they were.
        QVERIFY(!card->gstinInput()->problem().isEmpty());
        QCOMPARE(storedCompany().value(QStringLiteral("gstin")).toString(), gstin);
        QCOMPARE(state, storedState);
    } else if (shown.isEmpty()) {
        QVERIFY(state.isNull());
    } else {
        // The expected code is read from the label, so the table needs no column for it: with
        // "Gujarat (24)" shown, a stored 24 gives "(24)", which ends the label. A state that was
        // only offered is thus stored by the save.
        QVERIFY2(shown.endsWith(QStringLiteral("(%1)").arg(state.toString())), qPrintable(state.toString()));
    }
}

void SettingsCardsTest::badIfscIsRefusedAndTheFormKept_data()
{
    // Together the rows pin down the form of the code: four letters, a zero, then six letters or
    // digits. The last four have the right length of 11 characters, so they fail for their content
    // alone.
    QTest::addColumn<QString>("ifsc");

    QTest::newRow("10 characters") << "SBIN001234";
    // The field must not cut off what is typed: the twelve characters have to be there after the
    // refusal, as the text is compared in full below.
    QTest::newRow("12 characters") << "SBIN00012345";
    QTest::newRow("3 letters first") << "SBI00001234";
    QTest::newRow("fifth is not 0") << "SBIN1001234";
    QTest::newRow("a sign") << "SBIN000123-";
    QTest::newRow("a space inside") << "SBIN 001234";
}

void SettingsCardsTest::badIfscIsRefusedAndTheFormKept()
{
    QFETCH(QString, ifsc);
    const QString message = QStringLiteral("IFSC must be 11 characters, like SBIN0001234");
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Shree Marble'"));
    auto card = makeCard<CompanyCard>();
    const QVariantMap before = storedCompany();
    card->phoneInput()->setText(QStringLiteral("+91 90000 00000"));
    chooseBySearch(card->stateSelect(), QStringLiteral("Gujarat"));
    card->bankNameInput()->setText(QStringLiteral("State Bank of India"));
    card->accountNumberInput()->setText(QStringLiteral("30123456789"));
    card->branchInput()->setText(QStringLiteral("Morbi"));
    card->ifscInput()->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(card->ifscInput()->lineEdit(), ifsc);
    QTest::keyClick(card->ifscInput()->lineEdit(), Qt::Key_Return);

    QCOMPARE(m_notifier.errors(), QStringList{message});
    QCOMPARE(m_notifier.successes(), QStringList());
    QCOMPARE(card->ifscInput()->error(), message);
    QCOMPARE(QApplication::focusWidget(), card->ifscInput()->lineEdit());
    // The save is all or nothing. The phone, state and bank details are valid, yet none of them
    // may be stored while the IFSC is refused.
    QCOMPARE(storedCompany(), before);
    QCOMPARE(card->ifscInput()->text(), ifsc);
    QCOMPARE(card->phoneInput()->text(), QStringLiteral("+91 90000 00000"));
    // The state was chosen by search and not typed, so it is held apart from the text fields and
    // could be lost on its own when a save is refused.
    QCOMPARE(card->chosenStateCode(), QStringLiteral("24"));
    QCOMPARE(card->bankNameInput()->text(), QStringLiteral("State Bank of India"));
    QCOMPARE(card->accountNumberInput()->text(), QStringLiteral("30123456789"));
    QCOMPARE(card->branchInput()->text(), QStringLiteral("Morbi"));

    // Typing clears the mark; a right code then saves everything.
    card->ifscInput()->lineEdit()->selectAll();
    // The selected text is replaced by the first key, so the field ends up holding just the new
    // code.
    QTest::keyClicks(card->ifscInput()->lineEdit(), QStringLiteral("SBIN0001234"));
    QVERIFY(!card->ifscInput()->hasError());
    QVERIFY(card->save());
    QCOMPARE(storedCompany().value(QStringLiteral("bank_ifsc")).toString(), QStringLiteral("SBIN0001234"));
    QCOMPARE(storedCompany().value(QStringLiteral("state_code")).toString(), QStringLiteral("24"));
}

// ---- Invoice display ----------------------------------------------------------------------------

void SettingsCardsTest::invoiceDisplayShowsTheStoredChoices()
{
    auto card = makeCard<InvoiceDisplayCard>();
    // Nothing stored yet: the classic template and the defaults.
    QCOMPARE(card->chosenTemplate(), QStringLiteral("classic"));
    const QHash<QString, bool> defaults{{QStringLiteral("showSubtotal"), true},
                                        {QStringLiteral("showDiscount"), true},
                                        {QStringLiteral("showInvoiceTerms"), false},
                                        {QStringLiteral("showReceiverSignature"), false},
                                        {QStringLiteral("showAuthorizedSignature"), true}};
    // Names the flag in the failure message, as the loop would otherwise not tell which default
    // was wrong.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        QVERIFY2(card->flagSwitch(it.key())->isChecked() == it.value(), qPrintable(it.key()));
    QCOMPARE(card->flagLabel(QStringLiteral("showAuthorizedSignature"))->text(),
             QStringLiteral("Print authorised signatory"));
    QCOMPARE(card->printCopiesBox()->currentText(), QStringLiteral("2 copies on one page"));
    // The box for the copies sits in a panel of its own, and the switches must stay outside it.
    QVERIFY(card->printCopiesPanel()->isAncestorOf(card->printCopiesBox()));
    QVERIFY(!card->printCopiesPanel()->isAncestorOf(card->flagSwitch(QStringLiteral("showSubtotal"))));

    // Changed elsewhere: the card follows.
    InvoiceDisplayChanges changes;
    changes.invoiceTemplate = QStringLiteral("executive");
    // The two flags move in opposite directions from their defaults, true to false here and false
    // to true on the next line, so a card that merely set or cleared its switches would fail.
    changes.showSubtotal = false;
    changes.showReceiverSignature = true;
    changes.printCopies = InvoicePrintCopies::Three;
    m_settings->setInvoiceDisplaySettings(changes);
    QCOMPARE(card->chosenTemplate(), QStringLiteral("executive"));
    QVERIFY(!card->flagSwitch(QStringLiteral("showSubtotal"))->isChecked());
    QVERIFY(card->flagSwitch(QStringLiteral("showReceiverSignature"))->isChecked());
    QCOMPARE(card->printCopiesBox()->currentText(), QStringLiteral("3 copies"));

    // Chosen on the card by keyboard: kept at once.
    card->printCopiesBox()->setFocus(Qt::TabFocusReason);
    // Home picks the first entry of the box, which is one copy. Three were set just above, so the
    // press does change the value.
    QTest::keyClick(card->printCopiesBox(), Qt::Key_Home);
    QCOMPARE(m_settings->displaySettings().printCopies, InvoicePrintCopies::One);
    // A second store built on the same storage sees only what was written there, which shows that
    // the choice would survive a restart.
    QCOMPARE(SettingsStore(*m_persistent).displaySettings().printCopies, InvoicePrintCopies::One);
}

void SettingsCardsTest::switchesFlipTheirFlag_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("byKeyboard");

    // The rows come from the card's own list, so a new flag gets its two rows without a change
    // here. It must also be added to the map in switchesFlipTheirFlag.
    for (const QString &flag : InvoiceDisplayCard::flagNames()) {
        QTest::addRow("%s by mouse", qPrintable(flag)) << flag << false;
        QTest::addRow("%s by keyboard", qPrintable(flag)) << flag << true;
    }
}

void SettingsCardsTest::switchesFlipTheirFlag()
{
    QFETCH(QString, flag);
    QFETCH(bool, byKeyboard);
    auto card = makeCard<InvoiceDisplayCard>();
    // Gathers the flags into one map, so that flipping one and disturbing another by mistake fails
    // the same comparison. A flag missing from the map would fail too, since the expected map
    // gains an entry that the actual one lacks.
    const auto flags = [](const InvoiceDisplaySettings &display) {
        return QHash<QString, bool>{{QStringLiteral("showSubtotal"), display.showSubtotal},
                                    {QStringLiteral("showDiscount"), display.showDiscount},
                                    {QStringLiteral("showInvoiceTerms"), display.showInvoiceTerms},
                                    {QStringLiteral("showReceiverSignature"), display.showReceiverSignature},
                                    {QStringLiteral("showAuthorizedSignature"), display.showAuthorizedSignature},
                                    {QStringLiteral("roundTotalToRupee"), display.roundTotalToRupee}};
    };
    QHash<QString, bool> expected = flags(m_settings->displaySettings());
    ToggleSwitch *toggle = card->flagSwitch(flag);

    // Two rounds, there and back again: whatever a flag's default is, it is seen both going on and
    // going off.
    for (int round = 0; round < 2; ++round) {
        if (byKeyboard) {
            toggle->setFocus(Qt::TabFocusReason);
            QTest::keyClick(toggle, Qt::Key_Space);
        } else {
            QTest::mouseClick(toggle, Qt::LeftButton);
        }
        expected[flag] = !expected.value(flag);
        QCOMPARE(flags(m_settings->displaySettings()), expected);
        QCOMPARE(toggle->isChecked(), expected.value(flag));
        // Kept: a store read afresh from the same place sees it.
        QCOMPARE(flags(SettingsStore(*m_persistent).displaySettings()), expected);
    }
    // The template is kept in the same settings as the flags, so writing a flag must not change
    // it.
    QCOMPARE(m_settings->displaySettings().invoiceTemplate, QStringLiteral("classic"));
}

void SettingsCardsTest::templateCardsChooseTheTemplate_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("byKeyboard");

    QTest::newRow("professional by mouse") << "classic"
                                           << "professional" << false;
    QTest::newRow("executive by keyboard") << "classic"
                                           << "executive" << true;
    QTest::newRow("back to classic") << "professional"
                                     << "classic" << false;
}

void SettingsCardsTest::templateCardsChooseTheTemplate()
{
    QFETCH(QString, start);
    QFETCH(QString, chosen);
    QFETCH(bool, byKeyboard);
    InvoiceDisplayChanges changes;
    changes.invoiceTemplate = start;
    m_settings->setInvoiceDisplaySettings(changes);
    auto card = makeCard<InvoiceDisplayCard>();
    QCOMPARE(card->chosenTemplate(), start);

    Card *target = card->templateCard(chosen);
    if (byKeyboard) {
        // A template card is not a button, but it has to take the focus and answer to Return so
        // that it can be chosen without a mouse.
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Return);
    } else {
        QTest::mouseClick(target, Qt::LeftButton);
    }
    QCOMPARE(m_settings->displaySettings().invoiceTemplate, chosen);
    QCOMPARE(SettingsStore(*m_persistent).displaySettings().invoiceTemplate, chosen);
    QCOMPARE(card->chosenTemplate(), chosen);
    // Checks the mark on the cards themselves, besides the card's own answer above: the chosen one
    // has it and the others have lost it.
    for (const QString &id : InvoiceDisplayCard::templateIds())
        QCOMPARE(card->templateCard(id)->property("chosen").toBool(), id == chosen);
}

void SettingsCardsTest::invoicesPrintWithTheStoredChoices_data()
{
    QTest::addColumn<QString>("screen");

    QTest::newRow("an invoice shown from the invoices screen") << "/invoices";
    QTest::newRow("a sale just completed") << "/sales/new";
}

void SettingsCardsTest::invoicesPrintWithTheStoredChoices()
{
    QFETCH(QString, screen);
    CatalogueFixture catalogue(m_notifier);
    const qint64 product = catalogue.product(QStringLiteral("T-100"), QStringLiteral("600x600"), 500);
    const qint64 godown = catalogue.godown(QStringLiteral("Main"));
    executeNonQuery(QStringLiteral("UPDATE products SET category_id = 1 WHERE id = ?"), {product});
    // Ten pieces are enough for either row: the invoices screen sells two once, and the sale
    // screen sells one at each of its two prints.
    catalogue.stockIn(product, godown, 10);

    // The screen is built first, as it is in the window, and keeps living while the settings change.
    ViewContext screenContext{m_notifier, *m_persistent, *m_temporary};
    screenContext.settings = m_settings.get();
    std::unique_ptr<InvoicesView> invoices;
    std::unique_ptr<NewSaleView> newSale;
    if (screen == QStringLiteral("/invoices")) {
        SaleInput sale;
        sale.saleDate = QStringLiteral("2026-03-10T06:30:00.000Z");
        SaleItemInput item;
        item.productId = product;
        item.quantity = 2;
        item.unitPrice = 500;
        // The pieces taken from the godown have to add up to the quantity sold, here two and two.
        item.godownAllocations = QList<AllocationInput>{{godown, 2}};
        sale.items = {item};
        SalesStore(m_notifier).createSale(sale);
        invoices = std::make_unique<InvoicesView>(screenContext);
        invoices->resize(1200, 800);
        invoices->show();
    } else {
        newSale = std::make_unique<NewSaleView>(screenContext);
        newSale->resize(1300, 900);
        newSale->show();
    }
    // Prints one invoice from the screen and gives what it printed.
    const auto print = [&]() -> InvoicePreview * {
        // Row 0 is the sale made above, the only one in a fresh database. Nothing is sold again
        // here, so the second print shows the same invoice with the settings as they are by then.
        if (invoices) {
            invoices->viewRow(0);
            return invoices->preview();
        }
        PricedProduct priced;
        priced.id = product;
        priced.designNo = QStringLiteral("T-100");
        priced.size = QStringLiteral("600x600");
        priced.categoryId = 1;
        priced.price = 500;
        LineEntry entry;
        entry.rate = 500;
        entry.allocations = {{godown, QStringLiteral("Main"), 10, 1}};
        newSale->chooseWalkIn();
        newSale->addLine(*LinePricing::buildLine(priced, entry).line);
        // A walk-in bill is paid at the counter.
        QTest::keyClicks(newSale->paidInput()->lineEdit(), QStringLiteral("500"));
        // A lambda that returns a value cannot use QVERIFY, so a refused sale gives a null pointer
        // and the test checks that after the call.
        if (!newSale->completeSale())
            return nullptr;
        return newSale->preview();
    };

    auto card = makeCard<InvoiceDisplayCard>();
    QTest::mouseClick(card->templateCard(QStringLiteral("professional")), Qt::LeftButton);
    QCOMPARE(m_settings->displaySettings().invoiceTemplate, QStringLiteral("professional"));
    // From the defaults, these clicks turn the subtotal off, the receiver's signature on and the
    // authorised signatory off. The discount is left alone and has to stay on.
    for (const QString &flag : {QStringLiteral("showSubtotal"), QStringLiteral("showReceiverSignature"),
                                QStringLiteral("showAuthorizedSignature")})
        QTest::mouseClick(card->flagSwitch(flag), Qt::LeftButton);
    // The box counts its entries from one above the enum's values, and so does the box in the
    // preview. Without the added 1 a different entry would be chosen, or none.
    card->printCopiesBox()->setValue(qint64(InvoicePrintCopies::One) + 1);

    InvoicePreview *preview = print();
    QVERIFY(preview);
    // These references look into the preview's document, so they are used up before the second
    // print. After that, the document is fetched again through the new pointer.
    const InvoiceDocument &document = preview->document();
    const InvoiceDisplaySettings &printed = document.data().display;
    QCOMPARE(printed.invoiceTemplate, QStringLiteral("professional"));
    QCOMPARE(document.layout(), InvoiceDocument::Layout::Professional);
    QVERIFY(!printed.showSubtotal);
    QVERIFY(printed.showReceiverSignature);
    QCOMPARE(printed.printCopies, InvoicePrintCopies::One);
    QCOMPARE(preview->printCopies(), InvoicePrintCopies::One);
    QVERIFY(printed.showDiscount);
    QVERIFY(!printed.showAuthorizedSignature);
    QVERIFY(printedText(document).contains(QStringLiteral("Customer's Signature")));
    QVERIFY(!printedText(document).contains(QStringLiteral("Authorised Signatory")));
    // Copies chosen in the preview are kept by the window's settings, and the card shows them.
    preview->copiesBox()->setValue(qint64(InvoicePrintCopies::Three) + 1);
    // The preview and the card share one settings store. A choice made in the preview goes to the
    // store, and the card hears of it from there.
    QCOMPARE(m_settings->displaySettings().printCopies, InvoicePrintCopies::Three);
    QCOMPARE(SettingsStore(*m_persistent).displaySettings().printCopies, InvoicePrintCopies::Three);
    QCOMPARE(card->printCopiesBox()->currentText(), QStringLiteral("3 copies"));
    preview->hide();
    // Reading the shop's details for the print left the kept choices as they were.
    QCOMPARE(SettingsStore(*m_persistent).displaySettings().invoiceTemplate, QStringLiteral("professional"));
    QVERIFY(SettingsStore(*m_persistent).displaySettings().showReceiverSignature);

    // Turned back: the next print follows again.
    QTest::mouseClick(card->flagSwitch(QStringLiteral("showReceiverSignature")), Qt::LeftButton);
    // On the sale screen this completes a second sale, so a new bill is printed. On either screen
    // the receiver's signature must now be gone.
    preview = print();
    QVERIFY(preview);
    QVERIFY(!preview->document().data().display.showReceiverSignature);
    QVERIFY(!printedText(preview->document()).contains(QStringLiteral("Customer's Signature")));
    preview->hide();
}

void SettingsCardsTest::invoicePrefixIsCheckedAndNumbersTheNextInvoice()
{
    auto card = makeCard<InvoiceNumberingCard>();
    // A fresh database has no prefix, so the example shows the bare numbers.
    QCOMPARE(card->prefixInput()->text(), QString());
    QCOMPARE(card->exampleLabel()->text(), QStringLiteral("New invoices are numbered 1, 2, ..."));

    // A prefix that would run into its number is refused at the field; nothing is stored.
    QTest::keyClicks(card->prefixInput()->lineEdit(), QStringLiteral("2026"));
    // The example follows the typing before anything is saved and joins prefix and number as they
    // are, which shows the trouble: "2026" and 1 read as 20261.
    QCOMPARE(card->exampleLabel()->text(), QStringLiteral("New invoices are numbered 20261, 20262, ..."));
    QTest::keyClick(card->prefixInput()->lineEdit(), Qt::Key_Return);
    QCOMPARE(card->prefixInput()->error(),
             QStringLiteral("The prefix must end with a letter, \"-\" or \"/\", so the number stands apart"));
    // Asks through a new SalesStore, so the answer comes from what is stored and not from the text
    // still standing in the field.
    QCOMPARE(SalesStore(m_notifier).invoicePrefix(), QString());

    // The refused text is still in the field and the new keys go on after it, making "2026-27/".
    // It ends with "/", so the number stands apart and the prefix is accepted.
    QTest::keyClicks(card->prefixInput()->lineEdit(), QStringLiteral("-27/"));
    QVERIFY(card->prefixInput()->error().isEmpty());
    QTest::keyClick(card->prefixInput()->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Invoice prefix saved")});

    CatalogueFixture catalogue(m_notifier);
    NewProduct slab;
    slab.designNo = QStringLiteral("Statuario");
    slab.categoryId = 2;
    SaleItemInput line;
    line.productId = catalogue.product(slab);
    line.quantity = 1;
    line.unitPrice = 100;
    SaleInput sale;
    sale.items = {line};
    SalesStore sales(m_notifier);
    // The first sale of a fresh database gets number 1, so the invoice is "2026-27/" followed by
    // 1. The sale is read back by its id, to see the number as it was stored.
    QCOMPARE(sales.getSaleById(sales.createSale(sale))->invoiceNumber, QStringLiteral("2026-27/1"));

    // Shown again as stored when the screen comes back.
    card->prefixInput()->setText(QStringLiteral("typed"));
    // Unlike the company form, which keeps unsaved typing through a reread, this card drops it and
    // shows the stored prefix.
    card->reload();
    QCOMPARE(card->prefixInput()->text(), QStringLiteral("2026-27/"));
}

// The test class takes the environment in its constructor, so Qt's own QTEST_MAIN, which builds
// the class without arguments, would not do. The .moc file is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
STONEWICK_GUI_TEST_MAIN(SettingsCardsTest)
#include "tst_SettingsCards.moc"
