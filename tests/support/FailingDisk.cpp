/*
 * Registers a SQLite file system (VFS) as the default one and forwards its calls to the previous
 * default until a chosen number of writes has passed. From then on stopped() makes writes,
 * truncations, syncs and deletions return an error, while reads, locks and closes still go
 * through. The count, the limit and the real VFS live in file-level variables that the C callbacks
 * share, so one FailingDisk may live at a time. It has to exist before a database is opened,
 * because SQLite picks the VFS at open.
 */
#include "support/FailingDisk.h"

#include <cstdlib>
#include <cstring>

namespace test {

namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    long writes = 0;
    long failAt = -1; // the write count from which everything fails; -1 never
    int error = SQLITE_IOERR_WRITE;
    bool refused = false;
};
State g_state;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// SQLite allocates szOsFile bytes and hands them around as a sqlite3_file*, so base must stay the
// first member for the cast in real() to hold. The real file is a separate block, since its size
// is known only at run time.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// Writes are counted over all files together, journal included. With 5 writes done, failAfter(3)
// sets failAt to 8: the writes that see 5, 6 and 7 pass, and the next one sees 8 and is refused.
// Asking also records the refusal, so call it only where the error is then returned.
bool stopped() {
    if (g_state.failAt < 0 || g_state.writes < g_state.failAt)
        return false;
    g_state.refused = true;
    return true;
}

// Closing works on a stopped disk too, so handles are not leaked. The real file's block from
// vfsOpen() is freed here; the outer File belongs to SQLite.
int fileClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    std::free(r);
    return rc;
}
int fileRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), buf, n, at);
}
int fileWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (stopped())
        return g_state.error;
    ++g_state.writes;
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return stopped() ? g_state.error : real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    return stopped() ? g_state.error : real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int fileCheckLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int fileDevice(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
    // real file is open.
    file->base.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(std::calloc(1, static_cast<size_t>(g_state.real->szOsFile)));
    if (!file->real)
        return SQLITE_NOMEM;
    int rc = g_state.real->xOpen(g_state.real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // By the same rule the real VFS may fail and still leave pMethods set; its file then has
        // to be closed before the block is freed.
        if (file->real->pMethods)
            file->real->pMethods->xClose(file->real);
        std::free(file->real);
        return rc;
    }
    file->base.pMethods = &g_methods;
    return SQLITE_OK;
}
// In SQLite's delete journal mode, removing the journal is what commits, so a stopped disk must
// refuse this as well.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return stopped() ? g_state.error : g_state.real->xDelete(g_state.real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_state.real->xAccess(g_state.real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_state.real->xFullPathname(g_state.real, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return g_state.real->xDlOpen(g_state.real, name);
}
void vfsDlError(sqlite3_vfs*, int n, char* out) {
    g_state.real->xDlError(g_state.real, n, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) {
    return g_state.real->xDlSym(g_state.real, lib, sym);
}
void vfsDlClose(sqlite3_vfs*, void* lib) {
    g_state.real->xDlClose(g_state.real, lib);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) {
    return g_state.real->xRandomness(g_state.real, n, out);
}
int vfsSleep(sqlite3_vfs*, int us) {
    return g_state.real->xSleep(g_state.real, us);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return g_state.real->xCurrentTime(g_state.real, out);
}
int vfsLastError(sqlite3_vfs*, int n, char* out) {
    return g_state.real->xGetLastError ? g_state.real->xGetLastError(g_state.real, n, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_state.real->xCurrentTimeInt64(g_state.real, out);
}

} // namespace

FailingDisk::FailingDisk() {
    g_state = State{};
    // Looked up before the registration below; afterwards the default would be g_vfs itself, and a
    // forwarded call would call itself.
    g_state.real = sqlite3_vfs_find(nullptr);
    g_methods = sqlite3_io_methods{};
    // Version 2 covers the xShm methods that WAL mode needs; version 3 would add xFetch and
    // xUnfetch, which are not provided here.
    g_methods.iVersion = 2;
    g_methods.xClose = fileClose;
    g_methods.xRead = fileRead;
    g_methods.xWrite = fileWrite;
    g_methods.xTruncate = fileTruncate;
    g_methods.xSync = fileSync;
    g_methods.xFileSize = fileSize;
    g_methods.xLock = fileLock;
    g_methods.xUnlock = fileUnlock;
    g_methods.xCheckReservedLock = fileCheckLock;
    g_methods.xFileControl = fileControl;
    g_methods.xSectorSize = fileSectorSize;
    g_methods.xDeviceCharacteristics = fileDevice;
    g_methods.xShmMap = fileShmMap;
    g_methods.xShmLock = fileShmLock;
    g_methods.xShmBarrier = fileShmBarrier;
    g_methods.xShmUnmap = fileShmUnmap;
    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = static_cast<int>(sizeof(File));
    g_vfs.mxPathname = g_state.real->mxPathname;
    g_vfs.zName = "failing-disk";
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    g_vfs.xDlOpen = vfsDlOpen;
    g_vfs.xDlError = vfsDlError;
    g_vfs.xDlSym = vfsDlSym;
    g_vfs.xDlClose = vfsDlClose;
    g_vfs.xRandomness = vfsRandomness;
    g_vfs.xSleep = vfsSleep;
    g_vfs.xCurrentTime = vfsCurrentTime;
    g_vfs.xGetLastError = vfsLastError;
    g_vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    sqlite3_vfs_register(&g_vfs, 1);
}

FailingDisk::~FailingDisk() {
    sqlite3_vfs_unregister(&g_vfs);
    // The real one is the default again.
    sqlite3_vfs_register(g_state.real, 1);
}

// The limit is kept as an absolute count, so writes made earlier do not matter; failAfter(0)
// refuses the very next one.
void FailingDisk::failAfter(long writes, int error) {
    g_state.failAt = g_state.writes + writes;
    g_state.error = error;
    g_state.refused = false;
}

// Only the limit is lifted: writes() goes on counting, and refused() still tells of the stop just
// ended.
void FailingDisk::resume() {
    g_state.failAt = -1;
}

long FailingDisk::writes() const {
    return g_state.writes;
}

bool FailingDisk::refused() const {
    return g_state.refused;
}

const char* FailingDisk::realName() {
    return g_state.real ? g_state.real->zName : nullptr;
}

} // namespace test
