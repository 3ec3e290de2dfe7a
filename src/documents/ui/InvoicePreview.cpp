// The invoice on screen: share, print, save as a PDF bill, close.
#include "documents/ui/InvoicePreview.h"

#include "app/Localisation.h"
#include "app/SettingsStore.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/ThemeManager.h"
#include "documents/InvoicePrintLayout.h"
#include "documents/InvoiceSharing.h"
#include "documents/ui/DocumentView.h"
#include "main/LinkOpener.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

// Shows one invoice in a modal dialog and turns it into PDFs, prints and a chat message. The
// dialog owns the InvoiceDocument, from which the on-screen view, the PDF jobs and the printed
// pages are made. Saving, auto-saving and sharing go through writePdf, which works in the
// background and hands its outcome to a callback on this thread; printing runs directly, behind
// the system dialog. The chosen number of copies lives in m_printCopies, which the drop-down and
// setPrintCopies keep in step.
InvoicePreview::InvoicePreview(QWidget *window, Notifier &notifier, InvoiceData data, bool autoSave,
                               ScopedFileSystem files)
    : ModalDialog(t(QStringLiteral("invoicePreview"), QStringLiteral("Invoice Preview")), window),
      m_notifier(notifier),
      m_document(std::move(data)),
      m_autoSave(autoSave),
      m_files(std::move(files)),
      m_printCopies(m_document.data().display.printCopies),
      m_shareButton(
          new Button(t(QStringLiteral("shareWhatsApp"), QStringLiteral("Share WhatsApp")), Button::Variant::Primary)),
      m_copiesLabel(new QLabel(t(QStringLiteral("printCopies"), QStringLiteral("Copies")))),
      m_copiesBox(new ChoiceBox),
      m_printButton(
          new Button(t(QStringLiteral("printInvoice"), QStringLiteral("Print Invoice")), Button::Variant::Secondary)),
      m_saveButton(new Button(t(QStringLiteral("saveBill"), QStringLiteral("Save Bill")), Button::Variant::Primary)),
      m_closeButton(new Button(t(QStringLiteral("close"), QStringLiteral("Close")), Button::Variant::Ghost)),
      m_view(new DocumentView),
      m_scroll(new QScrollArea)
{
    setObjectName(QStringLiteral("invoicePreview"));
    setDialogSize(Size::ExtraLarge);
    // Sharing goes to WhatsApp: the button wears its green.
    const Theme &theme = ThemeManager::instance().theme();
    m_shareButton->setStyleSheet(
        QStringLiteral("Button { background: %1; border-color: %1; color: white; }").arg(theme.success.name()));

    // How many copies the print makes, beside the button that prints them.
    offerCopies(*m_copiesBox);
    // Set before the change signal is connected below, so showing the initial choice does not
    // count as the user making one.
    m_copiesBox->setValue(copiesValue(m_printCopies));
    m_copiesBox->setAccessibleName(m_copiesLabel->text());
    m_copiesLabel->setBuddy(m_copiesBox);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_shareButton);
    actions->addWidget(m_copiesLabel);
    actions->addWidget(m_copiesBox);
    for (Button *button : {m_printButton, m_saveButton, m_closeButton})
        actions->addWidget(button);
    QWidget::setTabOrder(m_shareButton, m_copiesBox);
    QWidget::setTabOrder(m_copiesBox, m_printButton);
    QWidget::setTabOrder(m_printButton, m_saveButton);
    QWidget::setTabOrder(m_saveButton, m_closeButton);

    // The view takes ownership of this built document; m_document stays here as the source for
    // later PDFs and prints.
    m_view->setDocument(m_document.build(InvoicePrintLayout::singleFontPixels));
    m_scroll->setWidget(m_view);
    // Lets the view widen to the viewport, where it centres its sheets, while its own minimum size
    // still brings up scroll bars when needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setMaximumHeight(int(window->height() * 0.7));
    // The preview takes at most 70% of the window's height, and a shorter document asks only for
    // its own. In a window 1000 pixels high the maximum is 700: a view of 500 gets a minimum of
    // 500, one of 1200 gets 700.
    m_scroll->setMinimumHeight(std::min(m_view->sizeHint().height(), int(window->height() * 0.7)));

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(actions);
    layout->addWidget(m_scroll, 1);

    connect(m_shareButton, &QPushButton::clicked, this, &InvoicePreview::shareWhatsApp);
    connect(m_printButton, &QPushButton::clicked, this, &InvoicePreview::printInvoice);
    // Undoes the shift made by copiesValue: an entry valued 1 stands for enumerator 0. A value of
    // zero or less matches no enumerator and is ignored.
    connect(m_copiesBox, &QComboBox::currentIndexChanged, this, [this] {
        if (m_copiesBox->value() > 0)
            setPrintCopies(InvoicePrintCopies(m_copiesBox->value() - 1));
    });
    connect(m_saveButton, &QPushButton::clicked, this, &InvoicePreview::saveBill);
    connect(m_closeButton, &QPushButton::clicked, this, &InvoicePreview::requestClose);

    // Single shot, so one opening leads to one automatic save at most; openPreview starts the
    // countdown.
    m_autoSaveTimer.setSingleShot(true);
    m_autoSaveTimer.setInterval(autoSaveDelayMilliseconds);
    connect(&m_autoSaveTimer, &QTimer::timeout, this, &InvoicePreview::autoSave);
}

void InvoicePreview::offerCopies(ChoiceBox &box)
{
    // Values come from copiesValue, so setPrintCopies and the change handler can translate them
    // back. The longest label is counted in characters, which is the unit setMinimumContentsLength
    // expects.
    QList<SearchableSelect::Option> options;
    int longest = 0;
    for (const InvoicePrintCopies choice : InvoicePrintLayout::copiesChoices()) {
        options.append({copiesValue(choice), InvoicePrintLayout::copiesText(choice)});
        longest = std::max(longest, int(options.last().label.size()));
    }
    box.setNoneRowShown(false);
    box.setOptions(options);
    // Room for the chevron beside the longest choice, which would otherwise be cut.
    box.setMinimumContentsLength(longest + 3);
}

// A sale without a customer passes an empty name on, leaving InvoiceSharing to form the file name
// from what there is.
QString InvoicePreview::billFileName() const
{
    const std::optional<DocumentCustomer> &customer = m_document.data().customer;
    return InvoiceSharing::billFileName(customer ? customer->name : QString(), m_document.data().sale.invoiceNumber);
}

QString InvoicePreview::shareFileName() const
{
    return InvoiceSharing::shareFileName(m_document.data().sale.invoiceNumber);
}

void InvoicePreview::openPreview()
{
    open();
    if (m_autoSave)
        m_autoSaveTimer.start();
}

// Only a countdown still running is cancelled. A PDF already being written carries on, as writePdf
// does not depend on the timer.
void InvoicePreview::hideEvent(QHideEvent *event)
{
    // Closing before the bill was saved by itself means the user did not want it saved.
    m_autoSaveTimer.stop();
    ModalDialog::hideEvent(event);
}

void InvoicePreview::writePdf(const QString &fileName, std::function<void(const PdfFileOutcome &)> done)
{
    // The markup and every value in it are made here, on the thread that owns the data; the worker
    // only lays the document out, paints it and writes the file. The watcher is a child of this
    // dialog, so destroying the dialog also drops the only way back to it.
    auto *watcher = new QFutureWatcher<PdfFileOutcome>(this);
    // Connected before the future is set, so that a job which finishes at once is still noticed.
    // The callback moves into the connection and lives as long as the watcher does.
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done = std::move(done)] {
        // The watcher is in the middle of emitting its own signal, so it is deleted later, not
        // here; its result can still be read on the next line.
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(PdfFileWriter::start(m_document.pdfJob(), m_files, fileName, BaseDirectory::Download));
}

// Uses the same file name and folder as saveBill, but leaves m_saving and the save button
// untouched, so the user sees nothing until a toast reports the outcome.
void InvoicePreview::autoSave()
{
    writePdf(billFileName(), [this](const PdfFileOutcome &outcome) {
        switch (outcome.status) {
        case PdfFileOutcome::Status::Saved:
            m_notifier.success(t(QStringLiteral("billSavedToDownloads"), QStringLiteral("Bill saved to Downloads: %1"))
                                   .arg(outcome.fileName));
            break;
        case PdfFileOutcome::Status::WriteFailed:
            m_notifier.error(t(QStringLiteral("billAutoSaveFailed"), QStringLiteral("Failed to auto-save bill")));
            break;
        case PdfFileOutcome::Status::RenderFailed:
            // Nobody asked for this save: a bill that could not be drawn is only logged.
            break;
        }
    });
}

void InvoicePreview::saveBill()
{
    // The disabled button keeps clicks out; this keeps out a call from anywhere else.
    if (m_saving)
        return;
    // Set before the work starts and cleared in the callback, so the flag and the disabled button
    // span the whole background job.
    m_saving = true;
    m_saveButton->setEnabled(false);
    m_saveButton->setText(t(QStringLiteral("saving"), QStringLiteral("Saving...")));
    writePdf(billFileName(), [this](const PdfFileOutcome &outcome) {
        switch (outcome.status) {
        case PdfFileOutcome::Status::Saved:
            m_notifier.success(t(QStringLiteral("billSavedToDownloads"), QStringLiteral("Bill saved to Downloads: %1"))
                                   .arg(outcome.fileName));
            break;
        case PdfFileOutcome::Status::WriteFailed:
            m_notifier.error(t(QStringLiteral("billSaveFailed"), QStringLiteral("Failed to save bill")));
            break;
        case PdfFileOutcome::Status::RenderFailed:
            m_notifier.error(t(QStringLiteral("billDownloadFailed"), QStringLiteral("Failed to download bill")));
            break;
        }
        // The cases above break rather than return, so the button comes back after a failure too
        // and the user can try again.
        m_saveButton->setText(t(QStringLiteral("saveBill"), QStringLiteral("Save Bill")));
        m_saveButton->setEnabled(true);
        m_saving = false;
    });
}

void InvoicePreview::shareWhatsApp()
{
    if (m_sharing)
        return;
    m_sharing = true;
    m_shareButton->setEnabled(false);
    m_shareButton->setText(t(QStringLiteral("generating"), QStringLiteral("Generating...")));
    writePdf(shareFileName(), [this](const PdfFileOutcome &outcome) {
        // The button is restored before the outcome is examined, because the failure cases return
        // early and would otherwise leave it disabled.
        m_shareButton->setText(t(QStringLiteral("shareWhatsApp"), QStringLiteral("Share WhatsApp")));
        m_shareButton->setEnabled(true);
        m_sharing = false;
        switch (outcome.status) {
        case PdfFileOutcome::Status::RenderFailed:
            m_notifier.error(t(QStringLiteral("pdfGenerateFailed"), QStringLiteral("Failed to generate PDF")));
            return;
        case PdfFileOutcome::Status::WriteFailed:
            // Without the file there is nothing to attach: say so rather than open an empty chat.
            m_notifier.error(t(QStringLiteral("pdfSaveFailed"), QStringLiteral("Failed to save PDF")));
            return;
        case PdfFileOutcome::Status::Saved: break;
        }
        m_notifier.success(t(QStringLiteral("pdfSavedToDownloads"), QStringLiteral("PDF saved to downloads!")));
        openChat();
    });
}

// Runs only after the shared PDF has been saved. The link is made from the phone number and the
// message text alone; the file is not part of it and waits in the download folder.
void InvoicePreview::openChat()
{
    const InvoiceData &data = m_document.data();
    InvoiceSharing::MessageParts parts;
    parts.customerName = data.customer ? data.customer->name : QString();
    parts.invoiceNumber = data.sale.invoiceNumber;
    parts.saleDate = data.sale.saleDate;
    parts.total = data.sale.total;
    parts.paid = data.sale.paid;
    parts.balance = data.sale.balance;
    parts.companyName = data.company.name;
    // A sale without a customer gives an empty phone number, and the link is still built and
    // opened.
    const QString link = InvoiceSharing::chatLink(data.customer ? data.customer->phone : QString(),
                                                  InvoiceSharing::whatsAppMessage(parts));
    // A chat that does not open is logged without a toast; the PDF has been saved by then and its
    // success already announced.
    try {
        LinkOpener::open(link);
    } catch (const OperationError &error) {
        qCWarning(lcHost) << "The chat could not be opened:" << error.message();
    }
}

// Reached both from the drop-down and from other callers, so it first brings the box in line and
// then stores the choice.
void InvoicePreview::setPrintCopies(InvoicePrintCopies copies)
{
    if (m_copiesBox->value() != copiesValue(copies)) {
        // Without the blocker, setting the value would emit the change signal and call this method
        // again from within.
        const QSignalBlocker quiet(m_copiesBox);
        m_copiesBox->setValue(copiesValue(copies));
    }
    // Choosing the current value again stops here and causes no write to the settings.
    if (copies == m_printCopies)
        return;
    m_printCopies = copies;
    // Without a settings store the choice lasts only as long as this dialog. With one, only
    // printCopies is filled in among the changes.
    if (m_settings) {
        InvoiceDisplayChanges changes;
        changes.printCopies = copies;
        m_settings->setInvoiceDisplaySettings(changes);
    }
}

// Chooses the plan itself but does not configure the device, so the caller must have set up page
// size and orientation beforehand.
void InvoicePreview::printTo(QPagedPaintDevice &device) const
{
    InvoicePrintLayout::paint(m_document, device, InvoicePrintLayout::choose(m_document, m_printCopies));
}

void InvoicePreview::printInvoice()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Invoice - %1").arg(m_document.data().sale.invoiceNumber));
    // One plan serves both the printer set-up and the painting, so the pages drawn fit the mode
    // the printer was configured for. It is fixed before the dialog opens and is not chosen again
    // afterwards.
    const InvoicePrintLayout::Plan plan = InvoicePrintLayout::choose(m_document, m_printCopies);
    InvoicePrintLayout::configure(printer, plan.mode);
    QPrintDialog dialog(&printer, window());
    dialog.setWindowTitle(t(QStringLiteral("invoice"), QStringLiteral("Invoice")) + QStringLiteral(" - ")
                          + m_document.data().sale.invoiceNumber);
    // Cancelling leaves before anything is painted, so no print job is started.
    if (dialog.exec() != QDialog::Accepted)
        return;
    InvoicePrintLayout::paint(m_document, printer, plan);
}
