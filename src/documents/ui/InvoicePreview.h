// The invoice on screen with what can be done with it: share on WhatsApp, print, save as a PDF
// bill in the download folder (also by itself a second after opening, when asked), close.
#pragma once

#include "app/ui/ModalDialog.h"
#include "app/Notifier.h"
#include "documents/InvoiceDocument.h"
#include "main/ScopedFileSystem.h"

#include <QTimer>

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

    void saveBill();
    void shareWhatsApp();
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
    // Writes the PDF into the download folder; false, after logging, when it could not be saved.
    bool savePdf(const QString &fileName, const QByteArray &pdf);
    void autoSave();

    Notifier &m_notifier;
    InvoiceDocument m_document;
    bool m_autoSave;
    ScopedFileSystem m_files;
    QTimer m_autoSaveTimer;
    Button *m_shareButton;
    Button *m_printButton;
    Button *m_saveButton;
    Button *m_closeButton;
    DocumentView *m_view;
    QScrollArea *m_scroll;
};
