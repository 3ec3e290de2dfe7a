// A file layer for SQLite that plays a disk that is full or a file or folder that cannot be written
// to — situations a test running as root, or on a roomy disk, cannot produce for real. It wraps the
// platform's own layer and becomes the default one while a FailingVfs object lives.
#pragma once

#include <sqlite3.h>

#include <cstring>

// Copies SQLite's default file layer, replaces its open function and registers the copy as the
// default. Each file opened through it becomes a WrappedFile whose method table forwards calls to
// the real file stored behind it. The two read-only modes act when a file is opened, DiskFull acts
// on each write. Mode, base layer and method table are static, so one object may live at a time;
// connections must be opened after it is built and closed before it goes, because they keep using
// m_vfs.
class FailingVfs
{
public:
    enum Mode {
        DiskFull,       // every write and every growth of a file fails with SQLITE_FULL
        ReadOnlyFile,   // the database opens as the system opens a file without write permission
        ReadOnlyFolder, // no log, journal or other new file can be created next to the database
    };

    explicit FailingVfs(Mode mode)
    {
        s_mode = mode;
        // Looked up before the registration below; afterwards the default layer would be this one
        // and opening would call itself.
        s_base = sqlite3_vfs_find(nullptr);
        // The copy keeps the base layer's other functions, such as deleting files and resolving
        // paths, so opening is the one replaced here.
        m_vfs = *s_base;
        m_vfs.zName = "failing";
        // SQLite allocates this many bytes per file, so there must be room for the wrapper and the
        // real file after it: with a 16-byte wrapper and a 120-byte base file, 136.
        m_vfs.szOsFile = int(sizeof(WrappedFile)) + s_base->szOsFile;
        m_vfs.xOpen = &FailingVfs::open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FailingVfs()
    {
        sqlite3_vfs_unregister(&m_vfs);
        // Registering a known layer again with 1 just makes it the default.
        sqlite3_vfs_register(s_base, 1);
    }
    // SQLite holds the address of m_vfs, and a copy's destructor would make the base layer the
    // default again while the first object still lives.
    FailingVfs(const FailingVfs &) = delete;
    FailingVfs &operator=(const FailingVfs &) = delete;

private:
    struct WrappedFile
    {
        // Must stay the first member: SQLite sees the wrapper as a sqlite3_file and reads pMethods
        // from its start.
        sqlite3_file base;
        sqlite3_file *real;
    };

    // Static because SQLite calls plain function pointers, and the lambdas below can capture no
    // object.
    static inline Mode s_mode = DiskFull;
    static inline sqlite3_vfs *s_base = nullptr;
    static inline sqlite3_io_methods s_methods{};

    static sqlite3_file *real(sqlite3_file *file) { return reinterpret_cast<WrappedFile *>(file)->real; }

    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        // Anything but the main database counts as a companion: journal, log and temporary files
        // alike.
        const bool companion = (flags & SQLITE_OPEN_MAIN_DB) == 0;
        if (s_mode == ReadOnlyFolder && companion && (flags & SQLITE_OPEN_CREATE))
            return SQLITE_CANTOPEN;
        // Read-write and create are swapped for read-only, so the open itself can succeed and a
        // later write is what fails.
        if (s_mode == ReadOnlyFile && !companion && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        auto *wrapped = reinterpret_cast<WrappedFile *>(file);
        // The real file starts right behind the wrapper, in the room szOsFile reserved.
        wrapped->real = reinterpret_cast<sqlite3_file *>(wrapped + 1);
        const int result = s_base->xOpen(s_base, name, wrapped->real, flags, outFlags);
        if (result != SQLITE_OK) {
            // A null table tells SQLite that there is nothing to close.
            wrapped->base.pMethods = nullptr;
            return result;
        }
        // Starting from the real table carries over iVersion, by which SQLite decides whether the
        // shared-memory and fetch functions may be called.
        s_methods = *wrapped->real->pMethods;
        s_methods.xClose = [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); };
        s_methods.xRead = [](sqlite3_file *f, void *data, int amount, sqlite3_int64 offset) {
            return real(f)->pMethods->xRead(real(f), data, amount, offset);
        };
        s_methods.xWrite = [](sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset) {
            // Checked per write and for companions too, so a journal or log write fails just as
            // one to the database does; reads still work.
            if (s_mode == DiskFull)
                return SQLITE_FULL;
            return real(f)->pMethods->xWrite(real(f), data, amount, offset);
        };
        s_methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        s_methods.xSync = [](sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        s_methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        s_methods.xLock = [](sqlite3_file *f, int lock) { return real(f)->pMethods->xLock(real(f), lock); };
        s_methods.xUnlock = [](sqlite3_file *f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); };
        s_methods.xCheckReservedLock = [](sqlite3_file *f, int *out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        s_methods.xFileControl = [](sqlite3_file *f, int op, void *arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        s_methods.xSectorSize = [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); };
        s_methods.xDeviceCharacteristics = [](sqlite3_file *f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        s_methods.xShmMap = [](sqlite3_file *f, int page, int size, int extend, void volatile **out) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        };
        s_methods.xShmLock = [](sqlite3_file *f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        s_methods.xShmBarrier = [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); };
        s_methods.xShmUnmap = [](sqlite3_file *f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); };
        s_methods.xFetch = [](sqlite3_file *f, sqlite3_int64 offset, int amount, void **out) {
            return real(f)->pMethods->xFetch(real(f), offset, amount, out);
        };
        s_methods.xUnfetch = [](sqlite3_file *f, sqlite3_int64 offset, void *page) {
            return real(f)->pMethods->xUnfetch(real(f), offset, page);
        };
        wrapped->base.pMethods = &s_methods;
        return SQLITE_OK;
    }

    sqlite3_vfs m_vfs{};
};
