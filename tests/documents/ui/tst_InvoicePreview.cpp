// The invoice preview from a stored sale: the bill saved by itself a second after opening (and not
// when closed before), "Save Bill", sharing on WhatsApp, and printing the copies chosen. Saving and
// sharing draw the PDF on a worker, so their busy state, their outcome and a dialog that goes away
// meanwhile are checked with the worker held back.
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/SettingsStore.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/ThemeManager.h"
#include "catalogue/StockLedger.h"
#include "documents/InvoicePrintLayout.h"
#include "documents/PdfFileWriter.h"
#include "documents/StoredInvoice.h"
#include "documents/ui/InvoicePreview.h"
#include "main/LinkOpener.h"
#include "main/TemporaryKeyValueStore.h"
#include "sales/SalesStore.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <poppler-qt6.h>

Q_DECLARE_METATYPE(InvoicePrintCopies)

namespace {

int pageCount(const QByteArray &pdf)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    return document ? document->numPages() : -1;
}

int filePageCount(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? pageCount(file.readAll()) : -1;
}

QString pdfText(const QByteArray &pdf)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    QStringList pages;
    for (int index = 0; document && index < document->numPages(); ++index)
        pages.append(std::unique_ptr<Poppler::Page>(document->page(index))->text(QRectF()).simplified());
    return pages.join(QLatin1Char(' '));
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? pdfText(file.readAll()) : QString();
}

// A bill saved or shared is the buyer's original, whatever the print makes.
bool markedOriginalOnly(const QString &text)
{
    return text.count(QStringLiteral("ORIGINAL FOR RECIPIENT")) == 1 && !text.contains(QStringLiteral("DUPLICATE"))
           && !text.contains(QStringLiteral("TRIPLICATE"));
}

// Keeps the PDF thread pool down to one worker and that worker busy, so a PDF started meanwhile
// waits in the queue until release(): the test sees the dialog as it is while the PDF is drawn.
class HeldWorkers
{
public:
    HeldWorkers() : m_maxThreads(PdfFileWriter::threadPool().maxThreadCount())
    {
        PdfFileWriter::threadPool().setMaxThreadCount(1);
        PdfFileWriter::threadPool().start([this] {
            m_holding.release();
            m_gate.acquire();
        });
        m_holding.acquire();
    }

    ~HeldWorkers()
    {
        release();
        PdfFileWriter::threadPool().waitForDone();
        PdfFileWriter::threadPool().setMaxThreadCount(m_maxThreads);
    }

    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;

    void release()
    {
        if (!m_released)
            m_gate.release();
        m_released = true;
    }

private:
    int m_maxThreads;
    QSemaphore m_holding;
    QSemaphore m_gate;
    bool m_released = false;
};

// Lets every queued PDF finish and every outcome it posted be delivered.
void settleWorkers()
{
    PdfFileWriter::threadPool().waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class InvoicePreviewTest : public QObject
{
    Q_OBJECT

public:
    explicit InvoicePreviewTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void billIsSavedByItselfOnce();
    void closingEarlyCancelsTheAutomaticSave();
    void saveBillReportsWhereItWent_data();
    void saveBillReportsWhereItWent();
    void shareSavesThePdfAndOpensTheChat_data();
    void shareSavesThePdfAndOpensTheChat();
    void dialogGoneWhileDrawing_data();
    void dialogGoneWhileDrawing();
    void printsTheChosenCopies_data();
    void printsTheChosenCopies();

private:
    std::unique_ptr<InvoicePreview> preview(bool autoSave, int lineCount = 2,
                                            InvoicePrintCopies copies = InvoicePrintCopies::TwoOnOnePage,
                                            const QString &downloads = {});
    QString downloaded(const QString &name) const { return m_downloads.filePath(name); }

    std::unique_ptr<ScratchDatabase> m_database;
    QTemporaryDir m_downloads;
    QTemporaryDir m_appData;
    std::unique_ptr<QWidget> m_window;
    RecordingNotifier m_notifier;
    QStringList m_opened;
};

void InvoicePreviewTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 900);
    m_window->show();
    m_notifier.clear();
    m_opened.clear();
    LinkOpener::setHandler([this](const QUrl &url) {
        m_opened.append(url.toString(QUrl::FullyEncoded));
        return true;
    });
    for (const QString &name : QDir(m_downloads.path()).entryList(QDir::Files))
        QFile::remove(m_downloads.filePath(name));
}

void InvoicePreviewTest::cleanup()
{
    // A PDF left running by a failed check must not write into the next test's folder.
    settleWorkers();
    m_window.reset();
    m_database.reset();
}

std::unique_ptr<InvoicePreview> InvoicePreviewTest::preview(bool autoSave, int lineCount, InvoicePrintCopies copies,
                                                            const QString &downloads)
{
    const qint64 godown = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Main')")).lastInsertId;
    const qint64 product = executeNonQuery(QStringLiteral("INSERT INTO products (design_no, size, category_id, price) "
                                                          "VALUES ('Statuario Gold', '600x1200', 1, 850)"))
                               .lastInsertId;
    StockLedger::addQuantity(product, godown, 1000);
    StockLedger::record({product, godown, 1000, StockType::in, {}, {}, {}});
    const qint64 customer =
        executeNonQuery(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('A & B Traders', '98765 43210')"))
            .lastInsertId;
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Shree Marble', upi_id = 'shree@okaxis'"));

    SalesStore sales(m_notifier);
    SaleInput input;
    input.customerId = customer;
    input.saleDate = QStringLiteral("2025-03-10T00:00:00.000Z");
    for (int index = 0; index < lineCount; ++index) {
        SaleItemInput item;
        item.productId = product;
        item.quantity = 2;
        item.unitPrice = 850;
        item.godownAllocations = QList<AllocationInput>{{godown, 2}};
        input.items.append(item);
    }
    input.tax = lineCount * 1700 * 0.18;
    input.paid = 1000;
    const qint64 saleId = sales.createSale(input);
    m_notifier.clear();

    InvoiceDisplaySettings display;
    display.printCopies = copies;
    const QVariantMap company = executeQuery(QStringLiteral("SELECT * FROM company_settings WHERE id = 1")).first();
    std::optional<InvoiceData> data = StoredInvoice::load(sales, saleId, company, display);
    if (!data)
        return nullptr;
    return std::make_unique<InvoicePreview>(
        m_window.get(), m_notifier, *data, autoSave,
        ScopedFileSystem(m_appData.path(), downloads.isEmpty() ? m_downloads.path() : downloads));
}

void InvoicePreviewTest::billIsSavedByItselfOnce()
{
    std::unique_ptr<InvoicePreview> dialog = preview(true);
    QVERIFY(dialog);
    QCOMPARE(dialog->billFileName(), QStringLiteral("A_B_Traders-1.pdf"));
    QCOMPARE(dialog->document().data().gstRate, 18.0);
    QCOMPARE(dialog->document().data().lines.size(), 2);
    dialog->openPreview();
    QVERIFY(!QFile::exists(downloaded(dialog->billFileName())));
    // The file is written on a worker; the toast follows once the outcome is back on this thread.
    QTRY_COMPARE_WITH_TIMEOUT(m_notifier.all(),
                              QStringList{QStringLiteral("Bill saved to Downloads: A_B_Traders-1.pdf")}, 10000);
    QVERIFY(QFile::exists(downloaded(dialog->billFileName())));
    QFile saved(downloaded(dialog->billFileName()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(pageCount(bytes) >= 1);
    QVERIFY(markedOriginalOnly(pdfText(bytes)));
    QTest::qWait(1200);
    QCOMPARE(m_notifier.all().size(), 1); // once per opening
}

void InvoicePreviewTest::closingEarlyCancelsTheAutomaticSave()
{
    std::unique_ptr<InvoicePreview> dialog = preview(true);
    dialog->openPreview();
    QTest::qWait(500);
    dialog->requestClose();
    QVERIFY(!dialog->isVisible());
    QTest::qWait(1000);
    QVERIFY(!QFile::exists(downloaded(dialog->billFileName())));
    QVERIFY(m_notifier.all().isEmpty());
}

void InvoicePreviewTest::saveBillReportsWhereItWent_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QString>("expectedToast");
    QTest::newRow("saved") << true << QStringLiteral("Bill saved to Downloads: A_B_Traders-1.pdf");
    QTest::newRow("the folder refuses it") << false << QStringLiteral("Failed to save bill");
}

void InvoicePreviewTest::saveBillReportsWhereItWent()
{
    QFETCH(bool, folderWritable);
    QFETCH(QString, expectedToast);
    // A download folder under a plain file cannot exist: every write into it fails.
    QFile blocker(m_downloads.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::unique_ptr<InvoicePreview> dialog =
        preview(false, 2, InvoicePrintCopies::Three,
                folderWritable ? QString() : blocker.fileName() + QStringLiteral("/Downloads"));
    dialog->openPreview();

    HeldWorkers workers;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The click has returned with the PDF still to come: the window is live and says it is busy.
    QVERIFY(dialog->isSaving());
    QVERIFY(dialog->saveButton()->isVisible());
    QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Saving..."));
    QVERIFY(!dialog->saveButton()->isEnabled());
    QTest::qWait(50);
    QVERIFY(!QFile::exists(downloaded(dialog->billFileName())));
    QVERIFY(m_notifier.all().isEmpty());
    // Neither a click on the disabled button nor a call from elsewhere starts a second save.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    dialog->saveBill();

    workers.release();
    QTRY_COMPARE(m_notifier.all(), QStringList{expectedToast});
    QCOMPARE(QFile::exists(downloaded(dialog->billFileName())), folderWritable);
    if (folderWritable)
        QVERIFY(filePageCount(downloaded(dialog->billFileName())) >= 1);
    QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Save Bill"));
    QVERIFY(dialog->saveButton()->isEnabled());
    QVERIFY(!dialog->isSaving());
    settleWorkers();
    QCOMPARE(m_notifier.all().size(), 1);

    // Free again, the button saves again.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_notifier.all(), (QStringList{expectedToast, expectedToast}));
}

void InvoicePreviewTest::shareSavesThePdfAndOpensTheChat_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QString>("expectedToast");
    QTest::addColumn<bool>("chatOpened");
    QTest::newRow("saved") << true << QStringLiteral("PDF saved to downloads!") << true;
    QTest::newRow("the folder refuses it") << false << QStringLiteral("Failed to save PDF") << false;
}

void InvoicePreviewTest::shareSavesThePdfAndOpensTheChat()
{
    QFETCH(bool, folderWritable);
    QFETCH(QString, expectedToast);
    QFETCH(bool, chatOpened);
    QFile blocker(m_downloads.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::unique_ptr<InvoicePreview> dialog =
        preview(false, 2, InvoicePrintCopies::Three,
                folderWritable ? QString() : blocker.fileName() + QStringLiteral("/Downloads"));
    dialog->openPreview();

    HeldWorkers workers;
    QTest::mouseClick(dialog->shareButton(), Qt::LeftButton);
    QVERIFY(dialog->isSharing());
    QCOMPARE(dialog->shareButton()->text(), QStringLiteral("Generating..."));
    QVERIFY(!dialog->shareButton()->isEnabled());
    // Saving the bill is a separate action and stays free while the share is drawn.
    QVERIFY(dialog->saveButton()->isEnabled());
    QVERIFY(!QFile::exists(downloaded(QStringLiteral("Invoice_1.pdf"))));
    QVERIFY(m_opened.isEmpty());
    dialog->shareWhatsApp();

    workers.release();
    QTRY_COMPARE(m_notifier.all(), QStringList{expectedToast});
    QCOMPARE(QFile::exists(downloaded(QStringLiteral("Invoice_1.pdf"))), folderWritable);
    QCOMPARE(dialog->shareButton()->text(), QStringLiteral("Share WhatsApp"));
    QVERIFY(dialog->shareButton()->isEnabled());
    settleWorkers();
    QCOMPARE(m_notifier.all().size(), 1);
    if (!chatOpened) {
        QVERIFY(m_opened.isEmpty());
        return;
    }
    QVERIFY(markedOriginalOnly(fileText(downloaded(QStringLiteral("Invoice_1.pdf")))));
    QCOMPARE(m_opened.size(), 1);
    QVERIFY2(
        m_opened.first().startsWith(QStringLiteral("https://wa.me/919876543210?text=A%20%26%20B%20Traders%2C%20%0A")),
        qPrintable(m_opened.first()));
    QVERIFY(m_opened.first().contains(QStringLiteral("Invoice%20No%3A%201%20")));
}

void InvoicePreviewTest::dialogGoneWhileDrawing_data()
{
    QTest::addColumn<bool>("share");
    QTest::addColumn<bool>("destroyed");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("expectedToasts");
    QTest::addColumn<int>("expectedChats");

    // A closed dialog still exists: the action the user started ends as it would have.
    QTest::newRow("save, closed") << false << false << "A_B_Traders-1.pdf"
                                  << QStringList{"Bill saved to Downloads: A_B_Traders-1.pdf"} << 0;
    QTest::newRow("share, closed") << true << false << "Invoice_1.pdf" << QStringList{"PDF saved to downloads!"} << 1;
    // A destroyed one hears nothing back; the worker still finishes the file it was given.
    QTest::newRow("save, destroyed") << false << true << "A_B_Traders-1.pdf" << QStringList{} << 0;
    QTest::newRow("share, destroyed") << true << true << "Invoice_1.pdf" << QStringList{} << 0;
}

void InvoicePreviewTest::dialogGoneWhileDrawing()
{
    QFETCH(bool, share);
    QFETCH(bool, destroyed);
    QFETCH(QString, fileName);
    QFETCH(QStringList, expectedToasts);
    QFETCH(int, expectedChats);

    std::unique_ptr<InvoicePreview> dialog = preview(false);
    dialog->openPreview();
    HeldWorkers workers;
    QTest::mouseClick(share ? dialog->shareButton() : dialog->saveButton(), Qt::LeftButton);
    QVERIFY(share ? dialog->isSharing() : dialog->isSaving());

    // Neither closing nor destroying waits for the PDF: the worker is still held here.
    dialog->requestClose();
    QVERIFY(!dialog->isVisible());
    if (destroyed)
        dialog.reset();
    QVERIFY(!QFile::exists(downloaded(fileName)));

    workers.release();
    QTRY_VERIFY(QFile::exists(downloaded(fileName)));
    settleWorkers();
    QTest::qWait(50);
    QCOMPARE(m_notifier.all(), expectedToasts);
    QCOMPARE(m_opened.size(), expectedChats);
    QVERIFY(filePageCount(downloaded(fileName)) >= 1);
    if (dialog) {
        QVERIFY((share ? dialog->shareButton() : dialog->saveButton())->isEnabled());
        QVERIFY(!dialog->isSaving() && !dialog->isSharing());
    }
}

void InvoicePreviewTest::printsTheChosenCopies_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<InvoicePrintCopies>("kept");
    QTest::addColumn<int>("keyDowns"); // from the first choice, none for the kept one
    QTest::addColumn<InvoicePrintCopies>("expectedCopies");
    QTest::addColumn<int>("expectedPages");
    QTest::addColumn<QPageSize::PageSizeId>("expectedPaper");

    const auto two = InvoicePrintCopies::TwoOnOnePage;
    QTest::newRow("kept: short, two copies on one A4") << 2 << two << -1 << two << 1 << QPageSize::A4;
    QTest::newRow("kept: long, a copy on each of two A4 pages") << 14 << two << -1 << two << 2 << QPageSize::A4;
    QTest::newRow("chosen: one copy on A5") << 2 << two << 0 << InvoicePrintCopies::One << 1 << QPageSize::A5;
    QTest::newRow("chosen: two copies, an A5 each") << 2 << two << 1 << InvoicePrintCopies::Two << 2 << QPageSize::A5;
    QTest::newRow("chosen: three copies, an A5 each")
        << 2 << InvoicePrintCopies::One << 2 << InvoicePrintCopies::Three << 3 << QPageSize::A5;
    QTest::newRow("chosen: two on one page again") << 2 << InvoicePrintCopies::Three << 3 << two << 1 << QPageSize::A4;
}

// The copies are chosen by keyboard in the dialog, printed, and kept for the next bill.
void InvoicePreviewTest::printsTheChosenCopies()
{
    QFETCH(int, lines);
    QFETCH(InvoicePrintCopies, kept);
    QFETCH(int, keyDowns);
    QFETCH(InvoicePrintCopies, expectedCopies);
    QFETCH(int, expectedPages);
    QFETCH(QPageSize::PageSizeId, expectedPaper);

    TemporaryKeyValueStore storage;
    SettingsStore settings(storage);
    InvoiceDisplayChanges start;
    start.printCopies = kept;
    settings.setInvoiceDisplaySettings(start);

    std::unique_ptr<InvoicePreview> dialog = preview(false, lines, kept);
    dialog->keepPrintChoiceIn(&settings);
    dialog->openPreview();
    QCOMPARE(dialog->printCopies(), kept);
    QCOMPARE(dialog->copiesBox()->currentText(), InvoicePrintLayout::copiesText(kept));
    if (keyDowns >= 0) {
        // Reached from the share button with Tab, as its place in the row says.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        dialog->shareButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog->shareButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->copiesBox());
        QTest::keyClick(dialog->copiesBox(), Qt::Key_Home);
        for (int down = 0; down < keyDowns; ++down)
            QTest::keyClick(dialog->copiesBox(), Qt::Key_Down);
        QTest::keyClick(dialog->copiesBox(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->printButton());
    }
    QCOMPARE(dialog->printCopies(), expectedCopies);
    // Kept where the next bill's preview reads it.
    QCOMPARE(SettingsStore(storage).displaySettings().printCopies, expectedCopies);

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        dialog->printTo(writer);
        QCOMPARE(writer.pageLayout().pageSize().id(), expectedPaper);
    }
    QCOMPARE(pageCount(bytes), expectedPages);
    const QString text = pdfText(bytes);
    const int copies = expectedCopies == InvoicePrintCopies::One     ? 1
                       : expectedCopies == InvoicePrintCopies::Three ? 3
                                                                     : 2;
    QCOMPARE(text.count(QStringLiteral("ORIGINAL FOR RECIPIENT")), 1);
    QCOMPARE(text.count(QStringLiteral("DUPLICATE FOR TRANSPORTER")), copies >= 2 ? 1 : 0);
    QCOMPARE(text.count(QStringLiteral("TRIPLICATE FOR SUPPLIER")), copies >= 3 ? 1 : 0);
}

STONEWICK_GUI_TEST_MAIN(InvoicePreviewTest)
#include "tst_InvoicePreview.moc"
