// Writing a PDF file from a job given as plain data, on the calling thread or on a worker.
#pragma once

#include "documents/DocumentPdf.h"
#include "main/ScopedFileSystem.h"

#include <QFuture>
#include <QString>

class QThreadPool;

struct PdfFileOutcome
{
    enum class Status { Saved, RenderFailed, WriteFailed };

    Status status = Status::RenderFailed;
    QString fileName{}; // as asked for
    QString error{};    // what failed, as logged; empty when saved

    bool saved() const { return status == Status::Saved; }
};

class PdfFileWriter
{
public:
    // Lays out and paints the job, then writes it atomically under `fileName` in `directory`.
    // A failure is logged and returned, never thrown.
    static PdfFileOutcome write(const PdfJob &job, const ScopedFileSystem &files, const QString &fileName,
                                BaseDirectory directory);

    // The same on threadPool(). The task works on its own copies, so the caller may go away
    // before it ends: watch the future from an object that dies with the caller (a QFutureWatcher
    // child), never from a longer-lived one holding a pointer to it.
    static QFuture<PdfFileOutcome> start(PdfJob job, ScopedFileSystem files, QString fileName, BaseDirectory directory);

    // The pool PDFs are drawn on. Not the global one: Qt's own painting on the UI thread splits
    // large fills and image scaling into tasks on the global pool and waits for them, so a few
    // long PDFs there would stall every repaint until they end.
    static QThreadPool &threadPool();
};
