// The invoice on screen with what can be done with it: share on WhatsApp, print, save as a PDF
// bill in the download folder (also by itself a second after opening, when asked), close. PDFs are
// made on a worker thread, so the window stays live and shows its busy buttons meanwhile.
#pragma once

#include "app/Notifier.h"
#include "app/ui/ModalDialog.h"
#include "documents/InvoiceDocument.h"
#include "documents/PdfFileWriter.h"
#include "main/ScopedFileSystem.h"

#include <QTimer>

#include <functional>

class Button;
class ChoiceBox;
class DocumentView;
class QLabel;
class SettingsStore;
class QPagedPaintDevice;
class QScrollArea;

class InvoicePreview : public ModalDialog
{
    Q_OBJECT

public:
    static constexpr int autoSaveDelayMilliseconds = 1000;

    InvoicePreview(QWidget *window, Notifier &notifier, InvoiceData data, bool autoSave,
                   ScopedFileSystem files = ScopedFileSystem::forCurrentUser());

    // Fills a drop-down with the choices of copies, each valued one more than its enumerator, wide
    // enough for the longest in the interface's language.
    static void offerCopies(ChoiceBox &box);
    static qint64 copiesValue(InvoicePrintCopies copies) { return qint64(copies) + 1; }

    const InvoiceDocument &document() const { return m_document; }
    QString billFileName() const;
    QString shareFileName() const;

    // Opens the dialog; with auto-save the bill is saved once, a second later, unless the dialog
    // was closed before.
    void openPreview();

    // Both start the PDF and return at once; the outcome arrives later as a toast. A second call
    // while the first is still running is ignored.
    void saveBill();
    void shareWhatsApp();
    bool isSaving() const { return m_saving; }
    bool isSharing() const { return m_sharing; }
    // The copies the next print makes; chosen in the dialog, kept in the settings store when given one.
    InvoicePrintCopies printCopies() const { return m_printCopies; }
    void setPrintCopies(InvoicePrintCopies copies);
    // Where a choice of copies is kept for the next bill: the window's one settings store.
    void keepPrintChoiceIn(SettingsStore *settings) { m_settings = settings; }
    // Asks the system print dialog for a printer, then prints.
    void printInvoice();
    // Prints onto a device already set up (a printer, or a PDF writer in tests).
    void printTo(QPagedPaintDevice &device) const;

    Button *shareButton() const { return m_shareButton; }
    Button *printButton() const { return m_printButton; }
    ChoiceBox *copiesBox() const { return m_copiesBox; }
    Button *saveButton() const { return m_saveButton; }
    Button *doneButton() const { return m_closeButton; }
    DocumentView *view() const { return m_view; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    // Writes the PDF into the download folder on a worker. `done` runs on this thread with the
    // outcome, and never once this dialog is destroyed: the worker then finishes unheard.
    void writePdf(const QString &fileName, std::function<void(const PdfFileOutcome &)> done);
    void autoSave();
    void openChat();

    Notifier &m_notifier;
    InvoiceDocument m_document;
    bool m_autoSave;
    ScopedFileSystem m_files;
    QTimer m_autoSaveTimer;
    bool m_saving = false;
    bool m_sharing = false;
    InvoicePrintCopies m_printCopies;
    SettingsStore *m_settings = nullptr;
    Button *m_shareButton;
    QLabel *m_copiesLabel;
    ChoiceBox *m_copiesBox;
    Button *m_printButton;
    Button *m_saveButton;
    Button *m_closeButton;
    DocumentView *m_view;
    QScrollArea *m_scroll;
};
