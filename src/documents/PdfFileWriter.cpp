// PDF files written from plain-data jobs, synchronously or on a thread pool of their own.
#include "documents/PdfFileWriter.h"

#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

class PdfThreadPool : public QThreadPool
{
public:
    PdfThreadPool()
    {
        // A save and a share may overlap; more would only compete for the few cores a shop's
        // computer has.
        setMaxThreadCount(2);
        setObjectName(QStringLiteral("pdf"));
    }
};

// Created on first use, even when two threads ask at once, and destroyed at program exit, where
// the pool waits for its running tasks to end.
Q_GLOBAL_STATIC(PdfThreadPool, pdfThreadPool)

} // namespace

QThreadPool &PdfFileWriter::threadPool()
{
    return *pdfThreadPool();
}

PdfFileOutcome PdfFileWriter::write(const PdfJob &job, const ScopedFileSystem &files, const QString &fileName,
                                    BaseDirectory directory)
{
    PdfFileOutcome outcome;
    outcome.fileName = fileName;
    const QByteArray pdf = DocumentPdf::write(job);
    // Empty bytes are the sign of a failed rendering. Returning here keeps an empty file from
    // being written over an earlier one of the same name.
    if (pdf.isEmpty()) {
        outcome.status = PdfFileOutcome::Status::RenderFailed;
        outcome.error = QStringLiteral("the PDF could not be painted");
        qCWarning(lcHost) << "Rendering" << fileName << "failed:" << outcome.error;
        return outcome;
    }
    try {
        files.writeBinaryFile(fileName, pdf, FileOptions{directory, false});
        // Reached only when the write did not throw, so a saved status always means the file
        // operation completed.
        outcome.status = PdfFileOutcome::Status::Saved;
    } catch (const OperationError &error) {
        outcome.status = PdfFileOutcome::Status::WriteFailed;
        outcome.error = error.message();
        qCWarning(lcHost) << "Saving" << fileName << "failed:" << outcome.error;
    }
    return outcome;
}

QFuture<PdfFileOutcome> PdfFileWriter::start(PdfJob job, ScopedFileSystem files, QString fileName,
                                             BaseDirectory directory)
{
    // Both threads may be busy, in which case the job waits its turn in the pool's queue. The
    // closure owns the job, the file access and the name, so the references write() takes stay
    // valid until it returns.
    return QtConcurrent::run(&threadPool(),
                             [job = std::move(job), files = std::move(files), fileName = std::move(fileName),
                              directory] { return write(job, files, fileName, directory); });
}
