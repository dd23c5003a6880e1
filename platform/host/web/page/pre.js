// Linked before the program (--pre-js): the player's record folder.
//
// /data lives in memory while the page runs and is kept in the browser's
// IndexedDB (IDBFS). It is read back before main() starts and written back
// shortly after each change of the record, every few seconds while anything
// else there changes (the social outbox) and whenever the page is hidden.
//
// Only one tab may own the record: a second tab waits (Web Locks) and tells
// the player, so it never writes over what the first one keeps.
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
  const idle = [];

  function page() {
    return Module.zintaraPage || {};
  }

  function settleWaiters() {
    if (timer || syncing) return;
    while (idle.length) idle.shift()();
  }

  function writeBack() {
    if (!mounted) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        failures++;
        console.error('The record could not be kept in the browser: ' + err);
      } else {
        writes++;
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
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    addRunDependency('zintara-record');
    holdLock(() => {
      FS.syncfs(true, (err) => {
        if (err) console.error('The kept record could not be read: ' + err);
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
      return { mounted, writes, failures, pending: !!timer || syncing };
    },
  };
})();
