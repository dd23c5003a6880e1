#pragma once
// A disk under the player's record that stops taking writes when told: while
// one lives it is SQLite's default file system, passing everything to the
// real one. Stopped after n more writes, the files hold exactly what a kill
// at that moment leaves (everything written before, nothing after); stopped
// with SQLITE_FULL it is a full file system until resume().
//
//   test::FailingDisk disk;            // before the store opens
//   disk.failAfter(3);                 // the 4th write from now fails
//   ... ; disk.resume();
#include <sqlite3.h>

namespace test {

class FailingDisk {
  public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Writes, syncs, truncations and deletions fail with `error` once
    // `writes` more writes have landed.
    void failAfter(long writes, int error = SQLITE_IOERR_WRITE);
    void resume();
    // Writes that landed since the disk was made.
    long writes() const;
    // Whether anything was refused since failAfter().
    bool refused() const;
    // The real file system's name, for a reader that must not be stopped.
    static const char* realName();
};

} // namespace test
