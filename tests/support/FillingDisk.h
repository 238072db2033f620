#pragma once
#include <sqlite3.h>

namespace hwtest {

// A disk that fills up, in front of the system's own file layer for every SQLite file that this
// process opens while it is in place: the store's code runs unchanged and meets SQLITE_FULL where
// a full disk gives it. It counts every write; after FillAfter(n), n more writes go through and
// every one after fails. Open the store after making it, so the store's files go through it.
class FillingDisk {
public:
    FillingDisk();
    ~FillingDisk();
    FillingDisk(const FillingDisk&) = delete;
    FillingDisk& operator=(const FillingDisk&) = delete;

    // `error` is what the refused writes answer: SQLITE_FULL, or SQLITE_IOERR_WRITE for a file
    // system that has turned read-only.
    void FillAfter(int writes, int error = SQLITE_FULL);
    // Room again: every write goes through.
    void Empty();
    // Writes asked for since it was made, those refused included.
    int writes() const;
};

}  // namespace hwtest
