// The game's data folder /data kept in the browser's IndexedDB (IDBFS). It is loaded before
// main() runs; Module.meadowbyPersist() copies it back after each save, one copy at a time. A
// browser that refuses the storage leaves /data in memory: the page says so once
// (Module.onStorageRefused) and the game plays on.
// Opening the database takes a while: it is opened as soon as the page's script runs, while
// the game's code is still arriving, and the load before main() finds it open. (The files
// themselves can only be written once the game's memory exists.)
Module.preInit = [].concat(Module.preInit || []);
Module.preInit.push(function () {
  if (typeof indexedDB === "undefined" || !indexedDB) return;
  try {
    IDBFS.getDB("/data", function () {});
  } catch (e) {
    // The load before main() meets the same refusal and says so.
  }
});
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  FS.mkdir("/data");
  Module.meadowbySyncs = 0;
  function refused(why) {
    Module.meadowbyStorage = "memory";
    console.warn("meadowby: no browser storage (" + why + "); this visit plays from memory");
    if (typeof Module.onStorageRefused === "function") Module.onStorageRefused();
  }
  // IDBFS stops the whole program on a browser without IndexedDB: asked first.
  if (typeof indexedDB === "undefined" || !indexedDB) {
    refused("no IndexedDB");
    return;
  }
  try {
    FS.mount(IDBFS, {}, "/data");
  } catch (e) {
    refused(e);
    return;
  }
  addRunDependency("meadowby-storage");
  FS.syncfs(true, function (err) {
    if (err) {
      FS.unmount("/data");
      refused(err);
    } else {
      Module.meadowbyStorage = "browser";
    }
    removeRunDependency("meadowby-storage");
  });
});

(function () {
  var running = 0; // the copy in flight, 0 when none
  var lastId = 0;
  var again = false; // a save came while a copy ran: one more copy when it ends
  var retry = null; // the timer of a copy to try again
  var failures = 0;
  Module.meadowbyPersist = function () {
    if (Module.meadowbyStorage !== "browser") return;
    if (running) {
      again = true;
      return;
    }
    var id = (running = ++lastId);
    FS.syncfs(false, function (err) {
      // IDBFS can answer one copy twice (an error, then its transaction's end): the first counts.
      if (running !== id) return;
      running = 0;
      if (err) {
        // Mostly a file the store removed while it was being copied: copy again soon, so the
        // last save is not left behind even if no other save follows.
        console.warn("meadowby: saving to the browser's storage failed: " + err);
        if (++failures <= 5 && !retry) {
          retry = setTimeout(function () {
            retry = null;
            Module.meadowbyPersist();
          }, 100 * failures);
        }
      } else {
        failures = 0;
        Module.meadowbySyncs++;
      }
      if (again) {
        again = false;
        Module.meadowbyPersist();
      }
    });
  };
  // Whether every save so far has reached the browser's storage (for the page's tests).
  Module.meadowbySettled = function () {
    return !running && !again && !retry;
  };
})();
