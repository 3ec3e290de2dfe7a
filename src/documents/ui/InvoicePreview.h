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
class DocumentView;
class QPagedPaintDevice;
class QScrollArea;

class InvoicePreview : public ModalDialog
{
    Q_OBJECT

public:
    static constexpr int autoSaveDelayMilliseconds = 1000;

    InvoicePreview(QWidget *window, Notifier &notifier, InvoiceData data, bool autoSave,
                   ScopedFileSystem files = ScopedFileSystem::forCurrentUser());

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
    // Asks the system print dialog for a printer, then prints.
    void printInvoice();
    // Prints onto a device already set up (a printer, or a PDF writer in tests).
    void printTo(QPagedPaintDevice &device) const;

    Button *shareButton() const { return m_shareButton; }
    Button *printButton() const { return m_printButton; }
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
    Button *m_shareButton;
    Button *m_printButton;
    Button *m_saveButton;
    Button *m_closeButton;
    DocumentView *m_view;
    QScrollArea *m_scroll;
};
