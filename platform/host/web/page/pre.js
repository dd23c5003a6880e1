// Linked before the program (--pre-js): the player's record folder.
//
// /data lives in memory while the page runs and is kept in the browser's
// IndexedDB (IDBFS). It is read back before main() starts and written back
// shortly after each change of the record, every few seconds while anything
// else there changes (the social outbox) and whenever the page is hidden.
//
// Only one tab may own the record: a second tab waits (Web Locks) and tells
// the player, so it never writes over what the first one keeps.
//
// The browser may drop the site's storage under an open tab (the player
// clears it, the browser frees space): the connection closes. It is opened
// again and the whole record written anew from memory; when no storage can
// be had, the player is told once that progress is not being kept.
Module.zintaraRecord = (function () {
  'use strict';
  const dir = '/data';
  const lockName = 'zintara-record';
  const settleDelayMs = 250;
  const sweepMs = 5000;
  let mounted = false;
  let timer = null;
  let syncing = false;
  let again = false;
  let writes = 0;
  let failures = 0;
  let reopened = 0;
  let lost = false; // the last write failed even on a new connection
  let told = false;
  const idle = [];

  function page() {
    return Module.zintaraPage || {};
  }

  function settleWaiters() {
    if (timer || syncing) return;
    while (idle.length) idle.shift()();
  }

  // IDBFS keeps its connection; a closed one fails every write after it.
  function forgetConnection() {
    delete IDBFS.dbs[dir];
  }
  // (IDBFS is defined after this file: called from preRun.)
  function watchConnections() {
    const open = IDBFS.getDB;
    IDBFS.getDB = (name, callback) => open(name, (err, db) => {
      if (!err && db && !db.zintaraWatched) {
        db.zintaraWatched = true;
        db.addEventListener('close', () => {
          if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name];
          console.warn('The browser closed the record\'s storage; it is opened again and written from memory');
          Module.zintaraRecord.flush();
        });
      }
      callback(err, db);
    });
  }

  function tellLost(err, what) {
    if (!lost) console.error(what + err);
    lost = true;
    if (told || !page().storageLost) return;
    told = true;
    page().storageLost();
  }

  // One try on the connection there is and, when that fails, one on a new one.
  function sync(callback, retried) {
    FS.syncfs(false, (err) => {
      if (err && !retried) {
        forgetConnection();
        reopened++;
        sync(callback, true);
        return;
      }
      callback(err);
    });
  }

  function writeBack() {
    if (!mounted) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    sync((err) => {
      syncing = false;
      if (err) {
        failures++;
        forgetConnection();
        tellLost(err, 'The record could not be kept in the browser: ');
      } else {
        writes++;
        if (lost) console.log('The record is kept in the browser again');
        lost = false;
      }
      if (again) {
        again = false;
        writeBack();
        return;
      }
      settleWaiters();
    });
  }

  function holdLock(then) {
    if (!navigator.locks) {
      then();
      return;
    }
    const forever = () => new Promise(() => {});
    navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
      if (lock) {
        then();
        return forever();
      }
      if (page().recordBusy) page().recordBusy(true);
      navigator.locks.request(lockName, () => {
        if (page().recordBusy) page().recordBusy(false);
        then();
        return forever();
      });
      return undefined;
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    watchConnections();
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    addRunDependency('zintara-record');
    holdLock(() => {
      FS.syncfs(true, (err) => {
        if (err) {
          forgetConnection();
          tellLost(err, 'The kept record could not be read: ');
        }
        mounted = true;
        removeRunDependency('zintara-record');
        setInterval(writeBack, sweepMs);
      });
    });
  });

  return {
    dir,
    // The record changed: write it back once the burst of writes is over.
    changed() {
      if (timer) return;
      timer = setTimeout(() => {
        timer = null;
        writeBack();
      }, settleDelayMs);
    },
    // Now, e.g. the page is being hidden.
    flush() {
      if (timer) {
        clearTimeout(timer);
        timer = null;
      }
      writeBack();
    },
    // Resolves once everything written so far is in the browser's storage.
    settled() {
      return new Promise((resolve) => {
        idle.push(resolve);
        settleWaiters();
      });
    },
    stats() {
      return { mounted, writes, failures, reopened, kept: !lost, pending: !!timer || syncing };
    },
  };
})();
