// Every screen and dialog of the shop, opened in Gujarati and in Hindi on the demo shop, shows no
// English: each visible label, button, placeholder, tooltip, table heading and cell, list entry,
// title and toast is either in the chosen language or a name, number or code that stays Latin.
#include "TestEnvironment.h"

#include "support/LanguageTable.h"
#include "support/ui/ViewDriving.h"

#include "DemoShopWriter.h"
#include "ScreenShots.h"

#include "app/Localisation.h"
#include "app/NavigationItems.h"
#include "app/ui/ApplicationRoot.h"
#include "app/ui/BusinessSetupDialog.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MainLayout.h"
#include "app/ui/QuickTour.h"
#include "app/ui/SearchableSelect.h"
#include "data/Database.h"
#include "data/DatabaseSchema.h"
#include "main/TemporaryKeyValueStore.h"
#include "sales/ui/InvoiceEditorDialog.h"
#include "sales/ui/LineEntryDialog.h"
#include "sales/ui/NewSaleView.h"
#include "sales/ui/QuickCustomerDialog.h"
#include "settings/LocalBackups.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

// Latin words that stay Latin in every language: tax and payment codes printed on Indian bills as
// they are (GST, GSTIN, CGST, SGST, IGST, HSN, SAC, UPI, IFSC, QR) and file kinds (PDF, XLS), brands and products named by their own names
// (WhatsApp, Google Drive, Windows, Stonewick Manager), the units of sizes and areas as the trade
// writes them (sq.ft, ft, in, mm, cm, KB), the keys named in shortcut hints as the keyboard labels
// them, and the word DELETE that must be typed as shown to confirm a removal.
const QStringList allowedWords{
    QStringLiteral("GST"),
    QStringLiteral("GSTIN"),
    QStringLiteral("CGST"),
    QStringLiteral("SGST"),
    QStringLiteral("IGST"),
    QStringLiteral("HSN"),
    QStringLiteral("SAC"),
    QStringLiteral("UPI"),
    QStringLiteral("IFSC"),
    QStringLiteral("QR"),
    QStringLiteral("PDF"),
    QStringLiteral("XLS"),
    QStringLiteral("WhatsApp"),
    QStringLiteral("Google"),
    QStringLiteral("Drive"),
    QStringLiteral("Windows"),
    QStringLiteral("Stonewick"),
    QStringLiteral("Manager"),
    QStringLiteral("sq.ft"),
    QStringLiteral("ft"),
    QStringLiteral("in"),
    QStringLiteral("mm"),
    QStringLiteral("cm"),
    QStringLiteral("KB"),
    QStringLiteral("Ctrl"),
    QStringLiteral("Shift"),
    QStringLiteral("Alt"),
    QStringLiteral("Enter"),
    QStringLiteral("Esc"),
    QStringLiteral("Tab"),
    QStringLiteral("Space"),
    QStringLiteral("Del"),
    QStringLiteral("Delete"),
    QStringLiteral("Up"),
    QStringLiteral("Down"),
    QStringLiteral("PgUp"),
    QStringLiteral("PgDown"),
    QStringLiteral("Home"),
    QStringLiteral("End"),
    QStringLiteral("Return"),
    QStringLiteral("DELETE"),
    QStringLiteral("px"),
    // The language choice names itself and each language also in English, so that anyone finds
    // the way back to their own language.
    QStringLiteral("Language"),
    QStringLiteral("English"),
    QStringLiteral("Gujarati"),
    QStringLiteral("Hindi"),
};

// Examples of what a field takes, which are Latin by nature: an e-mail address, a code mixing
// letters and digits (a GSTIN, an IFSC) and the X's that stand for the digits of a phone number.
const QRegularExpression exampleValues(
    QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+|\\b(?=[A-Z]*[0-9])(?=[0-9]*[A-Z])[A-Z0-9]{6,}\\b|\\bX{3,}\\b"));

// The columns of the shop's own records whose values are names, numbers and codes the user typed
// (or the demo shop made up): shown as they are in every language.
const QStringList dataColumns{
    QStringLiteral("name"),           QStringLiteral("design_no"),
    QStringLiteral("size"),           QStringLiteral("description"),
    QStringLiteral("location"),       QStringLiteral("address"),
    QStringLiteral("email"),          QStringLiteral("phone"),
    QStringLiteral("reference"),      QStringLiteral("notes"),
    QStringLiteral("invoice_number"), QStringLiteral("gstin"),
    QStringLiteral("upi_id"),         QStringLiteral("customer_name"),
    QStringLiteral("product_name"),   QStringLiteral("cutting_type"),
    QStringLiteral("bank_name"),      QStringLiteral("bank_branch"),
    QStringLiteral("bank_ifsc"),      QStringLiteral("bank_account_number"),
    QStringLiteral("hsn_code"),
};

// Labels and tooltips may hold HTML, whose tag names are Latin letters and would be reported as
// English, so rich text is reduced to what the reader sees. The trim matches the one applied to
// the table texts in EnglishFinder, whose lookup compares whole strings.
QString plain(const QString &text)
{
    QString shown = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    return shown.trimmed();
}

// A button's text without its mnemonic marks.
QString withoutMnemonic(QString text)
{
    // A doubled ampersand stands for a visible one, so it is parked as a control character while
    // the single marks are removed. "Cut && &Polish" becomes "Cut & Polish"; removing single marks
    // first would lose the visible ampersand too.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Names the place of a finding by climbing the parents and putting each class, with its object
// name if set, in front. It stops at the first window, so a label in a dialog reads from that
// dialog down and not from the main window.
QString pathOf(const QObject *object)
{
    QStringList parts;
    for (const QObject *o = object; o; o = o->parent()) {
        QString part = QString::fromLatin1(o->metaObject()->className());
        if (!o->objectName().isEmpty())
            part += QLatin1Char('#') + o->objectName();
        parts.prepend(part);
        if (o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow())
            break;
    }
    return parts.join(QLatin1Char('/'));
}

// Collects the English left on screen for one language. The walk methods gather texts from widgets
// and models and hand each to check(), which keeps the offending ones in m_findings. The sets
// built in the constructor hold for that language only, so each language needs its own finder.
class EnglishFinder
{
public:
    EnglishFinder(const QString &language, const QStringList &names)
    {
        const QJsonObject english = languageTable(QStringLiteral("en"));
        const QJsonObject translated = languageTable(language);
        for (auto it = english.begin(); it != english.end(); ++it) {
            const QString text = it.value().toString().trimmed();
            // A text that is the same in both tables is left out and so judged word by word in
            // check(). A key absent from the translation yields an empty string, which differs
            // from the English, so its text counts as English.
            if (!text.isEmpty() && translated.value(it.key()).toString().trimmed() != text)
                m_english.insert(text);
        }
        // Order matters here: with "Rose" removed before "Rose Marble", the word "Marble" would be
        // left over and reported.
        m_names = names;
        // The longest first, so a name is taken out whole before a shorter one inside it.
        std::sort(m_names.begin(), m_names.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });
        // The look-around keeps a short word from matching inside a longer one: "in" is not taken
        // out of "India", and "GST" gives way to "GSTIN". Digits may touch the word, so the unit
        // goes from "600mm". The dots are escaped so that "sq.ft" matches only a real dot.
        m_allowed = QRegularExpression(
            QStringLiteral("(?<![A-Za-z.])(%1)(?![A-Za-z])")
                .arg(allowedWords.join(QLatin1Char('|')).replace(QLatin1Char('.'), QStringLiteral("\\."))));
    }

    // Decides whether one text is English. A text equal to a known English entry is reported at
    // once; any other loses its names, example values and allowed words, and is reported if a
    // Latin word remains. If not an entry itself, "GST 18%" leaves only "18%" and passes, while
    // "GST Total" leaves "Total" and is reported.
    void check(const QObject *where, const QString &kind, const QString &raw)
    {
        const QString text = plain(raw);
        if (text.isEmpty() || !m_latin.match(text).hasMatch())
            return;
        // The whole-text match comes before the allowed words on purpose of order: a button
        // reading "Delete" is reported when the language translates that entry, although "Delete"
        // is allowed as a key name inside a longer hint.
        if (!m_english.contains(text)) {
            QString rest = text;
            // Names match with their exact case, anywhere in the text. Each is replaced by a
            // space, not by nothing, so that the letters on either side cannot join into a new
            // word.
            for (const QString &name : std::as_const(m_names)) {
                if (rest.contains(name))
                    rest.replace(name, QStringLiteral(" "));
            }
            rest.replace(exampleValues, QStringLiteral(" "));
            rest.replace(m_allowed, QStringLiteral(" "));
            if (!m_latinWord.match(rest).hasMatch())
                return;
        }
        const QString finding = QStringLiteral("%1 [%2] \"%3\"").arg(pathOf(where), kind, text);
        // The same text can be reached more than once, for instance when an open dialog is walked
        // both under its parent and as a window of its own. Its path is the same each time, so it
        // is listed once.
        if (!m_findings.contains(finding))
            m_findings.append(finding);
    }

    // Reads the model and not the painted cells, so rows scrolled out of sight are checked too.
    // Headings are checked only for table views, and only where the column and the header are
    // shown. A view without a model is skipped.
    void walkModel(const QAbstractItemView *view)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        if (auto *tableView = qobject_cast<const QTableView *>(view)) {
            for (int column = 0; column < model->columnCount(); ++column) {
                if (!tableView->isColumnHidden(column) && tableView->horizontalHeader()->isVisible())
                    check(view, QStringLiteral("heading"), model->headerData(column, Qt::Horizontal).toString());
            }
        }
        // At most the first 40 top-level rows are read, which bounds the time for long lists; text
        // that occurs only further down is not seen.
        const int rows = std::min(model->rowCount(), 40);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                // With no role given this is the display value. Values that are not strings, such
                // as plain numbers, are passed over.
                const QVariant value = model->data(model->index(row, column));
                if (value.typeId() == QMetaType::QString)
                    check(view, QStringLiteral("cell %1,%2").arg(row).arg(column), value.toString());
            }
        }
    }

    // Everything `top` shows now.
    void walk(QWidget *top)
    {
        QList<QWidget *> widgets{top};
        widgets += top->findChildren<QWidget *>();
        for (QWidget *widget : std::as_const(widgets)) {
            // Visibility is judged relative to `top`, which leaves out hidden children such as
            // those on a page that is not current. `top` itself is always examined.
            if (widget != top && !widget->isVisibleTo(top))
                continue;
            if (widget->isWindow())
                check(widget, QStringLiteral("window title"), widget->windowTitle());
            check(widget, QStringLiteral("tooltip"), widget->toolTip());
            // The first matching type wins, so each widget takes one branch. For text inputs only
            // the placeholder is read, since their content is what a user entered. A new kind of
            // widget with its own text needs a branch here, or its text goes unchecked.
            if (auto *label = qobject_cast<QLabel *>(widget))
                check(widget, QStringLiteral("label"), label->text());
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                check(widget, QStringLiteral("button"), withoutMnemonic(button->text()));
            else if (auto *line = qobject_cast<QLineEdit *>(widget))
                check(widget, QStringLiteral("placeholder"), line->placeholderText());
            else if (auto *box = qobject_cast<QGroupBox *>(widget))
                check(widget, QStringLiteral("group title"), box->title());
            else if (auto *text = qobject_cast<QTextEdit *>(widget))
                check(widget, QStringLiteral("placeholder"), text->placeholderText());
            else if (auto *plainText = qobject_cast<QPlainTextEdit *>(widget))
                check(widget, QStringLiteral("placeholder"), plainText->placeholderText());
            else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
                for (int i = 0; i < tabs->count(); ++i)
                    check(widget, QStringLiteral("tab"), tabs->tabText(i));
            } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
                // The entries are read by index, so the list need not be dropped down for them to
                // be checked.
                for (int i = 0; i < combo->count(); ++i)
                    check(widget, QStringLiteral("entry %1").arg(i), combo->itemText(i));
                if (combo->isEditable() && combo->lineEdit())
                    check(widget, QStringLiteral("placeholder"), combo->lineEdit()->placeholderText());
            } else if (auto *select = qobject_cast<SearchableSelect *>(widget)) {
                check(widget, QStringLiteral("placeholder"), select->placeholderText());
            }
            if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && !qobject_cast<QComboBox *>(top))
                walkModel(view);
        }
    }

    // Every window the application shows now, dialogs and toasts included.
    void walkAll()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible())
                walk(top);
        }
    }

    QStringList findings() const { return m_findings; }
    void clear() { m_findings.clear(); }

private:
    QSet<QString> m_english;
    QStringList m_names;
    QRegularExpression m_allowed;
    const QRegularExpression m_latin{QStringLiteral("[A-Za-z]")};
    const QRegularExpression m_latinWord{QStringLiteral("[A-Za-z]{2,}")};
    QStringList m_findings;
};

// Offers an empty list of copies and refuses or ignores every action, so opening the screens
// neither makes nor restores a backup.
class NoBackups : public LocalBackups
{
public:
    QList<BackupCopy> copies() const override { return {}; }
    bool backUpNow() override { return false; }
    bool isBackingUp() const override { return false; }
    void restore(const BackupCopy &) override {}
};

// The window of the program with its root, in one language, its first-run setup done.
struct Frame
{
    // The backups, the setup mark and the language are set before start(), so the program starts
    // with them in place. The tests choose the database directory before they make a Frame, and
    // that order should be kept.
    explicit Frame(const QString &language)
    {
        root.setLocalBackups(&backups);
        persistent.setItem(BusinessSetupDialog::doneKey, QStringLiteral("true"));
        window.resize(1400, 900);
        root.settings().setLanguage(language);
        root.start();
        window.show();
    }

    // Handles events for 30 ms instead of making a single pass, so that events and short timers
    // set off by earlier ones also get their turn. The 5 ms poll of MessageBoxWalker can fire
    // several times in that span.
    void settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30)
            QApplication::processEvents();
        // Widgets replaced on the way are gone before the next paint; the walk must not see them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The order of these members matters. The root is built from the window and both stores, so it
    // is declared last; it is therefore also destroyed first, while the backups it was given a
    // pointer to still exist.
    NoBackups backups;
    TemporaryKeyValueStore persistent;
    TemporaryKeyValueStore temporary;
    QWidget window;
    ApplicationRoot root{&window, persistent, temporary};
};

// Walks each message box as it opens, then closes it as Escape would.
class MessageBoxWalker : public QObject
{
public:
    explicit MessageBoxWalker(EnglishFinder &finder) : m_finder(finder)
    {
        // Polling lets the walker work while a message box runs its own event loop and the code
        // that opened it is waiting. Rejecting the box ends that loop, and the test goes on;
        // without this a blocking box would hang the test.
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->property("walked").toBool())
                return;
            // The mark is set before the walk, so a later tick that still finds the same box
            // active neither walks nor counts it again. seen() therefore counts boxes, not ticks.
            box->setProperty("walked", true);
            ++m_seen;
            m_finder.walk(box);
            box->reject();
        });
        m_poll.start(5);
    }
    int seen() const { return m_seen; }

private:
    // Held by reference and used from the timer, so the finder must outlive the walker. The tests
    // declare the finder first for that reason of lifetime.
    EnglishFinder &m_finder;
    QTimer m_poll;
    int m_seen = 0;
};

// Lists the sidebar routes first, then the prepared states. The order must be the same on every
// call, because the test rows carry only an index into this list. Routes get names like "route
// /invoices", which openScreensRelabelOnLanguageChange() looks up.
QList<ScreenShot> everyScreen()
{
    QList<ScreenShot> screens;
    // Every route of the sidebar as it opens.
    for (const NavigationItem &item : NavigationItems::defaults())
        screens.append({QStringLiteral("route ") + item.path, item.path, {}});
    // The states and dialogs the screenshots show.
    for (const ScreenShot &shot : catalogueScreenShots() + customerScreenShots() + salesScreenShots()
                                      + invoiceScreenShots() + reportScreenShots() + settingsScreenShots()) {
        // A route as it opens is walked above already.
        if (shot.prepare || shot.emptyShop)
            screens.append(shot);
    }
    return screens;
}

} // namespace

// initTestCase() makes a demo shop and an empty one and gathers the names found in the records.
// Each test then picks a shop, opens a Frame, brings up the texts in question, walks them and ends
// with report().
class NoEnglishLeftTest : public QObject
{
    Q_OBJECT

public:
    explicit NoEnglishLeftTest(TestEnvironment &) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void screensSpeakTheLanguage_data();
    void screensSpeakTheLanguage();
    void lineEntryOfTheInvoiceEditorSpeaksTheLanguage_data();
    void lineEntryOfTheInvoiceEditorSpeaksTheLanguage();
    void firstRunAndTourSpeakTheLanguage_data();
    void firstRunAndTourSpeakTheLanguage();
    void messagesSpeakTheLanguage_data();
    void messagesSpeakTheLanguage();
    void openScreensRelabelOnLanguageChange();

private:
    // Prints every finding before failing, so one run shows all that is left. QVERIFY2 returns
    // from this function only, not from the test that called it, so steps placed after a call to
    // report() still run.
    void report(const EnglishFinder &finder) const
    {
        const QStringList findings = finder.findings();
        for (const QString &finding : findings)
            qWarning().noquote() << "English left:" << finding;
        QVERIFY2(findings.isEmpty(),
                 qPrintable(QStringLiteral("%1 texts in English, listed above").arg(findings.size())));
    }

    // The folder is removed when the test object is destroyed, so both shops last through all the
    // tests.
    QTemporaryDir m_folder;
    QString m_demoShop;
    QString m_emptyShop;
    QStringList m_names;
};

// Prepares both shops, then reads the names from the database that is current once the writer has
// finished. Every table is searched for the columns in dataColumns, so a new table is covered
// without a change here, while a new column of user data must be added to that list.
void NoEnglishLeftTest::initTestCase()
{
    m_demoShop = m_folder.path() + QStringLiteral("/demo");
    m_emptyShop = m_folder.path() + QStringLiteral("/empty");
    QDir().mkpath(m_emptyShop);
    configureDatabaseDirectory(m_emptyShop);
    initDatabase();
    DemoShopWriter().write(m_demoShop);
    QSet<QString> names;
    const DatabaseRows tables = executeQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (const DatabaseRow &tableRow : tables) {
        const QString tableName = tableRow.value(QStringLiteral("name")).toString();
        // Were the category names gathered as data, check() would strike them out everywhere, and
        // a category left in English would pass unnoticed.
        if (tableName == QLatin1String("product_categories"))
            continue; // the four fixed categories are interface texts
        for (const DatabaseRow &column :
             executeQuery(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tableName})) {
            const QString columnName = column.value(QStringLiteral("name")).toString();
            if (!dataColumns.contains(columnName))
                continue;
            // Table and column names cannot be bound as parameters, so they are put into the
            // statement in quotes; they come from the schema itself. The GLOB keeps only values
            // with a Latin letter, as check() lets the others through anyway.
            for (const DatabaseRow &value :
                 executeQuery(QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\" WHERE \"%1\" GLOB '*[A-Za-z]*'")
                                  .arg(columnName, tableName)))
                names.insert(value.first().toString().trimmed());
        }
    }
    // An empty name is contained in every text, and replacing it would scatter spaces between the
    // letters, so that no Latin word would ever be found. It must never reach m_names.
    names.remove(QString());
    m_names = QStringList(names.begin(), names.end());
    // With too few names the shop's own data would be reported as English on many screens; this
    // fails early at the cause instead.
    QVERIFY(m_names.size() > 50);
}

void NoEnglishLeftTest::cleanupTestCase()
{
    configureDatabaseDirectory(QString());
}

void NoEnglishLeftTest::screensSpeakTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("screen");
    // One row is made for each pair of language and screen, tagged like "gu route /invoices". The
    // row holds the index, and the test calls everyScreen() again to get the entry back.
    const QList<ScreenShot> screens = everyScreen();
    for (const QString &language : {QStringLiteral("gu"), QStringLiteral("hi")}) {
        for (int i = 0; i < screens.size(); ++i)
            QTest::addRow("%s %s", qPrintable(language), qPrintable(screens.at(i).name)) << language << i;
    }
}

void NoEnglishLeftTest::screensSpeakTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, screen);
    const ScreenShot shot = everyScreen().at(screen);
    configureDatabaseDirectory(shot.emptyShop ? m_emptyShop : m_demoShop);
    EnglishFinder finder(language, m_names);
    // In place before the navigation and prepare(), because either may open a message box that
    // would otherwise wait for a user.
    MessageBoxWalker boxes(finder);
    Frame frame(language);
    frame.root.layout()->navigate(shot.route);
    // The layout's current view is expected to be a scroll area with the actual screen inside it,
    // which is what prepare() is given.
    auto *area = qobject_cast<QScrollArea *>(frame.root.layout()->currentView());
    QVERIFY(area);
    QApplication::processEvents();
    // A screen listed only because it uses the empty shop may have no prepare step, and calling an
    // empty function would fail.
    if (shot.prepare)
        shot.prepare(area->widget(), *frame.root.layout());
    frame.settle();
    finder.walkAll();
    report(finder);
}

void NoEnglishLeftTest::lineEntryOfTheInvoiceEditorSpeaksTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    // The number is matched against category_id in the products table. The values are written as
    // qint64 because QtTest needs the data, the column and QFETCH to agree exactly on the type.
    QTest::addColumn<qint64>("category");
    for (const QString &language : {QStringLiteral("gu"), QStringLiteral("hi")}) {
        QTest::addRow("%s tile", qPrintable(language)) << language << qint64(1);
        QTest::addRow("%s marble", qPrintable(language)) << language << qint64(2);
        QTest::addRow("%s kota", qPrintable(language)) << language << qint64(4);
    }
}

// The line entry as the invoice editor opens it, on a product of each kind.
void NoEnglishLeftTest::lineEntryOfTheInvoiceEditorSpeaksTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(qint64, category);
    configureDatabaseDirectory(m_demoShop);
    EnglishFinder finder(language, m_names);
    MessageBoxWalker boxes(finder);
    Frame frame(language);
    frame.root.layout()->navigate(QStringLiteral("/invoices"));
    frame.settle();
    const QList<ScreenShot> shots = salesScreenShots();
    // Borrows the screenshot step that opens the invoice editor, found by its name. Renaming that
    // screenshot makes the check below fail.
    const auto editorShot = std::find_if(shots.begin(), shots.end(),
                                         [](const ScreenShot &s) { return s.name == QLatin1String("invoice-editor"); });
    QVERIFY(editorShot != shots.end());
    frame.root.layout()->navigate(QStringLiteral("/sales"));
    auto *area = qobject_cast<QScrollArea *>(frame.root.layout()->currentView());
    QVERIFY(area);
    editorShot->prepare(area->widget(), *frame.root.layout());
    auto *editor = frame.window.findChild<InvoiceEditorDialog *>();
    QVERIFY(editor);
    LineEntryDialog *dialog = editor->lineDialog();
    QVERIFY(dialog);
    dialog->openDialog();
    // Takes the active product with the lowest id, so the choice is the same on each run. The demo
    // shop must hold at least one active product of each category tested, since first() needs a
    // row.
    const qint64 product = executeQuery(QStringLiteral("SELECT id FROM products WHERE active = 1 AND category_id = ? "
                                                       "ORDER BY id LIMIT 1"),
                                        {category})
                               .first()
                               .first()
                               .toLongLong();
    dialog->productSelect()->setValue(product);
    // The signal is sent by hand so that its listeners react as they would to a choice made by the
    // user. The walk follows while the product is still chosen, before the refusal below clears
    // it.
    Q_EMIT dialog->productSelect()->valueChanged(product);
    frame.settle();
    finder.walkAll();
    // A line added without a product is refused with a message in the language.
    dialog->productSelect()->setValue(0);
    Q_EMIT dialog->productSelect()->valueChanged(0);
    QVERIFY(!dialog->addAndClose());
    // Waits, handling events, until the walker has dealt with the box, so its texts are in the
    // finder before report().
    QTRY_VERIFY(boxes.seen() > 0);
    report(finder);
}

void NoEnglishLeftTest::firstRunAndTourSpeakTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("gu") << QStringLiteral("gu");
    QTest::newRow("hi") << QStringLiteral("hi");
}

void NoEnglishLeftTest::firstRunAndTourSpeakTheLanguage()
{
    QFETCH(QString, language);
    configureDatabaseDirectory(m_demoShop);
    EnglishFinder finder(language, m_names);
    MessageBoxWalker boxes(finder);
    Frame frame(language);
    // Made directly, because Frame marks the first-run setup as done.
    auto *setup =
        new BusinessSetupDialog(frame.root.settings(), frame.root.notifier(), frame.persistent, &frame.window);
    setup->open();
    frame.settle();
    finder.walkAll();
    // Saved without a name: refused in the language.
    setup->nameInput()->setText(QString());
    setup->save();
    frame.settle();
    finder.walkAll();
    // Gone before the tour starts, so the dialog neither stays open over it nor is walked again at
    // each step.
    delete setup;
    auto *tour = new QuickTour(*frame.root.layout(), frame.persistent, &frame.window);
    tour->start();
    // Each step is walked on its own, after settling, since a single walk sees only what is shown
    // at that moment.
    for (int step = 0; step < int(QuickTour::steps().size()); ++step) {
        tour->goToStep(step);
        frame.settle();
        finder.walkAll();
    }
    report(finder);
}

void NoEnglishLeftTest::messagesSpeakTheLanguage_data()
{
    firstRunAndTourSpeakTheLanguage_data();
}

// The refusals and toasts of the counter: a sale without items, a quick customer without a name,
// and a sale completed.
void NoEnglishLeftTest::messagesSpeakTheLanguage()
{
    QFETCH(QString, language);
    configureDatabaseDirectory(m_demoShop);
    EnglishFinder finder(language, m_names);
    MessageBoxWalker boxes(finder);
    Frame frame(language);
    frame.root.layout()->navigate(QStringLiteral("/sales"));
    auto *area = qobject_cast<QScrollArea *>(frame.root.layout()->currentView());
    QVERIFY(area);
    auto *sale = qobject_cast<NewSaleView *>(area->widget());
    QVERIFY(sale);
    sale->completeSale();
    // The count runs on through the test: the first refusal must bring it to 1 and the second to
    // 2. The exact comparison also shows that each refusal opens one box of its own. The boxes are
    // walked as they open, and the walk at the end covers what remains on screen.
    QTRY_COMPARE(boxes.seen(), 1);
    sale->customerDialog()->openWithName(QString());
    sale->customerDialog()->submit();
    QTRY_COMPARE(boxes.seen(), 2);
    frame.settle();
    finder.walkAll();
    report(finder);
}

// Screens and dialogs open in English take the new language when it changes, without reopening.
void NoEnglishLeftTest::openScreensRelabelOnLanguageChange()
{
    configureDatabaseDirectory(m_demoShop);
    for (const QString &name : {QStringLiteral("sales-line-marble"), QStringLiteral("customers-payment"),
                                QStringLiteral("route /invoices"), QStringLiteral("sales-lines")}) {
        // Kept in a local variable because `shot` is an iterator into it and is used until the end
        // of this pass.
        const QList<ScreenShot> screens = everyScreen();
        const auto shot =
            std::find_if(screens.begin(), screens.end(), [&](const ScreenShot &s) { return s.name == name; });
        QVERIFY(shot != screens.end());
        Frame frame(QStringLiteral("en"));
        frame.root.layout()->navigate(shot->route);
        auto *area = qobject_cast<QScrollArea *>(frame.root.layout()->currentView());
        QVERIFY(area);
        if (shot->prepare)
            shot->prepare(area->widget(), *frame.root.layout());
        frame.settle();
        // The same frame goes from English to Gujarati and then to Hindi, so the second change
        // starts from a screen already translated once.
        for (const QString &language : {QStringLiteral("gu"), QStringLiteral("hi")}) {
            frame.root.settings().setLanguage(language);
            frame.settle();
            // A new finder for each language, as its set of English texts depends on the language
            // and its findings would otherwise carry over.
            EnglishFinder finder(language, m_names);
            finder.walkAll();
            report(finder);
        }
    }
}

STONEWICK_GUI_TEST_MAIN(NoEnglishLeftTest)
#include "tst_NoEnglishLeft.moc"
