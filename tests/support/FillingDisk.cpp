/*
 * Puts a layer in front of SQLite's default file system layer that passes calls on and refuses
 * writes once a set number has gone through. The constructor registers it as the default, so a
 * database opened afterwards gets its files from Open, which pairs a File of this layer with the
 * system's own. SQLite then calls kMethods, whose functions forward to that inner file. The count,
 * the room and the error are kept once for the process, so all files opened this way draw on the
 * same room.
 */
#include "support/FillingDisk.h"

#include <sqlite3.h>

namespace hwtest {
namespace {

// Found by the first FillingDisk and kept from then on; null means that the layer has not been set
// up yet.
sqlite3_vfs* g_real = nullptr;
int g_writes = 0;
// Writes that may still go through; negative while there is room for all.
int g_room = -1;
int g_error = SQLITE_FULL;

// The base has to be the first member: SQLite only knows a sqlite3_file pointer, and Real casts
// that same address back to File.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the system layer's own, right behind this one in the same block
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Counts first, so refused writes are in the total too. With room for 2, two writes take it to 1
// and then 0, and the third gets the error without reaching the file. A negative room is never
// counted down, so it never runs out.
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    ++g_writes;
    if (g_room == 0) return g_error;
    if (g_room > 0) --g_room;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// Refuses only a call that may extend the index while the room is 0; mapping what is already there
// goes on. It answers with its own error code, and neither uses up room nor adds to the write
// count.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // The shared index beside a journal takes room on the disk too.
    if (g_room == 0 && extend) return SQLITE_IOERR_SHMSIZE;
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), offset, p); }

// Version 3 methods, as the unix layer's; the mapping ones are only called when it has them.
const sqlite3_io_methods kMethods = {3,        Close,       Read,     Write,    Truncate,  Sync,
                                     FileSize, Lock,        Unlock,   CheckReservedLock, FileControl,
                                     SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
                                     ShmUnmap, Fetch,       Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The inner file begins right after this one, in the extra bytes that the constructor asks for
    // through szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // SQLite calls xClose after a failed open too if the methods are set. Copying the inner file's
    // null keeps Close from calling through methods that are not there.
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}
// This and the functions below hand on g_real in place of the layer they were called with, because
// a layer's functions expect their own object as first argument.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int Sleep(sqlite3_vfs*, int micros) { return g_real->xSleep(g_real, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

// Lives as long as the process, since files that are still open go on using the layer after a
// FillingDisk is gone.
sqlite3_vfs g_vfs;

}  // namespace

FillingDisk::FillingDisk() {
    // Done once only. While this layer is the default, the lookup would find the layer itself, and
    // its calls would then go round in a circle.
    if (!g_real) {
        g_real = sqlite3_vfs_find(nullptr);
        // Version 2 of the structure includes CurrentTimeInt64; the three system call entries
        // after it belong to version 3 and stay null. The file size covers both halves of the
        // block that Open divides.
        g_vfs = sqlite3_vfs{2,          int(sizeof(File)) + g_real->szOsFile,
                            g_real->mxPathname, nullptr,
                            "hillwreck-filling-disk", nullptr,
                            Open,       Delete,
                            Access,     FullPathname,
                            DlOpen,     DlError,
                            DlSym,      DlClose,
                            Randomness, Sleep,
                            CurrentTime, GetLastError,
                            CurrentTimeInt64, nullptr,
                            nullptr,    nullptr};
    }
    g_writes = 0;
    g_room = -1;
    // The 1 makes it the default layer, which is how code that names no layer comes to use it.
    sqlite3_vfs_register(&g_vfs, 1);
}

FillingDisk::~FillingDisk() {
    g_room = -1;
    // Files opened meanwhile keep this layer, which stays in place (with room) until they close.
    sqlite3_vfs_register(g_real, 1);
}

void FillingDisk::FillAfter(int writes, int error) {
    // A negative number would mean endless room, so it is taken as 0, which refuses the very next
    // write.
    g_room = writes < 0 ? 0 : writes;
    g_error = error;
}

// Gives back the room but leaves the write count as it is; only a new FillingDisk starts that
// again from 0.
void FillingDisk::Empty() { g_room = -1; }

int FillingDisk::writes() const { return g_writes; }

}  // namespace hwtest
