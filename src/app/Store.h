// What every store shares: the notifier for its toasts, the loading flag, and the way reads and
// writes report failures (reads log and fall back, writes toast and pass the error on).
#pragma once

#include "app/Notifier.h"
#include "app/ReportedError.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <type_traits>

// Changed fields of a record, in the order given: column name → new value.
using FieldChanges = QList<QPair<QString, QVariant>>;

struct UpdateAssignments
{
    QString sql;         // "name = ?, location = ?"
    QVariantList values; // in the same order
};

class Store : public QObject
{
    Q_OBJECT

public:
    explicit Store(Notifier &notifier, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }

    // Assignments for an UPDATE. Field names become column names, so each must be one of the
    // table's known columns; anything else is refused before any SQL is built.
    static UpdateAssignments assignments(const FieldChanges &changes, const QStringList &knownColumns);

Q_SIGNALS:
    void loadingChanged(bool loading);

protected:
    Notifier &notifier() const { return m_notifier; }

    // Marks the store as loading for the life of the scope.
    //
    // A view only paints "Loading..." when the event loop runs while the flag is up. A scope on the
    // stack of a synchronous load opens and closes within one turn of the loop, so nobody sees it:
    // that is right for reads SQLite answers within a few frames, which is every load so far (the
    // whole product or stock list of the benchmark's large shop takes tens of milliseconds). A read
    // that outgrows that is paged in SQL (fetch what is visible, as the sales list does), not moved
    // to a thread: the connection belongs to the UI thread.
    //
    // Slow work that is not SQLite (a workbook, OCR, HTTP) runs like this: the UI thread opens the
    // scope and keeps it beyond the call (a std::optional member, or a std::shared_ptr captured by
    // the continuation), starts the worker on plain copies of what it needs, and returns; the worker
    // hands its rows back by signal to an object that dies with the store; the UI thread writes them
    // in one transaction, then ends the scope, also when the worker failed.
    class LoadingScope
    {
    public:
        explicit LoadingScope(Store &store) : m_store(store) { m_store.setLoading(true); }
        ~LoadingScope() { m_store.setLoading(false); }
        // A copy ending early would clear the flag while the load still runs.
        LoadingScope(const LoadingScope &) = delete;
        LoadingScope &operator=(const LoadingScope &) = delete;

    private:
        Store &m_store;
    };

    // Runs a change. On failure the toast `failureMessage` is shown (unless the user was already
    // told in other words) and the error is passed on.
    template<typename Work>
    auto write(const QString &failureMessage, Work &&work) -> std::invoke_result_t<Work>
    {
        return writeWith([&failureMessage](const OperationError &) { return failureMessage; },
                         std::forward<Work>(work));
    }

    // As write, with the toast chosen from the error (a duplicate name has words of its own).
    template<typename MessageFor, typename Work>
    auto writeWith(MessageFor &&messageFor, Work &&work) -> std::invoke_result_t<Work>
    {
        try {
            return work();
        } catch (const ReportedError &) {
            throw;
        } catch (const OperationError &error) {
            const QString message = messageFor(error);
            qCWarning(lcStores) << message << error.message();
            m_notifier.error(message);
            throw;
        }
    }

    // Runs a read. On failure it is logged, the toast shown when one is given, and false returned.
    template<typename Work>
    bool read(const QString &failureMessage, Work &&work)
    {
        try {
            work();
            return true;
        } catch (const OperationError &error) {
            qCWarning(lcStores) << "Read failed:" << failureMessage << error.message();
            if (!failureMessage.isEmpty())
                m_notifier.error(failureMessage);
            return false;
        }
    }

    // Refuses a request with a message the user sees once, as toast and as the error passed on.
    [[noreturn]] void refuse(const QString &message) const;

private:
    void setLoading(bool loading);

    Notifier &m_notifier;
    bool m_loading = false;
};
