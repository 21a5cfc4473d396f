// The game's data folder /data kept in the browser's IndexedDB (IDBFS). It is loaded before
// main() runs; Module.meadowbyPersist() copies it back after each save, one copy at a time. A
// browser that refuses the storage leaves /data in memory: the page says so once
// (Module.onStorageRefused) and the game plays on.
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
  var copying = false;
  var again = false;
  Module.meadowbyPersist = function () {
    if (Module.meadowbyStorage !== "browser") return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn("meadowby: saving to the browser's storage failed: " + err);
      else Module.meadowbySyncs++;
      if (again) {
        again = false;
        Module.meadowbyPersist();
      }
    });
  };
  // Whether every save so far has reached the browser's storage (for the page's tests).
  Module.meadowbySettled = function () {
    return !copying && !again;
  };
})();
